// The window on big books: build/bench/window_qbench (offscreen by default).
//   switchTab1MB      a page switch by tab click between 1 MB pages
//   pendingBytes20MB  the UI-thread part of a background save of a 20 MB book
//   open20MB          creating and showing the window on a 20 MB book
#include <QTemporaryDir>
#include <QtTest>

#include "big_book.h"
#include "book/memo_file_writer.h"
#include "files/atomic_file.h"
#include "ui/memo/long_lines.h"
#include "ui/shell/application.h"
#include "ui/window/main_window.h"

using namespace vintora;

namespace {

// A book of ten pages of pageBytes each, mixed Japanese and ASCII lines.
std::string BookBytes(size_t pageBytes) { return MemoFileBytes(bench::BigBook(pageBytes)); }

}  // namespace

class WindowBench : public QObject {
    Q_OBJECT
    QTemporaryDir FDir;

    // A program folder holding a book of ten pages of pageBytes each.
    std::string FolderWith(size_t pageBytes) {
        ReplaceFileAtomically(FDir.filePath("vintora.txt").toStdString(), BookBytes(pageBytes));
        return FDir.path().toStdString() + "/";
    }

private slots:
    void switchTab1MB() {
        TBook1 w(*Application::Instance(), FolderWith(1 << 20));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        int tab = 0;
        QBENCHMARK {
            tab = (tab + 1) % 3;
            QTest::mouseClick(w.NoteTab, Qt::LeftButton, {}, w.NoteTab->tabRect(tab).center());
        }
        QCOMPARE(w.Book().CurrentPage(), tab);
    }

    void pendingBytes20MB() {
        TBook1 w(*Application::Instance(), FolderWith(2 << 20));
        QBENCHMARK {
            std::string bytes = MemoFileBytes(w.Book(), MemoTextFromQt(w.Memo1->Lines().Text()));
            QVERIFY(bytes.size() > (20u << 20));
        }
    }

    void open20MB() {
        std::string folder = FolderWith(2 << 20);
        QBENCHMARK_ONCE {
            TBook1 w(*Application::Instance(), folder);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
        }
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    WindowBench bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "window_qbench.moc"
