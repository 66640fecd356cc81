/*
 * Supplies a factory that Qt's accessibility calls when it needs an interface for an object,
 * matching the object by its type.
 */
#include "ui/window/accessible_widgets.h"

#include <QAccessibleWidget>

#include "ui/tabs/note_tab_bar.h"
#include "ui/tabs/tab_strip_accessible.h"
#include "ui/window/main_window.h"
#include "ui/window/title_bar.h"
#include "ui/window/title_bar_accessible.h"

namespace vintora {

namespace {

QAccessibleInterface* ProgramWidgets(const QString& /*className*/, QObject* object) {
    if (auto* window = qobject_cast<TBook1*>(object))
        return new QAccessibleWidget(window, QAccessible::Window);
    if (auto* tabs = qobject_cast<NoteTabBar*>(object)) return new TabStripAccessible(tabs);
    if (auto* bar = qobject_cast<TitleBar*>(object)) return new TitleBarAccessible(bar);
    // Null leaves the object to other factories and to Qt's own interfaces for standard widgets.
    return nullptr;
}

}  // namespace

void InstallAccessibleWidgets() { QAccessible::installFactory(ProgramWidgets); }

}  // namespace vintora
