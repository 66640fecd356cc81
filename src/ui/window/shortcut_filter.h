// Lets the menu's Ctrl shortcuts (Ctrl+S, Z, X, C, V, D, F and B) reach the menu
// while the edit area has the focus: the edit would claim some of them for its
// own commands, and the key handler would swallow the rest.
#pragma once

#include <QObject>

namespace vintora {

class ShortcutFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace vintora
