// Helpers for the window tests: every message box that appears is caught,
// recorded and closed, so a test can compare the boxes it expected with the
// boxes that came, and an unexpected box fails the test instead of hanging it.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <string>
#include <vector>

namespace vintora::test {

struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
    bool operator==(const SeenBox&) const = default;
};

inline char* toString(const SeenBox& box) {
    return qstrdup(QStringLiteral("[%1] %2 (icon %3)")
                       .arg(box.caption, box.text)
                       .arg(int(box.icon))
                       .toUtf8()
                       .constData());
}

class BoxCatcher : public QObject {
public:
    BoxCatcher() {
        connect(&FPoll, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            FSeen.push_back({box->windowTitle(), box->text(), box->icon()});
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

}  // namespace vintora::test
