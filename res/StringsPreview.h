// Texts of the figure preview: its window, its messages, and the names of
// config.ini's "[骨架]" and "[预览]". Sources are UTF-8; texts and names as in res/Strings.h.
#pragma once

#include "res/Strings.h"

namespace Str {

// Names: the figure's section, its root and planes, and the window's place.
inline constexpr char kSkeletonSection[] = PELMORA_NAME("骨架");
// Limb lines in config.ini use this word, so changing it cuts off files already written with the
// old one.
inline constexpr char kSkeletonRoot[] = PELMORA_NAME("身体");
// These two plane words are also spelled out inside kSkeletonBadValue, so the text and the names
// must change together.
inline constexpr char kPlaneFront[] = PELMORA_NAME("前");
inline constexpr char kPlaneSide[] = PELMORA_NAME("侧");
inline constexpr char kTrunkName[] = PELMORA_NAME("躯干");
inline constexpr char kHeadName[] = PELMORA_NAME("头");
inline constexpr char kPreviewSection[] = PELMORA_NAME("预览");

// Lines of "[骨架]" left out.
inline constexpr char kSkeletonNoChannel[] =
    QT_TRANSLATE_NOOP("Pelmora", "骨架“%1”：没有这个通道（只有通道1到通道16），这一肢未画。");
// %1 is the limb, %2 the parent it names. A parent that was itself left out counts as missing, so
// one bad line can take a whole chain with it: upper arm, forearm, then hand.
inline constexpr char kSkeletonNoParent[] =
    QT_TRANSLATE_NOOP("Pelmora", "骨架“%1”：父肢体“%2”不存在或未画，这一肢未画。");
// For example, A names B as its parent and B names A: neither chain ever reaches the root, so
// there is no point to draw them from.
inline constexpr char kSkeletonLoop[] =
    QT_TRANSLATE_NOOP("Pelmora", "骨架“%1”：父子关系绕回自己，这一肢未画。");
// %2 is the faulty text. A value has seven fields in this order, for example 身体,前,0,10,40,-90,90.
// The limits 1000 and 360 are written into the sentence, not passed in, so they must be kept equal
// to those the check uses.
inline constexpr char kSkeletonBadValue[] =
    QT_TRANSLATE_NOOP("Pelmora", "骨架“%1”：“%2”不对（应为 父肢体,前或侧,x,y,长度,下限角度,上限角度，"
                                 "位置和长度不超过 1000，角度不超过 360），这一肢未画。");

// The menu item and the window.
inline constexpr char kPreviewMenu[] = QT_TRANSLATE_NOOP("Pelmora", "预览...");
inline constexpr char kPreviewTitle[] = QT_TRANSLATE_NOOP("Pelmora", "预览");
inline constexpr char kPreviewFront[] = QT_TRANSLATE_NOOP("Pelmora", "正面");
inline constexpr char kPreviewSide[] = QT_TRANSLATE_NOOP("Pelmora", "侧面");
inline constexpr char kPreviewFigureName[] = QT_TRANSLATE_NOOP("Pelmora", "机器人简图");
inline constexpr char kPreviewFigureDesc[] =
    QT_TRANSLATE_NOOP("Pelmora", "正面和侧面的火柴人，显示板子此刻的姿态");
// One of three captions saying whose pose is drawn; the slider one adds that the pose has not been
// sent, so it isn't mistaken for the board's.
inline constexpr char kPreviewShowsBoard[] = QT_TRANSLATE_NOOP("Pelmora", "显示：板子的姿态");
inline constexpr char kPreviewShowsSliders[] = QT_TRANSLATE_NOOP("Pelmora", "显示：滑竿的姿态（未发送）");
inline constexpr char kPreviewShowsPlayhead[] = QT_TRANSLATE_NOOP("Pelmora", "显示：播放头 %1 秒处的姿态");
inline constexpr char kPreviewDefaultFigure[] =
    QT_TRANSLATE_NOOP("Pelmora", "config.ini 没有 [骨架]，画的是默认的 16 舵机人形。");
inline constexpr char kPreviewExportImage[] = QT_TRANSLATE_NOOP("Pelmora", "导出图片(&I)...");
inline constexpr char kPreviewExportImageTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "把现在的姿态存为 PNG 图片");
// Qt's file dialog takes the pattern from the parentheses, so a translation may change the words
// but must keep (*.png); the same goes for (*.mp4) below.
inline constexpr char kPreviewImageFilter[] = QT_TRANSLATE_NOOP("Pelmora", "PNG 图片 (*.png)");
inline constexpr char kPreviewImageSaved[] = QT_TRANSLATE_NOOP("Pelmora", "已保存：%1");
inline constexpr char kPreviewImageNotSaved[] = QT_TRANSLATE_NOOP("Pelmora", "不能保存图片：%1");
inline constexpr char kPreviewExportAnimation[] = QT_TRANSLATE_NOOP("Pelmora", "导出动画(&A)...");
// The rate is fixed in the text: 25 images a second is one every 40 ms, so a 10 second sequence
// gives about 250 files.
inline constexpr char kPreviewExportAnimationTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "把整个序列（或选中的几行）画成每秒 25 张的图片，放进一个文件夹；"
                                 "装有 ffmpeg 时再做成视频，配上打开的音乐");
