// The memo file on disk: loading it into the book, and replacing it safely.
//
// Before a save replaces the file, what it holds is kept beside it under a
// new name when this run would otherwise lose it: a file that failed its
// checks (PATH.damaged-YYYYMMDD-HHMMSS, once), and a file someone else
// changed since this run last read or wrote it (PATH.changed-YYYYMMDD-HHMMSS,
// the first time in a run with a notice; see FileIdentity for how a change
// is told). A file that exists but could not be read is never touched during
// this run: that run's saves go to a file beside it.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <utility>

#include "book/memo_file_reader.h"
#include "book/page_book.h"
#include "files/file_identity.h"
#include "files/file_ops.h"
#include "process/message_box.h"

namespace vintora {

struct MemoLoad {
    int page = 0;               // the page to show
    bool readSettings = false;  // the settings file may be read
};

// The caption of the information boxes that TakeNotice's texts go into.
inline constexpr const char* kMemoNoticeCaption = "VinTora";

class MemoStore {
public:
    explicit MemoStore(
        std::string path, FileOps& ops = RealFileOps(),
        std::function<std::time_t()> now = [] { return std::time(nullptr); });

    const std::string& Path() const { return FPath; }

    // Reads the file into book (ten empty pages): the first-run README when
    // there is no file, a warning box through boxes when it is damaged.
    // Throws AppError when the file exists but cannot be read; book is then
    // left as it was given.
    MemoLoad Load(PageBook& book, MessageBoxes& boxes);

    // Writes bytes, the whole book, and returns whether they went into the
    // memo file. In a run whose memo file could not be read they go instead
    // to PATH.unsaved-YYYYMMDD-HHMMSS beside it (a name no file had), chosen
    // at the first save that has something to keep (a book still as it was
    // loaded is not written at all) and replaced by the run's later saves;
    // then the result is false. Throws AppError when writing or keeping fails.
    bool Save(const std::string& bytes);

    // Whether a background save would change anything.
    bool NeedsSave(const std::string& bytes) const { return FingerprintOf(bytes) != FLastWritten; }

    // What the user is to be told, once in a run, about where saves went (the
    // unread run's file) or what they kept (a file changed elsewhere): a text
    // for an information box captioned kMemoNoticeCaption, or "" when there
    // is nothing new. Taking it clears it.
    std::string TakeNotice() { return std::exchange(FNotice, {}); }

private:
    std::string NameBeside(const char* kind) const;
    void KeepWhatWouldBeLost();
    bool SaveBeside(const std::string& bytes);

    std::string FPath;
    FileOps& FOps;
    std::function<std::time_t()> FNow;
    // The book last written (or read intact): a 20 MB book need not be kept
    // twice to see whether it changed.
    Fingerprint FLastWritten;
    FileIdentity FOnDisk;  // the memo file as this run last read or wrote it
    bool FKeepDamaged = false;
    bool FChangeTold = false;
    bool FUnreadable = false;
    std::string FUnsavedPath;  // where an unread run's saves go, once chosen
    bool FUnsavedTold = false;
    std::string FNotice;
};

}  // namespace vintora
