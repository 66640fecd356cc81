// Ctrl+mouse wheel over a widget asks for a larger or a smaller text, a step for every notch
// (a touchpad's small turns add up to notches); the widget's own zoom never sees it.
#pragma once

#include <QObject>
#include <QWidget>

namespace vintora {

class TextSizeWheel : public QObject {
    Q_OBJECT
public:
    // Watches widget (a scroll area's viewport gets the wheel); parented to it.
    explicit TextSizeWheel(QWidget* widget);

signals:
    void larger();
    void smaller();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int FTurned = 0;  // eighths of a degree not yet a step
};

}  // namespace vintora
