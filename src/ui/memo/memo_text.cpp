#include "ui/memo/memo_text.h"

#include <QScrollBar>
#include <QTextBlock>

#include "text/cp932_codec.h"
#include "ui/memo/cp932_guard.h"

namespace vintora {

QString Cp932ToQt(std::string_view cp932) { return QString::fromStdU16String(DecodeCp932(cp932)); }

std::u16string_view Utf16Of(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())};
}

std::string QtToCp932(const QString& text) { return EncodeCp932(Utf16Of(text)); }

QString MemoTextToQt(std::string_view cp932) {
    QString text = Cp932ToQt(cp932);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    return text;
}

std::string MemoTextFromQt(const QString& text) { return EncodeCp932CrLf(Utf16Of(text)); }

std::string QtMemo::Text() const { return MemoTextFromQt(FEdit->toPlainText()); }

std::u16string QtMemo::Utf16Text() const { return FEdit->toPlainText().toStdU16String(); }

void QtMemo::SetText(const std::string& text) {
    QString q = MemoTextToQt(text);
    if (q == FEdit->toPlainText()) return;
    FGuard->SetTrusted(true);
    FEdit->setPlainText(q);
    FGuard->SetTrusted(false);
}

}  // namespace vintora

namespace vintora {

void QtMemo::MergeText(const std::string& text, const std::vector<size_t>& lineMap) {
    QTextDocument* document = FEdit->document();
    const QTextCursor caret = FEdit->textCursor();
    const int line = caret.blockNumber();
    const int column = caret.positionInBlock();
    QScrollBar* bar = FEdit->verticalScrollBar();
    // How far below the top of the view the caret's line begins, in rows.
    const int rowsDown = document->findBlockByNumber(line).firstLineNumber() - bar->value();

    FGuard->SetTrusted(true);
    FEdit->setPlainText(MemoTextToQt(text));
    FGuard->SetTrusted(false);

    const size_t mapped = size_t(line) < lineMap.size() ? lineMap[line] : size_t(line);
    const QTextBlock block =
        document->findBlockByNumber(int(std::min<size_t>(mapped, document->blockCount() - 1)));
    QTextCursor moved(block);
    moved.setPosition(block.position() + std::min(column, block.length() - 1));
    FEdit->setTextCursor(moved);
    bar->setValue(block.firstLineNumber() - rowsDown);
}

}  // namespace vintora
