// The background saver on a short delay: when it writes, and how its
// failures and the store's notices reach the user.
#include "ui/saving/background_saver.h"

#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <fstream>
#include <memory>
#include <semaphore>

#include "book/book_snapshot.h"
#include "book/memo_file_writer.h"
#include "book/memo_store.h"
#include "file_bytes.h"
#include "files/file_ops.h"
#include "process/app_error.h"
#include "ui/shell/application.h"

using namespace vintora;

namespace {

constexpr int kDelayMs = 30;
constexpr int kQuietMs = 10 * kDelayMs;  // long enough for any write the saver would start

// Counts the writes that reach the memo file, and fails them on demand.
struct CountingOps : FileOps {
    std::string memo;
    int writes = 0;
    int failErrno = 0;
    int Rename(const std::string& from, const std::string& to) override {
        if (to != memo) return FileOps::Rename(from, to);
        if (failErrno) {
            errno = failErrno;
            return -1;
        }
        ++writes;
        return FileOps::Rename(from, to);
    }
};

struct Box {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
    bool operator==(const Box&) const = default;
};

// Records every message box and closes it after holdMs, as a user reading it would.
class BoxWatch : public QObject {
public:
    explicit BoxWatch(int holdMs) : FHoldMs(holdMs) {
        connect(&FPoll, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box->property("watched").toBool()) return;
            box->setProperty("watched", true);
            seen.push_back({box->windowTitle(), box->text(), box->icon()});
            QTimer::singleShot(FHoldMs, box, [box] { box->done(QMessageBox::Ok); });
        });
        FPoll.start(5);
    }
    std::vector<Box> seen;

private:
    int FHoldMs;
    QTimer FPoll;
};

}  // namespace

class BackgroundSaverTest : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;
    CountingOps FOps;
    std::string FPending;  // what a save would write now: a header line, then the pages
    std::function<BytesToSave()> FTake;  // when set, takes the book instead
    int FAsked = 0;                      // how often the saver asked for it
    std::unique_ptr<MemoStore> FStore;
    std::unique_ptr<BackgroundSaver> FSaver;

    std::string MemoPath() const { return FDir.filePath("vintora.txt").toStdString(); }
    std::string CannotCreate() const { return "ﾌｧｲﾙ " + MemoPath() + " を作成できません."; }
    void Start() {
        FStore = std::make_unique<MemoStore>(MemoPath(), FOps);
        FSaver = std::make_unique<BackgroundSaver>(
            *FStore,
            [this]() -> std::optional<BytesToSave> {
                ++FAsked;
                if (FTake) return FTake();
                return [bytes = FPending] { return bytes; };
            },
            *Application::Instance(), kDelayMs);
    }

