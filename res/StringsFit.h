// What the value labels mean, for assistive technology: their accessible
// name is the value they show, their description says what it is.
#pragma once

#include <QtGlobal>  // QT_TRANSLATE_NOOP

namespace Str {
// %1 is the rate class, 1 to 13, of the difference.
inline constexpr char kAngleDiffMeaning[] = QT_TRANSLATE_NOOP("Pelmora", "推荐角度差值，第%1档速度");
inline constexpr char kMediaTimeMeaning[] = QT_TRANSLATE_NOOP("Pelmora", "媒体时间");
inline constexpr char kMediaFileMeaning[] = QT_TRANSLATE_NOOP("Pelmora", "媒体文件");
}  // namespace Str
