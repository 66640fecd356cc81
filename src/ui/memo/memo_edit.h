// Memo1's widget: a plain-text edit that applies the memo's input rules
// (edit/input_rules.h) to every way text enters it: typing, input methods,
// its own paste (context menu, Shift+Insert), the X selection's middle click
// and drag and drop. Characters code page 932 cannot hold are its guard's;
// its text and lines are read and written through Lines(), which holds very
// long lines in pieces.
#pragma once

#include <QPlainTextEdit>

#include "edit/input_rules.h"

namespace vintora {

class Cp932Guard;
class LongLines;

class MemoEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MemoEdit(QWidget* parent = nullptr);

    Cp932Guard& Guard() const { return *FGuard; }
    LongLines& Lines() const { return *FLines; }

    // The paste command's own paste: its text is left for the control-character
    // rewrite that follows. A clipboard that offers no text pastes nothing.
    void PasteForRewrite();

protected:
    // Copy, cut, drag and the X selection: soft breaks stay out.
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    QString Entering(const QString& text) const;

    Cp932Guard* FGuard;
    LongLines* FLines;
    MemoRoute FRoute = MemoRoute::kOther;
};

}  // namespace vintora
