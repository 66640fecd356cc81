// vintora-calc: Shift+Enter's calculation for terminals and scripts. Each LINE (or, without
// one, each line of standard input) is calculated as the window calculates the caret's line,
// and printed, changed or not; every box the window would show is a "caption: text" line on
// standard error. --version prints the version from the program's own version store.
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
#include "verinfo/verinfo.h"

namespace {

constexpr char kApplicationTitle[] = "VinTora";

constexpr char kUsage[] =
    "Usage: vintora-calc [LINE...]\n"
    "       vintora-calc --version\n"
    "Calculates each LINE as VinTora's Shift+Enter does and prints it with its answer:\n"
    "a line ending in \"=\" gets a decimal answer, one ending in \"=$\" a hexadecimal one.\n"
    "Without LINE, calculates every line of standard input.\n"
    "Errors are written to standard error; the exit status is 1 when a line was left\n"
    "unchanged by an error, 2 when the output could not be written, else 0.\n"
    "\n"
    "Example: vintora-calc '12*3=' '255=$'  prints  12*3=36  and  255=$ff\n"
    "\n"
    "--version prints the program's name, version and copyright.\n";

// The program file's name, the product and its version, then the copyright,
// from this program's own version store.
void PrintVersion() {
    const vintora::VerInfo info;
    std::cout << vintora::Cp932ToUtf8(info.OriginalFilename) << " ("
              << vintora::Cp932ToUtf8(info.GetProductName()) << ") "
              << vintora::Cp932ToUtf8(info.GetFileVersion()) << '\n'
              << vintora::Cp932ToUtf8(info.GetLegalCopyright()) << '\n';
}

void PrintLine(std::string_view line) {
    std::cout.write(line.data(), static_cast<std::streamsize>(line.size()));
    std::cout.put('\n');
}

// A box as one line: the text's line breaks become spaces.
void PrintBox(std::string_view caption, std::string_view text) {
    std::string flat;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        flat += text[i] == '\r' || text[i] == '\n' ? ' ' : text[i];
    }
    std::cout.flush();
    std::cerr << caption << ": " << flat << '\n';
}

// Returns whether the line was calculated.
bool CalculateLine(std::string_view line, const std::string& program) {
    vintora::MathErrorReport report = [&](std::string_view function, std::string_view kind) {
        PrintBox(program, vintora::MathErrorText(function, kind));
    };
    try {
        vintora::CaretLineResult result = vintora::CalculateCaretLine(line, report);
        switch (result.status) {
            case vintora::CaretLineStatus::kCalculated:
                PrintLine(result.line);
                return true;
            case vintora::CaretLineStatus::kSuffixError:
                PrintBox(vintora::kCalcErrorCaption, vintora::kSuffixErrorText);
                break;
            case vintora::CaretLineStatus::kExpressionError:
                PrintBox(kApplicationTitle, vintora::Cp932ToUtf8(result.expression));
                PrintBox(vintora::kCalcErrorCaption, vintora::kExpressionErrorText);
                break;
        }
    } catch (const vintora::AppError& error) {
        PrintBox(kApplicationTitle, vintora::ExceptionBoxText(error.what()));
    }
    PrintLine(line);
    return false;
}

// Whether everything printed reached standard output; says why not on standard error.
bool OutputWritten(const std::string& program) {
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    if (flushed && !std::ferror(stdout) && std::cout.good()) return true;
    std::cerr << program << ": cannot write the output";
    if (error != 0) std::cerr << " (" << std::strerror(error) << ")";
    std::cerr << " / 出力を書き込めませんでした\n";
    return false;
}

// The exit status: 2 when the output was lost, which matters more than a line left unchanged.
int Finish(bool all_calculated, const std::string& program) {
    if (!OutputWritten(program)) return 2;
    return all_calculated ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The window runs in the user's locale too; the answers must not change with it.
    std::setlocale(LC_ALL, "");
    std::string_view path = argc > 0 ? argv[0] : "vintora-calc";
    std::string program(path.substr(path.find_last_of('/') + 1));
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--help") {
            std::cout << kUsage;
            return Finish(true, program);
        }
        if (std::string_view(argv[i]) == "--version") {
            PrintVersion();
            return Finish(true, program);
        }
    }
    bool all_calculated = true;
    if (argc > 1) {
        for (int i = 1; i < argc; ++i) all_calculated &= CalculateLine(argv[i], program);
    } else {
        std::string line;
        while (std::getline(std::cin, line)) {
            if (line.ends_with('\r')) line.pop_back();
            all_calculated &= CalculateLine(line, program);
        }
    }
    return Finish(all_calculated, program);
}
