// The control characters a paste turns into visible text.
//
// Every character 1..31 except tab (9), LF (10) and CR (13) is replaced:
// 1..26 by "^A".."^Z" (form feed, 12, gives "^L"), 27 by "[ESC]", 28 by
// "[RIGHT]", 29 by "[LEFT]", 30 by "[UP]" and 31 by "[DOWN]". The text is the
// edit area's; code page 932 never uses these codes as the second byte of a
// double-byte character, so this equals the rewrite of the memo's bytes.
#pragma once

#include <string>
#include <string_view>

namespace vintora {

// text with every such control character replaced; equal to text when it holds none.
std::u16string RewriteControlCharacters(std::u16string_view text);

}  // namespace vintora
