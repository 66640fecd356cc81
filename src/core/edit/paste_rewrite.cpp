#include "edit/paste_rewrite.h"

#include <algorithm>

namespace vintora {

namespace {

bool IsRewritten(char16_t c) { return c >= 1 && c <= 31 && c != 9 && c != 10 && c != 13; }

std::u16string_view Replacement(char16_t c) {
    static const std::u16string_view kNamed[] = {u"[ESC]", u"[RIGHT]", u"[LEFT]", u"[UP]",
                                                 u"[DOWN]"};
    static const std::u16string_view kCaret =
        u"^A^B^C^D^E^F^G^H^I^J^K^L^M^N^O^P^Q^R^S^T^U^V^W^X^Y^Z";
    if (c <= 26) return kCaret.substr((c - 1) * 2, 2);
    return kNamed[c - 27];
}

}  // namespace

// One pass over a large text: finding and replacing one character at a time
// would move the rest of the text on every hit.
std::u16string RewriteControlCharacters(std::u16string_view text) {
    auto first = std::find_if(text.begin(), text.end(), IsRewritten);
    std::u16string out(text.begin(), first);
    if (first == text.end()) return out;
    out.reserve(text.size() + text.size() / 8);
    for (auto it = first; it != text.end(); ++it) {
        if (IsRewritten(*it)) {
            out += Replacement(*it);
        } else {
            out += *it;
        }
    }
    return out;
}

}  // namespace vintora
