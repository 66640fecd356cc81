// Every save of the memo file goes through here: the window's own saves
// (SaveNow), and a background save a few seconds after a change whenever
// what Save would write differs from what was last written, so a crash loses
// almost nothing. The background write runs on a worker thread; what the
// store has to tell the user, and failures, are shown on the main thread.
// One failure, one box: a failure already shown is not shown again by a
// background save until a save has succeeded.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace vintora {

class Application;
class MemoStore;

class BackgroundSaver : public QObject {
    Q_OBJECT
public:
    static constexpr int kDelayMs = 2000;

    // pendingBytes gives what Save would write now; delayMs is the time from
    // a change to its background write.
    BackgroundSaver(MemoStore& store, std::function<std::string()> pendingBytes, Application& app,
                    int delayMs = kDelayMs);
    ~BackgroundSaver() override;

    // Something in the book changed: write within the delay unless a write is running.
    void Changed();
    // Saves bytes now, after a background write in flight, and shows what the
    // store has to tell. Returns MemoStore::Save's result; its AppError goes
    // to the caller, to be shown there.
    bool SaveNow(const std::string& bytes);
    // Waits for a background write in flight, whose failure is left for the
    // next save to find; with stop, no background write happens again.
    void Finish(bool stop = false);

private:
    void OnTimer();
    void OnWritten();
    void ShowNotice();

    MemoStore& FStore;
    std::function<std::string()> FPendingBytes;
    Application& FApp;
    QTimer FTimer;
    std::thread FWorker;
    std::optional<std::string> FWorkerFailure;  // the worker's error message
    bool FStopped = false;
    std::optional<std::string> FFailureShown;  // until a save succeeds
};

}  // namespace vintora
