// The class library's conversions of text to numbers, as the settings file
// reads its values. Neither looks at the process locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vintora {

// A floating-point number: blanks, an optional sign, digits with at most one
// `decimalSeparator` (digits on at least one side), an optional exponent
// ("e" or "E", an optional sign, digits), blanks. nullopt for any other text
// and for a number beyond the range of double or too small to tell from zero.
std::optional<double> TextToFloat(std::string_view text, char decimalSeparator);

// A 32-bit integer: spaces, an optional sign, then decimal digits, or
// hexadecimal digits after "$", "0x" or "0X". Hexadecimal reads up to
// FFFFFFFF, taken as the 32-bit pattern ("$FFFFFFFF" is -1); decimal must
// lie in the int32 range. nullopt for any other text.
std::optional<std::int32_t> TextToInt(std::string_view text);

}  // namespace vintora
