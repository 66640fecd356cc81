/*
 * Works out, page by page, how another copy of the book changes the one in the window, and records
 * just the differences in a BookMerge. MergeBooks and UnionBooks each feed a BookMerger, first a
 * page's lines and then its caption, since a caption conflict puts its marker line on top of the
 * lines already merged. The book in the window stays as it is until ApplyMerge moves the recorded
 * pages and captions into it. MergeNotice needs just the page numbers in keptBoth and reads the
 * captions from the book.
 */
#include "book/book_merge.h"

#include "book/line_merge.h"
#include "text/cp932_codec.h"

namespace vintora {

namespace {

// Text for a caption or a marker line: none of the bytes that end a line or
// mark a page.
std::string CleanCaption(std::string_view caption) {
    // Dropping single bytes cannot split a character: the second byte of a CP932 pair is 0x40 or
    // higher, above all four.
    std::string clean;
    for (char c : caption)
        if (c != '\r' && c != '\n' && c != '\0' && c != '\f') clean += c;
    return clean;
}

// The shown page is compared as typed, since the book's own list for it may lag behind the edit
// area.
const StringList& OursPage(const LiveBook& ours, int i) {
    return i == ours.book.CurrentPage() ? ours.shownLines : ours.book.Page(i);
}

class BookMerger {
public:
    BookMerger(LiveBook ours, std::string_view when)
        : FOurs(ours), FWhen(when), FMarkers{MarkerBeginLine(when), MarkerEndLine()} {}

    // Page i becomes merged (whose oursAt maps the lines of OursPage).
    void SetPage(int i, MergedLines merged) {
        // Lines equal to ours leave no entry, so the page counts as unchanged and ApplyMerge
        // passes over it.
        if (merged.lines == OursPage(FOurs, i)) return;
        if (i == FOurs.book.CurrentPage()) FResult.shownLineMap = std::move(merged.oursAt);
        if (merged.keptBoth) FKeptBoth[i] = true;
        FResult.pages[i] = std::move(merged.lines);
    }
    // Unchanged here: theirs. On the shown page the merge maps where the
    // caret's line went.
    void TakeTheirPage(int i, const StringList& base, const StringList& theirs) {
        // Ours equals base here, so MergeLines yields exactly their lines, without markers; it is
        // called for its map.
        if (i == FOurs.book.CurrentPage())
            SetPage(i, MergeLines(base, OursPage(FOurs, i), theirs, FMarkers));
        else
            SetPage(i, {theirs, false, {}});
    }
    void TakeTheirCaption(int i, std::string_view theirs) {
        // Compared after cleaning, so a caption that differs by the removed bytes alone is no
        // change.
        std::string clean = CleanCaption(theirs);
        if (clean != FOurs.book.Caption(i)) FResult.captions[i] = std::move(clean);
    }
    // Ours stays; theirs goes into a marker line at the top of the page.
    void KeepBothCaptions(int i, std::string_view theirs) {
        // Starts from the merged lines if SetPage recorded some, so a page's lines must be handled
        // before its caption.
        StringList lines = FResult.pages[i] ? *FResult.pages[i] : OursPage(FOurs, i);
        lines.insert(lines.begin(), CaptionMarkerLine(theirs, FWhen));
        MergedLines merged{std::move(lines), true, {}};
        if (i == FOurs.book.CurrentPage()) {
            // The inserted marker line pushes each line down by one: a two-line page not merged
            // before maps 0, 1 to 1, 2.
            merged.oursAt =
                FResult.pages[i] ? FResult.shownLineMap : IdentityMap(OursPage(FOurs, i).size());
            for (size_t& at : merged.oursAt) ++at;
        }
        FResult.pages[i].reset();
        SetPage(i, std::move(merged));
    }

    const MergeMarkers& Markers() const { return FMarkers; }

    BookMerge Take() {
        for (int i = 0; i < kPageCount; ++i)
            if (FKeptBoth[i]) FResult.keptBoth.push_back(i);
        return std::move(FResult);
    }

private:
    static std::vector<size_t> IdentityMap(size_t n) {
        std::vector<size_t> map(n);
        for (size_t i = 0; i < n; ++i) map[i] = i;
        return map;
    }

