/*
 * Decides from the name alone: it must begin with the book's stem and end with its extension, and
 * what lies between must fit a sync service's pattern.
 */
#include "book/conflict_copy.h"

#include <algorithm>
#include <cctype>

namespace vintora {

namespace {

// The cast matters for Japanese names: the character tests are undefined for negative char values.
bool AllOf(std::string_view text, int (*is)(int)) {
    return std::all_of(text.begin(), text.end(),
                       [is](char c) { return is((unsigned char)c) != 0; });
}

int IsUpperOrDigit(int c) { return std::isupper(c) || std::isdigit(c); }

// "-YYYYMMDD-HHMMSS-DEVICE" after ".sync-conflict".
bool IsSyncthingTail(std::string_view tail) {
    // 24 is three dashes plus 8, 6 and 7 characters.
    return tail.size() == 24 && tail[0] == '-' && AllOf(tail.substr(1, 8), isdigit) &&
           tail[9] == '-' && AllOf(tail.substr(10, 6), isdigit) && tail[16] == '-' &&
           AllOf(tail.substr(17), IsUpperOrDigit);
}

}  // namespace

bool IsConflictCopyOf(std::string_view name, std::string_view bookName) {
    const size_t dot = bookName.rfind('.');
    const std::string_view stem = bookName.substr(0, dot);
    const std::string_view ext = dot == std::string_view::npos ? "" : bookName.substr(dot);
    // The length check keeps the subtraction below from wrapping where stem and extension overlap:
    // "x.b" passes both other tests for the book "x.b.b".
    if (!name.starts_with(stem) || !name.ends_with(ext) || name.size() < stem.size() + ext.size())
        return false;
    std::string_view middle = name.substr(stem.size(), name.size() - stem.size() - ext.size());

    constexpr std::string_view kSyncthing = ".sync-conflict";
    if (middle.starts_with(kSyncthing)) return IsSyncthingTail(middle.substr(kSyncthing.size()));
    if (!middle.starts_with(" (") || !middle.ends_with(")")) return false;
    return middle.find("conflicted copy") != std::string_view::npos ||
           middle.find("競合コピー") != std::string_view::npos;
}

}  // namespace vintora
