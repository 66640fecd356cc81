/*
 * Judges a table of file names against the book name vintora.txt and expects only those shaped
 * like a sync service's conflict copy of that very book to be accepted.
 */
#include "book/conflict_copy.h"

#include <gtest/gtest.h>

namespace vintora {
namespace {

TEST(IsConflictCopyOf, KnowsTheCopiesOfSyncServicesAndNothingElse) {
    // Several false rows differ from an accepted name in one respect only, so each pins one rule:
    // a lower-case ID, a date of seven digits, a .tmp after the extension, another stem, or
    // another extension.
    const struct {
        const char* name;
        bool copy;
    } cases[] = {
        {"vintora.sync-conflict-20261216-093000-ABCDEF7.txt", true},
        {"vintora (conflicted copy 2026-12-16 093000).txt", true},
        {"vintora (Ann's conflicted copy 2026-12-16).txt", true},
        {"vintora (Ann's conflicted copy 2026-12-16 (1)).txt", true},
        {"vintora (Ann の競合コピー 2026-12-16).txt", true},
        {"vintora.txt", false},
        {"vintora.txt.changed-20261216-093000", false},
        {".vintora.txt.AbC123", false},
        {".syncthing.vintora.txt.tmp", false},
        {"~syncthing~vintora.txt.tmp", false},
        {"vintora.sync-conflict-20261216-093000-abcdef7.txt", false},
        {"vintora.sync-conflict-2026121-093000-ABCDEF7.txt", false},
        {"vintora.sync-conflict-20261216-093000-ABCDEF7.txt.tmp", false},
        {"other.sync-conflict-20261216-093000-ABCDEF7.txt", false},
        {"vintora (copy).txt", false},
        {"vintora (conflicted copy 2026-12-16 093000).ini", false},
        {"VINTORA.sync-conflict-20261216-093000-ABCDEF7.INI", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsConflictCopyOf(c.name, "vintora.txt"), c.copy) << c.name;
}

}  // namespace
}  // namespace vintora