private slots:
    void init() {
        QDir(FDir.path()).removeRecursively();
        QDir().mkpath(FDir.path());
        FOps = CountingOps();
        FOps.memo = MemoPath();
        FPending = "VintoraText=0\r\nbook";
        FTake = nullptr;
        FAsked = 0;
    }
    void cleanup() {
        FSaver.reset();
        FStore.reset();
    }

    void aChangeIsWrittenOnceWithinTheDelay() {
        BoxWatch boxes(0);
        Start();
        QTest::qWait(kQuietMs);
        QCOMPARE(FOps.writes, 0);  // nothing changed, nothing written

        for (int i = 0; i < 3; ++i) FSaver->Changed();
        QTRY_COMPARE(FOps.writes, 1);
        QTest::qWait(kQuietMs);
        QCOMPARE(FOps.writes, 1);

        FSaver->Changed();  // a change that leaves the bytes as written
        QTest::qWait(kQuietMs);
        QCOMPARE(FOps.writes, 1);
        FPending = "VintoraText=5\r\nbook";  // another shown page alone
        FSaver->Changed();
        QTest::qWait(kQuietMs);
        QCOMPARE(FOps.writes, 1);

        FPending = "VintoraText=0\r\nbook, changed";
        FSaver->Changed();
        QTRY_COMPARE(FOps.writes, 2);
        QCOMPARE(boxes.seen, std::vector<Box>{});
    }

    // A book changed elsewhere is never replaced by a background write: the
    // saver asks for the bytes again soon, and the window merges first.
    void aBookChangedElsewhereIsMergedBeforeTheWrite() {
        BoxWatch boxes(0);
        Start();
        FSaver->Changed();
        QTRY_COMPARE(FOps.writes, 1);
        QFile::remove(QString::fromStdString(MemoPath()));
        std::ofstream(MemoPath(), std::ios::binary) << "VintoraText=0\r\nfrom elsewhere";
        FPending = "VintoraText=0\r\nbook, typed on";
        const int asked = FAsked;
        FSaver->Changed();
        QTRY_VERIFY(FAsked >= asked + 2);
        QCOMPARE(FOps.writes, 1);
        QCOMPARE(test::ReadFile(QString::fromStdString(MemoPath())),
                 std::string("VintoraText=0\r\nfrom elsewhere"));

        std::optional<OutsideBook> outside = FStore->ReadOutside();  // as the window merges
        QVERIFY(outside);
        FStore->Adopt(*outside);
        FSaver->Changed();
        QTRY_COMPARE(FOps.writes, 2);
        QCOMPARE(boxes.seen, std::vector<Box>{});
    }

    // What the window changes right after a save took the book goes to the
    // next save: the worker writes the book as it was taken, nothing torn.
    void theWorkerWritesTheBookAsItWasTaken() {
        BoxWatch boxes(0);
        PageBook book;
        book.SetPage(3, {"stored"});
        std::u16string shown = u"typed";
        std::counting_semaphore<> go(0);  // the worker makes its bytes once the book changed
        FTake = [&] {
            return [snapshot = BookSnapshot(book, shown), &go] {
                go.try_acquire_for(std::chrono::seconds(10));
                return MemoFileBytes(snapshot);
            };
        };
        const std::string taken = MemoFileBytes(BookSnapshot(book, shown));
        Start();
        FSaver->Changed();
        QTRY_COMPARE(FAsked, 1);
        book.SetPage(3, {"stored", "changed"});
        book.SetPage(book.CurrentPage(), {"typed", "stored"});
        book.SetCaption(5, "renamed");
        shown = u"typed on";
        go.release(2);
        QTRY_COMPARE(FOps.writes, 1);
        QCOMPARE(test::ReadFile(QString::fromStdString(MemoPath())), taken);

        FSaver->Changed();
        QTRY_COMPARE(FOps.writes, 2);
        QCOMPARE(test::ReadFile(QString::fromStdString(MemoPath())),
                 MemoFileBytes(BookSnapshot(book, shown)));
        QCOMPARE(boxes.seen, std::vector<Box>{});
    }

    void aFailureIsShownOnceUntilAWriteSucceeds() {
        BoxWatch boxes(0);
        Start();
        FOps.failErrno = ENOSPC;
        const std::vector<Box> one{
            {"VinTora", QString::fromStdString(CannotCreate()), QMessageBox::Critical}};
        FSaver->Changed();
        QTRY_COMPARE(boxes.seen, one);
        FPending = "VintoraText=0\r\nbook, typed on";
        FSaver->Changed();
        QTest::qWait(kQuietMs);
        QCOMPARE(boxes.seen, one);  // the same failure again: no second box

        FOps.failErrno = 0;
        FPending = "VintoraText=0\r\nbook, typed on more";
        FSaver->Changed();
        QTRY_COMPARE(FOps.writes, 1);
        QCOMPARE(boxes.seen, one);

        FOps.failErrno = ENOSPC;
        FPending = "VintoraText=0\r\nbook, typed on after the write";
        FSaver->Changed();
        QTRY_COMPARE(boxes.seen.size(), size_t(2));  // a new failure after a good write
    }

    // Ctrl+S fails and its box stays open while the background save fails too.
    void aFailedSaveShowsOneBoxEvenWhenTheBackgroundSaveFailsBehindIt() {
        BoxWatch boxes(kQuietMs);
        Start();
        FOps.failErrno = EROFS;
        FSaver->Changed();  // the background save comes due while the box is open
        QTimer::singleShot(0, this, [this] { FSaver->SaveNow(FPending, SaveMode::Force); });
        QTRY_VERIFY(!boxes.seen.empty());
        QTest::qWait(3 * kQuietMs);
        QCOMPARE(boxes.seen, (std::vector<Box>{{"VinTora", QString::fromStdString(CannotCreate()),
                                                QMessageBox::Critical}}));
        QCOMPARE(FOps.writes, 0);
    }

    void whatTheStoreHasToTellComesUpFromABackgroundSave() {
        BoxWatch boxes(0);
        QDir().mkdir(QString::fromStdString(MemoPath()));  // exists, cannot be read
        Start();
        PageBook book;
        QVERIFY_THROWS_EXCEPTION(AppError, FStore->Load(book, *Application::Instance()));
        FSaver->Changed();
        QTRY_COMPARE(boxes.seen.size(), size_t(1));
        QCOMPARE(boxes.seen[0].caption, QStringLiteral("VinTora"));
        QCOMPARE(boxes.seen[0].icon, QMessageBox::Information);
        QVERIFY(boxes.seen[0].text.contains(".unsaved-"));
    }
};

int main(int argc, char** argv) {
    Application app(argc, argv);
    BackgroundSaverTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "background_saver_test.moc"
