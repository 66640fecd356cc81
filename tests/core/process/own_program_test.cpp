#include "process/own_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

namespace vintora {
namespace {

// The test program itself, found without /proc: its name ends the path either way.
TEST(OwnProgram, IsFoundWithoutProc) {
    const std::string missing = "/no/proc/self/exe";
    const std::string path = OwnProgramPath();
    EXPECT_TRUE(path.ends_with("/core_process_tests")) << path;
    EXPECT_EQ(OwnProgramPath(missing), path) << "the path it was started by, links resolved";
    EXPECT_EQ(OwnProgramFile(), kOwnProgramFile);
    EXPECT_EQ(OwnProgramFile(missing), path);
    struct stat file, self;
    ASSERT_EQ(stat(path.c_str(), &file), 0);
    ASSERT_EQ(stat(kOwnProgramFile, &self), 0);
    EXPECT_EQ(file.st_ino, self.st_ino);
}

}  // namespace
}  // namespace vintora
