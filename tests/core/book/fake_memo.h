// An edit area that only holds its text, counting the times it was replaced.
#pragma once

#include <vector>

#include "book/memo_view.h"

namespace vintora {

class FakeMemo : public MemoView {
public:
    std::string text;
    int replacements = 0;

    std::string Text() const override { return text; }
    void SetText(const std::string& t) override {
        if (t == text) return;
        text = t;
        ++replacements;
    }
    // The last merge's line map.
    std::vector<size_t> lineMap;
    void MergeText(const std::string& t, const std::vector<size_t>& map) override {
        text = t;
        lineMap = map;
        ++replacements;
    }
};

}  // namespace vintora
