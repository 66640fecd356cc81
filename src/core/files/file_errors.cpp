#include "files/file_errors.h"

namespace vintora {

AppError CannotCreateError(const std::string& path) {
    return AppError("ﾌｧｲﾙ " + path + " を作成できません");
}

AppError WriteError() { return AppError("ｽﾄﾘｰﾑへの書き込みｴﾗｰ"); }

AppError CannotOpenError(const std::string& path) {
    return AppError("ﾌｧｲﾙ " + path + " は開けません");
}

}  // namespace vintora
