// Texts of the sequence database layer that reach the operator in the stop
// box of a failed command (the engine's own texts, from SQLite, pass as they
// come). UTF-8, as res/Strings.h.
#pragma once

#include <QtGlobal>  // QT_TRANSLATE_NOOP

namespace Str {
inline constexpr char kDbNoCurrentRecord[] = QT_TRANSLATE_NOOP("Pelmora", "没有当前记录。");
inline constexpr char kDbChangedElsewhere[] =
    QT_TRANSLATE_NOOP("Pelmora", "DataTable 已被其他程序改动，什么也没有改。请重新载入文件。");
inline constexpr char kDbNoRowNumbers[] = QT_TRANSLATE_NOOP("Pelmora", "DataTable 已没有可用的行号来放置记录。");
// %1 the file's path.
inline constexpr char kDbFileExists[] = QT_TRANSLATE_NOOP("Pelmora", "文件已经存在：%1");
inline constexpr char kDbAlreadyOpen[] = QT_TRANSLATE_NOOP("Pelmora", "已经打开了一个数据库。");
inline constexpr char kDbNotOpen[] = QT_TRANSLATE_NOOP("Pelmora", "数据库没有打开。");
inline constexpr char kDbRowSetNotOpen[] = QT_TRANSLATE_NOOP("Pelmora", "记录集没有打开。");
// %1 the column asked for.
inline constexpr char kDbNoSuchColumn[] = QT_TRANSLATE_NOOP("Pelmora", "集合中没有这一项：%1");
inline constexpr char kDbNoSuchItem[] = QT_TRANSLATE_NOOP("Pelmora", "集合中没有这一项。");
inline constexpr char kDbNotEditing[] = QT_TRANSLATE_NOOP("Pelmora", "没有 AddNew 或 Edit 就调用了 Update 或 CancelUpdate。");
inline constexpr char kDbRecordDeleted[] = QT_TRANSLATE_NOOP("Pelmora", "记录已被删除。");
// %1 the value, %2 the column, %3 and %4 its bounds.
inline constexpr char kDbValueDoesNotFit[] = QT_TRANSLATE_NOOP("Pelmora", "值 %1 超出“%2”列的范围（%3 到 %4）。");
inline constexpr char kDbOutOfMemory[] = QT_TRANSLATE_NOOP("Pelmora", "内存不足。");
}  // namespace Str
