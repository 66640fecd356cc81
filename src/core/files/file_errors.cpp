/*
 * Builds the AppError values for failed file operations; throwing them is left to the caller.
 */
#include "files/file_errors.h"

namespace vintora {

namespace {

// An empty reason adds no brackets, so callers can append the result unconditionally.
std::string Because(const std::string& reason) {
    return reason.empty() ? "" : "（" + reason + "）";
}

}  // namespace

AppError CannotCreateError(const std::string& path, const std::string& reason) {
    return AppError("ﾌｧｲﾙ " + path + " を作成できません" + Because(reason));
}

AppError WriteError() { return AppError("ｽﾄﾘｰﾑへの書き込みｴﾗｰ"); }

AppError CannotOpenError(const std::string& path, const std::string& reason) {
    return AppError("ﾌｧｲﾙ " + path + " は開けません" + Because(reason));
}

}  // namespace vintora
