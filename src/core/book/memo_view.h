// What the page book needs of the edit area that shows the current page.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vintora {

class MemoView {
public:
    virtual ~MemoView() = default;
    // The whole text as CP932 bytes.
    virtual std::string Text() const = 0;
    // Replaces the whole text, caret to the start; does nothing when the text is equal.
    virtual void SetText(const std::string& text) = 0;
    // Replaces the whole text with a merge of a change made elsewhere, keeping
    // the user's place: the caret's line n is now line lineMap[n] (past the
    // map's end, it keeps its number), with the caret as far into it as it
    // was, and that line stays where it was in the view.
    virtual void MergeText(const std::string& text, const std::vector<size_t>& lineMap) = 0;
};

}  // namespace vintora
