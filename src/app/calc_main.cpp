// vintora-calc: Shift+Enter's calculation for terminals and scripts. Each LINE (or, without
// one, each line of standard input) is calculated as the window calculates the caret's line,
// and printed, changed or not; every box the window would show is a "caption: text" line on
// standard error. Lines and messages are in the locale's encoding (terminal_text.h).
// --version prints the version from the program's own version store.
#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#include "calc/calc_messages.h"
#include "calc/caret_line_calc.h"
#include "process/app_error.h"
#include "process/message_box.h"
#include "text/cp932_codec.h"
#include "text/terminal_text.h"
#include "verinfo/verinfo.h"

namespace {

constexpr char kApplicationTitle[] = "VinTora";

constexpr char kUsage[] =
    "Usage: vintora-calc [LINE...]\n"
    "       vintora-calc --version\n"
    "Calculates each LINE as VinTora's Shift+Enter does and prints it with its answer:\n"
    "a line ending in \"=\" gets a decimal answer, one ending in \"=$\" a hexadecimal one.\n"
    "Without LINE, calculates every line of standard input.\n"
    "Lines are read and written in the locale's encoding (UTF-8 or Shift_JIS);\n"
    "in the C locale they pass through as bytes.\n"
    "Errors are written to standard error; the exit status is 1 when a line was left\n"
    "unchanged by an error, 2 when the output could not be written, else 0.\n"
    "\n"
    "Example: vintora-calc '12*3=' '255=$'  prints  12*3=36  and  255=$ff\n"
    "\n"
    "--version prints the program's name, version and copyright.\n";

// Where the program writes: its name for its own messages, and the locale's encoding.
struct Terminal {
    std::string program;
    vintora::TerminalEncoding encoding;

    std::string Message(std::string_view utf8) const {
        return vintora::MessageToTerminal(utf8, encoding);
    }
};

// The program file's name, the product and its version, then the copyright,
// from this program's own version store.
void PrintVersion(const Terminal& terminal) {
    const vintora::VerInfo info;
    auto text = [&](const std::string& cp932) {
        return terminal.Message(vintora::Cp932ToUtf8(cp932));
    };
    std::cout << text(info.OriginalFilename) << " (" << text(info.GetProductName()) << ") "
              << text(info.GetFileVersion()) << '\n'
              << text(info.GetLegalCopyright()) << '\n';
}

void PrintLine(std::string_view line) {
    std::cout.write(line.data(), static_cast<std::streamsize>(line.size()));
    std::cout.put('\n');
}

// A box as one line: the text's line breaks become spaces. Caption and text are UTF-8.
void PrintBox(const Terminal& terminal, std::string_view caption, std::string_view text) {
    std::string flat;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        flat += text[i] == '\r' || text[i] == '\n' ? ' ' : text[i];
    }
    std::cout.flush();
    std::cerr << terminal.Message(caption) << ": " << terminal.Message(flat) << '\n';
}

// Returns whether the line was calculated. A line left unchanged is printed as it was given.
bool CalculateLine(std::string_view line, const Terminal& terminal) {
    vintora::MathErrorReport report = [&](std::string_view function, std::string_view kind) {
        PrintBox(terminal, terminal.program, vintora::MathErrorText(function, kind));
    };
    try {
        vintora::CaretLineResult result =
            vintora::CalculateCaretLine(vintora::LineFromTerminal(line, terminal.encoding), report);
        switch (result.status) {
            case vintora::CaretLineStatus::kCalculated:
                PrintLine(vintora::LineToTerminal(result.line, terminal.encoding));
                return true;
            case vintora::CaretLineStatus::kSuffixError:
                PrintBox(terminal, vintora::kCalcErrorCaption, vintora::kSuffixErrorText);
                break;
            case vintora::CaretLineStatus::kExpressionError:
                PrintBox(terminal, kApplicationTitle, vintora::Cp932ToUtf8(result.expression));
                PrintBox(terminal, vintora::kCalcErrorCaption, vintora::kExpressionErrorText);
                break;
        }
    } catch (const vintora::AppError& error) {
        PrintBox(terminal, kApplicationTitle, vintora::ExceptionBoxText(error.what()));
    }
    PrintLine(line);
    return false;
}

// Whether everything printed reached standard output; says why not on standard error.
bool OutputWritten(const Terminal& terminal) {
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    if (flushed && !std::ferror(stdout) && std::cout.good()) return true;
    std::cerr << terminal.program << ": cannot write the output";
    if (error != 0) std::cerr << " (" << std::strerror(error) << ")";
    std::cerr << terminal.Message(" / 出力を書き込めませんでした") << '\n';
    return false;
}

// The exit status: 2 when the output was lost, which matters more than a line left unchanged.
int Finish(bool all_calculated, const Terminal& terminal) {
    if (!OutputWritten(terminal)) return 2;
    return all_calculated ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The window runs in the user's locale too; the answers must not change with it.
    std::setlocale(LC_ALL, "");
    std::string_view path = argc > 0 ? argv[0] : "vintora-calc";
    const Terminal terminal{std::string(path.substr(path.find_last_of('/') + 1)),
                            vintora::TerminalEncodingOf(nl_langinfo(CODESET))};
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--help") {
            std::cout << kUsage;
            return Finish(true, terminal);
        }
        if (std::string_view(argv[i]) == "--version") {
            PrintVersion(terminal);
            return Finish(true, terminal);
        }
    }
    bool all_calculated = true;
    if (argc > 1) {
        for (int i = 1; i < argc; ++i) all_calculated &= CalculateLine(argv[i], terminal);
    } else {
        std::string line;
        while (std::getline(std::cin, line)) {
            if (line.ends_with('\r')) line.pop_back();
            all_calculated &= CalculateLine(line, terminal);
        }
    }
    return Finish(all_calculated, terminal);
}
