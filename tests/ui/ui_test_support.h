// Helpers for the window tests: every message box that appears is caught,
// recorded and closed, so a test can compare the boxes it expected with the
// boxes that came, and an unexpected box fails the test instead of hanging it.
// An exception that leaves a handler unguarded fails the test as well.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "ui/shell/application.h"
#include "ui/window/main_window.h"

namespace vintora::test {

struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
    Qt::TextFormat format = Qt::PlainText;  // every box shows its text as it is
    bool operator==(const SeenBox&) const = default;
};

inline char* toString(const SeenBox& box) {
    return qstrdup(QStringLiteral("[%1] %2 (icon %3, text format %4)")
                       .arg(box.caption, box.text)
                       .arg(int(box.icon))
                       .arg(int(box.format))
                       .toUtf8()
                       .constData());
}

class BoxCatcher : public QObject {
public:
    BoxCatcher() {
        connect(&FPoll, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            FSeen.push_back({box->windowTitle(), box->text(), box->icon(), box->textFormat()});
            box->done(QMessageBox::Ok);
        });
        FPoll.start(10);
    }
    // The boxes seen since the last call.
    std::vector<SeenBox> Take() { return std::exchange(FSeen, {}); }

private:
    QTimer FPoll;
    std::vector<SeenBox> FSeen;
};

// A window test: each test function gets an empty program folder of its own,
// and fails when a message box came that it did not take.
class WindowTest : public QObject {
    Q_OBJECT

protected:
    QTemporaryDir FDir;
    BoxCatcher* FBoxes = nullptr;

    std::string ProgramDir() const { return FDir.path().toStdString() + "/"; }
    QString FilePath(const QString& name) const { return FDir.filePath(name); }

    // The main window on programDir's memo file, shown and active.
    std::unique_ptr<TBook1> Open(const std::string& programDir) {
        auto w = std::make_unique<TBook1>(*Application::Instance(), programDir);
        w->show();
        if (!QTest::qWaitForWindowActive(w.get())) qWarning("window not active");
        return w;
    }
    std::unique_ptr<TBook1> Open() { return Open(ProgramDir()); }

    static void ClickTab(TBook1& w, int index) {
        QTest::mouseClick(w.NoteTab, Qt::LeftButton, {}, w.NoteTab->tabRect(index).center());
    }

private slots:
    void init() {
        // Handlers catch at their own boundary: nothing may unwind through Qt to notify.
        QTest::failOnWarning(QRegularExpression("exception escaped"));
        QDir(FDir.path()).removeRecursively();
        QDir().mkpath(FDir.path());
        FBoxes = new BoxCatcher;
    }
    void cleanup() {
        auto unexpected = FBoxes->Take();
        delete FBoxes;
        QCOMPARE(unexpected, std::vector<SeenBox>{});
    }
};

}  // namespace vintora::test
