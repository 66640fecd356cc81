#include "verinfo/about_help.h"

#include <gtest/gtest.h>

#include <string>

#include "text/cp932_codec.h"

namespace vintora {
namespace {

TEST(HelpTextTest, IsCp932TextWithLfLines) {
    const std::string help = kHelpText;
    EXPECT_EQ(help.find('\r'), std::string::npos);
    EXPECT_EQ(help.back(), '\n');
    // Every character has a CP932 form: no look-alike the memo could not hold.
    EXPECT_EQ(Cp932ToUtf8(Utf8ToCp932(help)), help);
    EXPECT_EQ(Utf8ToCp932(help).find('?'), std::string::npos);
}

}  // namespace
}  // namespace vintora
