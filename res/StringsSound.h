// Texts of motion from the sound: the mouth from a voice or from lip-sync
// files, and the beats of the music; and the names they keep in config.ini.
// Sources are UTF-8; texts and names as in res/Strings.h.
#pragma once

#include "res/Strings.h"

namespace Str {

// Decoding a sound.
inline constexpr char kSoundUnreadable[] = QT_TRANSLATE_NOOP("Pelmora", "不能读取声音文件：%1");
inline constexpr char kSoundNotDecoded[] = QT_TRANSLATE_NOOP("Pelmora", "不能解码声音文件 %1：%2");
inline constexpr char kSoundSilentFile[] = QT_TRANSLATE_NOOP("Pelmora", "文件中没有声音：%1");

// Lip-sync files: what is wrong with a line.
inline constexpr char kCueLine[] = QT_TRANSLATE_NOOP("Pelmora", "口型文件第 %1 行有误：%2");
// Gives the reason only: kCueLine sets the line number in front of it, so a reason for one line
// should not name the line again.
inline constexpr char kCueNotTwoFields[] = QT_TRANSLATE_NOOP("Pelmora", "每行应是时间和口型两项");
inline constexpr char kCueBadTime[] = QT_TRANSLATE_NOOP("Pelmora", "时间“%1”不是有效的秒数");
inline constexpr char kCueBadFrame[] = QT_TRANSLATE_NOOP("Pelmora", "帧号“%1”不是正整数");
inline constexpr char kCueBadShape[] = QT_TRANSLATE_NOOP("Pelmora", "不认识的口型“%1”");
inline constexpr char kCueBackwards[] = QT_TRANSLATE_NOOP("Pelmora", "时间早于上一行");
inline constexpr char kCueNone[] = QT_TRANSLATE_NOOP("Pelmora", "文件中没有口型");
// X is the closed, resting shape in Rhubarb's alphabet. A list that ends in another shape has no
// line to tell when that shape is over, so the text calls the file incomplete.
inline constexpr char kCueNoEnd[] = QT_TRANSLATE_NOOP("Pelmora", "文件不完整：最后一行应是闭口 X");
inline constexpr char kCueBadJson[] = QT_TRANSLATE_NOOP("Pelmora", "不是有效的 JSON：%1");
inline constexpr char kCueNoList[] = QT_TRANSLATE_NOOP("Pelmora", "没有 mouthCues 列表");
// MohoSwitch1 is the header line of Moho switch data, the form Papagayo exports; the frame lines
// follow it.
inline constexpr char kCueNoMoho[] = QT_TRANSLATE_NOOP("Pelmora", "第一行应是 MohoSwitch1");
// The limits stand in the text itself and not as %1 and %2, so another range needs a new source
// text and a new translation.
inline constexpr char kCueBadRate[] = QT_TRANSLATE_NOOP("Pelmora", "帧率应在 1 到 240 之间");
// %1 is the refused time and %2 the latest start allowed, both in seconds. kCueAfterCeiling below
// serves where no medium's length is known and a ceiling takes its place.
inline constexpr char kCueAfterMedium[] =
    QT_TRANSLATE_NOOP("Pelmora", "时间 %1 秒在媒体结束之后：这个文件中的口型最晚从 %2 秒开始");
inline constexpr char kCueAfterCeiling[] = QT_TRANSLATE_NOOP(
    "Pelmora", "时间 %1 秒超出了上限：没有打开的媒体或读不出媒体的长度时，这个文件中的口型最晚从 %2 秒开始");
// A lip-sync file as a whole.
inline constexpr char kCueTooLarge[] =
    QT_TRANSLATE_NOOP("Pelmora", "口型文件 %1 太大（%2 KB），不能读取：口型文件最大 %3 KB。");

// Beats.
inline constexpr char kBeatsSilent[] = QT_TRANSLATE_NOOP("Pelmora", "媒体中没有声音，找不到节拍。");
inline constexpr char kBeatsTooFew[] =
    QT_TRANSLATE_NOOP("Pelmora", "媒体中没有稳定的节拍（只找到 %1 拍）。");
// Covers media with uneven gaps between beats or beats that are too faint; kBeatsTooFew is the one
// that gives a count.
inline constexpr char kBeatsUnsteady[] =
    QT_TRANSLATE_NOOP("Pelmora", "媒体中没有稳定的节拍：拍与拍的间隔不一致，或节拍不够清楚。");
// The beat finder's library could not be loaded (%1: the loader's reason, naming the library).
inline constexpr char kBeatsNoLibrary[] =
    QT_TRANSLATE_NOOP("Pelmora", "不能检测节拍：节拍分析库 aubio 不能载入（%1）。请安装 Debian 软件包 libaubio5。");
// %1 is beats a minute, %2 the first beat in ms. With 120 and 250 a beat lasts 60000 / 120 = 500
// ms, so the beats fall on 250, 750, 1250 ms and so on.
inline constexpr char kBeatsFound[] =
    QT_TRANSLATE_NOOP("Pelmora", "找到节拍：每分钟 %1 拍，首拍在 %2 ms。\n用作时间线的节拍吗？（之后仍可修改）");
inline constexpr char kBeatsButton[] = QT_TRANSLATE_NOOP("Pelmora", "检测节拍");
inline constexpr char kBeatsButtonTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "从打开的媒体找出节拍和首拍，确认后填入节拍和首拍");

