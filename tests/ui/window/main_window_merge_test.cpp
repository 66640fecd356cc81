// A book changed elsewhere while the window is open: the window merges it in,
// keeps the user's place and says so in the title bar; conflict copies that
// sync services leave are merged and removed; a run that changes nothing
// writes nothing.
#include <sys/stat.h>

#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>

#include "book/book_merge.h"
#include "book/memo_file_writer.h"
#include "file_bytes.h"
#include "text/cp932_codec.h"
#include "ui/saving/background_saver.h"
#include "ui_test_support.h"

using namespace vintora;

using test::ReadFile;
using test::WriteFile;

namespace {

constexpr int kMergeMs = 10000;  // the watcher waits for quiet, then the background save

// A book with pages set from UTF-8 lines, page `shown` shown.
std::string Book(std::initializer_list<std::pair<int, std::vector<std::string>>> pages,
                 int shown = 0, std::initializer_list<std::pair<int, const char*>> captions = {}) {
    PageBook book;
    for (const auto& [i, lines] : pages) {
        StringList cp932;
        for (const auto& line : lines) cp932.push_back(Utf8ToCp932(line));
        book.SetPage(i, std::move(cp932));
    }
    for (const auto& [i, caption] : captions) book.SetCaption(i, Utf8ToCp932(caption));
    std::string bytes = MemoFileBytes(book);
    bytes.replace(0, bytes.find('\r'), "VintoraText=" + std::to_string(shown));
    return bytes;
}

std::vector<std::string> Lines(const char* stem, int n) {
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i) lines.push_back(stem + std::to_string(i));
    return lines;
}

// What a sync service does: the new version is written beside, then renamed over.
void SyncIn(const QString& path, const std::string& bytes) {
    WriteFile(path + ".sync-tmp", bytes);
    QFile::remove(path);
    QFile::rename(path + ".sync-tmp", path);
}

struct stat StatOf(const QString& path) {
    struct stat info {};
    stat(path.toLocal8Bit().constData(), &info);
    return info;
}

}  // namespace

class MainWindowMergeTest : public test::WindowTest {
    Q_OBJECT

    QTemporaryDir FState;

    QString MemoPath() const { return FilePath("vintora.txt"); }
    // The versions kept in this machine's state folder.
    QStringList Kept() const {
        QStringList kept;
        QDirIterator it(FState.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) kept << QFileInfo(it.next()).fileName();
        kept.sort();
        return kept;
    }
    static QString Text(const TBook1& w) { return w.Memo1->toPlainText(); }
    void ForgetKept() {
        QDir(FState.path()).removeRecursively();
        QDir().mkpath(FState.path());
    }

private slots:
    void initTestCase() { qputenv("XDG_STATE_HOME", FState.path().toLocal8Bit()); }

    void aChangeElsewhereComesInWhereTheUserIs() {
        ForgetKept();
        std::vector<std::string> page = Lines("line ", 80);
        WriteFile(MemoPath(), Book({{0, page}, {4, {"fifth"}}}));
        auto w = Open();
        QTextCursor caret(w->Memo1->document()->findBlockByNumber(50));
        caret.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 3);
        w->Memo1->setTextCursor(caret);
        w->Memo1->verticalScrollBar()->setValue(45);
        const int caretTop = w->Memo1->cursorRect().top();
        const struct stat before = StatOf(MemoPath());

        page.insert(page.begin(), {"new 1", "new 2", "new 3"});
        const std::string outside = Book({{0, page}, {4, {"fifth, changed"}}}, 4, {{2, "買い物"}});
        SyncIn(MemoPath(), outside);
        QTRY_VERIFY_WITH_TIMEOUT(Text(*w).startsWith("new 1\n"), kMergeMs);
        QCOMPARE(w->Memo1->textCursor().blockNumber(), 53);
        QCOMPARE(w->Memo1->textCursor().positionInBlock(), 3);
        QCOMPARE(w->Memo1->cursorRect().top(), caretTop);
        QCOMPARE(w->Book().Page(4), StringList{"fifth, changed"});
        QCOMPARE(w->NoteTab->tabText(2), QStringLiteral("買い物"));
        QCOMPARE(w->Book().CurrentPage(), 0);  // the shown page stays this window's
        QVERIFY(w->Caption->Caption().endsWith(" | ほかでの変更を取り込みました"));

        // Nothing new to write: the book on disk is the merge.
        QTest::qWait(3 * BackgroundSaver::kDelayMs / 2);
        QCOMPARE(ReadFile(MemoPath()), outside);
        QVERIFY(StatOf(MemoPath()).st_ino != before.st_ino);
        QCOMPARE(Kept(), QStringList{});

