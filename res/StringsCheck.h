// Texts of 生成文件's message (the folder written to, the check on the
// virtual board) and of 文件 > 打开上次的序列, and the INI names of what is
// kept from one run to the next (the last sequence, the record dialog's
// start point and place).
// Sources are UTF-8; texts as in res/Strings.h.
#pragma once

#include "res/Strings.h"

namespace Str {

// Under "生成文件成功！": where the files are.
inline constexpr char kExportFolder[] = QT_TRANSLATE_NOOP("Pelmora", "文件夹：%1");
// Its second button, offered while a virtual board runs on a port of ours.
inline constexpr char kExportCheckOnBoard[] = QT_TRANSLATE_NOOP("Pelmora", "在虚拟舵机板上检查");
// A board that did not take its file: board, file, why.
inline constexpr char kExportCheckFailed[] =
    QT_TRANSLATE_NOOP("Pelmora", "虚拟舵机板（板 %1）没有打开 %2：%3");

// 文件 > 打开上次的序列.
inline constexpr char kOpenLastSequence[] = QT_TRANSLATE_NOOP("Pelmora", "打开上次的序列");
inline constexpr char kNoLastSequence[] = QT_TRANSLATE_NOOP("Pelmora", "还没有上次打开或保存的序列。");
inline constexpr char kLastSequenceGone[] = QT_TRANSLATE_NOOP("Pelmora", "上次的序列 %1 已不存在。");

// config.ini "[最近]" "序列": the sequence file last opened, made or saved.
inline constexpr char kRecentSection[] = PELMORA_NAME("最近");
inline constexpr char kRecentSequenceKey[] = PELMORA_NAME("序列");

// config.ini "[录制]": "起点" (0 the selected line, 1 the beginning), and the
// dialog's place under kLeftKey, kTopKey (res/StringsEditor.h).
inline constexpr char kRecordSection[] = PELMORA_NAME("录制");
inline constexpr char kRecordStartKey[] = PELMORA_NAME("起点");

}  // namespace Str
