// The window's side of saving: what a start does with the files beside the
// book, and how saves that fail or keep files are reported.

#include "file_bytes.h"
#include "ui_test_support.h"

using namespace vintora;

using test::ReadFile;
using test::WriteFile;

class MainWindowSavingTest : public test::WindowTest {
    Q_OBJECT

    QString MemoPath() const { return FilePath("vintora.txt"); }
    // Every file in the program folder, hidden ones too.
    QStringList FilesThere() const {
        return QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

private slots:
    void aStartRemovesWhatKilledSavesLeft() {
        for (const char* name :
             {".vintora.txt.k1LL3d", ".VINTORA.INI.k1LL3d", ".vintora.txt.short"})
            WriteFile(FilePath(name), "left over");
        auto w = Open();
        QCOMPARE(FilesThere(), QStringList{".vintora.txt.short"});
    }

    // A folder of that name cannot be read, even by root.
    void anUnreadableBookShowsTheDesignedCaptionsAndSavesBesideIt() {
        QDir().mkdir(MemoPath());
        auto w = Open();
        QCOMPARE(FBoxes->Take(),
                 (std::vector<test::SeenBox>{
                     {"VinTora", "ﾌｧｲﾙ " + MemoPath() + " は開けません.", QMessageBox::Critical}}));
        for (int i = 0; i < kPageCount; ++i)
            QCOMPARE(w->NoteTab->tabText(i), QString::fromStdString(DesignedCaption(i)));
        QTRY_VERIFY(w->Caption->Caption().endsWith(" | P1"));

        QTest::keyClicks(w->Memo1, "rescued");
        QTest::keyClick(w->Memo1, Qt::Key_S, Qt::ControlModifier);
        const QStringList unsaved = QDir(FDir.path()).entryList({"vintora.txt.unsaved-*"});
        QCOMPARE(unsaved.size(), 1);
        QVERIFY(
            ReadFile(FilePath(unsaved[0])).starts_with("VintoraText=0\r\n\f\r\nP1\r\nrescued\r\n"));
        QCOMPARE(FBoxes->Take(),
                 (std::vector<test::SeenBox>{
                     {"VinTora",
                      MemoPath() + " を読み込めなかったため、上書きしません。\nこのメモは " +
                          FilePath(unsaved[0]) + " に保存しました。",
                      QMessageBox::Information}}));

        QTest::keyClicks(w->Memo1, " again");
        w->FormDestroy();
        QVERIFY(ReadFile(FilePath(unsaved[0])).find("rescued again") != std::string::npos);
        QVERIFY(QFileInfo(MemoPath()).isDir());
        // No settings file: this run never read it.
        QCOMPARE(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden), unsaved);
    }
};

int main(int argc, char** argv) {
    Application app(argc, argv);
    MainWindowSavingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_saving_test.moc"