    LiveBook FOurs;
    std::string FWhen;
    MergeMarkers FMarkers;
    BookMerge FResult;
    std::array<bool, kPageCount> FKeptBoth{};
};

}  // namespace

// Still true after ApplyMerge, as moving a value out leaves its optional engaged.
bool BookMerge::Changes() const {
    for (int i = 0; i < kPageCount; ++i)
        if (pages[i] || captions[i]) return true;
    return false;
}

BookMerge MergeBooks(const PageBook& base, LiveBook ours, const PageBook& theirs,
                     std::string_view when) {
    BookMerger merger(ours, when);
    for (int i = 0; i < kPageCount; ++i) {
        const StringList& was = base.Page(i);
        const StringList& mine = OursPage(ours, i);
        const StringList& other = theirs.Page(i);
        // The same change made on both sides needs no merge either, so it gets no markers.
        if (other == was || other == mine) {
            // ours stays
        } else if (mine == was) {
            merger.TakeTheirPage(i, was, other);
        } else {
            merger.SetPage(i, MergeLines(was, mine, other, merger.Markers()));
        }

        const std::string& wasCaption = base.Caption(i);
        const std::string& otherCaption = theirs.Caption(i);
        if (otherCaption == wasCaption || otherCaption == ours.book.Caption(i)) continue;
        if (ours.book.Caption(i) == wasCaption)
            merger.TakeTheirCaption(i, otherCaption);
        else
            merger.KeepBothCaptions(i, otherCaption);
    }
    return merger.Take();
}

BookMerge UnionBooks(LiveBook ours, const PageBook& theirs, std::string_view when) {
    BookMerger merger(ours, when);
    for (int i = 0; i < kPageCount; ++i) {
        if (theirs.Page(i) != OursPage(ours, i))
            merger.SetPage(i, UnionLines(OursPage(ours, i), theirs.Page(i), merger.Markers()));
        if (theirs.Caption(i) != ours.book.Caption(i))
            merger.KeepBothCaptions(i, theirs.Caption(i));
    }
    return merger.Take();
}

// The page shown must be the one shown when merge was made, as shownLineMap belongs to it. Lines
// and captions are moved out, so a merge can be applied only once.
void ApplyMerge(BookMerge& merge, PageBook& book, MemoView& memo) {
    for (int i = 0; i < kPageCount; ++i) {
        if (merge.captions[i]) book.SetCaption(i, std::move(*merge.captions[i]));
        if (!merge.pages[i]) continue;
        if (i == book.CurrentPage())
            book.TakeMergedShownPage(std::move(*merge.pages[i]), memo, merge.shownLineMap);
        else
            book.SetPage(i, std::move(*merge.pages[i]));
    }
}

// Called after ApplyMerge, it names pages by captions that include those just taken from the other
// side.
std::string MergeNotice(const BookMerge& merge, const PageBook& book, bool fromCopy) {
    if (merge.keptBoth.empty())
        return fromCopy ? "競合コピーを取り込みました" : "ほかでの変更を取り込みました";
    std::string text = "両方残したページ：";
    for (size_t k = 0; k < merge.keptBoth.size(); ++k)
        text += (k ? "、" : "") + Cp932ToUtf8(book.Caption(merge.keptBoth[k]));
    return text;
}

std::string ChangeTimeText(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M", &local);
    return text;
}

std::string MarkerBeginLine(std::string_view when) {
    return Utf8ToCp932("▼▼▼ ここから、ほかで変更された内容です（") + CleanCaption(when) +
           Utf8ToCp932(" の変更） ▼▼▼");
}

std::string MarkerEndLine() { return Utf8ToCp932("▲▲▲ ここまで、ほかで変更された内容です ▲▲▲"); }

std::string CaptionMarkerLine(std::string_view theirCaption, std::string_view when) {
    return Utf8ToCp932("■■■ このタブの名前は、ほかで「") + CleanCaption(theirCaption) +
           Utf8ToCp932("」に変更されていました（") + CleanCaption(when) +
           Utf8ToCp932(" の変更） ■■■");
}

}  // namespace vintora
