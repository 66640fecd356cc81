// Every save of the memo file goes through here: the window's own saves
// (SaveNow), and a background save a few seconds after a change whenever
// what Save would write changes the book on disk, so a crash loses almost
// nothing. The background write runs on a worker thread and never replaces
// a book changed elsewhere that the window has not merged: it then asks the
// window for its bytes again soon, and the window merges first. What the
// store has to tell the user, and failures, are shown on the main thread.
// One failure, one box: a failure already shown is not shown again by a
// background save until a save has succeeded. After every write the worker
// tidies the history (MemoStore::TidyHistory), also after SaveNow's.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "book/memo_store.h"

namespace vintora {

class Application;

class BackgroundSaver : public QObject {
    Q_OBJECT
public:
    static constexpr int kDelayMs = 2000;
    // A book changed elsewhere that the worker would not replace is merged
    // and saved after this.
    static constexpr int kAgainMs = 100;

    // pendingBytes gives what Save would write now, merged with the book on
    // disk, or nullopt when that cannot be told yet (the book on disk is still
    // being written): it is asked again later. delayMs is the time from a
    // change to its background write.
    BackgroundSaver(MemoStore& store, std::function<std::optional<std::string>()> pendingBytes,
                    Application& app, int delayMs = kDelayMs);
    ~BackgroundSaver() override;

    // Something in the book changed: write within the delay unless a write is running.
    void Changed();
    // Something came in from elsewhere: write as soon as possible.
    void SaveSoon();
    // Saves bytes now, after a background write in flight, and shows what the
    // store has to tell. Returns MemoStore::Save's result; its AppError goes
    // to the caller, to be shown there.
    SaveResult SaveNow(const std::string& bytes, SaveMode mode);
    // Waits for a background write in flight, whose failure is left for the
    // next save to find; with stop, no background write happens again.
    void Finish(bool stop = false);

signals:
    // The memo file holds the book as it was handed to a save.
    void saved();
    // The history could not be kept (once in a run): the text to show.
    void historyNotice(const QString& text);

private:
    void Start(int ms);
    void OnTimer();
    void OnWritten();
    // After the worker has been joined: what its write came to.
    void TakeWorkerResult(bool showFailure);
    void ShowNotice();
    void TellHistory();
    // Tidies the history on the worker after a write on this thread.
    void TidyLater();

    MemoStore& FStore;
    std::function<std::optional<std::string>()> FPendingBytes;
    Application& FApp;
    const int FDelayMs;
    QTimer FTimer;
    std::thread FWorker;
    std::optional<SaveResult> FWorkerResult;    // the worker's, until taken
    std::optional<std::string> FWorkerFailure;  // the worker's error message
    bool FStopped = false;
    std::optional<std::string> FFailureShown;  // until a save succeeds
};

}  // namespace vintora
