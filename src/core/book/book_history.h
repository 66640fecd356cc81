// The book's history as the restore box shows it: each kept version, whether
// it reads as a complete book, and which pages differ from the window's.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "book/page_book.h"
#include "files/file_ops.h"
#include "files/version_thinning.h"

namespace vintora {

struct HistoryVersion {
    KeptVersion kept;
    bool damaged = false;         // unreadable, or not a complete book: never restored
    std::vector<int> differing;   // pages (0-9) whose text or caption differ
};

// The version at path as a book; nullopt when it cannot be read or is not a
// complete book.
std::optional<PageBook> ReadVersion(const std::string& path, FileOps& ops = RealFileOps());

// kept, in its order, each read and compared with book (the window's, its
// shown page as typed).
std::vector<HistoryVersion> ReadHistory(const std::vector<KeptVersion>& kept, const PageBook& book,
                                        FileOps& ops = RealFileOps());

// The list's line for v, in local time: "2026/12/17 15:04:05  違うページ: 1, 3",
// "… いまと同じ", "… 破損（復元できません）"; a conflict copy says so.
std::string HistoryLine(const HistoryVersion& v);

}  // namespace vintora
