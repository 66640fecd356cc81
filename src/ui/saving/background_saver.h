// Every save of the memo file goes through here: the window's own saves
// (SaveNow), and a background save a few seconds after a change whenever
// what Save would write changes the book on disk, so a crash loses almost
// nothing. A background save takes the book on the main thread, where it can
// cost no more than a snapshot, and makes it into bytes, looks whether they
// change the book on disk and writes them on a worker thread. It never
// replaces a book changed elsewhere that the window has not merged: it then
// asks the window for its book again soon, and the window merges first. What
// the store has to tell the user, and failures, are shown on the main thread.
// One failure, one box: a failure already shown is not shown again by a
// background save until a save has succeeded. After every write the worker
// tidies the history (MemoStore::TidyHistory), also after SaveNow's.
//
// The store is used by one thread at a time: by the worker while it runs,
// else by the main thread, which calls Finish before it uses the store
// itself (BookMerging does, SaveNow does).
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

// Makes the bytes Save would write, on the worker, from a book taken on the
// main thread: it owns what it reads (a BookSnapshot), as the book goes on.
using BytesToSave = std::function<std::string()>;

class BackgroundSaver : public QObject {
    Q_OBJECT
public:
    static constexpr int kDelayMs = 2000;
    // A book changed elsewhere that the worker would not replace is merged
    // and saved after this.
    static constexpr int kAgainMs = 100;

    // pendingBook gives the book as Save would write it now, merged with the
    // book on disk, or nullopt when that cannot be told yet (the book on disk
    // is still being written): it is asked again later. delayMs is the time
    // from a change to its background write.
    BackgroundSaver(MemoStore& store, std::function<std::optional<BytesToSave>()> pendingBook,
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
    std::function<std::optional<BytesToSave>()> FPendingBook;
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
