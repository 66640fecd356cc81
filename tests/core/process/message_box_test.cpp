#include "process/message_box.h"

#include <gtest/gtest.h>

namespace vintora {
namespace {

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

}  // namespace
}  // namespace vintora
