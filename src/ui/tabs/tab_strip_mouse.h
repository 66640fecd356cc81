// The mouse on the tab strip: a right click asks to rename the tab under the
// pointer (NoteTabMouseDown), and moving the pointer sets the strip's hint to
// that tab's caption (NoteTabMouseMove). The tab is TabAtX of the pointer's x.
#pragma once

#include <QObject>

#include "ui/tabs/note_tab_bar.h"

namespace vintora {

class TabStripMouse : public QObject {
    Q_OBJECT
public:
    // Installs itself on tabs and parents itself to it.
    explicit TabStripMouse(NoteTabBar* tabs);

signals:
    void renameRequested(int tab);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    NoteTabBar* FTabs;
};

}  // namespace vintora
