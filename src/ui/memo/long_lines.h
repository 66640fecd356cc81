// The lines of an edit area that holds very long lines in pieces: each line
// longer than kLongLine is cut into blocks of a few thousand characters by
// soft breaks (edit/soft_breaks.h), which no one outside sees. Everything
// that reads or writes the edit's text as a whole or as lines goes through
// here; positions are the document's, lines and columns the text's own.
#pragma once

#include <QObject>
#include <QPlainTextEdit>
#include <QString>
#include <string>

#include "edit/soft_breaks.h"

class QKeyEvent;

namespace vintora {

class LongLines : public QObject {
    Q_OBJECT
public:
    // Parented to edit. It must come after every other handler of the
    // document's contentsChange that edits the document (the CP932 guard):
    // such an edit is reported to no one, only the document's length tells.
    explicit LongLines(QPlainTextEdit* edit);

    // The text with "\n" breaks, as the user sees it.
    QString Text() const;
    std::u16string Utf16Text() const;
    // Replaces the whole text, long lines cut before the edit lays them out.
    void SetText(const QString& text);
    // The text of the document's range [start, end), soft breaks left out.
    QString TextBetween(int start, int end) const;

    int LineCount() const;
    // The line that holds document position `position`, and how far into it that is.
    int LineOf(int position) const;
    int ColumnOf(int position) const;
    // Where line `line` begins and where its break (or the document's end) is.
    int LineStart(int line) const;
    int LineEnd(int line) const;
    QString Line(int line) const;
    // The document position `column` units into line `line`.
    int PositionOf(int line, int column) const;

    // A deletion or arrow key next to a soft break would delete or pass only
    // the break: the caret steps over it first, so that the key deletes or
    // passes the character the user means.
    void BeforeKey(const QKeyEvent& key);

private:
    QTextDocument* Document() const { return FEdit->document(); }
    // The first block of line `line`.
    QTextBlock FirstBlock(int line) const;
    // Whether the separator that ends block is soft.
    bool EndsSoftly(const QTextBlock& block) const;
    void ContentsChange(int position, int removed, int added);
    void CutLongBlocks(int from, int to);
    // Qt's own undo would put a removed soft break back as a line break.
    void NoQtUndo();

    QPlainTextEdit* FEdit;
    SoftBreaks FBreaks;
    int FLength = 1;  // the document's characterCount() after the last change seen
    bool FSetting = false;
};

}  // namespace vintora
