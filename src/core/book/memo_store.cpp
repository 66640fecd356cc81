#include "book/memo_store.h"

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

std::string MemoStore::DamagedCopyName() const {
    std::time_t t = FNow();
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return FPath + ".damaged-" + stamp;
}

bool MemoStore::Save(const std::string& bytes) {
    if (FUnreadable) {
        if (FRefused) return false;
        FRefused = true;
        throw AppError("ﾌｧｲﾙ " + FPath +
                       " は開けません。読み込めなかったファイルを上書きしないよう、保存しません");
    }
    if (FKeepBeforeReplacing) {
        struct stat info;
        if (FOps.Stat(FPath, &info) == 0) KeepCopyBeside(FPath, DamagedCopyName(), FOps);
        FKeepBeforeReplacing = false;
    }
    ReplaceFileAtomically(FPath, bytes, FOps);
    FLastWritten = Fingerprint(bytes);
    return true;
}

}  // namespace vintora
