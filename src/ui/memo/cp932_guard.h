// Turns every character that code page 932 cannot hold into "?" as it enters
// the edit area, so that what the user sees is what will be saved.
//
// Typed text and input-method commits are cleaned before the edit takes them;
// whatever else inserts text (paste, drop) is cleaned right after, within the
// same step of the edit's own undo. Only the inserted range is looked at.
#pragma once

#include <QObject>
#include <QPlainTextEdit>
#include <QString>

namespace vintora {

class Cp932Guard : public QObject {
    Q_OBJECT
public:
    // Watches edit and its document; parented to edit.
    explicit Cp932Guard(QPlainTextEdit* edit);

    // While trusted, changes go unchecked: for text that was decoded from code
    // page 932 and so holds nothing else (showing a page).
    void SetTrusted(bool trusted) { FTrusted = trusted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ContentsChange(int position, int charsRemoved, int charsAdded);

    QPlainTextEdit* FEdit;
    bool FTrusted = false;
};

// text with every character that code page 932 cannot hold as "?" (captions).
QString HeldByCp932(const QString& text);

}  // namespace vintora
