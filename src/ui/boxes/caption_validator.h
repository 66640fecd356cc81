// Keeps the rename box's caption, and the find box's text, to one line of
// the memo file: the caption rules (edit/input_rules.h) applied to whatever
// reaches a line edit, by any route (typing, paste, the X selection, drop,
// an input method, a text set whole). A line edit asks its validator after
// every change of its text, with the caret after whatever went in.
#pragma once

#include <QString>
#include <QValidator>

namespace vintora {

class CaptionValidator : public QValidator {
    Q_OBJECT
public:
    // For one line edit that is empty when the validator is set.
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override;

private:
    mutable QString FText;  // the edit's text as it last let it through
};

}  // namespace vintora
