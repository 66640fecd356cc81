/*
 * Holds the pages as shared line lists and moves text between them and the edit area. A tab change
 * stores the shown text before another page replaces it. Undo and merge share one slot,
 * FDiscarded, for the text they displaced; showing a page or clearing the book empties it.
 */
#include "book/page_book.h"

#include "text/cp932_codec.h"

namespace vintora {

namespace {

// Kept byte for byte as every earlier release wrote it: a bare LF ends the third line, and
// its spelling of the key names stays.
constexpr const char* kReadme =
    "VinToRaヘルプ兼README\r\n"
    "上のタブをクリックすると１０枚のメモを切り替えられ、タブを右クリックすると名前を変えられます。"
    "\r\n"
    "タブはCTRL+TAB/SHIT+CTRL+TABで移動することが出来ます。\n"
    "また、キャプションバーをダブルクリックするとバーになります。この時は時計のみになりますので、便"
    "利だと思います。\r\n"
    "セーブ・ロードは自動で行われますがメニューでもセーブ出来ます。\r\n"
    "ファイル名はvintora."
    "txtでインストールされたフォルダに行われますが、編集しないようにしてください。\r\n";

}  // namespace

std::string DesignedCaption(int page) {
    return page == kPageCount - 1 ? "10" : "P" + std::to_string(page + 1);
}

void AddReadme(StringList& list) { list.push_back(Utf8ToCp932(kReadme)); }

// Page dereferences its pointer, so each page needs a list from the start, even an empty one.
PageBook::PageBook() { Clear(); }

void PageBook::Clear() {
    for (int i = 0; i < kPageCount; ++i) {
        SetPage(i, {});
        FCaptions[i] = DesignedCaption(i);
    }
    FCurrentPage = 0;
    FDiscarded.reset();
}

void PageBook::SetPage(int i, StringList lines) {
    FPages.at(i) = std::make_shared<const StringList>(std::move(lines));
}

void PageBook::StoreShownPage(const MemoView& memo) {
    SetPage(FCurrentPage, SplitLines(memo.Text()));
}

void PageBook::NoteTabChange(MemoView& memo, int selected) {
    // Has to come first: ShowPage overwrites both the edit area's text and FCurrentPage, which
    // storing reads.
    StoreShownPage(memo);
    ShowPage(memo, selected);
}

// A single key press must not throw away minutes of typing for good.
void PageBook::Undo1Click(MemoView& memo) {
    std::string stored = JoinLines(Page(FCurrentPage));
    std::string shown = memo.Text();
    // With "a" stored and "ab" shown, the first press shows "a" and keeps "ab"; the second finds
    // nothing to revert and brings "ab" back.
    if (shown != stored) {
        memo.SetText(stored);
        FDiscarded = std::move(shown);
    } else if (FDiscarded) {
        memo.SetText(*FDiscarded);
        FDiscarded.reset();
    }
}

void PageBook::TakeMergedShownPage(StringList lines, MemoView& memo,
                                   const std::vector<size_t>& lineMap) {
    // Taken before MergeText replaces it, so that undo can return to it.
    std::string shown = memo.Text();
    SetPage(FCurrentPage, std::move(lines));
    memo.MergeText(JoinLines(Page(FCurrentPage)), lineMap);
    FDiscarded = std::move(shown);
}

void PageBook::ShowPage(MemoView& memo, int p) {
    // An out-of-range p throws in Page, before FCurrentPage changes.
    memo.SetText(JoinLines(Page(p)));
    FCurrentPage = p;
    FDiscarded.reset();
}

int PageBook::SetUpFirstRun() {
    StringList scratch;
    AddReadme(scratch);
    // The README is one entry with breaks inside; joining and splitting again gives the page one
    // entry per line.
    SetPage(kPageCount - 1, SplitLines(JoinLines(scratch)));
    return kPageCount - 1;
}

}  // namespace vintora
