// The window's side of a book changed elsewhere. The merges run here, on the
// UI thread, because they need the shown page as it is being typed; the
// writes that follow go to the BackgroundSaver's worker. A conflict copy that
// was merged is removed once a save has put the book holding it on disk, and
// kept in this machine's state folder first.
#pragma once

#include <QObject>
#include <QString>
#include <string>
#include <vector>

#include "book/book_merge.h"
#include "book/book_snapshot.h"
#include "book/book_watch.h"
#include "book/memo_store.h"
#include "files/kept_versions.h"

namespace vintora {

class BackgroundSaver;
class QtMemo;

class BookMerging : public QObject {
    Q_OBJECT
public:
    // versions: where removed conflict copies are kept; none when null.
    BookMerging(PageBook& book, QtMemo& memo, MemoStore& store, BackgroundSaver& saver,
                KeptVersions* versions, QObject* parent = nullptr);

    // Merges the book on disk into the window's when it changed elsewhere. One
    // that does not read as complete is never merged: with takeDamaged it is
    // left to the next save, which keeps it beside; else Incomplete says it
    // may still be being written.
    ReadOutcome MergeBook(bool takeDamaged);
    // Merges the conflict copy at path into the window's book, as a union;
    // Incomplete when it does not read as a complete book.
    ReadOutcome MergeCopy(const std::string& path);
    // What a background save writes: MergeBook(true), then the book with the
    // edit area's text, of which only the shown page is copied here.
    BookSnapshot MergedBook();

signals:
    // Text came in from elsewhere; notice says so. Captions may have changed.
    void merged(const QString& notice);

private:
    void Take(BookMerge& merge, bool fromCopy);
    void RemoveMergedCopies();

    PageBook& FBook;
    QtMemo& FMemo;
    MemoStore& FStore;
    BackgroundSaver& FSaver;
    KeptVersions* FVersions;
    std::vector<std::string> FMergedCopies;  // removed once saved
};

}  // namespace vintora
