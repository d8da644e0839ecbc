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
// A write to the sequence file the engine refused: the transaction was rolled
// back, so nothing of the step is in the file or the list (%1: the file,
// %2: why, one of the reasons below or the engine's own text).
inline constexpr char kDbWriteFailed[] =
    QT_TRANSLATE_NOOP("Pelmora", "写入序列文件失败：%1（%2）。\n这一步没有做：序列文件和记录列表都保持原样。");
inline constexpr char kDbReasonFull[] = QT_TRANSLATE_NOOP("Pelmora", "磁盘已满，文件无法变大");
inline constexpr char kDbReasonReadOnly[] = QT_TRANSLATE_NOOP("Pelmora", "文件只能读，不能写");
inline constexpr char kDbReasonNoPermission[] = QT_TRANSLATE_NOOP("Pelmora", "没有写这个文件的权限");
inline constexpr char kDbReasonIo[] = QT_TRANSLATE_NOOP("Pelmora", "读写磁盘时出错");
inline constexpr char kDbReasonBusy[] = QT_TRANSLATE_NOOP("Pelmora", "文件正被另一个程序使用");
inline constexpr char kDbReasonCannotOpen[] = QT_TRANSLATE_NOOP("Pelmora", "无法打开文件");
inline constexpr char kDbReasonDamaged[] = QT_TRANSLATE_NOOP("Pelmora", "文件已损坏");
}  // namespace Str
