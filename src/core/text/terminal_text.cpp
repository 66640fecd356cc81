/*
 * Picks a terminal encoding from a codeset name and converts only where the terminal differs from
 * the text's own form: lines for a UTF-8 terminal, messages for a code page 932 one. Other
 * combinations are copied byte for byte.
 */
#include "text/terminal_text.h"

#include <cctype>

#include "text/cp932_codec.h"

namespace vintora {
namespace {

// Upper case without "-" and "_": "utf8", "UTF-8" and "Utf_8" name the same codeset.
std::string CodesetKey(std::string_view codeset) {
    std::string key;
    for (char c : codeset)
        if (c != '-' && c != '_')
            key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

}  // namespace

TerminalEncoding TerminalEncodingOf(std::string_view codeset) {
    const std::string key = CodesetKey(codeset);
    if (key == "UTF8") return TerminalEncoding::kUtf8;
    // The names are listed as CodesetKey leaves them: "Shift_JIS" arrives as SHIFTJIS,
    // "Windows-31J" as WINDOWS31J. A name with "-", "_" or lower case here would not match.
    for (std::string_view cp932 : {"SHIFTJIS", "SJIS", "CP932", "WINDOWS31J", "MSKANJI"})
        if (key == cp932) return TerminalEncoding::kCp932;
    return TerminalEncoding::kBytes;
}

std::string LineFromTerminal(std::string_view text, TerminalEncoding encoding) {
    return encoding == TerminalEncoding::kUtf8 ? Utf8ToCp932(text) : std::string(text);
}

std::string LineToTerminal(std::string_view cp932, TerminalEncoding encoding) {
    return encoding == TerminalEncoding::kUtf8 ? Cp932ToUtf8(cp932) : std::string(cp932);
}

std::string MessageToTerminal(std::string_view utf8, TerminalEncoding encoding) {
    return encoding == TerminalEncoding::kCp932 ? Utf8ToCp932(utf8) : std::string(utf8);
}

}  // namespace vintora