// The mouth dialog.
inline constexpr char kMouthButton[] = QT_TRANSLATE_NOOP("Pelmora", "从声音生成…");
inline constexpr char kMouthButtonTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "让一个通道（如嘴或下巴）随声音开合，比声音提前舵机的行程时间");
inline constexpr char kMouthTitle[] = QT_TRANSLATE_NOOP("Pelmora", "从声音生成动作");
// The letter after & is the control's shortcut. The letters in this dialog's captions differ,
// except that kMouthStopDecoding and kMouthStopReading both use T. A new caption needs a letter
// still free (B, G, I, J, K, Q, U, X or Z), since two visible controls with one letter make the
// shortcut ambiguous.
inline constexpr char kMouthChannelLabel[] = QT_TRANSLATE_NOOP("Pelmora", "通道(&C):");
inline constexpr char kMouthChannelName[] = QT_TRANSLATE_NOOP("Pelmora", "随声音开合的通道");
inline constexpr char kMouthChannelItem[] = QT_TRANSLATE_NOOP("Pelmora", "通道%1 %2");
inline constexpr char kMouthClosedLabel[] = QT_TRANSLATE_NOOP("Pelmora", "闭合位置(&L):");
inline constexpr char kMouthClosedName[] = QT_TRANSLATE_NOOP("Pelmora", "闭合位置");
inline constexpr char kMouthClosedTip[] = QT_TRANSLATE_NOOP("Pelmora", "没有声音时通道的位置（默认为中位）");
inline constexpr char kMouthOpenLabel[] = QT_TRANSLATE_NOOP("Pelmora", "张开位置(&O):");
inline constexpr char kMouthOpenName[] = QT_TRANSLATE_NOOP("Pelmora", "张开位置");
inline constexpr char kMouthOpenTip[] = QT_TRANSLATE_NOOP("Pelmora", "声音最响时通道的位置（默认为最大极限）");
inline constexpr char kMouthSourceLabel[] = QT_TRANSLATE_NOOP("Pelmora", "声音:");
inline constexpr char kMouthFromMedium[] = QT_TRANSLATE_NOOP("Pelmora", "打开的媒体(&M)");
inline constexpr char kMouthFromVoice[] = QT_TRANSLATE_NOOP("Pelmora", "单独的人声文件(&V)");
inline constexpr char kMouthFromCues[] = QT_TRANSLATE_NOOP("Pelmora", "口型文件(&Y)");
// The section name [口型] is written out here and again in kMouthSection; a change to one must reach
// the other, or the tip sends the user to the wrong section.
inline constexpr char kMouthFromCuesTip[] = QT_TRANSLATE_NOOP(
    "Pelmora", "Rhubarb Lip Sync 的 TSV 或 JSON，或 Papagayo 的 .dat；每个口型的张开程度在 config.ini 的 [口型] 节中");