        QTest::keyClick(w->Memo1, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY2(Text(*w).startsWith("line 0\n"), "元に戻す brings back what the merge replaced");
        QTest::keyClick(w->Memo1, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(Text(*w).startsWith("new 1\n"));
    }

    void linesBothSidesChangedAreKeptTwiceAndSaved() {
        ForgetKept();
        WriteFile(MemoPath(), Book({{0, {"shared", "last"}}, {3, {"four"}}}));
        auto w = Open();
        w->Memo1->moveCursor(QTextCursor::End);
        QTest::keyClicks(w->Memo1, "typed here");
        const std::string outside =
            Book({{0, {"shared", "last", "typed there"}}, {3, {"four"}}}, 0, {{3, "Errands"}});
        SyncIn(MemoPath(), outside);
        QTRY_VERIFY_WITH_TIMEOUT(Text(*w).contains("typed there"), kMergeMs);
        const QString begin = QString::fromStdString(
            Cp932ToUtf8(MarkerBeginLine(ChangeTimeText(StatOf(MemoPath()).st_mtim.tv_sec))));
        QCOMPARE(Text(*w), "shared\nlast\ntyped here\n" + begin + "\ntyped there\n" +
                               QString::fromStdString(Cp932ToUtf8(MarkerEndLine())) + "\n");
        QVERIFY(w->Caption->Caption().endsWith(" | 両方残したページ：P1"));
        QCOMPARE(w->NoteTab->tabText(3), QStringLiteral("Errands"));

        // Saved soon after, with the version it replaced kept off the synced folder.
        QTRY_VERIFY_WITH_TIMEOUT(ReadFile(MemoPath()).find("typed here") != std::string::npos,
                                 kMergeMs);
        // A save of the typing alone may come first on a slow machine: a second version.
        QVERIFY(!Kept().isEmpty());
        QCOMPARE(Kept().filter(QRegularExpression("^replaced-")), Kept());
        QCOMPARE(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"vintora.txt"});
    }

    void conflictCopiesAreMergedAndRemovedOnceSaved() {
        ForgetKept();
        const QString atStart = FilePath("vintora (conflicted copy 2026-12-16 093000).txt");
        WriteFile(MemoPath(), Book({{0, {"a"}}}));
        WriteFile(atStart, Book({{0, {"a", "from the copy"}}, {6, {"seventh"}}}));
        WriteFile(FilePath("vintora (conflicted copy 2026-12-16 093500).txt"), "no book at all");
        auto w = Open();
        QTRY_VERIFY_WITH_TIMEOUT(Text(*w) == "a\nfrom the copy\n", kMergeMs);
        QCOMPARE(w->Book().Page(6), StringList{"seventh"});
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(atStart), kMergeMs);
        QVERIFY(ReadFile(MemoPath()).find("from the copy") != std::string::npos);
        QVERIFY(w->Caption->Caption().endsWith(" | 競合コピーを取り込みました"));

        const QString arrived = FilePath("vintora.sync-conflict-20261216-094000-ABCDEF7.txt");
        WriteFile(arrived, Book({{0, {"a", "from the copy"}}, {8, {"ninth"}}}));
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(arrived), kMergeMs);
        QCOMPARE(w->Book().Page(8), StringList{"ninth"});
        // A copy that is no book is left alone.
        QCOMPARE(QDir(FDir.path()).entryList(QDir::Files),
                 (QStringList{"vintora (conflicted copy 2026-12-16 093500).txt", "vintora.txt"}));
        QCOMPARE(Kept().filter("conflict-copy-").size(), 2);
    }

    void aRunThatChangesNothingWritesNothing() {
        const std::string book = Book({{2, {"notes"}}}, 2);
        WriteFile(MemoPath(), book);
        const struct stat before = StatOf(MemoPath());
        auto w = Open();
        ClickTab(*w, 5);
        ClickTab(*w, 2);
        QTest::keyClick(w->Memo1, Qt::Key_S, Qt::ControlModifier);
        QTest::qWait(3 * BackgroundSaver::kDelayMs / 2);
        QVERIFY(w->FormDestroy());
        const struct stat after = StatOf(MemoPath());
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        QCOMPARE(ReadFile(MemoPath()), book);
    }

    // Before a save: a book changed elsewhere, not yet seen by the watcher,
    // is merged first, so Ctrl+S writes both sides.
    void ctrlSMergesFirst() {
        WriteFile(MemoPath(), Book({{0, {"one"}}, {2, {"three"}}}));
        auto w = Open();
        QTest::keyClicks(w->Memo1, "typed ");
        SyncIn(MemoPath(), Book({{0, {"one"}}, {2, {"three", "from elsewhere"}}}));
        QTest::keyClick(w->Memo1, Qt::Key_S, Qt::ControlModifier);
        const std::string saved = ReadFile(MemoPath());
        QVERIFY(saved.find("typed one") != std::string::npos);
        QVERIFY(saved.find("from elsewhere") != std::string::npos);
    }
};

int main(int argc, char** argv) {
    Application app(argc, argv);
    MainWindowMergeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_merge_test.moc"
