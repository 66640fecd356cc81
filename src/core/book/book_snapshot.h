// The book as a background save writes it: taken on the UI thread for the cost
// of the pages' pointers, the captions and the shown page's live text, and made
// into the file's bytes (MemoFileBytes) on a worker while the book goes on
// changing. The edit area's text is taken as it is, to be encoded there.
#pragma once

#include <array>
#include <string>

#include "book/page_book.h"

namespace vintora {

class BookSnapshot {
public:
    // shownText, the edit area's text with "\n" breaks, stands for the shown
    // page's list, which is left as it was stored.
    BookSnapshot(const PageBook& book, std::u16string shownText);

    int CurrentPage() const { return FCurrentPage; }
    const StringList& Page(int i) const { return *FPages.at(i); }
    const std::string& Caption(int i) const { return FCaptions.at(i); }
    const std::u16string& ShownText() const { return FShownText; }

private:
    std::array<SharedLines, kPageCount> FPages;
    std::array<std::string, kPageCount> FCaptions;
    int FCurrentPage;
    std::u16string FShownText;
};

}  // namespace vintora