inline constexpr char kMouthFileLabel[] = QT_TRANSLATE_NOOP("Pelmora", "文件:");
inline constexpr char kMouthFileName[] = QT_TRANSLATE_NOOP("Pelmora", "人声文件或口型文件的路径");
inline constexpr char kMouthBrowse[] = QT_TRANSLATE_NOOP("Pelmora", "浏览(&W)...");
inline constexpr char kMouthVoiceFilter[] =
    QT_TRANSLATE_NOOP("Pelmora", "声音文件(*.wav;*.mp3;*.ogg;*.flac)|*.wav;*.mp3;*.ogg;*.flac|所有文件(*.*)|*.*||");
inline constexpr char kMouthCuesFilter[] =
    QT_TRANSLATE_NOOP("Pelmora", "口型文件(*.tsv;*.txt;*.json;*.dat)|*.tsv;*.txt;*.json;*.dat|所有文件(*.*)|*.*||");
inline constexpr char kMouthOffsetLabel[] = QT_TRANSLATE_NOOP("Pelmora", "文件开始于(&A):");
inline constexpr char kMouthOffsetName[] = QT_TRANSLATE_NOOP("Pelmora", "文件开始处对应的媒体时间");
// With 2000 ms here, a sound or cue 1.5 s into the file belongs to 3500 ms of the medium.
inline constexpr char kMouthOffsetTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "单独的文件的开头对齐到媒体的这个时间（毫秒）");
inline constexpr char kMouthFpsLabel[] = QT_TRANSLATE_NOOP("Pelmora", "帧率(&R):");
inline constexpr char kMouthFpsName[] = QT_TRANSLATE_NOOP("Pelmora", "Papagayo 文件的帧率");
// Frames become seconds by this rate: 48 frames last 2 s at 24 a second but 1.6 s at 30, so a
// wrong rate stretches or squeezes the whole motion.
inline constexpr char kMouthFpsTip[] = QT_TRANSLATE_NOOP("Pelmora", "Papagayo 的 .dat 文件按帧计时，默认每秒 24 帧");
inline constexpr char kMouthSpanLabel[] = QT_TRANSLATE_NOOP("Pelmora", "范围:");
inline constexpr char kMouthSpanWhole[] = QT_TRANSLATE_NOOP("Pelmora", "整个媒体(&E)");
inline constexpr char kMouthSpanSelection[] = QT_TRANSLATE_NOOP("Pelmora", "时间线上选中的一段(&S)");
inline constexpr char kMouthSensitivityLabel[] = QT_TRANSLATE_NOOP("Pelmora", "灵敏度(&N):");
inline constexpr char kMouthSensitivityName[] = QT_TRANSLATE_NOOP("Pelmora", "灵敏度");
// Counted from the noise floor: at sensitivity 50 and a floor of -50 dBFS the mouth is fully open
// at -50 + 24 = -26 dBFS. A higher sensitivity shortens that distance.
inline constexpr char kMouthSensitivityTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "0 到 100：越大，声音稍高于噪声就张得越大（50：高出 24 dB 时全开）");
inline constexpr char kMouthFloorLabel[] = QT_TRANSLATE_NOOP("Pelmora", "噪声门限(&F):");
inline constexpr char kMouthFloorName[] = QT_TRANSLATE_NOOP("Pelmora", "噪声门限");
// With a floor of -50 dBFS the mouth begins to open at -44 dBFS. The 6 dB between keep a sound
// that hovers around the floor from moving it.
inline constexpr char kMouthFloorTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "人声频段的电平低于此值视为安静；高出 6 dB 才张嘴");
inline constexpr char kMouthDbSuffix[] = QT_TRANSLATE_NOOP("Pelmora", " dBFS");
inline constexpr char kMouthMsSuffix[] = QT_TRANSLATE_NOOP("Pelmora", " ms");
inline constexpr char kMouthHoldLabel[] = QT_TRANSLATE_NOOP("Pelmora", "保持(&H):");
inline constexpr char kMouthHoldName[] = QT_TRANSLATE_NOOP("Pelmora", "保持时间");
inline constexpr char kMouthHoldTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "声音停下后嘴保持张开的时间，音节之间不闭合");
inline constexpr char kMouthLeadLabel[] = QT_TRANSLATE_NOOP("Pelmora", "提前(&D):");
inline constexpr char kMouthLeadName[] = QT_TRANSLATE_NOOP("Pelmora", "额外提前时间");
// Adds to the travel time: 120 ms of travel and 30 ms here start the motion 150 ms before the
// sound.
inline constexpr char kMouthLeadTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "在舵机的行程时间之外再提前的时间");
inline constexpr char kMouthPreviewButton[] = QT_TRANSLATE_NOOP("Pelmora", "预览(&P)");
inline constexpr char kMouthApplyButton[] = QT_TRANSLATE_NOOP("Pelmora", "应用");
inline constexpr char kMouthPreviewName[] = QT_TRANSLATE_NOOP("Pelmora", "通道位置的预览");
inline constexpr char kMouthPreviewSays[] =
    QT_TRANSLATE_NOOP("Pelmora", "从 %1 秒到 %2 秒，张开 %3 次");
