// Bar mode: the window shrinks to its title bar and menu bar, always on top,
// at a position of its own, and hides the area below them; leaving it restores
// the size, the area and the normal position. The window itself is reached through WindowFrame.
#pragma once

namespace vintora {

// What bar mode needs of the main window. Positions are the outer top-left
// corner in screen pixels; sizes are outer sizes unless named client.
class WindowFrame {
public:
    virtual ~WindowFrame() = default;
    virtual int Top() const = 0;
    virtual int Left() const = 0;
    virtual int Height() const = 0;
    virtual int Width() const = 0;
    // Height of the area below the title bar and menu bar.
    virtual int ClientHeight() const = 0;
    virtual void SetSize(int width, int height) = 0;
    // Shows or hides what lies below the title bar and menu bar, so that a
    // bar does not keep a page that nobody can see.
    virtual void ShowClientArea(bool shown) = 0;
    virtual void Move(int left, int top) = 0;
    virtual bool StayOnTop() const = 0;
    virtual void SetStayOnTop(bool on) = 0;
    // Shows the clock alone as the caption.
    virtual void ShowClockCaption() = 0;
};

class BarMode {
public:
    // At creation: the designed sizes, and the current place as both positions.
    void Measure(const WindowFrame& frame);

    void EnterBarMode(WindowFrame& frame);
    // memoStayOnTop: the "メモは常に手前" switch.
    void LeaveBarMode(WindowFrame& frame, bool memoStayOnTop);
    // A double click on the caption toggles the mode.
    void CaptionDoubleClicked(WindowFrame& frame, bool memoStayOnTop);

    bool Active() const { return FBarMode; }

    int FNormalHeight = 0;
    int FNormalWidth = 0;
    int FDialogClientHeight = 0;
    int FBarTop = 0;
    int FBarLeft = 0;
    int FNorTop = 0;
    int FNorLeft = 0;

private:
    bool FBarMode = false;
};

}  // namespace vintora
