#include "ui/saving/background_saver.h"

#include "book/memo_store.h"
#include "process/app_error.h"
#include "ui/shell/application.h"
#include "ui/shell/handler_guard.h"

namespace vintora {

BackgroundSaver::BackgroundSaver(MemoStore& store, std::function<std::string()> pendingBytes,
                                 Application& app, int delayMs)
    : FStore(store), FPendingBytes(std::move(pendingBytes)), FApp(app) {
    FTimer.setSingleShot(true);
    FTimer.setInterval(delayMs);
    connect(&FTimer, &QTimer::timeout, this, Guarded(this, &BackgroundSaver::OnTimer));
}

BackgroundSaver::~BackgroundSaver() { Finish(true); }

void BackgroundSaver::Changed() {
    if (!FStopped && !FTimer.isActive()) FTimer.start();
}

bool BackgroundSaver::SaveNow(const std::string& bytes) {
    Finish();
    bool toMemoFile;
    try {
        toMemoFile = FStore.Save(bytes);
    } catch (const std::exception& e) {
        ShowNotice();
        FFailureShown = e.what();
        throw;
    }
    FFailureShown.reset();
    ShowNotice();
    return toMemoFile;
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
        FWorkerFailure.reset();
        try {
            FStore.Save(bytes);
        } catch (const std::exception& e) {
            FWorkerFailure = e.what();
        }
        QMetaObject::invokeMethod(this, Guarded(this, &BackgroundSaver::OnWritten),
                                  Qt::QueuedConnection);
    });
}

void BackgroundSaver::OnWritten() {
    if (!FWorker.joinable()) return;  // Finish has taken the write over
    FWorker.join();
    ShowNotice();
    if (!FWorkerFailure) {
        FFailureShown.reset();
    } else if (FWorkerFailure != FFailureShown) {
        FFailureShown = FWorkerFailure;
        FApp.ShowException(AppError(*FWorkerFailure));
    }
}

void BackgroundSaver::ShowNotice() {
    std::string notice = FStore.TakeNotice();
    if (!notice.empty()) FApp.ShowMessage(notice, kMemoNoticeCaption, BoxIcon::Information);
}

}  // namespace vintora
