/*
 * Converts between the CP932 bytes the page book works with and the QString the edit area shows,
 * and lets the book read and set the shown page through QtMemo. SetText and MergeText both end in
 * Show, which switches the guard's look at the text off for just that call. MergeText also carries
 * the caret and the scroll position over to the new text.
 */
#include "ui/memo/memo_text.h"

#include <QScrollBar>
#include <QTextBlock>

#include "text/cp932_codec.h"
#include "ui/memo/cp932_guard.h"
#include "ui/memo/long_lines.h"

namespace vintora {

QString Cp932ToQt(std::string_view cp932) { return QString::fromStdU16String(DecodeCp932(cp932)); }

std::u16string_view Utf16Of(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())};
}

std::string QtToCp932(const QString& text) { return EncodeCp932(Utf16Of(text)); }

QString MemoTextToQt(std::string_view cp932) {
    QString text = Cp932ToQt(cp932);
    // CR LF goes first: the CR rule alone would make two breaks of each pair.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    return text;
}

std::string MemoTextFromQt(const QString& text) { return EncodeCp932CrLf(Utf16Of(text)); }

std::string QtMemo::Text() const { return MemoTextFromQt(FEdit->Lines().Text()); }

void QtMemo::Show(const QString& text) {
    FEdit->Guard().SetTrusted(true);
    FEdit->Lines().SetText(text);
    FEdit->Guard().SetTrusted(false);
}

std::u16string QtMemo::Utf16Text() const { return FEdit->Lines().Utf16Text(); }

void QtMemo::SetText(const std::string& text) {
    QString q = MemoTextToQt(text);
    // Equal text is not set again, so the caret, the selection and the view stay as they are.
    if (q == FEdit->Lines().Text()) return;
    Show(q);
}

void QtMemo::MergeText(const std::string& text, const std::vector<size_t>& lineMap) {
    // The caret is taken as line and column before Show, because an offset into the old text need
    // not fit the new one.
    const LongLines& lines = FEdit->Lines();
    const int caret = FEdit->textCursor().position();
    const int line = lines.LineOf(caret);
    const int column = lines.ColumnOf(caret);
    QScrollBar* bar = FEdit->verticalScrollBar();
    QTextDocument* document = FEdit->document();
    // How far below the top of the view the caret's line begins, in rows.
    const int rowsDown =
        document->findBlock(lines.LineStart(line)).firstLineNumber() - bar->value();

    Show(MemoTextToQt(text));

    // A line the map does not cover keeps its number; the result is then held to the last line,
    // and the column to that line's end.
    const size_t mapped = size_t(line) < lineMap.size() ? lineMap[line] : size_t(line);
    const int moved = int(std::min<size_t>(mapped, lines.LineCount() - 1));
    QTextCursor cursor(document);
    cursor.setPosition(
        lines.PositionOf(moved, std::min(column, lines.ColumnOf(lines.LineEnd(moved)))));
    FEdit->setTextCursor(cursor);
    // With the caret's line at row 120 and the view's top at 100, rowsDown is 20; if the line now
    // begins at row 123, the top goes to 103.
    bar->setValue(document->findBlock(lines.LineStart(moved)).firstLineNumber() - rowsDown);
}

}  // namespace vintora
