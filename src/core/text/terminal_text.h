// Text between a command-line program and its terminal, in the encoding of the user's locale
// (its codeset, as nl_langinfo(CODESET) names it). The program works on code page 932 bytes and
// keeps its messages in UTF-8.
//   UTF-8 locale:      lines are read and written as UTF-8 (a character code page 932 cannot
//                      hold reads as "?"); messages as they are.
//   code page 932 locale (Shift_JIS, SJIS, CP932, Windows-31J): lines pass through; messages
//                      in code page 932.
//   any other (C, POSIX): lines pass through as bytes, messages stay UTF-8, so a script that
//                      feeds the memo file's bytes gets them back unchanged.
#pragma once

#include <string>
#include <string_view>

namespace vintora {

enum class TerminalEncoding { kBytes, kUtf8, kCp932 };

TerminalEncoding TerminalEncodingOf(std::string_view codeset);

// A line the user gave, as code page 932 bytes, and back.
std::string LineFromTerminal(std::string_view text, TerminalEncoding encoding);
std::string LineToTerminal(std::string_view cp932, TerminalEncoding encoding);
// A message written in UTF-8, for the terminal.
std::string MessageToTerminal(std::string_view utf8, TerminalEncoding encoding);

}  // namespace vintora
