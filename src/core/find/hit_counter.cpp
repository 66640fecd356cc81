/*
 * Counts hits line by line, keeping its place in FPage and FLine so that each Step goes on where
 * the last one stopped.
 */
#include "find/hit_counter.h"

#include <tuple>

namespace vintora {

HitCounter::HitCounter(FindPattern pattern, BookHit target)
    : FPattern(std::move(pattern)), FTarget(target) {}

bool HitCounter::Step(const BookText& text, size_t bytes) {
    size_t read = 0;
    while (!Done() && read < bytes) {
        if (FLine >= text.LineCount(FPage)) {
            ++FPage;
            FLine = 0;
            continue;
        }
        const std::string_view line = text.Line(FPage, FLine);
        for (auto hit = FPattern.FindIn(line); hit; hit = FPattern.FindIn(line, hit->end)) {
            ++FTotal;
            if (std::tuple(FPage, FLine, hit->start) <
                std::tuple(FTarget.page, FTarget.line, FTarget.span.start))
                ++FBefore;
        }
        // The extra 1 makes empty lines use up the slice too.
        read += line.size() + 1;
        ++FLine;
    }
    return Done();
}

}  // namespace vintora
