// Any bytes as a program file give a version or none: VerInfo reads them without a crash,
// the same way twice, and fills the strings only when it reports no error.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "verinfo/verinfo.h"

namespace {

// Puts each input into an in-memory file, reads it through two separate VerInfo objects and aborts
// if they differ in any compared field. When an error is reported, it also checks that the strings
// match those of a VerInfo made for a path that does not exist.
bool Same(const vintora::VerInfo& a, const vintora::VerInfo& b) {
    return a.LastError == b.LastError && a.FixedInfo == b.FixedInfo &&
           a.LanguageId == b.LanguageId && a.CodePageId == b.CodePageId &&
           a.ProductName == b.ProductName && a.ProductVersion == b.ProductVersion &&
           a.OriginalFilename == b.OriginalFilename && a.FileDescription == b.FileDescription &&
           a.FileVersion == b.FileVersion && a.CompanyName == b.CompanyName &&
           a.LegalCopyright == b.LegalCopyright && a.LegalTrademarks == b.LegalTrademarks &&
           a.InternalName == b.InternalName && a.PrivateBuild == b.PrivateBuild &&
           a.SpecialBuild == b.SpecialBuild && a.Comments == b.Comments;
}

// The error and the numeric fields are copied across first, so only a string can make the
// comparison fail.
bool NoStrings(const vintora::VerInfo& info) {
    vintora::VerInfo empty("/nonexistent");
    empty.LastError = info.LastError;
    empty.FixedInfo = info.FixedInfo;
    empty.LanguageId = info.LanguageId;
    empty.CodePageId = info.CodePageId;
    return Same(info, empty);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const int fd = memfd_create("program", 0);
    // One descriptor serves every input, so it is emptied first: otherwise 10 bytes written after
    // a 100-byte input would keep 90 old ones.
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size)) std::abort();
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    vintora::VerInfo first(path);
    vintora::VerInfo second(path);
    if (!Same(first, second)) std::abort();
    if (first.LastError != 0 && !NoStrings(first)) std::abort();
    return 0;
}
