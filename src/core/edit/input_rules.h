// What text becomes as it enters the book from the window. The memo file
// marks a page with a form feed line and holds each caption as one line, so
// the book stays whole only while no page line holds a form feed and no
// caption a CR, LF, NUL or form feed. Texts are the edit areas' UTF-16.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vintora {

enum class MemoRoute {
    kPasteCommand,  // Ctrl+V and "貼り付け(&P)": the control-character rewrite follows
    kOther,         // typing, input methods, the edit's own paste, the X selection, drop
};

// Text entering the memo by route: it ends at its first NUL (as a Windows
// clipboard reads it), and by every route but the paste command a form feed
// becomes "^L", as the paste command's rewrite writes it.
std::u16string MemoInput(std::u16string_view text, MemoRoute route);

struct CaptionEdit {
    std::u16string text;
    std::size_t caret;
    bool operator==(const CaptionEdit&) const = default;
};

// The one-line caption edit after a change turned its text `before` (which
// holds no CR, LF, NUL or form feed) into `after`, with the caret at `caret`,
// right after whatever went in (typing, paste, drop, an input method, a text
// set whole). What went in is taken up to its first line break (CR or LF) or
// NUL, and its form feeds become "^L"; the rest of the caption stays, and the
// caret stays after what went in. The result holds no CR, LF, NUL or form
// feed, wherever the caret is.
CaptionEdit CaptionAfterEdit(std::u16string_view before, std::u16string_view after,
                             std::size_t caret);

}  // namespace vintora
