// Texts of other tools' files in and out (interchange/): the reasons a file
// is refused, what an import could not carry, the lines of --import and
// --export, and the window's import and export dialogs. UTF-8, as res/Strings.h.
#pragma once

#include "res/Strings.h"

#include <QtGlobal>  // QT_TRANSLATE_NOOP

namespace Str {
// Names: our CSV's header and its column of eases, the same in every language.
inline constexpr char kCsvHeaderStart[] = PELMORA_NAME("时间,总时间,");
// Kept out of translation because it is file content: a CSV written in one language has to be
// readable in another.
inline constexpr char kCsvEaseColumn[] = PELMORA_NAME("缓动");

// Where a file is refused (%1 the place) and why (%2).
inline constexpr char kIxAtByte[] = QT_TRANSLATE_NOOP("Pelmora", "第 %1 字节：%2");
// Wraps one of the reasons below as %2, and the result can itself become %2 of kIxRefused: a bad
// cell then reads “第 3 行：“x”不是数字”.
inline constexpr char kIxAtLine[] = QT_TRANSLATE_NOOP("Pelmora", "第 %1 行：%2");
// The full stop after %2 is here, which is why the reasons below end without one; adding one to a
// reason would double it. %1 is a file's name and may itself contain a percent sign and a digit,
// so with QString::arg both values belong in one call: chained calls could put the reason inside
// the name.
inline constexpr char kIxRefused[] = QT_TRANSLATE_NOOP("Pelmora", "无法导入“%1”：%2。没有写入任何文件。");
inline constexpr char kIxTooLarge[] = QT_TRANSLATE_NOOP("Pelmora", "文件大于 256 MB");
inline constexpr char kIxNotRegular[] = QT_TRANSLATE_NOOP("Pelmora", "不是普通文件");
inline constexpr char kIxCannotRead[] = QT_TRANSLATE_NOOP("Pelmora", "读不出文件（%1）");
inline constexpr char kIxUnknownKind[] = QT_TRANSLATE_NOOP(
    "Pelmora", "看不出是哪种文件（本程序的 CSV、帧 CSV、VSA、Blender JSON、Maestro 设置或 FSEQ）");
inline constexpr char kIxNotKind[] = QT_TRANSLATE_NOOP("Pelmora", "内容不是 %1 文件");
inline constexpr char kIxNotUtf8[] = QT_TRANSLATE_NOOP("Pelmora", "不是 UTF-8 文本");
inline constexpr char kIxBadNumber[] = QT_TRANSLATE_NOOP("Pelmora", "“%1”不是数字");
// %1 is the expected count and %2 the count found; a translation may reorder the words but has to
// keep the numbers of the markers.
inline constexpr char kIxCellCount[] = QT_TRANSLATE_NOOP("Pelmora", "应有 %1 列，实有 %2 列");
inline constexpr char kIxOutOfRange[] = QT_TRANSLATE_NOOP("Pelmora", "值 %1 不在 %2 到 %3 之内");
// An equal time is refused as well as an earlier one: a frame's length is the difference between
// two times, and equal times would give it none.
inline constexpr char kIxTimeBackwards[] = QT_TRANSLATE_NOOP("Pelmora", "时间不比上一行晚");
inline constexpr char kIxNoFrames[] = QT_TRANSLATE_NOOP("Pelmora", "文件里没有帧");
// The quoted part is kCsvHeaderStart, which is the same in every language, so a translation has to
// leave those characters and commas as they are.
inline constexpr char kIxCsvHeader[] = QT_TRANSLATE_NOOP("Pelmora", "表头应为“时间,总时间,”和 16 个通道名");
// The format has no header to give the frame size. --tracks is typed literally, so it stays
// untranslated and has to match kIxImportUsage.
inline constexpr char kIxNeedTracks[] = QT_TRANSLATE_NOOP("Pelmora", "VSA BIN 文件要用 --tracks N 说明每帧几个轨道");
// With one byte per track, 1000 bytes at 16 tracks make 62 frames and leave 8 bytes over, a sign
// that the track count does not belong to the file.
inline constexpr char kIxSizeNotFrames[] = QT_TRANSLATE_NOOP("Pelmora", "文件长度 %1 不是每帧 %2 字节的整数倍");
inline constexpr char kIxTruncated[] = QT_TRANSLATE_NOOP("Pelmora", "文件在此截断");
inline constexpr char kIxBadVersion[] = QT_TRANSLATE_NOOP("Pelmora", "不认识的 FSEQ 版本 %1");
// Uncompressed FSEQ data holds one byte per channel and frame, so 1000 frames of 512 channels need
// 512000 bytes after the header.
inline constexpr char kIxFrameCount[] = QT_TRANSLATE_NOOP("Pelmora", "%1 帧 × %2 通道与文件长度不符");
inline constexpr char kIxHeaderPast[] = QT_TRANSLATE_NOOP("Pelmora", "文件头超出文件或数据的起点");
inline constexpr char kIxCompression[] = QT_TRANSLATE_NOOP("Pelmora", "不认识的压缩方式 %1");
inline constexpr char kIxBlockPast[] = QT_TRANSLATE_NOOP("Pelmora", "压缩块超出文件末尾");
inline constexpr char kIxBlockBad[] = QT_TRANSLATE_NOOP("Pelmora", "压缩块解压后不是 %1 字节");
// A block's frames run up to the first frame of the next block, so starts of 0, 100, 90 would give
// the second block a negative length.
inline constexpr char kIxBlockOrder[] = QT_TRANSLATE_NOOP("Pelmora", "压缩块的帧号不递增或超出帧数");
// Sparse ranges list which channels a frame stores: ranges of 100 and 50 channels fit a frame of
// 150 and no other size.
inline constexpr char kIxSparsePast[] = QT_TRANSLATE_NOOP("Pelmora", "稀疏通道范围之和与每帧通道数不符");
// Separate from the 256 MB limit on the file, since a small compressed file can unpack to far more
// than its own size.
inline constexpr char kIxTooMuchData[] = QT_TRANSLATE_NOOP("Pelmora", "帧数据大于 2 GB");
inline constexpr char kIxJson[] = QT_TRANSLATE_NOOP("Pelmora", "JSON 有误：%1");
inline constexpr char kIxJsonField[] = QT_TRANSLATE_NOOP("Pelmora", "缺少“%1”或它的值不对");
// Another wrapper like kIxAtLine, for JSON, where a frame's number is easier to find than a byte
// position; %2 is the reason.
inline constexpr char kIxJsonFrame[] = QT_TRANSLATE_NOOP("Pelmora", "第 %1 帧：%2");
inline constexpr char kIxXml[] = QT_TRANSLATE_NOOP("Pelmora", "XML 有误：%1");
inline constexpr char kIxNoSequence[] = QT_TRANSLATE_NOOP("Pelmora", "没有名为“%1”的序列");
inline constexpr char kIxNoSequences[] = QT_TRANSLATE_NOOP("Pelmora", "文件里没有序列");
inline constexpr char kIxNoChannels[] = QT_TRANSLATE_NOOP("Pelmora", "所选范围内没有通道");
// The range matches the five entries of kEaseNames in res/StringsEase.h, from 0 (linear) to 4
// (hold, then jump). Another ease there would change the 4 here.
inline constexpr char kIxEaseValue[] = QT_TRANSLATE_NOOP("Pelmora", "缓动 %1 不在 0 到 4 之内");

// What an import could not carry.
inline constexpr char kIxDropped[] = QT_TRANSLATE_NOOP(
    "Pelmora", "文件的 %1 个通道中有 %2 个没有导入：config.ini 没有定义接收它们的舵机板。");
// At 30 frames a second a frame lasts about 33 ms, under the 120 ms minimum, and a 130 ms frame
// lies between two 20 ms steps; both kinds count in %1.
inline constexpr char kIxStepsMoved[] =
    QT_TRANSLATE_NOOP("Pelmora", "%1 帧的时长改到了 20 毫秒的格上、120 到 5000 毫秒之内。");
// The bounds are the channel's own minimum and maximum, not the board's 0 to 250: a target of 230
// on a channel limited to 200 becomes 200.
inline constexpr char kIxTargetsClamped[] =
    QT_TRANSLATE_NOOP("Pelmora", "%1 个目标超出通道的最小到最大值，已取边界值。");
// The 2 steps are in the same unit as %6 of kIxImportDone, so the two lines can be read together.
inline constexpr char kIxWideError[] = QT_TRANSLATE_NOOP(
    "Pelmora", "有的动作比舵机板的速度档能跟上的还快，最大误差超过了 2 步。");

// The lines of --import and --export.
inline constexpr char kIxImportDone[] =
    QT_TRANSLATE_NOOP("Pelmora", "已导入“%1”（%2）→“%3”：%4 条记录，来自 %5 帧，最大误差 %6 步。");
// The shorter form of kIxImportDone, with no frame count or error, for rows taken over without
// being fitted to frames.
inline constexpr char kIxImportRows[] = QT_TRANSLATE_NOOP("Pelmora", "已导入“%1”（%2）→“%3”：%4 条记录。");
inline constexpr char kIxSong[] = QT_TRANSLATE_NOOP("Pelmora", "文件指明的歌曲：%1");
inline constexpr char kIxChannelsOffered[] = QT_TRANSLATE_NOOP(
    "Pelmora", "文件定义了通道的名称、极限和中位；加 --apply-channels 可写入 config.ini。");
inline constexpr char kIxChannelsWritten[] = QT_TRANSLATE_NOOP("Pelmora", "已按文件改写 config.ini 的通道：%1");
inline constexpr char kIxChannelsNotWritten[] = QT_TRANSLATE_NOOP("Pelmora", "config.ini 没有改写：%1");
// The adjacent literals join into one line, so the space that ends the first part keeps [--fps N]
// and [--tracks N] apart. Option names and format words are typed as shown and stay the same in a
// translation.
inline constexpr char kIxImportUsage[] = QT_TRANSLATE_NOOP(
    "Pelmora",
    "用法：pelmora --import 文件 新文件.mdb [--format csv|frames|vsa|vsa-bin|blender|maestro|fseq] [--fps N] "
    "[--tracks N] [--us-range A-B] [--sequence 名称] [--apply-channels] [--channels 首-末]");
// The --step values 20, 25 and 50 are repeated in kIxStepTip; a change to one needs the other.
inline constexpr char kIxExportUsage[] = QT_TRANSLATE_NOOP(
    "Pelmora",
    "用法：pelmora --export 序列.mdb 输出文件 [--format csv|frames|vsa|fseq|blender] [--fps N] [--step 20|25|50]");
inline constexpr char kIxExportDone[] = QT_TRANSLATE_NOOP("Pelmora", "已导出“%1”→“%2”（%3）：%4 条记录，%5 帧。");
inline constexpr char kIxExportFailed[] = QT_TRANSLATE_NOOP("Pelmora", "无法导出“%1”：%2。");
// The same limit as kIxTooLarge, so a file beyond it could not be imported again.
inline constexpr char kIxExportTooLarge[] = QT_TRANSLATE_NOOP("Pelmora", "导出的文件会大于 256 MB");
inline constexpr char kIxEmptySequence[] = QT_TRANSLATE_NOOP("Pelmora", "序列里没有记录");
// The window: 文件 → 导入… and 导出…, their dialogs and what they tell.
inline constexpr char kIxImportMenu[] = QT_TRANSLATE_NOOP("Pelmora", "导入...");
inline constexpr char kIxExportMenu[] = QT_TRANSLATE_NOOP("Pelmora", "导出...");
// Pairs of caption and patterns separated by bars, with semicolons between patterns and two bars
// at the end. A translation may change the captions but has to keep the bars, since one more or
// less shifts every later pair.
inline constexpr char kIxImportFilter[] = QT_TRANSLATE_NOOP(
    "Pelmora",
    "其他工具的文件(*.csv;*.fseq;*.json;*.xml;*.bin)|*.csv;*.fseq;*.json;*.xml;*.bin|所有文件(*.*)|*.*||");
inline constexpr char kIxCsvFilter[] = QT_TRANSLATE_NOOP("Pelmora", "CSV 文件(*.csv)|*.csv|所有文件(*.*)|*.*||");
inline constexpr char kIxFseqFilter[] = QT_TRANSLATE_NOOP("Pelmora", "FSEQ 文件(*.fseq)|*.fseq|所有文件(*.*)|*.*||");
inline constexpr char kIxJsonFilter[] = QT_TRANSLATE_NOOP("Pelmora", "JSON 文件(*.json)|*.json|所有文件(*.*)|*.*||");
inline constexpr char kIxImportTitle[] = QT_TRANSLATE_NOOP("Pelmora", "导入其他工具的文件");
inline constexpr char kIxExportTitle[] = QT_TRANSLATE_NOOP("Pelmora", "导出为其他工具的文件");
inline constexpr char kIxFileLabel[] = QT_TRANSLATE_NOOP("Pelmora", "文件：%1");
inline constexpr char kIxKindLabel[] = QT_TRANSLATE_NOOP("Pelmora", "类型：%1");
inline constexpr char kIxKindCsv[] = QT_TRANSLATE_NOOP("Pelmora", "本程序的 CSV");
inline constexpr char kIxKindFrames[] = QT_TRANSLATE_NOOP("Pelmora", "帧 CSV（ms 列和位置）");
inline constexpr char kIxKindVsaCsv[] = QT_TRANSLATE_NOOP("Pelmora", "VSA CSV 帧");
inline constexpr char kIxKindVsaBin[] = QT_TRANSLATE_NOOP("Pelmora", "VSA BIN 帧（没有文件头）");
inline constexpr char kIxKindBlender[] = QT_TRANSLATE_NOOP("Pelmora", "Blender 舵机插件 JSON");
inline constexpr char kIxKindMaestro[] = QT_TRANSLATE_NOOP("Pelmora", "Maestro 设置文件");
inline constexpr char kIxKindFseq[] = QT_TRANSLATE_NOOP("Pelmora", "FSEQ（xLights / FPP）");
// Without a header any file could be VSA BIN, so this kind is what remains when the content
// matches nothing else, and the operator has to supply the track count.
inline constexpr char kIxUnknownAsBin[] = QT_TRANSLATE_NOOP(
    "Pelmora", "从内容看不出是哪种文件，只能当作没有文件头的 VSA BIN 帧读入：请说明每帧几个轨道。");
inline constexpr char kIxNoOptions[] = QT_TRANSLATE_NOOP("Pelmora", "这种文件不需要选项。");
// The ampersand sets the Alt key of the field; the Name that follows is the same text without
// ampersand or colon, fit for places where either would show.
inline constexpr char kIxFpsLabel[] = QT_TRANSLATE_NOOP("Pelmora", "每秒帧数(&F)：");
inline constexpr char kIxFpsName[] = QT_TRANSLATE_NOOP("Pelmora", "每秒帧数");
// The rate decides the length of the whole import: 300 frames last 10 seconds at 30 and 5 seconds
// at 60.
inline constexpr char kIxFpsTip[] = QT_TRANSLATE_NOOP("Pelmora", "VSA 文件不记帧率：1 到 1000，默认 30。");
inline constexpr char kIxTracksLabel[] = QT_TRANSLATE_NOOP("Pelmora", "每帧轨道数(&T)：");
inline constexpr char kIxTracksName[] = QT_TRANSLATE_NOOP("Pelmora", "每帧轨道数");
inline constexpr char kIxTracksTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "VSA BIN 文件每帧的字节数，依次对应通道 1、2……：1 到 4096。");
inline constexpr char kIxUsLowLabel[] = QT_TRANSLATE_NOOP("Pelmora", "脉宽下限 µs(&L)：");
inline constexpr char kIxUsLowName[] = QT_TRANSLATE_NOOP("Pelmora", "脉宽下限");
inline constexpr char kIxUsHighLabel[] = QT_TRANSLATE_NOOP("Pelmora", "脉宽上限 µs(&H)：");
inline constexpr char kIxUsHighName[] = QT_TRANSLATE_NOOP("Pelmora", "脉宽上限");
// The span is laid over each channel's own limits: with the defaults, 1500 µs is halfway, which is
// 150 on a channel limited to 100 to 200.
inline constexpr char kIxUsTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "这段脉宽对应每个通道的最小到最大极限（默认 500 到 2500 µs）。");
// Here the span covers the board's full 0 to 250, because the file's limits are themselves being
// converted. The defaults give 2000 / 250 = 8 µs per position, so 1500 µs is 125.
inline constexpr char kIxUsTipMaestro[] = QT_TRANSLATE_NOOP(
    "Pelmora", "这段脉宽对应舵机板的 0 到 250，用来换算文件里通道的极限和中位（默认 500 到 2500 µs）。");
