// What a screen reader learns of a title bar: a label named by its caption
// (the clock, on the main window; Qt's title-bar role would read as an edit
// field), holding only the buttons the bar shows.
#pragma once

#include <QAccessibleWidget>
#include <QWidgetList>

namespace vintora {

class TitleBar;

class TitleBarAccessible : public QAccessibleWidget {
public:
    explicit TitleBarAccessible(TitleBar* bar);

    QString text(QAccessible::Text type) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    QWidgetList ShownButtons() const;
};

}  // namespace vintora
