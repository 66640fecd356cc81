/*
 * Fills a snapshot by sharing each page's lines by pointer, copying the captions and moving in the
 * shown text.
 */
#include "book/book_snapshot.h"

namespace vintora {

BookSnapshot::BookSnapshot(const PageBook& book, std::u16string shownText)
    : FCurrentPage(book.CurrentPage()), FShownText(std::move(shownText)) {
    for (int i = 0; i < kPageCount; ++i) {
        FPages[i] = book.SharedPage(i);
        FCaptions[i] = book.Caption(i);
    }
}

}  // namespace vintora
