#include "book/memo_store.h"

#include "book/memo_file_writer.h"
#include "files/atomic_file.h"
#include "files/file_view.h"
#include "process/app_error.h"

namespace vintora {

MemoStore::MemoStore(std::string path, FileOps& ops, std::function<std::time_t()> now)
    : FPath(std::move(path)), FOps(ops), FNow(std::move(now)) {}

MemoLoad MemoStore::Load(PageBook& book, MessageBoxes& boxes) {
    const timespec seen = ClockNow();
    std::optional<FileView> file = [&] {
        try {
            return FileView::Open(FPath, FOps);
        } catch (const AppError&) {
            FUnreadable = true;
            FLastWritten = FingerprintOf(MemoFileBytes(book));  // nothing typed yet
            throw;
        }
    }();
    if (!file) return {book.SetUpFirstRun(), false};

    MemoReadResult read = ParseMemoFile(file->Bytes(), book);
    const Fingerprint print = FingerprintOf(file->Bytes());
    FOnDisk.Remember(file->Info(), print, seen);
    if (read.warning == MemoWarning::None) {
        FLastWritten = print;
    } else {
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

bool MemoStore::Save(const std::string& bytes) {
    if (FUnreadable) return SaveBeside(bytes);
    KeepWhatWouldBeLost();
    const Fingerprint print = FingerprintOf(bytes);
    WrittenFile written = ReplaceFileAtomically(FPath, bytes, FOps);
    FOnDisk.Remember(written.info, print, written.seenAt);
    FLastWritten = print;
    return true;
}

void MemoStore::KeepWhatWouldBeLost() {
    const bool changed = FOnDisk.ChangedOnDisk(FPath, FOps);
    if (!changed && !FKeepDamaged) return;
    struct stat info;
    if (FOps.Stat(FPath, &info) == 0) {
        std::string kept = KeepCopyBeside(FPath, NameBeside(changed ? "changed" : "damaged"), FOps);
        // A save that fails after this keeps nothing twice.
        FOnDisk.RememberKept(info);
        if (changed && !FChangeTold) {
            FChangeTold = true;
            FNotice = FPath + " はほかで変更されていました。\n上書きする前に、変更された内容を " +
                      kept + " として残しました。";
        }
    }
    FKeepDamaged = false;
}

bool MemoStore::SaveBeside(const std::string& bytes) {
    if (FUnsavedPath.empty()) {
        if (!NeedsSave(bytes)) return false;
        FUnsavedPath = CreateFreeFile(NameBeside("unsaved"), FOps);
    }
    ReplaceFileAtomically(FUnsavedPath, bytes, FOps);
    FLastWritten = FingerprintOf(bytes);
    if (!FUnsavedTold) {
        FUnsavedTold = true;
        FNotice = FPath + " を読み込めなかったため、上書きしません。\nこのメモは " + FUnsavedPath +
                  " に保存しました。";
    }
    return false;
}

}  // namespace vintora
