/*
 * Checks the rules that text must pass on its way into a page or a caption. MemoInput treats text
 * by the route it came on. CaptionAfterEdit gets the caption before and after an edit plus the
 * caret, and gives back the text and caret to keep. The two are tied: what went into a caption is
 * cut at its first break and then shown as MemoInput shows it for kOther. The tables hold literal
 * results, while the exhaustive test builds its expectations with MemoInput itself.
 */
#include "edit/input_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/paste_rewrite.h"

namespace vintora {
namespace {

using namespace std::string_literals;

// Makes captions readable in failure messages. The number after \x is decimal, so a form feed
// prints as \x12 and a line feed as \x10.
std::string Shown(const std::u16string& text) {
    std::string shown;
    for (char16_t c : text)
        shown += c < 0x20 ? "\\x" + std::to_string(int(c)) : std::string(1, char(c));
    return shown;
}

TEST(MemoInputTest, CutsAtNulAndShowsFormFeedsByEveryRouteButThePasteCommand) {
    struct Row {
        const char* name;
        // Texts with a NUL need the s suffix, which keeps the literal's full length; without it
        // the string would already end at the NUL and the cut would go untested.
        std::u16string text;
        std::u16string other;
        std::u16string pasteCommand;
    } rows[] = {
        {"form feed", u"a\fb", u"a^Lb", u"a\fb"},
        {"NUL ends the text", u"a\0b\fc"s, u"a", u"a"},
        {"NUL first", u"\0abc"s, u"", u""},
        {"tab and line breaks stay", u"t\tx\r\ny\nz\r", u"t\tx\r\ny\nz\r", u"t\tx\r\ny\nz\r"},
        {"other control characters stay", u"\x1b\x01", u"\x1b\x01", u"\x1b\x01"},
        {"several form feeds", u"\f\f漢", u"^L^L漢", u"\f\f漢"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(MemoInput(row.text, MemoRoute::kOther), row.other) << row.name;
        EXPECT_EQ(MemoInput(row.text, MemoRoute::kPasteCommand), row.pasteCommand) << row.name;
    }
    // A form feed must look the same whether it is shown at once or left in by the paste command
    // and rewritten afterwards.
    EXPECT_EQ(MemoInput(u"\f", MemoRoute::kOther), RewriteControlCharacters(u"\f"));
}

TEST(CaptionAfterEditTest, TakesWhatWentInUpToItsFirstBreak) {
    struct Row {
        const char* name;
        std::u16string before;
        std::u16string after;
        // The caret tells apart insertions that yield the same text. From "b" to "b\nzb" with the
        // caret at 3, "b\nz" went in before the old b, so "b" is kept of it and the result is
        // "bb".
        size_t caret;
        CaptionEdit expected;
    } rows[] = {
        {"typed character", u"ab", u"aXb", 2, {u"aXb", 2}},
        {"LF", u"<>", u"<a\nb>", 4, {u"<a>", 2}},
        {"CR LF", u"<>", u"<a\r\nb>", 5, {u"<a>", 2}},
        {"NUL", u"<>", u"<a\0b>"s, 4, {u"<a>", 2}},
        {"break first", u"<>", u"<\nb>", 3, {u"<>", 1}},
        {"form feed", u"<>", u"<a\fb>", 4, {u"<a^Lb>", 5}},
        {"form feed before a break", u"<>", u"<\f\nq>", 4, {u"<^L>", 3}},
        {"selection replaced", u"aXXb", u"a1\n2b", 4, {u"a1b", 2}},
        {"what went in begins like the rest", u"b", u"b\nzb", 3, {u"bb", 1}},
        {"what went in ends like the rest", u"b", u"bz\nb", 4, {u"bz", 2}},
        {"text set whole", u"old", u"new\nline\fx", 10, {u"new", 3}},
        {"first caption with a form feed", u"", u"a\fb", 3, {u"a^Lb", 4}},
        {"deletion", u"abc", u"ac", 1, {u"ac", 1}},
        {"caret not after what went in", u"b", u"b\nzb", 0, {u"bb", 0}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CaptionAfterEdit(row.before, row.after, row.caret), row.expected) << row.name;
    }
}

// Every insertion of a short piece into every short caption, over an alphabet
// small enough that pieces often begin or end like the text around them.
TEST(CaptionAfterEditTest, KeepsTheRestOfTheCaptionForEveryInsertion) {
    // Lists the words shortest first, extending the list while walking it, hence the index loop:
    // push_back may move the elements. Two letters up to length 3 give 15 words, four letters give
    // 85.
    auto words = [](std::u16string_view alphabet, size_t longest) {
        std::vector<std::u16string> all{u""};
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i].size() == longest) continue;
            for (char16_t c : alphabet) all.push_back(all[i] + c);
        }
        return all;
    };
    for (const std::u16string& before : words(u"ab", 3)) {
        for (const std::u16string& piece : words(u"ab\n\f", 3)) {
            // Without a line feed, find gives npos and the whole piece is kept.
            std::u16string kept = piece.substr(0, piece.find(u'\n'));
            std::u16string shown = MemoInput(kept, MemoRoute::kOther);
            for (size_t start = 0; start <= before.size(); ++start) {
                for (size_t end = start; end <= before.size(); ++end) {
                    std::u16string after = before.substr(0, start) + piece + before.substr(end);
                    // A form feed grows to two units, so the caret counts the shown text. Putting
                    // "\fa\n" into "ab" at 1 gives "a^Lab" with the caret at 4.
                    CaptionEdit expected{before.substr(0, start) + shown + before.substr(end),
                                         start + shown.size()};
                    EXPECT_EQ(CaptionAfterEdit(before, after, start + piece.size()), expected)
                        << Shown(before) << " [" << start << "," << end << ") " << Shown(piece);
                }
            }
        }
    }
}

}  // namespace
}  // namespace vintora
