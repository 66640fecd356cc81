#include "book/memo_store.h"

#include "book/memo_file_writer.h"
#include "platform/app_error.h"
#include "platform/atomic_file.h"
#include "platform/file_view.h"

namespace vintora {

MemoStore::MemoStore(std::string path, FileOps& ops, std::function<std::time_t()> now)
    : FPath(std::move(path)), FOps(ops), FNow(std::move(now)) {}

MemoLoad MemoStore::Load(PageBook& book, MessageBoxes& boxes) {
    std::optional<FileView> file = [&] {
        try {
            return FileView::Open(FPath, FOps);
        } catch (const AppError&) {
            FUnreadable = true;
            FLastWritten = Fingerprint(MemoFileBytes(book));  // nothing typed yet
            throw;
        }
    }();
    if (!file) return {book.SetUpFirstRun(), false};

    MemoReadResult read = ParseMemoFile(file->Bytes(), book);
    if (read.warning == MemoWarning::None) {
        FLastWritten = Fingerprint(file->Bytes());
    } else {
        FKeepBeforeReplacing = true;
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
    if (FKeepBeforeReplacing) {
        struct stat info;
        if (FOps.Stat(FPath, &info) == 0) KeepCopyBeside(FPath, NameBeside("damaged"), FOps);
        FKeepBeforeReplacing = false;
    }
    ReplaceFileAtomically(FPath, bytes, FOps);
    FLastWritten = Fingerprint(bytes);
    return true;
}

bool MemoStore::SaveBeside(const std::string& bytes) {
    if (FUnsavedPath.empty()) {
        if (!NeedsSave(bytes)) return false;
        FUnsavedPath = CreateFreeFile(NameBeside("unsaved"), FOps);
    }
    ReplaceFileAtomically(FUnsavedPath, bytes, FOps);
    FLastWritten = Fingerprint(bytes);
    if (!FUnsavedTold) {
        FUnsavedTold = true;
        FNotice = FPath + " を読み込めなかったため、上書きしません。\nこのメモは " + FUnsavedPath +
                  " に保存しました。";
    }
    return false;
}

}  // namespace vintora
