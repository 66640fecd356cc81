// Reads the memo file's bytes into a page book.
#pragma once

#include <string>
#include <string_view>

#include "book/page_book.h"

namespace vintora {

enum class MemoWarning {
    None,
    HeaderDamaged,  // the first line is no "VintoraText=" header: nothing was read
    MidwayDamaged,  // a page's marker or caption line is missing: later pages are empty;
                    // or bytes follow a NUL byte, where reading stops
};

struct MemoReadResult {
    int page = 0;  // the page to show
    MemoWarning warning = MemoWarning::None;
    bool readSettings = false;  // the settings file may be read (the header was valid)
};

// Fills the empty pages and captions of book from bytes. Damage is reported in
// the result, never shown; what could be read is kept.
MemoReadResult ParseMemoFile(std::string_view bytes, PageBook& book);

// The warning box's text (UTF-8), and its caption.
std::string MemoWarningText(MemoWarning warning);
inline constexpr const char* kMemoWarningCaption = "警告";

}  // namespace vintora
