// Full-width ASCII and its half-width twins: what a Japanese input method types for the keys
// of the ASCII range (１２３＋＝ for 123+=, the ideographic space for the space bar).
#pragma once

#include <string>
#include <string_view>

namespace vintora {

// The ASCII twin of a full-width form (U+FF01 .. U+FF5E) or of the ideographic space; any
// other code point is returned as it is.
char32_t AsciiTwin(char32_t cp);

// The full-width twin of an ASCII character from the space to "~"; any other code point is
// returned as it is.
char32_t FullWidthTwin(char32_t cp);

// ASCII text in its full-width forms, as code page 932 bytes; bytes outside the ASCII range
// are copied as they are.
std::string FullWidthCp932(std::string_view ascii);

}  // namespace vintora
