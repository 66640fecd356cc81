/*
 * Changed starts a one-shot timer, OnTimer hands the pending bytes to a worker thread, and the
 * worker queues its result for OnWritten. FWorker stays joinable until OnWritten or Finish joins
 * it, and OnTimer starts no write while it is, so two writes never overlap.
 */
#include "ui/background_saver.h"

#include "book/memo_store.h"
#include "platform/app_error.h"
#include "ui/application.h"
#include "ui/handler_guard.h"

namespace vintora {

BackgroundSaver::BackgroundSaver(MemoStore& store, std::function<std::string()> pendingBytes,
                                 Application& app)
    : FStore(store), FPendingBytes(std::move(pendingBytes)), FApp(app) {
    FTimer.setSingleShot(true);
    FTimer.setInterval(kDelayMs);
    connect(&FTimer, &QTimer::timeout, this, Guarded(this, &BackgroundSaver::OnTimer));
}

// Joins the worker before the members it uses are destroyed.
BackgroundSaver::~BackgroundSaver() { Finish(true); }

void BackgroundSaver::Changed() {
    // A running timer is not restarted, so steady changes cannot keep postponing the write.
    if (!FStopped && !FTimer.isActive()) FTimer.start();
}

void BackgroundSaver::Finish(bool stop) {
    if (FWorker.joinable()) FWorker.join();
    if (stop) {
        FStopped = true;
        FTimer.stop();
    }
}

void BackgroundSaver::OnTimer() {
    if (FStopped) return;
    if (FWorker.joinable()) {
        FTimer.start();  // the last write is still running: look again later
        return;
    }
    std::string bytes = FPendingBytes();
    if (!FStore.NeedsSave(bytes)) return;
    FWorker = std::thread([this, bytes = std::move(bytes)] {
        bool ok = true;
        std::string error;
        // An exception leaving the thread function would end the process, so a failure travels
        // back as ok and error.
        try {
            FStore.Save(bytes);
        } catch (const std::exception& e) {
            ok = false;
            error = e.what();
        }
        QMetaObject::invokeMethod(this, Guarded([this, ok, error] { OnWritten(ok, error); }),
                                  Qt::QueuedConnection);
    });
}

void BackgroundSaver::OnWritten(bool ok, const std::string& error) {
    // Finish may have joined the worker while this call was still queued.
    if (FWorker.joinable()) FWorker.join();
    if (ok) {
        FErrorShown = false;
        return;
    }
    if (FErrorShown) return;
    FErrorShown = true;
    FApp.ShowException(AppError(error));
}

}  // namespace vintora
