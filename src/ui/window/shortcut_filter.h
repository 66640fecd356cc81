// Lets the menu's Ctrl shortcuts reach the menu while the edit area has the
// focus: the edit claims Ctrl+Z, X, C and V for its own commands otherwise.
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
