// What the page book needs of the edit area that shows the current page.
#pragma once

#include <string>

namespace vintora {

class MemoView {
public:
    virtual ~MemoView() = default;
    // The whole text as CP932 bytes.
    virtual std::string Text() const = 0;
    // Replaces the whole text, caret to the start; does nothing when the text is equal.
    virtual void SetText(const std::string& text) = 0;
};

}  // namespace vintora
