#include "edit/input_rules.h"

#include <algorithm>

namespace vintora {

namespace {

constexpr std::u16string_view kFormFeedShown = u"^L";
constexpr std::u16string_view kCaptionEnds(u"\r\n\0", 3);

std::u16string FormFeedsShown(std::u16string_view text) {
    std::u16string shown;
    shown.reserve(text.size());
    for (char16_t c : text) {
        if (c == u'\f') {
            shown += kFormFeedShown;
        } else {
            shown += c;
        }
    }
    return shown;
}

// Where the text that went in ends. It holds `cut`, since the caption before
// held no line break or NUL; whatever follows its end was there before.
std::size_t InsertionEnd(std::u16string_view before, std::u16string_view after, std::size_t caret,
                         std::size_t cut) {
    if (caret > cut && before.ends_with(after.substr(caret))) return caret;
    // The caret is elsewhere: the end is where the part both texts end with
    // begins, which never reaches back to `cut`.
    std::size_t limit = std::min(before.size(), after.size());
    std::size_t common = 0;
    while (common < limit && before[before.size() - 1 - common] == after[after.size() - 1 - common])
        ++common;
    return after.size() - common;
}

}  // namespace

std::u16string MemoInput(std::u16string_view text, MemoRoute route) {
    text = text.substr(0, text.find(u'\0'));
    if (route == MemoRoute::kPasteCommand) return std::u16string(text);
    return FormFeedsShown(text);
}

CaptionEdit CaptionAfterEdit(std::u16string_view before, std::u16string_view after,
                             std::size_t caret) {
    caret = std::min(caret, after.size());
    std::u16string text(after);
    std::size_t cut = after.find_first_of(kCaptionEnds);
    if (cut != std::u16string_view::npos) {
        std::size_t end = InsertionEnd(before, after, caret, cut);
        text.erase(cut, end - cut);
        if (caret >= end) {
            caret -= end - cut;
        } else if (caret > cut) {
            caret = cut;
        }
    }
    caret += std::count(text.begin(), text.begin() + caret, u'\f') * (kFormFeedShown.size() - 1);
    return {FormFeedsShown(text), caret};
}

}  // namespace vintora