inline constexpr char kPreviewVideoFilter[] = QT_TRANSLATE_NOOP("Pelmora", "MP4 视频 (*.mp4)");
inline constexpr char kPreviewFramesWritten[] = QT_TRANSLATE_NOOP("Pelmora", "已把 %1 张图片存入 %2");
inline constexpr char kPreviewFramesNotWritten[] = QT_TRANSLATE_NOOP("Pelmora", "不能写入：%1");
// The images come first and don't need ffmpeg, so this reports only the missing video.
inline constexpr char kPreviewNoFfmpeg[] = QT_TRANSLATE_NOOP("Pelmora", "没有找到 ffmpeg，没有做视频。");
inline constexpr char kPreviewVideoMaking[] = QT_TRANSLATE_NOOP("Pelmora", "正在用 ffmpeg 做视频：%1");
inline constexpr char kPreviewVideoDone[] = QT_TRANSLATE_NOOP("Pelmora", "视频已保存：%1");
inline constexpr char kPreviewVideoFailed[] = QT_TRANSLATE_NOOP("Pelmora", "ffmpeg 没能做出视频：%1");
inline constexpr char kPreviewNoRows[] = QT_TRANSLATE_NOOP("Pelmora", "序列里没有行，没有可导出的动画。");
// A name, not a translated text, so the folder is called the same in every language: with "dance"
// for %1 it is "dance_帧".
inline constexpr char kPreviewFramesFolder[] = PELMORA_NAME("%1_帧");
inline constexpr char kPreviewEdit[] = QT_TRANSLATE_NOOP("Pelmora", "编辑骨架(&E)");
// Edits have no separate save step, so kPreviewNotWritten can follow any single one. The keys and
// the 5 degree step are stated here as plain words and must match the key handling.
inline constexpr char kPreviewEditTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "单击选一肢（选中它的通道）；拖它的末端改长度，按住 Shift 拖改角度范围，拖关节改位置。"
                                 "按键：[ 和 ] 换一肢，左右键转 5 度，上下键改长度。每次修改写入 config.ini 的 [骨架]，"
                                 "Ctrl+Z 撤销");
inline constexpr char kPreviewUndo[] = QT_TRANSLATE_NOOP("Pelmora", "撤销骨架修改");
inline constexpr char kPreviewNotWritten[] = QT_TRANSLATE_NOOP("Pelmora", "不能写入 config.ini：%1");
inline constexpr char kPreviewPickedLimb[] = QT_TRANSLATE_NOOP("Pelmora", "选中：%1");
inline constexpr char kPreviewStatusName[] = QT_TRANSLATE_NOOP("Pelmora", "预览状态");

}  // namespace Str
