// Shift+Enter in the real window: the answer goes into the caret's line, and
// every failure shows exactly its boxes and leaves the line as it was.
#include <QTextBlock>

#include "calc/evaluator.h"
#include "edit/long_line_cuts.h"
#include "ui/boxes/scrolling_box.h"
#include "ui/memo/long_lines.h"
#include "ui_test_support.h"

using namespace vintora;
using test::SeenBox;

namespace {

// Puts text on the shown page with the caret at the end of line `line`.
void SetText(TBook1& w, const QString& text, int line) {
    w.Memo1->Lines().SetText(text);
    QTextCursor c(w.Memo1->document());
    c.setPosition(w.Memo1->Lines().LineEnd(line));
    w.Memo1->setTextCursor(c);
}

QString Shown(const TBook1& w) { return w.Memo1->Lines().Text(); }

void ShiftEnter(TBook1& w) { QTest::keyClick(w.Memo1, Qt::Key_Return, Qt::ShiftModifier); }

}  // namespace

class MainWindowCalcTest : public test::WindowTest {
    Q_OBJECT

private slots:
    void theAnswerGoesBehindTheEqualsSignOfTheCaretLine() {
        auto w = Open();
        QString longLine(300, 'a');  // wraps on screen, still one line
        SetText(*w, longLine + "\n12*3=\nlast", 1);
        ShiftEnter(*w);
        QCOMPARE(Shown(*w), longLine + "\n12*3=36\nlast");
        QTextCursor c = w->Memo1->textCursor();
        QVERIFY(!c.hasSelection());
        QCOMPARE(c.blockNumber(), 1);
        QCOMPARE(c.positionInBlock(), 7);

        QTest::keyClicks(w->Memo1, "!");
        QCOMPARE(w->Memo1->document()->findBlockByNumber(1).text(), QStringLiteral("12*3=36!"));
    }

    void failuresShowTheirBoxesAndKeepTheLine_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<std::vector<SeenBox>>("boxes");
        const QString calc = QStringLiteral("その場計算エラー");
        QTest::newRow("space after the equals sign")
            << "1+2= "
            << std::vector<SeenBox>{{calc, "最後は=にしてください", QMessageBox::Critical}};
        QTest::newRow("text before the expression")
            << "x=5="
            << std::vector<SeenBox>{{"VinTora", "x=5", QMessageBox::NoIcon},
                                    {calc, "計算式に間違いがあります", QMessageBox::Critical}};
        QTest::newRow("markup is shown as it is")
            << "<b>x</b>="
            << std::vector<SeenBox>{{"VinTora", "<b>x</b>", QMessageBox::NoIcon},
                                    {calc, "計算式に間違いがあります", QMessageBox::Critical}};
        QTest::newRow("overflow") << "1e200*1e200="
                                  << std::vector<SeenBox>{{"VinTora", "浮動小数点数のｵｰﾊﾞｰﾌﾛｰ.",
                                                           QMessageBox::Critical}};
        QTest::newRow("hexadecimal out of range")
            << "2^63=$"
            << std::vector<SeenBox>{
                   {"VinTora", "不正な浮動小数点数演算命令.", QMessageBox::Critical}};
    }
    void failuresShowTheirBoxesAndKeepTheLine() {
        QFETCH(QString, line);
        QFETCH(std::vector<SeenBox>, boxes);
        auto w = Open();
        SetText(*w, "before\n" + line, 1);
        ShiftEnter(*w);
        QCOMPARE(FBoxes->Take(), boxes);
        QCOMPARE(Shown(*w), "before\n" + line);

        SetText(*w, "1+2=", 0);  // the next calculation starts clean
        ShiftEnter(*w);
        QCOMPARE(Shown(*w), QStringLiteral("1+2=3"));
    }

    // The box quotes the line: a line of megabytes is shown cut, in a box
    // that scrolls, as it is too wide for the screen.
    void aHugeLinesExpressionIsShownCut() {
        auto w = Open();
        const QString huge = "x" + QString(4 * 1024 * 1024, '1');
        SetText(*w, huge + "=", 0);
        QStringList quoted;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            if (auto* box = qobject_cast<ScrollingBox*>(QApplication::activeModalWidget())) {
                quoted << box->text();
                box->done(QDialog::Accepted);
            }
        });
        poll.start(10);
        ShiftEnter(*w);
        QCOMPARE(quoted, QStringList{huge.left(kBoxTextBytes) + "…"});
        QCOMPARE(FBoxes->Take(),
                 (std::vector<SeenBox>{{QStringLiteral("その場計算エラー"),
                                        "計算式に間違いがあります", QMessageBox::Critical}}));
        QCOMPARE(Shown(*w), huge + "=");
    }

    // A line the edit holds in pieces is read and written as the one line it is.
    void aLongLineIsCalculatedFromAnyOfItsPieces_data() {
        QTest::addColumn<bool>("inLastPiece");
        QTest::newRow("caret in the last piece") << true;
        QTest::newRow("caret in the first piece") << false;
    }
    void aLongLineIsCalculatedFromAnyOfItsPieces() {
        QFETCH(bool, inLastPiece);
        const int terms = int(kLongLine);
        QString sum = "0";
        sum.reserve(2 * terms + 2);
        for (int i = 0; i < terms; ++i) sum += "+1";
        auto w = Open();
        SetText(*w, "a\n" + sum + "=\nz", 1);
        if (!inLastPiece) {
            QTextCursor c(w->Memo1->document());
            c.setPosition(w->Memo1->Lines().LineStart(1) + 3);
            w->Memo1->setTextCursor(c);
        }
        QVERIFY(w->Memo1->document()->blockCount() > 3);
        ShiftEnter(*w);
        QCOMPARE(Shown(*w), "a\n" + sum + "=" + QString::number(terms) + "\nz");
        QCOMPARE(w->Memo1->textCursor().position(), w->Memo1->Lines().LineEnd(1));
    }

    // Nested to just under the depth bound, the calculation runs on a stack of its own, and
    // its report still comes as a box of this window.
    void anOverflowingPowerIsReportedAndGivesInfinity_data() {
        QTest::addColumn<QString>("expression");
        const int levels = kCalcMaxDepth - 2;  // the exponent is a level of its own
        QTest::newRow("plain") << "10^400";
        QTest::newRow("nested to the bound")
            << QString(levels, '(') + "10^400" + QString(levels, ')');
    }
    void anOverflowingPowerIsReportedAndGivesInfinity() {
        QFETCH(QString, expression);
        auto w = Open();
        SetText(*w, expression + "=", 0);
        ShiftEnter(*w);
        QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QCOMPARE(FBoxes->Take(),
                 (std::vector<SeenBox>{{program, "pow: OVERFLOW error", QMessageBox::Critical}}));
        QCOMPARE(Shown(*w), expression + "=           +INF");
    }
};

int main(int argc, char** argv) {
    Application app(argc, argv);
    MainWindowCalcTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_calc_test.moc"
