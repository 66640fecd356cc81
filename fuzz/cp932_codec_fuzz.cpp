// Any bytes survive code page 932: decoded to UTF-16 or to UTF-8 and encoded again, they are
// the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "text/cp932_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (vintora::EncodeCp932(vintora::DecodeCp932(bytes)) != bytes) std::abort();
    if (vintora::Utf8ToCp932(vintora::Cp932ToUtf8(bytes)) != bytes) std::abort();
    return 0;
}
