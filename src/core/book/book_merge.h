// A book changed elsewhere, brought together with the book in the window
// page by page: three ways against the book both came from, or, for a
// conflict copy a sync service left without telling what it came from, as a
// union. Text is never dropped: where both sides changed the same lines, both
// are kept, the other side's framed by marker lines that say it came from a
// change made elsewhere and when.
#pragma once

#include <array>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "book/page_book.h"

namespace vintora {

// What the merge changes in the book in the window ("ours").
struct BookMerge {
    // The new lines and captions of the pages whose own differ from ours.
    std::array<std::optional<StringList>, kPageCount> pages;
    std::array<std::optional<std::string>, kPageCount> captions;
    // When the shown page changes: for each of its lines, the line it became.
    std::vector<size_t> shownLineMap;
    // The pages that now hold both sides of a change (markers), ascending.
    std::vector<int> keptBoth;

    bool Changes() const;
};

// The book in the window: its pages, with the shown page's live lines.
struct LiveBook {
    const PageBook& book;
    const StringList& shownLines;
};

// Three ways. For each page and caption: unchanged elsewhere, ours stays;
// unchanged here, theirs is taken; changed on both sides, the page's lines are
// merged (MergeLines), and of two captions ours stays and theirs goes into a
// marker line at the top of its page. The shown page stays ours. when says
// when the other side's change was made (ChangeTimeText).
BookMerge MergeBooks(const PageBook& base, LiveBook ours, const PageBook& theirs,
                     std::string_view when);

// Without a base, as for a conflict copy: pages by UnionLines, captions as
// for a change on both sides.
BookMerge UnionBooks(LiveBook ours, const PageBook& theirs, std::string_view when);

// Takes merge into book, whose shown page memo shows: pages, captions, and
// the shown page's new text (PageBook::TakeMergedShownPage).
void ApplyMerge(BookMerge& merge, PageBook& book, MemoView& memo);

// What the title bar says after merge, in UTF-8, short enough to be read
// after the clock: that text came from a change made elsewhere (from a
// conflict copy, with fromCopy), or, when some pages hold both sides of a
// change, which, by their captions in book.
std::string MergeNotice(const BookMerge& merge, const PageBook& book, bool fromCopy);

// The time of a change as the marker lines give it: "2026/12/16 09:30" in
// local time.
std::string ChangeTimeText(std::time_t when);

// The marker lines, CP932: they never hold a form feed, and a caption in one
// has lost any CR, LF, NUL or form feed.
std::string MarkerBeginLine(std::string_view when);
std::string MarkerEndLine();
std::string CaptionMarkerLine(std::string_view theirCaption, std::string_view when);

}  // namespace vintora
