/*
 * Runs saves of the book either at once on the calling thread or, after a delay, on a worker
 * thread. A change starts the timer, OnTimer takes the pending book and hands it to the worker,
 * and the worker queues OnWritten back to the main thread, which joins it and reports the outcome.
 * Whether FWorker is joinable is the state that tells all of them if a write still has to be
 * collected. Finish collects it early, and SaveNow does so before it touches the store.
 */
#include "ui/saving/background_saver.h"

#include "process/app_error.h"
#include "ui/shell/application.h"
#include "ui/shell/handler_guard.h"

namespace vintora {

BackgroundSaver::BackgroundSaver(MemoStore& store,
                                 std::function<std::optional<BytesToSave>()> pendingBook,
                                 Application& app, int delayMs)
    : FStore(store), FPendingBook(std::move(pendingBook)), FApp(app), FDelayMs(delayMs) {
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, Guarded(this, &BackgroundSaver::OnTimer));
}

// A std::thread destroyed while joinable ends the program, so the worker is joined here first.
BackgroundSaver::~BackgroundSaver() { Finish(true); }

void BackgroundSaver::Start(int ms) {
    if (!FStopped) FTimer.start(ms);
}

void BackgroundSaver::Changed() {
    // A running timer is not restarted, so steady typing cannot put the save off: with 2000 ms,
    // changes at 0, 500 and 1900 ms are all written by the save due at 2000 ms.
    if (!FTimer.isActive()) Start(FDelayMs);
}

void BackgroundSaver::SaveSoon() { Start(0); }

SaveResult BackgroundSaver::SaveNow(const std::string& bytes, SaveMode mode) {
    Finish();
    SaveResult result;
    try {
        result = FStore.Save(bytes, mode);
    } catch (const std::exception& e) {
        ShowNotice();
        // Remembered because the caller shows this error: a background save that fails with the
        // same message then stays silent.
        FFailureShown = e.what();
        throw;
    }
    FFailureShown.reset();
    ShowNotice();
    if (result == SaveResult::Written) TidyLater();
    if (result == SaveResult::Written || result == SaveResult::Unchanged) emit saved();
    return result;
}

void BackgroundSaver::TidyLater() {
    FWorker = std::thread([this] {
        FWorkerResult.reset();
        FWorkerFailure.reset();
        FStore.TidyHistory();
        QMetaObject::invokeMethod(this, Guarded(this, &BackgroundSaver::OnWritten),
                                  Qt::QueuedConnection);
    });
}

void BackgroundSaver::Finish(bool stop) {
    if (FWorker.joinable()) {
        FWorker.join();
        TakeWorkerResult(false);
    }
    if (stop) {
        FStopped = true;
        FTimer.stop();
    }
}

void BackgroundSaver::OnTimer() {
    if (FStopped) return;
    if (FWorker.joinable()) {
        Start(FDelayMs);  // the last write is still running: look again later
        return;
    }
    std::optional<BytesToSave> book = FPendingBook();
    if (!book) {
        Start(FDelayMs);
        return;
    }
    // The worker writes FWorkerResult and FWorkerFailure, and the main thread reads them only
    // after join, so they need no lock. When NeedsSave says no, both stay empty, which
    // TakeWorkerResult reads as nothing written.
    FWorker = std::thread([this, book = std::move(*book)] {
        FWorkerResult.reset();
        FWorkerFailure.reset();
        try {
            const std::string bytes = book();
            if (FStore.NeedsSave(bytes)) {
                FWorkerResult = FStore.Save(bytes, SaveMode::UnlessChanged);
                if (FWorkerResult == SaveResult::Written) FStore.TidyHistory();
            }
        } catch (const std::exception& e) {
            FWorkerFailure = e.what();
        }
        // Queued, so that OnWritten runs on this object's thread; called directly it would have
        // the worker join itself.
        QMetaObject::invokeMethod(this, Guarded(this, &BackgroundSaver::OnWritten),
                                  Qt::QueuedConnection);
    });
}

void BackgroundSaver::OnWritten() {
    if (!FWorker.joinable()) return;  // Finish has taken the write over
    FWorker.join();
    TakeWorkerResult(true);
}

void BackgroundSaver::TakeWorkerResult(bool showFailure) {
    std::optional<SaveResult> result = std::exchange(FWorkerResult, std::nullopt);
    if (!result && !FWorkerFailure) {  // it had nothing to write, or only tidied the history
        TellHistory();
        return;
    }
    // This is the path from Finish: no box is shown and no retry is started, but a finished write
    // must still be announced.
    if (!showFailure) {
        if (result == SaveResult::Written || result == SaveResult::Unchanged) emit saved();
        return;
    }
    ShowNotice();
    if (result == SaveResult::ChangedOnDisk) {
        Start(kAgainMs);  // merged first, then written
    } else if (!FWorkerFailure) {
        FFailureShown.reset();
        // BookMerging deletes merged conflict copies on this signal, so it must not go out for a
        // book that was put beside the memo file.
        if (result != SaveResult::Beside) emit saved();
    } else if (FWorkerFailure != FFailureShown) {
        FFailureShown = FWorkerFailure;
        FApp.ShowException(AppError(*FWorkerFailure));
    }
}

void BackgroundSaver::ShowNotice() {
    std::string notice = FStore.TakeNotice();
    if (!notice.empty()) FApp.ShowMessage(notice, kMemoNoticeCaption, BoxIcon::Information);
    TellHistory();
}

void BackgroundSaver::TellHistory() {
    const std::string history = FStore.TakeHistoryNotice();
    if (!history.empty()) emit historyNotice(QString::fromStdString(history));
}

}  // namespace vintora
