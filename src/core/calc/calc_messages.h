// The texts the inline calculator's failures show (UTF-8).
#pragma once

namespace vintora {

// The calculator's own error boxes (error icon).
inline constexpr char kCalcErrorCaption[] = "その場計算エラー";
inline constexpr char kSuffixErrorText[] = "最後は=にしてください";
inline constexpr char kExpressionErrorText[] = "計算式に間違いがあります";

// The class library's messages for the floating-point faults, carried by AppError to the
// standard exception box.
inline constexpr char kFloatOverflowMessage[] = "浮動小数点数のｵｰﾊﾞｰﾌﾛｰ";
inline constexpr char kFloatInvalidMessage[] = "不正な浮動小数点数演算命令";

}  // namespace vintora