// Quotes the caption of kMouthPreviewButton without its (&P). If a button is renamed, the texts
// that quote it have to follow; kMouthPreviewNote and kMouthOnTimeline quote kMouthApplyButton in
// the same way.
inline constexpr char kMouthPreviewEmpty[] = QT_TRANSLATE_NOOP("Pelmora", "按“预览”查看结果");
inline constexpr char kMouthPreviewNote[] =
    QT_TRANSLATE_NOOP("Pelmora", "比声音提前 %1 ms（舵机行程）加上额外提前时间。按“应用”写入动作记录。");
// While the sound decodes, and the proposal on the timeline.
inline constexpr char kMouthDecoding[] = QT_TRANSLATE_NOOP("Pelmora", "正在解码声音，解码完成后显示结果…");
inline constexpr char kMouthProgressName[] = QT_TRANSLATE_NOOP("Pelmora", "声音的解码进度");
inline constexpr char kMouthStopDecoding[] = QT_TRANSLATE_NOOP("Pelmora", "停止解码(&T)");
inline constexpr char kMouthStopDecodingTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "停止解码这个声音；不生成结果，也不写入任何行");
inline constexpr char kMouthDecodingStopped[] = QT_TRANSLATE_NOOP("Pelmora", "解码已停止，没有结果。");
inline constexpr char kMouthReading[] = QT_TRANSLATE_NOOP("Pelmora", "正在读取口型文件，读完后显示结果…");
inline constexpr char kMouthStopReading[] = QT_TRANSLATE_NOOP("Pelmora", "停止读取(&T)");
inline constexpr char kMouthStopReadingTip[] =
    QT_TRANSLATE_NOOP("Pelmora", "停止读取这个口型文件；不生成结果，也不写入任何行");
inline constexpr char kMouthReadingStopped[] = QT_TRANSLATE_NOOP("Pelmora", "读取已停止，没有结果。");
inline constexpr char kMouthOnTimeline[] =
    QT_TRANSLATE_NOOP("Pelmora", "时间线上这个通道的橙色虚线是应用后的路径；按“应用”之前不写入任何行。");
// Quotes 打开... as the item reads in the media menu of MainMenuTemplate, dots included; the button
// in the main window has none.
inline constexpr char kMouthNoMedium[] = QT_TRANSLATE_NOOP("Pelmora", "请先用“打开...”选择媒体文件。");
inline constexpr char kMouthNoFile[] = QT_TRANSLATE_NOOP("Pelmora", "请选择文件。");
inline constexpr char kMouthNothing[] = QT_TRANSLATE_NOOP("Pelmora", "这一段太短，生成不了动作。");
inline constexpr char kMouthNoSequence[] = QT_TRANSLATE_NOOP("Pelmora", "没有打开的动作文件。");

// Names in config.ini: the mouth table, one key per shape.
inline constexpr char kMouthSection[] = PELMORA_NAME("口型");

}  // namespace Str
