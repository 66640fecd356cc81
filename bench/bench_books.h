// Books of a given size for the benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "book/page_book.h"

namespace vintora {

// Ten pages of about pageBytes each, mixed Japanese (CP932) and ASCII lines of ~60 bytes.
inline PageBook MakeBook(size_t pageBytes) {
    const std::string japanese = "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x65\x83\x4c\x83\x58\x83\x67";
    PageBook book;
    for (int p = 0; p < kPageCount; ++p) {
        size_t size = 0;
        StringList lines;
        for (int n = 0; size < pageBytes; ++n) {
            std::string line = n % 2 ? japanese + japanese + japanese : "";
            line += "line " + std::to_string(n) + " of page " + std::to_string(p) + " ";
            while (line.size() < 60) line += 'x';
            size += line.size() + 2;
            lines.push_back(std::move(line));
        }
        book.SetPage(p, std::move(lines));
    }
    return book;
}

// The benchmark's argument is the book's size in MB.
inline size_t PageBytes(const benchmark::State& state) {
    return (size_t(state.range(0)) << 20) / 10;
}

}  // namespace vintora
