// The ten pages of notes, their tab captions and which one the edit area shows.
//
// The edit area's live text is the working copy of page CurrentPage(); the
// page's list holds the copy as it was last stored (switch, save or load).
// A page's list is replaced whole, never changed in place: a copy of the
// book shares its lists, and one that is taken stays as it was.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "book/memo_view.h"
#include "book/string_list.h"

namespace vintora {

constexpr int kPageCount = 10;

using SharedLines = std::shared_ptr<const StringList>;

// The designed caption of page i: "P1" ... "P9", then "10".
std::string DesignedCaption(int page);

// Appends the first-run README to list as one entry holding its own line breaks.
void AddReadme(StringList& list);

class PageBook {
public:
    PageBook();

    int CurrentPage() const { return FCurrentPage; }
    const StringList& Page(int i) const { return *FPages.at(i); }
    const SharedLines& SharedPage(int i) const { return FPages.at(i); }
    void SetPage(int i, StringList lines);
    const std::string& Caption(int i) const { return FCaptions.at(i); }
    void SetCaption(int i, std::string caption) { FCaptions.at(i) = std::move(caption); }

    // FPages[FCurrentPage] := the memo's text.
    void StoreShownPage(const MemoView& memo);
    // Stores the shown page, then shows page `selected` (0..9).
    void NoteTabChange(MemoView& memo, int selected);
    // "元に戻す": shows the shown page's stored text again and keeps the text
    // it discarded. Pressed while the memo still shows the stored text, it
    // brings the kept text back instead (once); a revert that discarded
    // nothing keeps nothing. Showing a page forgets the kept text.
    void Undo1Click(MemoView& memo);
    // The shown page becomes lines, stored and shown, from a merge of a
    // change made elsewhere (see MemoView::MergeText) or a version restored
    // from the history; "元に戻す" then brings back the text they replaced.
    void TakeMergedShownPage(StringList lines, MemoView& memo, const std::vector<size_t>& lineMap);
    // Shows page p without storing anything first (start-up).
    void ShowPage(MemoView& memo, int p);
    // First run: the README on page 10; returns the page to show.
    int SetUpFirstRun();

    // Back to ten empty pages with the designed captions.
    void Clear();

private:
    std::array<SharedLines, kPageCount> FPages;
    std::array<std::string, kPageCount> FCaptions;
    int FCurrentPage = 0;
    std::optional<std::string> FDiscarded;  // what the last revert of the shown page discarded
};

}  // namespace vintora
