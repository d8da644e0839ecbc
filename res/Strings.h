// The string table: every text the operator sees, and the names stored in
// config.ini and the sequence database. Sources are UTF-8; GBK bytes are made
// at the file boundaries (see app/Gbk.h).
//
// Two kinds of string, kept apart:
// - texts, declared with QT_TRANSLATE_NOOP("Pelmora", "…") and shown through
//   Str::T, which gives them in the language of the run (Chinese, the source,
//   or English from res/pelmora_en.ts);
// - names, declared with PELMORA_NAME("…") and used through Str::Name, which
//   never translates: config.ini's sections and keys, the sequence file's
//   table and column names, the window title's suffix, and whatever else is
//   written to a file or read back from one. They are the same bytes in every
//   language.
// Every Chinese string literal in the program is one or the other (a test
// reads the sources and holds them to it).
#pragma once

#include <QCoreApplication>
#include <QString>

// A name: the same in every language, never translated.
#define PELMORA_NAME(text) text

namespace Str {
// The translation context of every text of the program.
inline constexpr char kContext[] = "Pelmora";
// A text in the language of the run.
inline QString T(const char* source) { return QCoreApplication::translate(kContext, source); }
// A text whose source reads the same as another's but is translated apart
// (where it must be shorter, say): declared with
// QT_TRANSLATE_NOOP3("Pelmora", "…", "what sets it apart").
struct NotedText {
  const char* source;
  const char* disambiguation;
};
inline QString T(const NotedText& text) {
  return QCoreApplication::translate(kContext, text.source, text.disambiguation);
}
// A name, as it is stored: never translated.
inline QString Name(const char* name) { return QString::fromUtf8(name); }

// Names: config.ini's sections and keys, the window title's suffix. The
// sequence file's table and column names are in sequence/SequenceDb.cpp.
inline constexpr char kTitleSuffix[] = PELMORA_NAME("   ---Marovane--Quintarel");
inline constexpr char kChannelSection[] = PELMORA_NAME("通道%1");  // "通道%d"
inline constexpr char kKeyName[] = PELMORA_NAME("名称");
inline constexpr char kKeyMinLimit[] = PELMORA_NAME("最小极限");
inline constexpr char kKeyMaxLimit[] = PELMORA_NAME("最大极限");
inline constexpr char kKeyCentre[] = PELMORA_NAME("中位");
inline constexpr char kSerialSection[] = PELMORA_NAME("串口");
inline constexpr char kSerialPortKey[] = PELMORA_NAME("端口");

// Window and About box.
inline constexpr char kAboutTitle[] = QT_TRANSLATE_NOOP("Pelmora", "关于 Quintarel");
inline constexpr char kAboutNote[] = QT_TRANSLATE_NOOP("Pelmora", "说明：进行了修正，但还是问题多多！");
inline constexpr char kAboutLine1[] = QT_TRANSLATE_NOOP("Pelmora", "Quintarel 1.0 版 —— Marovane 工作室编写");
inline constexpr char kAboutLine2[] = QT_TRANSLATE_NOOP("Pelmora", "联系：请在项目的问题列表中留言");
inline constexpr char kAboutLine3[] = QT_TRANSLATE_NOOP("Pelmora", "版权所有 (C) 2026 Marovane");
inline constexpr char kMessageTitle[] = QT_TRANSLATE_NOOP("Pelmora", "Pelmora");

// Transfers between controls and values.
inline constexpr char kEnterInteger[] = QT_TRANSLATE_NOOP("Pelmora", "请键入一个整数。");
inline constexpr char kIntegerRange[] = QT_TRANSLATE_NOOP("Pelmora", "“请填入一个在%1和%2之间的整数。”");

// Serial link.
inline constexpr char kCannotOpenPort[] = QT_TRANSLATE_NOOP("Pelmora", "不能打开com1口,程序将退出!");
inline constexpr char kPortLost[] = QT_TRANSLATE_NOOP("Pelmora", "串口连接已断开，指令暂时不会发送到舵机板！");

// Live control.
inline constexpr char kEnableSliders[] = QT_TRANSLATE_NOOP("Pelmora", "启用滑竿");
inline constexpr char kLockSliders[] = QT_TRANSLATE_NOOP("Pelmora", "锁定滑竿");
inline constexpr char kTimeSetRange[] = QT_TRANSLATE_NOOP("Pelmora", "时间设定为5到5000之间!");

// Channel settings.
inline constexpr char kSettingsTitle[] = QT_TRANSLATE_NOOP("Pelmora", "通道设置");
inline constexpr char kModified[] = QT_TRANSLATE_NOOP("Pelmora", "修改成功!");
inline constexpr char kModifyFailed[] = QT_TRANSLATE_NOOP("Pelmora", "修改失败：无法写入 config.ini（%1）。设置没有保存！");
inline constexpr char kApplySettings[] = QT_TRANSLATE_NOOP("Pelmora", "是否更新设置？更新，则所有电机将复位！否则到下次启动或设置时生效！");

// Record list and sequence files.
inline constexpr char kColumnNumber[] = QT_TRANSLATE_NOOP("Pelmora", "序号");
inline constexpr char kColumnTime[] = QT_TRANSLATE_NOOP("Pelmora", "时间");
inline constexpr char kIntervalRange[] = QT_TRANSLATE_NOOP("Pelmora", "时间间隔在120到5000之间!");
inline constexpr char kSelectRecord[] = QT_TRANSLATE_NOOP("Pelmora", "请选择一条记录！");
inline constexpr char kConfirmDelete[] = QT_TRANSLATE_NOOP("Pelmora", "确定删除?");
inline constexpr char kNoDatabase[] = QT_TRANSLATE_NOOP("Pelmora", "没有打开的动作文件，请先新建或载入一个文件！");
inline constexpr char kMdbFilter[] = QT_TRANSLATE_NOOP("Pelmora", "Access文件(*.mdb)|*.mdb||");
inline constexpr char kSaveAsFailed[] = QT_TRANSLATE_NOOP("Pelmora", "另存失败：%1");
// A loaded sequence names the song it was made with (%1, its path).
inline constexpr char kOpenSequenceSong[] =
    QT_TRANSLATE_NOOP("Pelmora", "这个序列是和歌曲“%1”一起做的。现在打开这首歌曲吗？");
inline constexpr char kCommandFailed[] = QT_TRANSLATE_NOOP("Pelmora", "命令失败。");
inline constexpr char kInternalError[] = QT_TRANSLATE_NOOP("Pelmora", "内部应用程序出错。");

// Playback.
inline constexpr char kAutoPlay[] = QT_TRANSLATE_NOOP("Pelmora", "自动播放");
inline constexpr char kStop[] = QT_TRANSLATE_NOOP("Pelmora", "停止");
inline constexpr char kSelectStart[] = QT_TRANSLATE_NOOP("Pelmora", "请选择开始记录！");
// Menu "动作播放": play from the selected line to the last, then stop.
inline constexpr char kPlayOnce[] = QT_TRANSLATE_NOOP("Pelmora", "只播放一遍");
// Standard error, once at the first playback: the priority of the thread that
// times the rows (%1: the SCHED_FIFO priority, or the nice value).
inline constexpr char kPriorityRealTime[] = QT_TRANSLATE_NOOP("Pelmora", "自动播放线程：实时优先级（SCHED_FIFO %1）");
inline constexpr char kPriorityRaised[] = QT_TRANSLATE_NOOP("Pelmora", "自动播放线程：提高的优先级（nice %1）");
inline constexpr char kPriorityNormal[] =
    QT_TRANSLATE_NOOP("Pelmora", "自动播放线程：普通优先级（nice %1），系统未允许提高");

// Export.
inline constexpr char kExportWarning[] = QT_TRANSLATE_NOOP("Pelmora", "此过程可能会花几分钟时间，根据数据量不同而不同，生成过程中程序可能会失去响应，请耐心等待！");
inline constexpr char kExportDone[] = QT_TRANSLATE_NOOP("Pelmora", "生成文件成功！");
inline constexpr char kExportFailed[] = QT_TRANSLATE_NOOP("Pelmora", "生成文件失败：%1（%2）。原有的文件保持不变。");

// Media.
inline constexpr char kPlay[] = QT_TRANSLATE_NOOP("Pelmora", "播放");
inline constexpr char kPause[] = QT_TRANSLATE_NOOP("Pelmora", "暂停");
inline constexpr char kNoMedia[] = QT_TRANSLATE_NOOP("Pelmora", "当前没有媒体文件被打开！");
inline constexpr char kMediaFilter[] = QT_TRANSLATE_NOOP("Pelmora", "支持的文件(*.mp3;*.avi)|*.mp3;*.avi|所有文件(*.*)|*.*|");
inline constexpr char kZeroMs[] = QT_TRANSLATE_NOOP("Pelmora", "0 ms");
}  // namespace Str
