/*
 * Checks how BarMode switches a window between its normal size and a bar without client area,
 * keeping a separate place for each. FakeFrame stands in for the window: it carries out each
 * change on plain numbers and logs it, so a test can compare the end state or the order of the
 * steps. Each test calls Measure before the first switch.
 */
#include "window/bar_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vintora {
namespace {

// A window that only remembers its place, size and layer, and logs each change.
struct FakeFrame : WindowFrame {
    // The height less the client height, 380 - 336 = 44, is the height the bar is expected to get.
    int top = 100, left = 286, width = 424, height = 380, clientHeight = 336;
    bool onTop = false;
    bool clientShown = true;
    std::vector<std::string> log;

    int Top() const override { return top; }
    int Left() const override { return left; }
    int Height() const override { return height; }
    int Width() const override { return width; }
    int ClientHeight() const override { return clientHeight; }
    void SetSize(int w, int h) override {
        width = w;
        height = h;
        log.push_back("size " + std::to_string(w) + "x" + std::to_string(h));
    }
    void Move(int l, int t) override {
        left = l;
        top = t;
        log.push_back("move " + std::to_string(l) + "," + std::to_string(t));
    }
    bool StayOnTop() const override { return onTop; }
    void SetStayOnTop(bool on) override {
        onTop = on;
        log.push_back(on ? "on top" : "normal");
    }
    void ShowClientArea(bool shown) override {
        clientShown = shown;
        log.push_back(shown ? "client shown" : "client hidden");
    }
    void ShowClockCaption() override { log.push_back("clock"); }
};

TEST(BarMode, EnteringShrinksToTheBarAtItsOwnPlaceOnTop) {
    FakeFrame frame;
    BarMode modes;
    modes.Measure(frame);
    // Measure saw 286. The 300 expected in FNorLeft shows that the normal place is taken on
    // entering, not when measuring.
    frame.left = 300;  // moved in normal mode
    modes.FBarLeft = 10;
    modes.FBarTop = 20;
    modes.EnterBarMode(frame);
    EXPECT_TRUE(modes.Active());
    // The order counts as well: the client area is hidden before the window shrinks, and the
    // window is raised last.
    EXPECT_EQ(frame.log, (std::vector<std::string>{"clock", "client hidden", "size 424x44",
                                                   "move 10,20", "on top"}));
    EXPECT_EQ(modes.FNorLeft, 300);
    EXPECT_EQ(modes.FNorTop, 100);
}

TEST(BarMode, TwoDoubleClicksRestoreSizeAndPlaceAndRememberAMovedBar) {
    FakeFrame frame;
    BarMode modes;
    modes.Measure(frame);
    modes.CaptionDoubleClicked(frame, false);
    // Set directly, as BarMode is not told of a drag; it has to read the bar's place from the
    // frame when it leaves bar mode.
    frame.left = 700;  // the bar is dragged elsewhere
    frame.top = 5;
    modes.CaptionDoubleClicked(frame, false);
    EXPECT_FALSE(modes.Active());
    EXPECT_EQ(frame.width, 424);
    EXPECT_EQ(frame.height, 380);
    EXPECT_EQ(frame.left, 286);
    EXPECT_EQ(frame.top, 100);
    EXPECT_FALSE(frame.onTop);
    EXPECT_TRUE(frame.clientShown);

    modes.CaptionDoubleClicked(frame, false);
    EXPECT_EQ(frame.left, 700) << "the bar reopens where it was moved";
    EXPECT_EQ(frame.top, 5);
}

TEST(BarMode, StayOnTopSwitchDecidesTheLayerAfterLeaving) {
    for (bool memoOnTop : {false, true}) {
        FakeFrame frame;
        frame.onTop = memoOnTop;
        BarMode modes;
        modes.Measure(frame);
        modes.EnterBarMode(frame);
        // The bar is on top whatever the setting was before; only the argument to LeaveBarMode
        // decides the layer afterwards.
        EXPECT_TRUE(frame.onTop) << memoOnTop;
        modes.LeaveBarMode(frame, memoOnTop);
        EXPECT_EQ(frame.onTop, memoOnTop);
    }
}

}  // namespace
}  // namespace vintora
