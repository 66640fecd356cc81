/*
 * Checks two functions that prepare text for a message box: one adds a period to an exception
 * message depending on its last character, the other shortens a text longer than kBoxTextBytes.
 */
#include "process/message_box.h"

#include <gtest/gtest.h>

namespace vintora {
namespace {

// The last byte is compared with ".", which is 2E. "/" is 2F and gets a period, while "-" (2D),
// "," and the space lie below and do not; an empty message stays empty.
TEST(ExceptionBoxText, AppendsAPeriodAfterCharactersAboveIt) {
    struct Case {
        const char* message;
        const char* shown;
    } cases[] = {
        {"", ""},
        {"ｽﾄﾘｰﾑへの書き込みｴﾗｰ", "ｽﾄﾘｰﾑへの書き込みｴﾗｰ."},
        {"浮動小数点数のｵｰﾊﾞｰﾌﾛｰ", "浮動小数点数のｵｰﾊﾞｰﾌﾛｰ."},
        {"ends with a period.", "ends with a period."},
        {"ends with a comma,", "ends with a comma,"},
        {"ends with a space ", "ends with a space "},
        {"ends with a dash-", "ends with a dash-"},
        {"ends with a slash/", "ends with a slash/."},
        {"ends with 0", "ends with 0."},
        {"ﾌｧｲﾙ /x/vintora.txt を作成できません", "ﾌｧｲﾙ /x/vintora.txt を作成できません."},
    };
    for (const auto& c : cases) EXPECT_EQ(ExceptionBoxText(c.message), c.shown) << c.message;
}

TEST(ShownInBox, CutsAVeryLongTextAtTheEndOfACharacter) {
    const std::string fits(kBoxTextBytes, 'a');
    const std::string kanji = "漢";  // three bytes
    struct Case {
        const char* name;
        std::string text;
        std::string shown;
    } cases[] = {
        {"short", "1+2=", "1+2="},
        {"as long as may be", fits, fits},
        {"one byte longer", fits + "b", fits + "…"},
        {"a character across the end", fits.substr(2) + kanji + "b", fits.substr(2) + "…"},
        {"a character ending at the end", fits.substr(3) + kanji + "b",
         fits.substr(3) + kanji + "…"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShownInBox(c.text), c.shown) << c.name;
}

}  // namespace
}  // namespace vintora
