// The edit area's text and the core's CP932 text, converted at the widget's edge.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "book/memo_view.h"
#include "ui/memo/memo_edit.h"

namespace vintora {

// The QString's UTF-16 code units, for the core's text functions.
std::u16string_view Utf16Of(const QString& text);

// CP932 bytes with CR LF, CR or LF breaks to the edit's text ("\n" breaks).
QString MemoTextToQt(std::string_view cp932);
// The edit's text to CP932 bytes with CR LF breaks.
std::string MemoTextFromQt(const QString& text);

// Text QString for a caption or a line that holds no breaks.
QString Cp932ToQt(std::string_view cp932);
std::string QtToCp932(const QString& text);

// The page book's view of Memo1. Text it sets comes from code page 932, so
// guard needs not look at it.
class QtMemo : public MemoView {
public:
    explicit QtMemo(MemoEdit* edit) : FEdit(edit) {}
    std::string Text() const override;
    // The whole text with "\n" breaks, as it is: cheaper than Text() on a large page.
    std::u16string Utf16Text() const;
    void SetText(const std::string& text) override;
    void MergeText(const std::string& text, const std::vector<size_t>& lineMap) override;

private:
    // Shows text, which is known to hold only what code page 932 can.
    void Show(const QString& text);

    MemoEdit* FEdit;
};

}  // namespace vintora
