#include "window/on_screen.h"

#include <algorithm>
#include <cstdint>

namespace vintora {

namespace {

int Right(const ScreenRect& r) { return r.left + r.width; }  // one past the last column
int Bottom(const ScreenRect& r) { return r.top + r.height; }
bool IsEmpty(const ScreenRect& r) { return r.width <= 0 || r.height <= 0; }

int64_t Overlap(const ScreenRect& a, const ScreenRect& b) {
    const int64_t w = std::min(Right(a), Right(b)) - std::max(a.left, b.left);
    const int64_t h = std::min(Bottom(a), Bottom(b)) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

// The square of the gap between two rectangles; 0 when they touch or overlap.
int64_t GapSquared(const ScreenRect& a, const ScreenRect& b) {
    const int64_t dx = std::max({0, b.left - Right(a), a.left - Right(b)});
    const int64_t dy = std::max({0, b.top - Bottom(a), a.top - Bottom(b)});
    return dx * dx + dy * dy;
}

// The parts of r outside cut: at most four rectangles.
std::vector<ScreenRect> Subtract(const ScreenRect& r, const ScreenRect& cut) {
    if (Overlap(r, cut) == 0) return {r};
    std::vector<ScreenRect> rest;
    const int top = std::max(r.top, cut.top), bottom = std::min(Bottom(r), Bottom(cut));
    if (cut.top > r.top) rest.push_back({r.left, r.top, r.width, cut.top - r.top});
    if (Bottom(cut) < Bottom(r))
        rest.push_back({r.left, Bottom(cut), r.width, Bottom(r) - Bottom(cut)});
    if (cut.left > r.left) rest.push_back({r.left, top, cut.left - r.left, bottom - top});
    if (Right(cut) < Right(r))
        rest.push_back({Right(cut), top, Right(r) - Right(cut), bottom - top});
    return rest;
}

bool Covered(const ScreenRect& window, const std::vector<ScreenRect>& screens) {
    std::vector<ScreenRect> uncovered = {window};
    for (const ScreenRect& screen : screens) {
        std::vector<ScreenRect> rest;
        for (const ScreenRect& part : uncovered)
            for (const ScreenRect& piece : Subtract(part, screen)) rest.push_back(piece);
        uncovered = std::move(rest);
    }
    return uncovered.empty();
}

// Slides a span of length size starting at start into [low, low + room).
int Fit(int start, int size, int low, int room) {
    if (size >= room) return low;
    return std::clamp(start, low, low + room - size);
}

}  // namespace

ScreenRect OnScreen(const ScreenRect& window, const std::vector<ScreenRect>& screens) {
    std::vector<ScreenRect> usable;
    std::copy_if(screens.begin(), screens.end(), std::back_inserter(usable),
                 [](const ScreenRect& s) { return !IsEmpty(s); });
    if (usable.empty() || IsEmpty(window) || Covered(window, usable)) return window;

    const ScreenRect* nearest = &usable.front();
    for (const ScreenRect& screen : usable) {
        const int64_t overlap = Overlap(window, screen), best = Overlap(window, *nearest);
        if (overlap > best || (best == 0 && overlap == 0 &&
                               GapSquared(window, screen) < GapSquared(window, *nearest)))
            nearest = &screen;
    }
    return {Fit(window.left, window.width, nearest->left, nearest->width),
            Fit(window.top, window.height, nearest->top, nearest->height), window.width,
            window.height};
}

}  // namespace vintora
