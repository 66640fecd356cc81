#include "ui/window/title_bar_accessible.h"

#include "ui/window/title_bar.h"

namespace vintora {

TitleBarAccessible::TitleBarAccessible(TitleBar* bar)
    : QAccessibleWidget(bar, QAccessible::StaticText) {}

QString TitleBarAccessible::text(QAccessible::Text type) const {
    if (type == QAccessible::Name) return static_cast<TitleBar*>(widget())->Caption();
    return QAccessibleWidget::text(type);
}

// A button the bar hides for good (a box's bar has none) is left out; the
// system menu is a window of its own.
QWidgetList TitleBarAccessible::ShownButtons() const {
    QWidgetList shown;
    for (QWidget* child : widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && !child->isHidden()) shown.append(child);
    return shown;
}

int TitleBarAccessible::childCount() const { return ShownButtons().size(); }

QAccessibleInterface* TitleBarAccessible::child(int index) const {
    const QWidgetList shown = ShownButtons();
    if (index < 0 || index >= shown.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(shown.at(index));
}

int TitleBarAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child) return -1;
    return ShownButtons().indexOf(qobject_cast<QWidget*>(child->object()));
}

}  // namespace vintora
