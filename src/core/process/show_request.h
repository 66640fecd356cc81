// A second start asks the running copy to bring its window forward through a
// Unix stream socket in the abstract namespace, named after the lock the
// running copy holds: the name always fits a socket address, lives exactly as
// long as the copy, and needs no folder. The socket carries no data: a
// connection from a process of the same user is the request.
#pragma once

#include <sys/types.h>

#include <string>

namespace vintora {

// The socket's name for the lock file with this device and inode.
std::string ShowRequestName(dev_t device, ino_t inode);

// Listens at name for the rest of the process; call it only while holding the
// lock the name belongs to. Returns a non-blocking, close-on-exec listening
// socket, or -1 (another process, of whichever user, has the name).
int ListenForShowRequests(const std::string& name);

// Asks the copy listening at name to show itself, without waiting for it.
// False when no process of this user listens there.
bool RequestShow(const std::string& name);

// Accepts every pending connection on a socket from ListenForShowRequests.
// True when one of them came from a process of this user.
bool TakeShowRequests(int listener);

}  // namespace vintora
