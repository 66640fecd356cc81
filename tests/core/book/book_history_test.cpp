/*
 * Checks how kept versions of a book file are described against the book now in the window. Real
 * files go into a temporary folder, ReadHistory compares each with the window's book, and
 * HistoryLine turns each result into the line expected. ReadVersion is then tried alone on a whole
 * file and on a cut one.
 */
#include "book/book_history.h"

#include <gtest/gtest.h>

#include "../support/temp_folder.h"
#include "book/memo_file_writer.h"

namespace vintora {
namespace {

using testing::TempFolder;
using testing::WriteFile;

TEST(BookHistoryTest, EachVersionSaysWhichPagesDifferOrThatItIsDamaged) {
    // The expected lines show local time, so the zone is fixed before a time is formatted.
    setenv("TZ", "UTC", 1);
    tzset();
    TempFolder folder;
    PageBook window;
    window.SetPage(0, {"same"});
    window.SetPage(2, {"typed over"});
    PageBook older = window;
    // Indexes count from 0, the line from 1: index 2 differs in text and index 6 in its caption
    // alone, which gives "3, 7".
    older.SetPage(2, {"the old text", "of page 3"});
    older.SetCaption(6, "renamed");
    const std::time_t t = 1797413400;  // 2026-12-16 09:30:00
    const struct {
        const char* name;
        std::string bytes;
        std::string kind;
        std::string line;
    } cases[] = {
        {"older", MemoFileBytes(older), "replaced", "2026/12/16 09:30:00  違うページ: 3, 7"},
        {"same", MemoFileBytes(window), "replaced", "2026/12/16 09:30:00  いまと同じ"},
        {"cut", MemoFileBytes(older).substr(0, 40), "replaced",
         "2026/12/16 09:30:00  破損（復元できません）"},
        {"copy", MemoFileBytes(older), "conflict-copy",
         "2026/12/16 09:30:00 競合コピー  違うページ: 3, 7"},
    };
    std::vector<KeptVersion> kept;
    for (const auto& row : cases) {
        WriteFile(folder / row.name, row.bytes);
        kept.push_back({folder / row.name, row.kind, t, 1, row.bytes.size()});
    }
    // No such file is written, so this entry must still yield a version, marked damaged.
    kept.push_back({folder / "gone", "replaced", t, 1, 0});
    const std::vector<HistoryVersion> history = ReadHistory(kept, window);
    ASSERT_EQ(history.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(HistoryLine(history[i]), cases[i].line) << cases[i].name;
    EXPECT_TRUE(history.back().damaged) << "a version gone meanwhile is not restored";

    std::optional<PageBook> read = ReadVersion(folder / "older");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Page(2), older.Page(2));
    EXPECT_FALSE(ReadVersion(folder / "cut"));
}

}  // namespace
}  // namespace vintora
