/*
 * Switches a window between its normal shape and a bar, keeping a separate position for each so
 * that both survive the switch.
 */
#include "window/bar_mode.h"

namespace vintora {

void BarMode::Measure(const WindowFrame& frame) {
    FNormalHeight = frame.Height();
    FNormalWidth = frame.Width();
    FDialogClientHeight = frame.ClientHeight();
    FNorTop = FBarTop = frame.Top();
    FNorLeft = FBarLeft = frame.Left();
}

void BarMode::EnterBarMode(WindowFrame& frame) {
    frame.ShowClockCaption();
    frame.ShowClientArea(false);
    // A window 400 high with a client height of 340 becomes a bar 60 high.
    frame.SetSize(frame.Width(), FNormalHeight - FDialogClientHeight);
    FBarMode = true;
    // Read before Move, or the bar's place would be recorded as the normal one.
    FNorTop = frame.Top();
    FNorLeft = frame.Left();
    frame.Move(FBarLeft, FBarTop);
    if (!frame.StayOnTop()) frame.SetStayOnTop(true);
}

void BarMode::LeaveBarMode(WindowFrame& frame, bool memoStayOnTop) {
    frame.SetSize(FNormalWidth, FNormalHeight);
    frame.ShowClientArea(true);
    FBarMode = false;
    FBarTop = frame.Top();
    FBarLeft = frame.Left();
    frame.Move(FNorLeft, FNorTop);
    // Entering turned stay-on-top on, so the memo switch decides again here.
    frame.SetStayOnTop(memoStayOnTop);
}

void BarMode::CaptionDoubleClicked(WindowFrame& frame, bool memoStayOnTop) {
    if (FBarMode)
        LeaveBarMode(frame, memoStayOnTop);
    else
        EnterBarMode(frame);
}

}  // namespace vintora
