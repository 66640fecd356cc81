/*
 * Presents the tab strip to assistive tools as a list whose children are its tabs. Tabs are no
 * widgets, so TabStripAccessible creates an interface for each on first request, registers it with
 * Qt and keeps its id in FTabs; later requests return the same one. Each tab interface holds only
 * the strip and an index, and reads caption, state and position from the strip when asked.
 */
#include "ui/tabs/tab_strip_accessible.h"

#include <QPointer>

#include "ui/tabs/note_tab_bar.h"

namespace vintora {

namespace {

// One tab, known by its index. Clients may hold it longer than the strip lives, so the strip is a
// QPointer, which turns null by itself, and isValid is checked before the strip is used.
class NoteTabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    NoteTabAccessible(NoteTabBar* bar, int index) : FBar(bar), FIndex(index) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    // A tab has no QObject of its own, so Qt cannot look its interface up by object; the strip
    // keeps the id instead.
    QObject* object() const override { return nullptr; }
    bool isValid() const override { return FBar && FIndex < FBar->count(); }
    const NoteTabBar* Bar() const { return FBar; }
    int Index() const { return FIndex; }

    QAccessibleInterface* parent() const override {
        return FBar ? QAccessible::queryAccessibleInterface(FBar.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text type) const override {
        return isValid() && type == QAccessible::Name ? FBar->Caption(FIndex) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::PageTab; }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        // parent() can be used here because isValid has just shown that the strip exists.
        state = parent()->state();  // hidden or disabled with the strip
        state.focusable = false;    // the strip leaves the keyboard to the page
        state.focused = false;
        state.selectable = true;
        state.selected = FIndex == FBar->currentIndex();
        return state;
    }

    QRect rect() const override {
        if (!isValid()) return {};
        const QRect tab = FBar->tabRect(FIndex);
        // tabRect is relative to the strip, while accessibility wants screen coordinates.
        return QRect(FBar->mapToGlobal(tab.topLeft()), tab.size());
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction() && isValid()) FBar->setCurrentIndex(FIndex);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<NoteTabBar> FBar;
    int FIndex;
};

}  // namespace

TabStripAccessible::TabStripAccessible(NoteTabBar* bar)
    : QAccessibleWidget(bar, QAccessible::PageTabList) {}

TabStripAccessible::~TabStripAccessible() {
    // Registered interfaces belong to Qt's accessibility cache, so they are deleted through their
    // ids.
    for (QAccessible::Id id : std::as_const(FTabs)) QAccessible::deleteAccessibleInterface(id);
}

// The cast holds because the constructor accepts only a NoteTabBar.
NoteTabBar* TabStripAccessible::Bar() const { return static_cast<NoteTabBar*>(widget()); }

int TabStripAccessible::childCount() const { return Bar()->count(); }

QAccessibleInterface* TabStripAccessible::child(int index) const {
    if (index < 0 || index >= Bar()->count()) return nullptr;
    if (auto found = FTabs.constFind(index); found != FTabs.cend())
        return QAccessible::accessibleInterface(*found);
    auto* tab = new NoteTabAccessible(Bar(), index);
    // Registering hands the interface to Qt's cache; the stored id is what finds it again and what
    // the destructor releases.
    FTabs.insert(index, QAccessible::registerAccessibleInterface(tab));
    return tab;
}

int TabStripAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // Interfaces of another kind, of another strip or of a tab that is gone give -1.
    const auto* tab = dynamic_cast<const NoteTabAccessible*>(child);
    return tab && tab->Bar() == Bar() && tab->isValid() ? tab->Index() : -1;
}

QAccessibleInterface* TabStripAccessible::childAt(int x, int y) const {
    // tabAt gives -1 where there is no tab, which child turns into nullptr.
    return child(Bar()->tabAt(Bar()->mapFromGlobal(QPoint(x, y))));
}

}  // namespace vintora
