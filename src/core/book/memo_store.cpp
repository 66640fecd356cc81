#include "book/memo_store.h"

#include "book/memo_file_writer.h"
#include "files/atomic_file.h"
#include "files/regular_file.h"
#include "process/app_error.h"

namespace vintora {

namespace {

std::string_view Body(std::string_view bytes) {
    size_t end = bytes.find('\n');
    return end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
}

}  // namespace

MemoStore::MemoStore(std::string path, FileOps& ops, std::function<std::time_t()> now,
                     KeptVersions* versions)
    : FPath(std::move(path)), FOps(ops), FNow(std::move(now)), FVersions(versions) {}

MemoStore::OnDisk MemoStore::PrintsOf(const std::string& bytes) {
    return {FingerprintOf(bytes), FingerprintOf(Body(bytes))};
}

MemoLoad MemoStore::Load(PageBook& book, MessageBoxes& boxes) {
    const timespec seen = ClockNow();
    std::optional<FileRead> file = [&] {
        try {
            return ReadFileAndStat(FPath, FOps);
        } catch (const AppError&) {
            FUnreadable = true;
            FOnDiskPrints = PrintsOf(MemoFileBytes(book));  // nothing typed yet
            throw;
        }
    }();
    if (!file) {
        MemoLoad first{book.SetUpFirstRun(), false};
        FBase = MemoFileBytes(PageBook());
        return first;
    }

    MemoReadResult read = ParseMemoFile(file->bytes, book);
    FBase = std::move(file->bytes);
    FOnDisk.Remember(file->info, FingerprintOf(FBase), seen);
    if (read.warning == MemoWarning::None) {
        FOnDiskPrints = PrintsOf(FBase);
    } else {
        FBase = MemoFileBytes(book);
        FKeepDamaged = true;
        boxes.ShowMessage(MemoWarningText(read.warning), kMemoWarningCaption, BoxIcon::Error);
    }
    return {read.page, read.readSettings};
}

// PATH.KIND-YYYYMMDD-HHMMSS, in local time.
std::string MemoStore::NameBeside(const char* kind) const {
    std::time_t t = FNow();
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return FPath + "." + kind + "-" + stamp;
}

bool MemoStore::NeedsSave(const std::string& bytes) const {
    return !FOnDiskPrints || FingerprintOf(Body(bytes)) != FOnDiskPrints->body;
}

// Another user's link or a file that is none, put in the book's place while
// this run went on, makes it a run that could not read its book.
bool MemoStore::Unreadable() {
    if (!FUnreadable && !MayReadAndReplace(FPath, FOps)) FUnreadable = true;
    return FUnreadable;
}

SaveResult MemoStore::Save(const std::string& bytes, SaveMode mode) {
    if (Unreadable()) return SaveBeside(bytes);
    struct stat info;
    const bool exists = FOps.Stat(FPath, &info) == 0;
    const bool changed = FOnDisk.ChangedOnDisk(FPath, FOps);
    if (changed && mode == SaveMode::UnlessChanged) return SaveResult::ChangedOnDisk;
    const Fingerprint print = FingerprintOf(bytes);
    if (exists && !changed && FOnDiskPrints && FOnDiskPrints->whole == print)
        return SaveResult::Unchanged;

    if (FHistoryBytes) TidyHistory();  // a copy no tidy has written yet
    FHistoryToCopy = false;
    if (exists) KeepBeforeReplacing(changed);
    // Looked at again once the new book is whole: a write takes a while, and
    // a sync service may put another machine's book in place meanwhile.
    std::function<bool()> unchanged = [&] { return !FOnDisk.ChangedOnDisk(FPath, FOps); };
    std::optional<WrittenFile> written = ReplaceFileAtomicallyIf(
        FPath, bytes, mode == SaveMode::UnlessChanged ? unchanged : nullptr, FOps);
    if (!written) return SaveResult::ChangedOnDisk;
    FOnDisk.Remember(written->info, print, written->seenAt);
    FOnDiskPrints = PrintsOf(bytes);
    if (std::exchange(FHistoryToCopy, false)) {
        FHistoryBytes = std::exchange(FBase, bytes);
        FHistoryMade = FNow();
    } else {
        FBase = bytes;
    }
    return SaveResult::Written;
}

void MemoStore::KeepBeforeReplacing(bool changed) {
    if (changed) {
        KeepUnmerged();
    } else if (FKeepDamaged) {
        struct stat info;
        if (FOps.Stat(FPath, &info) == 0) {
            KeepCopyBeside(FPath, NameBeside("damaged"), FOps);
            // A save that fails after this keeps nothing twice.
            FOnDisk.RememberKept(info);
        }
    } else if (FVersions) {
        KeepInHistory();
    }
    FKeepDamaged = false;
}

// The file about to be replaced is what this run last read, wrote or merged:
// FBase holds its bytes, so where no link can be made the copy is written
// from them later, by TidyHistory.
void MemoStore::KeepInHistory() {
    try {
        FHistoryKept = FVersions->Link(FPath, kHistoryKind);
        FHistoryToCopy = !FHistoryKept;
    } catch (const std::exception& e) {
        HistoryFailed(e.what());
    }
}

void MemoStore::TidyHistory() {
    if (!FVersions) return;
    try {
        if (FHistoryBytes) {
            FHistoryKept = FVersions->Write(*FHistoryBytes, kHistoryKind, FHistoryMade);
            FHistoryBytes.reset();
        }
        if (FHistoryKept) FVersions->Tidy(*std::exchange(FHistoryKept, std::nullopt));
    } catch (const std::exception& e) {
        FHistoryBytes.reset();
        FHistoryKept.reset();
        HistoryFailed(e.what());
    }
}

void MemoStore::HistoryFailed(const std::string& reason) {
    if (std::exchange(FHistoryTold, true)) return;
    FHistoryNotice = "履歴を残せません（保存はしました）: " + reason;
}

// A version nobody merged: a complete one goes where merged ones go, a
// damaged one beside the book.
void MemoStore::KeepUnmerged() {
    std::optional<FileRead> read;
    try {
        read = ReadFileAndStat(FPath, FOps);
    } catch (const AppError&) {  // unreadable: a link needs no read permission
        struct stat info;
        if (FOps.Stat(FPath, &info) != 0) return;
        KeepCopyBeside(FPath, NameBeside("changed"), FOps);
        FOnDisk.RememberKept(info);
        FOnDiskPrints.reset();
        return;
    }
    if (!read) return;
    PageBook ignored;
    const bool complete = ParseMemoFile(read->bytes, ignored).warning == MemoWarning::None;
    if (!complete)
        KeepCopyBeside(FPath, NameBeside("damaged"), FOps);
    else if (FVersions)
        FVersions->Keep(FPath, kHistoryKind);
    else
        KeepCopyBeside(FPath, NameBeside("changed"), FOps);
    // A save that fails after this keeps nothing twice, and knows what is there.
    FOnDisk.RememberKept(read->info);
    FOnDiskPrints = PrintsOf(read->bytes);
}

std::optional<OutsideBook> MemoStore::ReadOutside() {
    if (Unreadable() || !FOnDisk.ChangedOnDisk(FPath, FOps)) return std::nullopt;
    OutsideBook outside;
    outside.seenAt = ClockNow();
    std::optional<FileRead> read = ReadFileAndStat(FPath, FOps);
    if (!read) return std::nullopt;  // gone meanwhile
    outside.bytes = std::move(read->bytes);
    outside.info = read->info;
    outside.modified = read->info.st_mtim.tv_sec;
    outside.complete = ParseMemoFile(outside.bytes, outside.book).warning == MemoWarning::None;
    return outside;
}

PageBook MemoStore::Base() const {
    PageBook base;
    ParseMemoFile(FBase, base);
    return base;
}

void MemoStore::Adopt(const OutsideBook& outside) {
    FBase = outside.bytes;
    FOnDiskPrints = PrintsOf(outside.bytes);
    FOnDisk.Remember(outside.info, FOnDiskPrints->whole, outside.seenAt);
    FKeepDamaged = false;
}

void MemoStore::TakeDamaged(const OutsideBook& outside) {
    FOnDisk.Remember(outside.info, FingerprintOf(outside.bytes), outside.seenAt);
    FOnDiskPrints.reset();
    FKeepDamaged = true;
}

SaveResult MemoStore::SaveBeside(const std::string& bytes) {
    if (!FUnsavedPath.empty() && !MayReadAndReplace(FUnsavedPath, FOps)) {
        // Another user's link or a FIFO in its place: what it held goes to a
        // new file, and the user is told where.
        FUnsavedPath.clear();
        FUnsavedTold = false;
        FOnDiskPrints.reset();
    }
    if (FUnsavedPath.empty()) {
        if (!NeedsSave(bytes)) return SaveResult::Beside;
        FUnsavedPath = CreateFreeFile(NameBeside("unsaved"), FOps);
    }
    ReplaceFileAtomically(FUnsavedPath, bytes, FOps);
    FOnDiskPrints = PrintsOf(bytes);
    if (!FUnsavedTold) {
        FUnsavedTold = true;
        FNotice = FPath + " を読み込めなかったため、上書きしません。\nこのメモは " + FUnsavedPath +
                  " に保存しました。";
    }
    return SaveResult::Beside;
}

}  // namespace vintora
