/*
 * Checks how overlong lines are split into pieces and put together again. LongLineCuts gives the
 * offsets within one line; CutLongLines applies the rule to a whole text, inserting a line feed at
 * each cut and recording where; JoinCuts takes those positions to restore the text. Expectations
 * are written in terms of kLongLine and kLinePiece, so they follow those constants.
 */
#include "edit/long_line_cuts.h"

#include <gtest/gtest.h>

namespace vintora {
namespace {

using Cuts = std::vector<size_t>;

std::u16string Line(size_t length, char16_t unit = u'x') { return std::u16string(length, unit); }

// A line of `length` with text put in at offset.
std::u16string LineWith(size_t length, size_t offset, std::u16string_view text) {
    // Overwrites instead of inserting, so the length stays as asked as long as the text fits
    // between offset and the end.
    std::u16string line = Line(length);
    line.replace(offset, text.size(), text);
    return line;
}

TEST(LongLineCutsTest, CutsOnlyLongLinesIntoPiecesThatFit) {
    struct Row {
        const char* name;
        std::u16string line;
        // A cut is the offset where the next piece starts. A space at kLinePiece - 10 gives a cut
        // at kLinePiece - 9, leaving the space with the earlier piece. A surrogate pair starting
        // at kLinePiece - 1 would be split by a full piece, so the cut moves one unit back.
        Cuts expected;
    } rows[] = {
        {"empty", u"", {}},
        {"as long as may be", Line(kLongLine), {}},
        {"one unit longer: two pieces", Line(kLongLine + 1), {kLinePiece}},
        {"last piece fits", Line(3 * kLinePiece), {kLinePiece}},
        {"three pieces", Line(3 * kLinePiece + 1), {kLinePiece, 2 * kLinePiece}},
        {"just after a near space",
         LineWith(kLongLine + 1, kLinePiece - 10, u" "),
         {kLinePiece - 9}},
        {"the nearest space of two",
         LineWith(kLongLine + 1, kLinePiece - 40, u" x "),
         {kLinePiece - 37}},
        {"a far space is no help", LineWith(kLongLine + 1, kLinePiece - 100, u" "), {kLinePiece}},
        {"a space right at the end", LineWith(kLongLine + 1, kLinePiece - 1, u" "), {kLinePiece}},
        {"not inside a surrogate pair",
         LineWith(kLongLine + 1, kLinePiece - 1, u"\U0001F600"),
         {kLinePiece - 1}},
        {"just after a surrogate pair",
         LineWith(kLongLine + 1, kLinePiece - 2, u"\U0001F600"),
         {kLinePiece}},
    };
    for (const Row& row : rows) EXPECT_EQ(LongLineCuts(row.line), row.expected) << row.name;
}

TEST(LongLineCutsTest, EveryPieceOfAHugeLineFits) {
    std::u16string line;
    // Seven rounds add 34 units with one space among them, so a space lies close before every full
    // piece and the lower bound of 64 below can hold.
    for (int i = 0; line.size() < 1000000; ++i) line += i % 7 ? u"あいうえお" : u"x \U0001F600";
    size_t start = 0;
    for (size_t cut : LongLineCuts(line)) {
        EXPECT_GT(cut - start, kLinePiece - 64);
        EXPECT_LE(cut - start, kLinePiece);
        start = cut;
    }
    // The rest after the last cut may be longer than a piece, since a line up to kLongLine is left
    // whole.
    EXPECT_LE(line.size() - start, kLongLine);
}

TEST(LongLineCutsTest, TheCutTextJoinsBackToTheText) {
    const std::u16string longLine = Line(kLongLine + 1, u'a');
    struct Row {
        const char* name;
        std::u16string text;
        // Positions count in the cut text, earlier inserted breaks included. The second of two
        // long lines starts at kLongLine + 3: its predecessor's kLongLine + 1 units, one inserted
        // break and the line's own break.
        Cuts expected;
    } rows[] = {
        {"short lines", u"a\nb\n\nc\n", {}},
        {"a long line between", u"x\n" + longLine + u"\ny", {2 + kLinePiece}},
        {"a long last line after a break", u"\n" + longLine, {1 + kLinePiece}},
        {"two long lines",
         longLine + u"\n" + longLine,
         {kLinePiece, kLongLine + 2 + 1 + kLinePiece}},
    };
    for (const Row& row : rows) {
        const CutText cut = CutLongLines(row.text);
        EXPECT_EQ(cut.cuts, row.expected) << row.name;
        for (size_t at : cut.cuts) EXPECT_EQ(cut.text[at], u'\n') << row.name;
        EXPECT_EQ(cut.text.size(), row.text.size() + cut.cuts.size()) << row.name;
        // The text's own line feeds must survive, so joining has to go by the recorded positions.
        EXPECT_EQ(JoinCuts(cut.text, cut.cuts), row.text) << row.name;
    }
}

}  // namespace
}  // namespace vintora