inline constexpr char kIxSequenceLabel[] = QT_TRANSLATE_NOOP("Pelmora", "序列(&S)：");
inline constexpr char kIxSequenceName[] = QT_TRANSLATE_NOOP("Pelmora", "序列");
inline constexpr char kIxSequenceTip[] = QT_TRANSLATE_NOOP("Pelmora", "文件里的哪个序列成为记录，每帧一条。");
// Shares the letter F with kIxFpsLabel. The tips give that field to VSA and this one to FSEQ;
// shown together, Alt+F would be ambiguous.
inline constexpr char kIxFirstLabel[] = QT_TRANSLATE_NOOP("Pelmora", "首通道(&F)：");
inline constexpr char kIxFirstName[] = QT_TRANSLATE_NOOP("Pelmora", "首通道");
// With a first channel of 33, the file's channel 33 becomes channel 1 here and 34 becomes 2.
inline constexpr char kIxFirstTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "FSEQ 的这个通道（从 1 数起）成为本程序的通道 1，其后的依次跟上。");
inline constexpr char kIxLastLabel[] = QT_TRANSLATE_NOOP("Pelmora", "末通道(&E)：");
inline constexpr char kIxLastName[] = QT_TRANSLATE_NOOP("Pelmora", "末通道");
inline constexpr char kIxLastTip[] = QT_TRANSLATE_NOOP("Pelmora", "空着：取到文件的最后一个通道。");
inline constexpr char kIxChannelsName[] = QT_TRANSLATE_NOOP("Pelmora", "通道改写前后");
inline constexpr char kIxChannelsTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "每个通道现在的名称、极限和中位，和文件里定义的。");
inline constexpr char kIxColumnChannel[] = QT_TRANSLATE_NOOP("Pelmora", "通道");
inline constexpr char kIxColumnNow[] = QT_TRANSLATE_NOOP("Pelmora", "现在（config.ini）");
inline constexpr char kIxColumnFile[] = QT_TRANSLATE_NOOP("Pelmora", "按文件");
// Name, minimum, maximum and neutral position. One layout for both the current and the file's
// values lets the two columns be compared at a glance.
inline constexpr char kIxChannelCell[] = QT_TRANSLATE_NOOP("Pelmora", "%1  %2–%3  中位 %4");
inline constexpr char kIxApplyChannels[] =
    QT_TRANSLATE_NOOP("Pelmora", "把文件的通道名称、极限和中位写入 config.ini(&W)");
