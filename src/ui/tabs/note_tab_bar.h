// NoteTab: a strip of ten tabs of one fixed width, without pages of its own.
#pragma once

#include <QTabBar>

namespace vintora {

class NoteTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit NoteTabBar(QWidget* parent = nullptr);

    // A caption shown exactly as given ("&" is no mnemonic here).
    void SetCaption(int index, const QString& caption);
    QString Caption(int index) const;

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
    // Pages change by a tab click or Ctrl+Tab only, never by the wheel.
    void wheelEvent(QWheelEvent* event) override;
};

}  // namespace vintora
