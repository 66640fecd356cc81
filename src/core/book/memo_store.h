// The memo file on disk: loading it into the book, replacing it safely, and
// telling when it changed elsewhere.
//
// A save does not replace a file that someone else changed since this run
// last read or wrote it unless told to: the window first reads that book
// (ReadOutside), merges it into its own and takes it as the new base (Adopt).
// Every complete version a write replaces is kept in this machine's state
// folder (KeptVersions), where a sync service does not carry it: the book's
// history. A version this run read, wrote or merged is kept by a hard link
// on the way, else copied from memory by TidyHistory; a failure there never
// stops a save and is told once. Without a state folder, a version never seen
// (a forced save) is kept beside the book (PATH.changed-YYYYMMDD-HHMMSS).
// A file that failed its checks is kept beside it once
// (PATH.damaged-YYYYMMDD-HHMMSS) and never merged. A file that exists but
// could not be read is never touched during this run: that run's saves go to
// a file beside it; so do the saves of a run whose book another user's link,
// or something that is no regular file (a FIFO, a device), replaced meanwhile.
#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "book/memo_file_reader.h"
#include "book/page_book.h"
#include "files/file_identity.h"
#include "files/file_ops.h"
#include "files/kept_versions.h"
#include "process/message_box.h"

namespace vintora {

struct MemoLoad {
    int page = 0;               // the page to show
    bool readSettings = false;  // the settings file may be read
};

// The kind of the versions a save replaced, in the state folder.
inline constexpr const char* kHistoryKind = "replaced";

// The caption of the information boxes that TakeNotice's texts go into.
inline constexpr const char* kMemoNoticeCaption = "VinTora";

// A book on disk that this run has not read or written.
struct OutsideBook {
    std::string bytes;
    PageBook book;          // as it reads
    bool complete = false;  // it reads without damage
    std::time_t modified = 0;
    struct stat info {};
    timespec seenAt{};
};

enum class SaveResult {
    Written,        // the memo file holds the bytes now
    Unchanged,      // it held them already: nothing was written
    Beside,         // an unread run's book went beside the memo file
    ChangedOnDisk,  // changed elsewhere and not merged yet (before this save, or
                    // while it wrote): nothing was written
};

enum class SaveMode {
    UnlessChanged,  // a change made elsewhere is reported, not replaced
    Force,          // a change made elsewhere is kept, then replaced
};

class MemoStore {
public:
    // versions: where replaced versions are kept; none when null.
    explicit MemoStore(
        std::string path, FileOps& ops = RealFileOps(),
        std::function<std::time_t()> now = [] { return std::time(nullptr); },
        KeptVersions* versions = nullptr);

    const std::string& Path() const { return FPath; }

    // Reads the file into book (ten empty pages): the first-run README when
    // there is no file, a warning box through boxes when it is damaged.
    // Throws AppError when the file exists but cannot be read; book is then
    // left as it was given.
    MemoLoad Load(PageBook& book, MessageBoxes& boxes);

    // Writes bytes, the whole book, unless the file holds them already. In a
    // run whose memo file could not be read they go instead to
    // PATH.unsaved-YYYYMMDD-HHMMSS beside it (a name no file had), chosen at
    // the first save that has something to keep (a book still as it was
    // loaded is not written at all) and replaced by the run's later saves.
    // Throws AppError when writing or keeping fails.
    SaveResult Save(const std::string& bytes, SaveMode mode = SaveMode::Force);

    // Whether a background save would change the book on disk: its pages or
    // captions (the shown page alone is no reason to write).
    bool NeedsSave(const std::string& bytes) const;

    // The book on disk when it is not what this run last read or wrote (or
    // adopted, or took as damaged); nullopt when it is, when there is none,
    // or in a run whose memo file could not be read. Throws AppError when it
    // cannot be read.
    std::optional<OutsideBook> ReadOutside();
    // The book this run last read, wrote or adopted: a merge's base.
    PageBook Base() const;
    // outside, complete, is merged into the window's book: it is the base now,
    // and the version the next write keeps before replacing it.
    void Adopt(const OutsideBook& outside);
    // outside is damaged: never merged; the next save keeps it beside first.
    void TakeDamaged(const OutsideBook& outside);

    // What the user is to be told, once in a run, about where saves went (the
    // unread run's file): a text for an information box captioned
    // kMemoNoticeCaption, or "" when there is nothing new. Taking it clears it.
    std::string TakeNotice() { return std::exchange(FNotice, {}); }

    // After a save that wrote: writes the copy of the version it replaced
    // where no link could be made, drops equal versions and thins the
    // history. Slow on a large book, so for a worker thread; never throws.
    void TidyHistory();
    // That the history could not be kept, once in a run: a short text, or ""
    // when there is nothing new. Taking it clears it.
    std::string TakeHistoryNotice() { return std::exchange(FHistoryNotice, {}); }

private:
    struct OnDisk {
        Fingerprint whole;
        Fingerprint body;  // without the header line
    };
    static OnDisk PrintsOf(const std::string& bytes);

    bool Unreadable();
    std::string NameBeside(const char* kind) const;
    void KeepBeforeReplacing(bool changed);
    void KeepUnmerged();
    void KeepInHistory();
    void HistoryFailed(const std::string& reason);
    SaveResult SaveBeside(const std::string& bytes);

    std::string FPath;
    FileOps& FOps;
    std::function<std::time_t()> FNow;
    KeptVersions* FVersions;
    // The book on disk as this run last read, wrote or adopted it, when intact:
    // a 20 MB book need not be kept twice to see whether it changed.
    std::optional<OnDisk> FOnDiskPrints;
    std::string FBase;     // that book's bytes (as loaded, for a damaged file)
    FileIdentity FOnDisk;  // the memo file as this run last saw it
    bool FKeepDamaged = false;
    bool FUnreadable = false;
    std::string FUnsavedPath;  // where an unread run's saves go, once chosen
    bool FUnsavedTold = false;
    std::string FNotice;
    // The version the last write replaced, for TidyHistory: linked already,
    // or to be copied from these bytes, replaced at FHistoryMade.
    std::optional<std::string> FHistoryKept;
    bool FHistoryToCopy = false;
    std::optional<std::string> FHistoryBytes;
    std::time_t FHistoryMade = 0;
    bool FHistoryTold = false;
    std::string FHistoryNotice;
};

}  // namespace vintora
