/* The smallest X session manager that can end a session: it prints the SESSION_MANAGER value
 * for its clients on its first line; on SIGUSR1 it asks every registered client to save itself
 * and shut down (save both, shutdown, no interaction), as a desktop does when the user logs
 * out, and tells each client that has saved to die. It runs until it is killed.
 * Build: cc session_manager.c -lSM -lICE */
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Bounds the poll array, which listeners and connections share, and the client list. */
#define MAX_FDS 64

static IceConn connections[MAX_FDS];
static int connection_count;
static SmsConn clients[MAX_FDS];
static int client_count;
/* The signal handler writes this and the main loop reads and clears it, hence the type. */
static volatile sig_atomic_t end_session;

/* Only sets the flag: the ICE and SM calls are not async-signal-safe, so main sends the requests. */
static void OnEndSession(int signo) {
    (void)signo;
    end_session = 1;
}

/* Fills the gap with the last entry, so the order changes: removing A from A, B, C leaves C, B. */
static void Forget(IceConn ice) {
    for (int i = 0; i < connection_count; ++i)
        if (connections[i] == ice) connections[i] = connections[--connection_count];
}

/* A client that goes away is no reason to stop. */
static void KeepGoing(IceConn ice) { (void)ice; }

static Bool AnyHost(char* host) {
    (void)host;
    return True;
}

/* The previous ID is ignored, so a client that reconnects gets a new one. Returning 1 accepts the
   registration. */
static Status RegisterClient(SmsConn sms, SmPointer data, char* previous_id) {
    (void)data;
    (void)previous_id;
    SmsRegisterClientReply(sms, SmsGenerateClientID(sms));
    if (client_count < MAX_FDS) clients[client_count++] = sms;
    return 1;
}

/* Each client is told to die as soon as it answers, without waiting for the others, and also when
   its save failed. */
static void SaveYourselfDone(SmsConn sms, SmPointer data, Bool success) {
    (void)data;
    (void)success;
    SmsDie(sms);
}

static void CloseConnection(SmsConn sms, SmPointer data, int count, char** reasons) {
    (void)data;
    SmFreeReasons(count, reasons);
    /* The client leaves the list before SmsCleanUp frees it, so a later SIGUSR1 does not reach a
       freed pointer. Its ICE connection stays in connections until main sees it end. */
    for (int i = 0; i < client_count; ++i)
        if (clients[i] == sms) clients[i] = clients[--client_count];
    SmsCleanUp(sms);
}

/* Grants the request at once; a client that asks waits for this answer before it goes on. */
static void InteractRequest(SmsConn sms, SmPointer data, int type) {
    (void)data;
    (void)type;
    SmsInteract(sms);
}
static void Ignore1(SmsConn sms, SmPointer data) {
    (void)sms;
    (void)data;
}
static void IgnoreBool(SmsConn sms, SmPointer data, Bool b) {
    (void)sms;
    (void)data;
    (void)b;
}
static void IgnoreRequest(SmsConn s, SmPointer d, int t, Bool sh, int i, Bool f, Bool g) {
    (void)s, (void)d, (void)t, (void)sh, (void)i, (void)f, (void)g;
}
/* The callback owns the properties and the array that holds them. Nothing is stored, which is why
   GetProperties answers with none. */
static void SetProperties(SmsConn sms, SmPointer data, int count, SmProp** props) {
    (void)sms;
    (void)data;
    for (int i = 0; i < count; ++i) SmFreeProperty(props[i]);
    free(props);
}
static void DeleteProperties(SmsConn sms, SmPointer data, int count, char** names) {
    (void)sms;
    (void)data;
    for (int i = 0; i < count; ++i) free(names[i]);
    free(names);
}
static void GetProperties(SmsConn sms, SmPointer data) {
    (void)data;
    SmsReturnProperties(sms, 0, NULL);
}

/* The mask has one bit for each callback set here, so a callback added to one belongs in the other
   too. Returning 1 accepts the client. */
