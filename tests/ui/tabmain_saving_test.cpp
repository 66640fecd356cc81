// The window's side of saving: what a start does with the files beside the
// book, and how saves that fail or keep files are reported.
#include <fstream>

#include "ui_test_support.h"

using namespace vintora;

namespace {

void WriteFile(const QString& path, const std::string& bytes) {
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
}

}  // namespace

class TabMainSavingTest : public test::WindowTest {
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
};

int main(int argc, char** argv) {
    Application app(argc, argv);
    TabMainSavingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tabmain_saving_test.moc"
