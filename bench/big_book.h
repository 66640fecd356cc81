// The large book the benchmarks work on: ten pages of about pageBytes bytes
// each, in lines of 60 bytes or more, every other one opening with `japanese`
// (CP932 bytes).
#pragma once

#include <string>

#include "book/page_book.h"

namespace vintora::bench {

// A line as notes hold them, for pages that are more Japanese than ASCII (UTF-8).
inline constexpr char kNoteLine[] = "2026/12/16 会議メモ：予算は①１２３万円～、ｶﾀｶﾅも混ぜる。";

inline PageBook BigBook(size_t pageBytes, const std::string& japanese =
                                              "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x65\x83\x4c") {
    PageBook book;
    for (int p = 0; p < kPageCount; ++p) {
        StringList lines;
        for (size_t size = 0, n = 0; size < pageBytes; ++n) {
            std::string line = n % 2 ? japanese : "";
            line += "line " + std::to_string(n) + " of page " + std::to_string(p);
            while (line.size() < 60) line += 'x';
            size += line.size() + 2;
            lines.push_back(line);
        }
        book.SetPage(p, std::move(lines));
    }
    return book;
}

}  // namespace vintora::bench
