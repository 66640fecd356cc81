// The menu bar and the keyboard: F10 opens the first menu, as in the desktop's other programs,
// and the keyboard goes back to the page when a box opened from the menu bar closes.
//
// Qt gives the focus back from the menu bar's keyboard navigation only while its window is
// active; a box ends that navigation while the window manager is still activating the window,
// and the menu bar then gets the focus back with the window, holding every key typed after.
// The bar takes the focus on purpose only for that navigation (Alt, Alt+letter), so any other
// focus it gets goes on to the page.
#pragma once

#include <QMenuBar>
#include <QObject>

namespace vintora {

class MenuBarKeys : public QObject {
    Q_OBJECT
public:
    // Parented to bar; page is where the keyboard goes.
    MenuBarKeys(QMenuBar* bar, QWidget* page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMenuBar* FBar;
    QWidget* FPage;
};

}  // namespace vintora
