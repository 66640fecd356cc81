#include "window/on_screen.h"

#include <algorithm>
#include <cstdint>

namespace vintora {

namespace {

// A rectangle by its edges, wide enough that a position at the end of the int
// range (a hand-edited settings file) plus a size cannot overflow.
struct Box {
    int64_t left, top, right, bottom;  // right and bottom one past the last pixel
};

Box ToBox(const ScreenRect& r) {
    return {r.left, r.top, int64_t{r.left} + r.width, int64_t{r.top} + r.height};
}

bool IsEmpty(const ScreenRect& r) { return r.width <= 0 || r.height <= 0; }

int64_t Overlap(const Box& a, const Box& b) {
    const int64_t w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const int64_t h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

// The square of the gap between two boxes; 0 when they touch or overlap. A
// double: the gap across the whole int range squared exceeds 64 bits.
double GapSquared(const Box& a, const Box& b) {
    const auto dx = static_cast<double>(std::max({int64_t{0}, b.left - a.right, a.left - b.right}));
    const auto dy = static_cast<double>(std::max({int64_t{0}, b.top - a.bottom, a.top - b.bottom}));
    return dx * dx + dy * dy;
}

// The parts of r outside cut: at most four boxes.
std::vector<Box> Subtract(const Box& r, const Box& cut) {
    if (Overlap(r, cut) == 0) return {r};
    std::vector<Box> rest;
    const int64_t top = std::max(r.top, cut.top), bottom = std::min(r.bottom, cut.bottom);
    if (cut.top > r.top) rest.push_back({r.left, r.top, r.right, cut.top});
    if (cut.bottom < r.bottom) rest.push_back({r.left, cut.bottom, r.right, r.bottom});
    if (cut.left > r.left) rest.push_back({r.left, top, cut.left, bottom});
    if (cut.right < r.right) rest.push_back({cut.right, top, r.right, bottom});
    return rest;
}

bool Covered(const Box& window, const std::vector<Box>& screens) {
    std::vector<Box> uncovered = {window};
    for (const Box& screen : screens) {
        std::vector<Box> rest;
        for (const Box& part : uncovered)
            for (const Box& piece : Subtract(part, screen)) rest.push_back(piece);
        uncovered = std::move(rest);
    }
    return uncovered.empty();
}

// Slides a span of length size starting at start into [low, low + room).
int Fit(int start, int size, int low, int room) {
    if (size >= room) return low;
    return static_cast<int>(std::clamp(int64_t{start}, int64_t{low}, int64_t{low} + room - size));
}

}  // namespace

ScreenRect OnScreen(const ScreenRect& window, const std::vector<ScreenRect>& screens) {
    std::vector<ScreenRect> usable;
    std::copy_if(screens.begin(), screens.end(), std::back_inserter(usable),
                 [](const ScreenRect& s) { return !IsEmpty(s); });
    std::vector<Box> boxes(usable.size());
    std::transform(usable.begin(), usable.end(), boxes.begin(), ToBox);
    const Box box = ToBox(window);
    if (usable.empty() || IsEmpty(window) || Covered(box, boxes)) return window;

    std::size_t nearest = 0;
    for (std::size_t i = 1; i < boxes.size(); ++i) {
        const int64_t overlap = Overlap(box, boxes[i]), best = Overlap(box, boxes[nearest]);
        if (overlap > best || (best == 0 && overlap == 0 &&
                               GapSquared(box, boxes[i]) < GapSquared(box, boxes[nearest])))
            nearest = i;
    }
    const ScreenRect& screen = usable[nearest];
    return {Fit(window.left, window.width, screen.left, screen.width),
            Fit(window.top, window.height, screen.top, screen.height), window.width, window.height};
}

}  // namespace vintora
