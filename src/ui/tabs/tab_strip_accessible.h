// What a screen reader learns of the tab strip: a list of page tabs in which
// the shown page's tab is the selected one (Qt's own tabs never say so), so
// that the strip's page-switch event reports the new tab as selected. A
// reader's press on a tab shows its page, as a click does.
#pragma once

#include <QAccessibleWidget>
#include <QHash>

namespace vintora {

class NoteTabBar;

class TabStripAccessible : public QAccessibleWidget {
public:
    explicit TabStripAccessible(NoteTabBar* bar);
    ~TabStripAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    NoteTabBar* Bar() const;

    // Each tab keeps one interface, so readers see the same object each time.
    mutable QHash<int, QAccessible::Id> FTabs;
};

}  // namespace vintora
