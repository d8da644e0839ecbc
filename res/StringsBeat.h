// Texts of step times given in beats (the 拍 choice beside 间隔时间).
// Sources are UTF-8; texts as in res/Strings.h.
#pragma once

#include "res/Strings.h"

namespace Str {

// Supplies the wording for step times given in beats. QT_TRANSLATE_NOOP marks each text and leaves
// it unchanged, so it still has to be looked up under "Pelmora" where it is shown, with the source
// text as key.
inline constexpr char kBeatChoiceName[] = QT_TRANSLATE_NOOP("Pelmora", "间隔时间 (拍)");
// At 128 beats a minute one beat is 468.75 ms, off the 20 ms grid; carrying the remainder into the
// next row keeps rounding from adding up.
inline constexpr char kBeatChoiceTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "添加、插入和修改的间隔时间按节拍给出：选 ½、1、2、4 拍，或输入拍数后按回车。"
                                 "间隔时间一栏显示它给出的毫秒数（取整到 20 ms，余下的留给下一行）。"
                                 "在间隔时间一栏输入毫秒或拖动滑块，则回到毫秒。");
inline constexpr char kBeatInMs[] = QT_TRANSLATE_NOOP("Pelmora", "毫秒");
inline constexpr char kBeatHalf[] = QT_TRANSLATE_NOOP("Pelmora", "½ 拍");
inline constexpr char kBeatOne[] = QT_TRANSLATE_NOOP("Pelmora", "1 拍");
inline constexpr char kBeatTwo[] = QT_TRANSLATE_NOOP("Pelmora", "2 拍");
inline constexpr char kBeatFour[] = QT_TRANSLATE_NOOP("Pelmora", "4 拍");
inline constexpr char kBeatTyped[] = QT_TRANSLATE_NOOP("Pelmora", "%1 拍");
inline constexpr char kBeatNoGrid[] =
    QT_TRANSLATE_NOOP("Pelmora", "还没有节拍：请先在时间线里设定节拍和首拍（或用敲击），再按拍给出间隔时间。");
inline constexpr char kBeatNotANumber[] =
    QT_TRANSLATE_NOOP("Pelmora", "“%1”不是拍数：请输入 1/16 到 64 之间的数，例如 1、1.5 或 ½。");

}  // namespace Str
