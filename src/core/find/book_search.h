// Finding through the whole book, page by page in tab order, from a place in
// it onwards or backwards, wrapping at the last and the first page.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "find/find_pattern.h"

namespace vintora {

// What a search reads: the ten pages as lines of CP932 bytes, without their
// breaks. The shown page is what the edit area holds now; the others are the
// stored pages, read as they are.
class BookText {
public:
    virtual ~BookText() = default;
    virtual size_t LineCount(int page) const = 0;
    // Line `line` < LineCount(page); valid until the next call.
    virtual std::string_view Line(int page, size_t line) const = 0;
};

// A character boundary in a page's line.
struct BookPlace {
    int page = 0;
    size_t line = 0;
    size_t byte = 0;
    bool operator==(const BookPlace&) const = default;
};

struct BookHit {
    int page = 0;
    size_t line = 0;
    ByteSpan span;
    bool operator==(const BookHit&) const = default;
};

// The first hit that starts at or after `from`: the rest of from's page, the
// pages after it, from the first page on, and last the part of from's page
// before it.
std::optional<BookHit> FindNextHit(const BookText& text, const FindPattern& pattern,
                                   BookPlace from);

// The same backwards: the last hit (FindLastIn) that starts before `before`,
// then the pages before it, from the last page back, and last the rest of
// before's page.
std::optional<BookHit> FindPreviousHit(const BookText& text, const FindPattern& pattern,
                                       BookPlace before);

}  // namespace vintora
