// A line added to a stored page, for tests that change a book as typing would.
#pragma once

#include <string>
#include <utility>

#include "book/page_book.h"

namespace vintora::testing {

inline void AddLine(PageBook& book, int page, std::string line) {
    StringList lines = book.Page(page);
    lines.push_back(std::move(line));
    book.SetPage(page, std::move(lines));
}

}  // namespace vintora::testing
