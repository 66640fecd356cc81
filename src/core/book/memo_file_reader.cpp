/*
 * Turns the memo file's bytes into captions and page texts, and reports damage as a value in the
 * result. ParseMemoFile draws its lines from one LineCursor: the header first, then for each page
 * a marker, a caption and text lines up to the next marker. The marker that ends one page also
 * opens the next, so the line last read carries over between rounds.
 */
#include "book/memo_file_reader.h"

#include <climits>

namespace vintora {

namespace {

constexpr std::string_view kHeaderName = "VintoraText";

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool IsHeader(std::string_view line) {
    size_t eq = line.find('=');
    // Without an '=' eq is npos, which fails here too; so does a space before the name.
    if (eq != kHeaderName.size()) return false;
    for (size_t i = 0; i < eq; ++i)
        if (AsciiLower(line[i]) != AsciiLower(kHeaderName[i])) return false;
    return true;
}

// The C library's atol: leading white space, a sign, decimal digits; saturates.
long Atol(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    long value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        int digit = s[i] - '0';
        // Tested before the multiplication, because signed overflow is undefined.
        if (value > (LONG_MAX - digit) / 10) return negative ? LONG_MIN : LONG_MAX;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

// A form feed anywhere in a line makes it a marker, not only one standing alone.
bool IsMarker(std::string_view line) { return line.find('\f') != std::string_view::npos; }

}  // namespace

MemoReadResult ParseMemoFile(std::string_view bytes, PageBook& book) {
    MemoReadResult result;
    LineCursor cursor(bytes);
    std::string_view line;
    if (!cursor.Next(line) || !IsHeader(line)) {
        result.warning = MemoWarning::HeaderDamaged;
        return result;
    }
    result.readSettings = true;
    long page = Atol(line.substr(kHeaderName.size() + 1));
    // "VintoraText=9" shows page 9; 10, -1 or a saturated number falls back to page 0.
    result.page = page >= 0 && page <= kPageCount - 1 ? int(page) : 0;

    bool haveLine = cursor.Next(line);
    for (int j = 0; j < kPageCount; ++j) {
        std::string_view caption;
        if (!haveLine || !IsMarker(line) || !cursor.Next(caption)) {
            result.warning = MemoWarning::MidwayDamaged;
            break;
        }
        // Pages stored before damage is met stay in the book.
        book.SetCaption(j, std::string(caption));
        StringList text;
        while ((haveLine = cursor.Next(line)) && !IsMarker(line)) text.emplace_back(line);
        book.SetPage(j, std::move(text));
    }
    // Reading stops at a NUL: what follows it would be lost at the next save.
    size_t nul = bytes.find('\0');
    // A NUL as the very last byte has nothing after it to lose, so it raises no warning.
    if (nul != std::string_view::npos && nul + 1 < bytes.size())
        result.warning = MemoWarning::MidwayDamaged;
    return result;
}

std::string MemoWarningText(MemoWarning warning) {
    switch (warning) {
        case MemoWarning::HeaderDamaged:
            return "ヴィントラファイルが破損しています。\nファイルは破棄されます";
        case MemoWarning::MidwayDamaged:
            return "ヴィントラファイルが破損しています。\nファイルは途中で破棄されました";
        case MemoWarning::None:
            break;
    }
    return "";
}

}  // namespace vintora