// The box affects the movements too, not just the settings: left clear, targets are scaled to the
// limits the channels have now.
inline constexpr char kIxApplyTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "不勾选时 config.ini 不变，目标按通道现在的极限换算。");
inline constexpr char kIxImportButton[] = QT_TRANSLATE_NOOP("Pelmora", "导入(&I)");
inline constexpr char kIxExportButton[] = QT_TRANSLATE_NOOP("Pelmora", "导出(&X)");
inline constexpr char kIxCancel[] = QT_TRANSLATE_NOOP("Pelmora", "取消");
inline constexpr char kIxFieldRange[] = QT_TRANSLATE_NOOP("Pelmora", "“%1”应为 %2 到 %3 的整数。");
// Equal bounds are refused too, as a span of no width cannot be scaled to positions.
inline constexpr char kIxUsOrder[] = QT_TRANSLATE_NOOP("Pelmora", "脉宽下限应小于上限。");
// First and last may be equal, which takes a single channel.
inline constexpr char kIxChannelOrder[] = QT_TRANSLATE_NOOP("Pelmora", "末通道不能在首通道之前。");
inline constexpr char kIxTargetExists[] =
    QT_TRANSLATE_NOOP("Pelmora", "“%1”已经存在。导入只做新的序列文件，请另取一个名字。");
