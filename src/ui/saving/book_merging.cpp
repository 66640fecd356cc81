/*
 * Brings text written elsewhere into the open book, either from the book on disk, merged against
 * the store's base, or from a conflict copy, merged as a union without one. Both ways first wait
 * for the saver's worker, then go through Take, which applies the merge and asks for a save if the
 * result differs from the disk. Paths of merged copies wait in FMergedCopies until the saver's
 * saved signal, or until Take finds that no save is needed.
 */
#include "ui/saving/book_merging.h"

#include <unistd.h>

#include "book/memo_file_writer.h"
#include "process/app_error.h"
#include "ui/memo/memo_text.h"
#include "ui/saving/background_saver.h"

namespace vintora {

BookMerging::BookMerging(PageBook& book, QtMemo& memo, MemoStore& store, BackgroundSaver& saver,
                         KeptVersions* versions, QObject* parent)
    : QObject(parent), FBook(book), FMemo(memo), FStore(store), FSaver(saver), FVersions(versions) {
    connect(&saver, &BackgroundSaver::saved, this, &BookMerging::RemoveMergedCopies);
}

ReadOutcome BookMerging::MergeBook(bool takeDamaged) {
    FSaver.Finish();  // the store is the UI thread's alone from here
    std::optional<OutsideBook> outside = FStore.ReadOutside();
    if (!outside) return ReadOutcome::Done;
    if (!outside->complete) {
        if (!takeDamaged) return ReadOutcome::Incomplete;
        FStore.TakeDamaged(*outside);
        return ReadOutcome::Done;
    }
    const StringList shown = SplitLines(FMemo.Text());
    // The merge needs both Base() and the outside book, so it is worked out before the store
    // adopts that book.
    BookMerge merge =
        MergeBooks(FStore.Base(), {FBook, shown}, outside->book, ChangeTimeText(outside->modified));
    FStore.Adopt(*outside);
    Take(merge, false);
    return ReadOutcome::Done;
}

BookSnapshot BookMerging::MergedBook() {
    // With true, MergeBook returns nothing but Done, so its result needs no check.
    MergeBook(true);
    return {FBook, FMemo.Utf16Text()};
}

ReadOutcome BookMerging::MergeCopy(const std::string& path) {
    FSaver.Finish();
    std::optional<FileRead> read;
    try {
        read = ReadFileAndStat(path);
    } catch (const AppError&) {
        return ReadOutcome::Incomplete;  // not ours to read: left alone
    }
    // A copy that is gone by now has nothing to merge and counts as done.
    if (!read) return ReadOutcome::Done;
    PageBook copy;
    if (ParseMemoFile(read->bytes, copy).warning != MemoWarning::None)
        return ReadOutcome::Incomplete;
    const StringList shown = SplitLines(FMemo.Text());
    BookMerge merge = UnionBooks({FBook, shown}, copy, ChangeTimeText(read->info.st_mtim.tv_sec));
    // Noted before Take, which may call RemoveMergedCopies at once and would otherwise miss this
    // copy.
    FMergedCopies.push_back(path);
    Take(merge, true);
    return ReadOutcome::Done;
}

void BookMerging::Take(BookMerge& merge, bool fromCopy) {
    if (merge.Changes()) {
        ApplyMerge(merge, FBook, FMemo);
        emit merged(QString::fromStdString(MergeNotice(merge, FBook, fromCopy)));
    }
    // Compared after ApplyMerge, so the bytes are those of the merged book and page. This also
    // runs when the merge changed nothing, as the window may hold text that is not on disk yet.
    if (FStore.NeedsSave(MemoFileBytes(FBook, FMemo.Text())))
        FSaver.SaveSoon();
    else
        RemoveMergedCopies();  // the book on disk holds them already
}

void BookMerging::RemoveMergedCopies() {
    // The list is emptied first, so each copy gets one try per merge; one that cannot be kept
    // stays on disk and is no longer listed here.
    for (const std::string& copy : std::exchange(FMergedCopies, {})) {
        try {
            if (FVersions) FVersions->Keep(copy, "conflict-copy");
        } catch (const AppError&) {
            continue;  // no net: the copy stays where it is
        }
        unlink(copy.c_str());
    }
}

}  // namespace vintora
