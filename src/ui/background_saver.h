// Writes the memo file a few seconds after a change whenever what Save would
// write differs from what was last written, so a crash loses almost nothing.
// The write itself runs on a worker thread; a failure is shown once until a
// write succeeds again.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <string>
#include <thread>

namespace vintora {

class Application;
class MemoStore;

class BackgroundSaver : public QObject {
    Q_OBJECT
public:
    static constexpr int kDelayMs = 2000;

    // pendingBytes gives what Save would write now.
    BackgroundSaver(MemoStore& store, std::function<std::string()> pendingBytes, Application& app);
    ~BackgroundSaver() override;

    // Something in the book changed: write within kDelayMs unless a write is running.
    void Changed();
    // Waits for a write in flight; with stop, no background write happens again.
    void Finish(bool stop = false);

private:
    void OnTimer();
    void OnWritten(bool ok, const std::string& error);

    MemoStore& FStore;
    std::function<std::string()> FPendingBytes;
    Application& FApp;
    QTimer FTimer;
    std::thread FWorker;
    bool FStopped = false;
    bool FErrorShown = false;
};

}  // namespace vintora
