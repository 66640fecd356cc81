// The memo file's bytes: a header line naming the shown page, then for every
// page a form-feed marker line, its caption line and its text lines, all
// ending in CR LF.
#pragma once

#include <string>
#include <string_view>

#include "book/book_snapshot.h"
#include "book/page_book.h"

namespace vintora {

std::string MemoFileBytes(const PageBook& book);

// The same, with shownText standing for the shown page's list: what the file
// would hold if the edit area's live text were stored first.
std::string MemoFileBytes(const PageBook& book, std::string_view shownText);

// The same for a snapshot, its shown text encoded here: for a worker thread.
std::string MemoFileBytes(const BookSnapshot& book);

}  // namespace vintora