// A question, for a song found beside the imported file; kIxSongNotFound is the plain notice for
// one that is not there.
inline constexpr char kIxOpenSong[] =
    QT_TRANSLATE_NOOP("Pelmora", "文件指明的歌曲“%1”就在它旁边。把它打开为媒体吗？");
inline constexpr char kIxSongNotFound[] = QT_TRANSLATE_NOOP("Pelmora", "文件指明的歌曲：%1（文件旁边没有它）");
inline constexpr char kIxChannelsKept[] = QT_TRANSLATE_NOOP("Pelmora", "文件定义的通道没有写入 config.ini。");
inline constexpr char kIxFormatLabel[] = QT_TRANSLATE_NOOP("Pelmora", "格式(&O)：");
inline constexpr char kIxFormatName[] = QT_TRANSLATE_NOOP("Pelmora", "格式");
// Our CSV keeps the rows themselves; the other formats hold sampled positions, so rows and eases
// come out as the motion they produce.
inline constexpr char kIxFormatTip[] = QT_TRANSLATE_NOOP(
    "Pelmora", "本程序的 CSV 逐行写出记录；其他格式按舵机板的实际走法取样，缓动也照板子的走法。");
// Left empty, a frame lasts 20 ms in the frame CSV and about 33 ms in VSA and Blender files.
inline constexpr char kIxExportFpsTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "1 到 1000；空着：帧 CSV 为 50，VSA 和 Blender 为 30。");
inline constexpr char kIxStepLabel[] = QT_TRANSLATE_NOOP("Pelmora", "每帧毫秒(&M)：");
inline constexpr char kIxStepName[] = QT_TRANSLATE_NOOP("Pelmora", "每帧毫秒");
// These lengths are 50, 40 and 20 frames a second.
inline constexpr char kIxStepTip[] = QT_TRANSLATE_NOOP("Pelmora", "FSEQ 每帧的时长：20、25 或 50 毫秒。");
inline constexpr char kIxExportSong[] = QT_TRANSLATE_NOOP("Pelmora", "FSEQ 的 mf 记下歌曲：%1");
inline constexpr char kIxExportNoSong[] = QT_TRANSLATE_NOOP("Pelmora", "没有打开的媒体，FSEQ 不记歌曲。");
// Writing there would replace the sequence being edited with a file of another format.
inline constexpr char kIxExportIntoOpen[] = QT_TRANSLATE_NOOP("Pelmora", "不能导出到打开着的序列文件本身。");
}  // namespace Str
