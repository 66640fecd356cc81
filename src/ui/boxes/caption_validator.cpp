/*
 * Repairs a line edit's text instead of refusing it, working from the last text let through and
 * the new one.
 */
#include "ui/boxes/caption_validator.h"

#include "edit/input_rules.h"
#include "ui/memo/memo_text.h"

namespace vintora {

QValidator::State CaptionValidator::validate(QString& input, int& pos) const {
    CaptionEdit edit = CaptionAfterEdit(Utf16Of(FText), Utf16Of(input), size_t(pos));
    if (edit.text != Utf16Of(input)) input = QString::fromStdU16String(edit.text);
    pos = int(edit.caret);
    // This becomes the old text for the next call.
    FText = input;
    return Acceptable;
}

}  // namespace vintora