static Status NewClient(SmsConn sms, SmPointer data, unsigned long* mask, SmsCallbacks* cb,
                        char** failure) {
    (void)sms;
    (void)data;
    (void)failure;
    /* Also leaves each callback's data pointer null; the callbacks ignore that argument. */
    memset(cb, 0, sizeof *cb);
    cb->register_client.callback = RegisterClient;
    cb->interact_request.callback = InteractRequest;
    cb->interact_done.callback = IgnoreBool;
    cb->save_yourself_request.callback = IgnoreRequest;
    cb->save_yourself_phase2_request.callback = Ignore1;
    cb->save_yourself_done.callback = SaveYourselfDone;
    cb->close_connection.callback = CloseConnection;
    cb->set_properties.callback = SetProperties;
    cb->delete_properties.callback = DeleteProperties;
    cb->get_properties.callback = GetProperties;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
            SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
            SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    return 1;
}

int main(void) {
    char error[256];
    int listener_count;
    IceListenObj* listeners;
    if (!SmsInitialize("vintora-tests", "1.0", NewClient, NULL, AnyHost, sizeof error, error) ||
        !IceListenForConnections(&listener_count, &listeners, sizeof error, error)) {
        fprintf(stderr, "session manager: %s\n", error);
        return 1;
    }
    /* SmsInitialize took AnyHost for the session protocol; this sets it for the ICE connection
       below it. Both stages must accept a client that brings no authentication data. */
    for (int i = 0; i < listener_count; ++i) IceSetHostBasedAuthProc(listeners[i], AnyHost);
    /* Set before the address is printed, because SIGUSR1 would by default end the process and a
       reader may send it right after that line. */
    signal(SIGUSR1, OnEndSession);
    /* The default handler exits the process when a client's connection breaks. */
    IceSetIOErrorHandler(KeepGoing);
    printf("%s\n", IceComposeNetworkIdList(listener_count, listeners));
    /* Into a pipe, stdout is fully buffered, and the loop below would leave the line unsent. */
    fflush(stdout);

    for (;;) {
        struct pollfd fds[MAX_FDS];
        int n = 0;
        /* Listeners come first, then connections; the loops after poll rely on the split at
           listener_count. */
        for (int i = 0; i < listener_count; ++i)
            fds[n++] = (struct pollfd){IceGetListenConnectionNumber(listeners[i]), POLLIN, 0};
        for (int i = 0; i < connection_count; ++i)
            fds[n++] = (struct pollfd){IceConnectionNumber(connections[i]), POLLIN, 0};
        if (end_session) {
            end_session = 0;
            for (int i = 0; i < client_count; ++i)
                SmsSaveYourself(clients[i], SmSaveBoth, True, SmInteractStyleNone, False);
            continue;
        }
        if (poll(fds, n, -1) < 0) {
            /* SIGUSR1 interrupts poll, and going round again reaches the end_session check. */
            if (errno == EINTR) continue;
            return 1;
        }
        for (int i = 0; i < listener_count; ++i) {
            if (!(fds[i].revents & POLLIN)) continue;
            IceAcceptStatus status;
            /* The connection is not yet set up here; its opening messages are handled by
               IceProcessMessages in later rounds. */
            IceConn ice = IceAcceptConnection(listeners[i], &status);
            /* With 2 listeners at most 62 connections are kept, so fds never gets more than 64
               entries. */
            if (ice && connection_count < MAX_FDS - listener_count) {
                connections[connection_count++] = ice;
            }
        }
        for (int i = listener_count; i < n; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
            IceConn ice = NULL;
            /* Looked up by descriptor, not by index: an accept or a Forget in this same pass may
               have changed connections since fds was filled. */
            for (int k = 0; k < connection_count; ++k)
                if (IceConnectionNumber(connections[k]) == fds[i].fd) ice = connections[k];
            if (!ice) continue;
            if (IceProcessMessages(ice, NULL, NULL) != IceProcessMessagesSuccess) {
                Forget(ice);
                /* Without negotiation the close does not ask the peer first and wait for its
                   answer. */
                IceSetShutdownNegotiation(ice, False);
                IceCloseConnection(ice);
            }
        }
    }
}
