/*
 * Describes the main, settings and about dialogs and the main menu as plain data, from which the
 * real widgets can be made. Each dialog has a builder that appends its controls to a vector in a
 * fixed order, and a public accessor that runs the builder once and keeps the result. Ids tie the
 * pieces together: menu entries repeat the ids of the main window's buttons, and the channel id
 * functions supply the ids for its sixteen channel columns. Texts are stored untranslated, so the
 * code that shows them must look up the translation.
 */
#include "res/Templates.h"
#include "res/StringsCheck.h"

#include "res/Strings.h"
#include "res/StringsBeat.h"
#include "res/StringsDetours.h"
#include "res/StringsEdit.h"
#include "res/StringsInterchange.h"
#include "res/StringsShowWindow.h"
#include "res/StringsSync.h"
#include "res/StringsPairs.h"
#include "res/StringsPort.h"
#include "res/StringsPreview.h"
#include "res/StringsRecord.h"
#include "res/StringsSafety.h"
#include "res/StringsSound.h"
#include "res/StringsTimeline.h"

#include <QString>

// Ids of the 13 angle labels, in the order of their places in BuildMain. The run skips 1099, which
// is the 生成文件 button, so an id cannot be worked out as 1098 + i and must be read from here.
const int kAngleDiffIds[13] = {1098, 1100, 1101, 1102, 1103, 1104, 1105,
                               1106, 1107, 1108, 1109, 1110, 1111};

// Channels count from 1 to 16, and their slider ids lie in three runs: 1 gives 1024, 2 to 8 give
// 1006 to 1012, 9 to 16 give 1051 to 1058. For example, 10 gives 1051 + 1 = 1052. The caller must
// keep k in range: 17 would give 1059, the interval slider.
int ChannelSliderId(int k) { return k == 1 ? 1024 : k <= 8 ? 1006 + (k - 2) : 1051 + (k - 9); }
// Two runs: 1 to 8 give 1013 to 1020, 9 to 16 give 1026 to 1033. The ids between them belong to
// other controls, and 1034 after them is the list of motions.
int ChannelValueEditId(int k) { return k <= 8 ? 1013 + (k - 1) : 1026 + (k - 9); }
// One unbroken run, 1073 to 1088; the next id, 1089, is already the 设置 button.
int ChannelLabelId(int k) { return 1073 + (k - 1); }

namespace {

// x of channel k's value edit and slider (two columns sit one unit apart).
const int kChannelEditX[16] = {116, 140, 164, 188, 212, 235, 260, 284,
                               307, 331, 355, 379, 403, 427, 451, 475};
// Differs from kChannelEditX at channel 6 (236, not 235) and channel 9 (308, not 307). Both tables
// are indexed by k - 1.
const int kChannelSliderX[16] = {116, 140, 164, 188, 212, 236, 260, 284,
                                 308, 331, 355, 379, 403, 427, 451, 475};
// Template captions of the channel labels; replaced at start-up by the names.
const char* const kChannelLabelCaption[16] = {
    QT_TRANSLATE_NOOP("Pelmora", "通道1"), QT_TRANSLATE_NOOP("Pelmora", "通道2"), QT_TRANSLATE_NOOP("Pelmora", "通道3"),
    QT_TRANSLATE_NOOP("Pelmora", "通道4"), QT_TRANSLATE_NOOP("Pelmora", "通道5"), QT_TRANSLATE_NOOP("Pelmora", "通道6"),
    QT_TRANSLATE_NOOP("Pelmora", "通道7"), QT_TRANSLATE_NOOP("Pelmora", "通道8"), QT_TRANSLATE_NOOP("Pelmora", "通道8"),
    QT_TRANSLATE_NOOP("Pelmora", "通道8"), QT_TRANSLATE_NOOP("Pelmora", "通道8"), QT_TRANSLATE_NOOP("Pelmora", "通道8"),
    QT_TRANSLATE_NOOP("Pelmora", "通道8"), QT_TRANSLATE_NOOP("Pelmora", "通道8"), QT_TRANSLATE_NOOP("Pelmora", "通道8"),
    QT_TRANSLATE_NOOP("Pelmora", "通道8")};
// The channel's edit and slider are named after it.
const char* const kChannelAccessible[16] = {
    QT_TRANSLATE_NOOP("Pelmora", "通道1"), QT_TRANSLATE_NOOP("Pelmora", "通道2"), QT_TRANSLATE_NOOP("Pelmora", "通道3"),
    QT_TRANSLATE_NOOP("Pelmora", "通道4"), QT_TRANSLATE_NOOP("Pelmora", "通道5"), QT_TRANSLATE_NOOP("Pelmora", "通道6"),
    QT_TRANSLATE_NOOP("Pelmora", "通道7"), QT_TRANSLATE_NOOP("Pelmora", "通道8"), QT_TRANSLATE_NOOP("Pelmora", "通道9"),
    QT_TRANSLATE_NOOP("Pelmora", "通道10"), QT_TRANSLATE_NOOP("Pelmora", "通道11"), QT_TRANSLATE_NOOP("Pelmora", "通道12"),
    QT_TRANSLATE_NOOP("Pelmora", "通道13"), QT_TRANSLATE_NOOP("Pelmora", "通道14"), QT_TRANSLATE_NOOP("Pelmora", "通道15"),
    QT_TRANSLATE_NOOP("Pelmora", "通道16")};

// Lays out the main window, each entry giving id, kind, caption, x, y, width, height and, where
// needed, an accessible name and a tip. The group frames are entries like the others and do not
// hold the controls drawn inside them: coordinates count from the window, so moving a group means
// changing its frame and each control in it.
DialogTemplate BuildMain() {
  DialogTemplate t{IDD_PELMORA_DIALOG,
                   QT_TRANSLATE_NOOP("Pelmora", "16通道250分度加自动调速，有一点点干扰,希望能用."),
                   518, 454, PELMORA_NAME("宋体"), 9, {}};
  auto& c = t.controls;
  using K = CtlKind;
  // Group frames.
  c.push_back({IDC_STATIC, K::Group, QT_TRANSLATE_NOOP("Pelmora", "时间设定"), 14, 9, 80, 47});
  c.push_back({IDC_STATIC, K::Group, QT_TRANSLATE_NOOP("Pelmora", "单路测试"), 14, 63, 80, 65});
  c.push_back({IDC_STATIC, K::Group, QT_TRANSLATE_NOOP("Pelmora", "操作"), 13, 132, 81, 119});
  c.push_back({IDC_STATIC, K::Group, QT_TRANSLATE_NOOP("Pelmora", "通道控制"), 105, 9, 396, 244});
  c.push_back({IDC_STATIC, K::Group, QT_TRANSLATE_NOOP("Pelmora", "推荐角度差值"), 13, 255, 164, 37});
  // Spans y 296 to 441. The last button in it ends at 425 + 12 = 437, which leaves 4 units for
  // anything more.
  c.push_back({IDC_STATIC, K::Group, QT_TRANSLATE_NOOP("Pelmora", "数据库"), 14, 296, 57, 145});
  // 时间设定
  c.push_back({IDC_STATIC, K::Label, QT_TRANSLATE_NOOP("Pelmora", "时间:"), 21, 22, 20, 8});
  // An edit has no caption of its own, so the last text gives assistive tools a name, with the
  // unit that the eye gets from the ms label beside it.
  c.push_back({1021, K::Edit, "", 43, 20, 33, 12, QT_TRANSLATE_NOOP("Pelmora", "时间设定 (ms)")});
  c.push_back({IDC_STATIC, K::Label, "ms", 80, 21, 10, 8});
  c.push_back({1003, K::Button, QT_TRANSLATE_NOOP("Pelmora", "启用滑竿"), 19, 36, 70, 16});
  // 单路测试
  c.push_back({IDC_STATIC, K::Label, QT_TRANSLATE_NOOP("Pelmora", "通道:"), 17, 76, 20, 8});
  c.push_back({1022, K::Edit, "", 38, 74, 13, 12, QT_TRANSLATE_NOOP("Pelmora", "单路测试 通道")});
  c.push_back({IDC_STATIC, K::Label, QT_TRANSLATE_NOOP("Pelmora", "指令:"), 53, 76, 20, 8});
  c.push_back({1023, K::Edit, "", 74, 74, 17, 12, QT_TRANSLATE_NOOP("Pelmora", "单路测试 指令")});
  c.push_back({IDC_STATIC, K::Label, QT_TRANSLATE_NOOP("Pelmora", "速度"), 18, 93, 20, 8});
  c.push_back({1047, K::Edit, "", 43, 92, 31, 12, QT_TRANSLATE_NOOP("Pelmora", "单路测试 速度")});
  c.push_back({1025, K::DefButton, QT_TRANSLATE_NOOP("Pelmora", "发送"), 20, 108, 68, 16});
  // 操作
  c.push_back({1035, K::Button, QT_TRANSLATE_NOOP("Pelmora", "复位"), 19, 142, 69, 16});
  c.push_back({1036, K::Button, QT_TRANSLATE_NOOP("Pelmora", "添加"), 19, 160, 69, 16});
  c.push_back({1039, K::Button, QT_TRANSLATE_NOOP("Pelmora", "修改"), 19, 178, 69, 16});
  c.push_back({1037, K::Button, QT_TRANSLATE_NOOP("Pelmora", "删除"), 19, 196, 69, 16});
  c.push_back({1089, K::Button, QT_TRANSLATE_NOOP("Pelmora", "设置"), 19, 214, 69, 15});
  c.push_back({1093, K::Button, QT_TRANSLATE_NOOP("Pelmora", "退出"), 19, 232, 69, 15});
  // 通道控制: per channel a label, a value edit and a slider.
  for (int k = 1; k <= 16; ++k) {
    // The edit's x also places the label, 2 units further left: channel 3 has its edit at 164 and
    // its label from 162 to 185, just short of the next label at 186.
    const int ex = kChannelEditX[k - 1];
    c.push_back({ChannelLabelId(k), K::LabelSunken, kChannelLabelCaption[k - 1], ex - 2, 21, 23, 22});
    c.push_back({ChannelValueEditId(k), K::Edit, "", ex, 49, 20, 12, kChannelAccessible[k - 1]});
    // Runs from y 67 to 241, inside the frame that ends at 253. It has its own x table, so a
    // column that is moved needs a change in both tables.
    c.push_back({ChannelSliderId(k), K::SliderV, "", kChannelSliderX[k - 1], 67, 20, 174,
                 kChannelAccessible[k - 1]});
  }
  // 推荐角度差值
  const int adx[13] = {19, 42, 64, 86, 109, 133, 18, 40, 64, 86, 108, 132, 157};
  // Labels 0 to 5 form the upper row and 6 to 12 the lower one. The last ends at 157 + 20 = 177,
  // exactly the frame's right edge (13 + 164), so it has no room to grow.
  const int ady[13] = {267, 267, 267, 267, 267, 267, 280, 280, 280, 280, 280, 280, 280};
  // 20 units wide (19, the last 16, in the original layout): a four-digit
  // value ("2000" at 5000 ms) needs 29 px in a font with 7-px digits, and
  // 20 units still leave each label clear of the next and inside the frame.
  for (int i = 0; i < 13; ++i)
    c.push_back({kAngleDiffIds[i], K::Label, "", adx[i], ady[i], 20, 8});
  // 数据库
  c.push_back({IDC_STATIC, K::Label, QT_TRANSLATE_NOOP("Pelmora", "间隔时间:"), 22, 306, 36, 8});
  c.push_back({1042, K::Edit, "", 21, 317, 32, 12, QT_TRANSLATE_NOOP("Pelmora", "间隔时间 (ms)")});
  c.push_back({IDC_STATIC, K::Label, "ms", 56, 319, 10, 8});
  // The step time in beats (sequence/BeatStepGlue.h), a row of its own under
  // the field; the slider and the buttons below stand 1..2 units closer to
  // make room, so that the window keeps its size.
  // Its items say what they are ("毫秒", "1 拍"): no label beside it, so that
  // "2 beats" fits too.
  c.push_back({kBeatChoiceId, K::ComboEdit, "", 19, 330, 49, 12, Str::kBeatChoiceName, Str::kBeatChoiceTip});
  // The combo above ends at 342 and the first button starts at 355, so this slider, 11 units high,
  // has one unit free above and below.
  c.push_back({1059, K::SliderH, "", 18, 343, 49, 11, QT_TRANSLATE_NOOP("Pelmora", "间隔时间")});
  c.push_back({1041, K::Button, QT_TRANSLATE_NOOP("Pelmora", "自动播放"), 19, 355, 46, 12});
  c.push_back({1044, K::Button, QT_TRANSLATE_NOOP("Pelmora", "上一个"), 19, 369, 46, 12});
  c.push_back({1045, K::Button, QT_TRANSLATE_NOOP("Pelmora", "下一个"), 19, 383, 46, 12});
  // 新建 and 载入 share one row: 22 + 2 + 22 units make up the 46 of the buttons above and below.
  c.push_back({1040, K::Button, QT_TRANSLATE_NOOP("Pelmora", "新建"), 19, 397, 22, 12});
  c.push_back({1038, K::Button, QT_TRANSLATE_NOOP("Pelmora", "载入"), 43, 397, 22, 12});
  c.push_back({1117, K::Button, QT_TRANSLATE_NOOP("Pelmora", "另存为"), 19, 411, 46, 12});
  c.push_back({1099, K::Button, QT_TRANSLATE_NOOP("Pelmora", "生成文件"), 19, 425, 46, 12});
  // Outside the frames.
  c.push_back({1118, K::Label, QT_TRANSLATE_NOOP("Pelmora", "当前没有媒体文件被打开"), 193, 259, 300, 10});
  c.push_back({1060, K::SliderH, "", 186, 271, 314, 10, QT_TRANSLATE_NOOP("Pelmora", "媒体位置")});
  c.push_back({1112, K::Button, QT_TRANSLATE_NOOP("Pelmora", "播放"), 191, 282, 40, 13});
  c.push_back({1113, K::Button, QT_TRANSLATE_NOOP("Pelmora", "打开"), 235, 282, 40, 13});
  c.push_back({1116, K::Button, QT_TRANSLATE_NOOP("Pelmora", "停止"), 279, 282, 40, 13});
  // This caption has a full-width colon, the one in 时间设定 a plain one; to Qt they are two source
  // texts with two translations.
  c.push_back({IDC_STATIC, K::Label, QT_TRANSLATE_NOOP("Pelmora", "时间："), 324, 286, 24, 9});
  c.push_back({1115, K::Label, QT_TRANSLATE_NOOP("Pelmora", "时间"), 349, 285, 52, 8});
  c.push_back({1114, K::Button, QT_TRANSLATE_NOOP("Pelmora", "跳到"), 406, 282, 33, 13});
  c.push_back({1048, K::Edit, "", 443, 283, 37, 12, QT_TRANSLATE_NOOP("Pelmora", "跳到 (ms)")});
  c.push_back({IDC_STATIC, K::Label, "ms", 486, 282, 8, 10});
  c.push_back({1034, K::ListView, "", 81, 301, 421, 139, QT_TRANSLATE_NOOP("Pelmora", "动作记录")});
  c.push_back({IDC_MSCOMM, K::Serial, "", 482, 0, 25, 25});
  return t;
}

// Lays out the settings of one channel beside the list of channels. Ids 1013 to 1018 and 1034 also
// stand for other controls in the main window, so a control must be looked up within its own
// dialog and not by id alone.
DialogTemplate BuildSettings() {
  DialogTemplate t{IDD_SET_DIALOG, Str::kSettingsTitle, 182, 187, PELMORA_NAME("宋体"), 9,
                   {}};
  auto& c = t.controls;
  using K = CtlKind;
  c.push_back({IDOK, K::DefButton, QT_TRANSLATE_NOOP("Pelmora", "修改"), 65, 156, 46, 14});
  c.push_back({IDCANCEL, K::Button, QT_TRANSLATE_NOOP("Pelmora", "关闭"), 118, 156, 46, 14});
  c.push_back({1034, K::ListBox, "", 13, 14, 43, 160, QT_TRANSLATE_NOOP("Pelmora", "通道")});
  c.push_back({IDC_STATIC, K::Label, QT_TRANSLATE_NOOP("Pelmora", "通道名称:"), 68, 17, 66, 9});
  c.push_back({1013, K::Edit, "", 67, 30, 95, 12, QT_TRANSLATE_NOOP("Pelmora", "通道名称")});
  c.push_back({IDC_STATIC, K::Label, QT_TRANSLATE_NOOP("Pelmora", "最小极限:"), 66, 52, 40, 8});
  c.push_back({IDC_STATIC, K::Label, QT_TRANSLATE_NOOP("Pelmora", "最大极限:"), 65, 74, 38, 10});
  c.push_back({IDC_STATIC, K::Label, QT_TRANSLATE_NOOP("Pelmora", "中位:"), 71, 94, 30, 10});
  c.push_back({1014, K::Edit, "", 110, 51, 52, 12, QT_TRANSLATE_NOOP("Pelmora", "最小极限")});
  c.push_back({1015, K::Edit, "", 110, 72, 52, 12, QT_TRANSLATE_NOOP("Pelmora", "最大极限")});
  c.push_back({1016, K::Edit, "", 110, 93, 52, 12, QT_TRANSLATE_NOOP("Pelmora", "中位")});
  // Mirror twin and link source of the channel ([镜像], [联动]).
  c.push_back({IDC_STATIC, K::Label, Str::kMirrorLabel, 66, 115, 40, 10});
  c.push_back({IDC_STATIC, K::Label, Str::kLinkLabel, 66, 136, 40, 10});
  // The last two texts are the accessible name and then the tip; this field and the next are the
  // only ones in this dialog with a tip.
  c.push_back({1017, K::Edit, "", 110, 114, 52, 12, Str::kMirrorName, Str::kMirrorTip});
  c.push_back({1018, K::Edit, "", 110, 135, 52, 12, Str::kLinkName, Str::kLinkTip});
  return t;
}

// Lays out the about box. The three empty labels keep rows at y 24, 36 and 48; they share
// IDC_STATIC with the note above them, so their id cannot tell them apart, only their order or
// place.
DialogTemplate BuildAbout() {
  DialogTemplate t{IDD_ABOUTBOX, Str::kAboutTitle, 235, 80, PELMORA_NAME("宋体"), 9,
                   {}};
  auto& c = t.controls;
  using K = CtlKind;
  c.push_back({IDR_MAINFRAME, K::Label, "", 11, 17, 20, 20});  // the icon
  c.push_back({IDC_STATIC, K::Label, Str::kAboutNote, 40, 10, 185, 8});
  c.push_back({IDC_STATIC, K::Label, "", 40, 24, 185, 8});
  c.push_back({IDC_STATIC, K::Label, "", 40, 36, 185, 8});
  c.push_back({IDC_STATIC, K::Label, "", 40, 48, 185, 8});
  c.push_back({IDOK, K::DefButton, QT_TRANSLATE_NOOP("Pelmora", "确定"), 178, 60, 50, 14});
  return t;
}

}  // namespace

// Builds the template at the first call and returns the same object from then on, so the reference
// holds until the program ends. C++ runs the initialization once even if threads arrive together.
// A change of language does not touch it, since it holds source texts.
const DialogTemplate& MainDialogTemplate() {
  static const DialogTemplate t = BuildMain();
  return t;
}
const DialogTemplate& SettingsDialogTemplate() {
  static const DialogTemplate t = BuildSettings();
  return t;
}
const DialogTemplate& AboutDialogTemplate() {
  static const DialogTemplate t = BuildAbout();
  return t;
}

// Gives the menus in their order on the bar, built once like the dialogs. An entry {nullptr, 0}
// has neither text nor command and marks a break between groups, so code that walks the items must
// test the caption before using it as a string. Items repeat button ids where there is a button:
// 1036 is 添加 in both, and 1003 reads 启用/锁定滑竿 here but 启用滑竿 on the button.
const std::vector<MenuTemplate>& MainMenuTemplate() {
  static const std::vector<MenuTemplate> m = {
      {QT_TRANSLATE_NOOP("Pelmora", "文件"),
       {{QT_TRANSLATE_NOOP("Pelmora", "新建..."), 1040},
        {QT_TRANSLATE_NOOP("Pelmora", "载入..."), 1038},
        {Str::kOpenLastSequence, ID_OPEN_LAST_SEQUENCE},
        {QT_TRANSLATE_NOOP("Pelmora", "另存..."), 1117},
        {Str::kIxImportMenu, ID_FILE_IMPORT},
        {Str::kIxExportMenu, ID_FILE_EXPORT},
        {QT_TRANSLATE_NOOP("Pelmora", "生成文件"), 1099},
        {nullptr, 0},
        {QT_TRANSLATE_NOOP("Pelmora", "退出"), 1093}}},
      {QT_TRANSLATE_NOOP("Pelmora", "操作"),
       {{QT_TRANSLATE_NOOP("Pelmora", "启用/锁定滑竿"), 1003},
        {QT_TRANSLATE_NOOP("Pelmora", "复位"), 1035},
        {QT_TRANSLATE_NOOP("Pelmora", "添加"), 1036},
        {QT_TRANSLATE_NOOP("Pelmora", "修改"), 1039},
        {QT_TRANSLATE_NOOP("Pelmora", "删除"), 1037},
        {nullptr, 0},
        {QT_TRANSLATE_NOOP("Pelmora", "设置..."), 1089},
        {nullptr, 0}, {Str::kEditInsert, ID_EDIT_INSERT_ROW}, {Str::kEditCopy, ID_EDIT_COPY_ROW},
        {Str::kEditPaste, ID_EDIT_PASTE_ROWS}, {Str::kEditMoveUp, ID_EDIT_MOVE_UP},
        {Str::kEditMoveDown, ID_EDIT_MOVE_DOWN}, {nullptr, 0}, {Str::kEditUndo, ID_EDIT_UNDO},
        {Str::kEditRedo, ID_EDIT_REDO}, {nullptr, 0}, {Str::kMirrorPose, ID_MIRROR_POSE},
        {Str::kMirrorRows, ID_MIRROR_ROWS}, {Str::kPasteMirrored, ID_PASTE_MIRRORED}, {Str::kPairsTableMenu, ID_PAIRS_TABLE}, {nullptr, 0}, {Str::kSafetyMenu, ID_SAFETY_SETTINGS},
        {Str::kHomeMenu, ID_HOME}, {Str::kEmergencyStopMenu, ID_EMERGENCY_STOP}}},
      {QT_TRANSLATE_NOOP("Pelmora", "动作播放"),
       {{QT_TRANSLATE_NOOP("Pelmora", "自动播放/停止"), 1041},
        {Str::kPlayFromStart, ID_PLAY_FROM_START},
        {QT_TRANSLATE_NOOP("Pelmora", "上一个"), 1044},
        {QT_TRANSLATE_NOOP("Pelmora", "下一个"), 1045},
        {nullptr, 0},
        {Str::kRecordMenu, ID_RECORD},
        {Str::kMouthButton, ID_SOUND_MOUTH},
        {Str::kPlayOnce, ID_PLAY_ONCE}}},
      {QT_TRANSLATE_NOOP("Pelmora", "媒体播放"),
       {{QT_TRANSLATE_NOOP("Pelmora", "打开..."), 1113},
        {QT_TRANSLATE_NOOP("Pelmora", "播放"), 1112},
        {QT_TRANSLATE_NOOP("Pelmora", "停止"), 1116},
        {nullptr, 0},
        {Str::kTimelineMenu, ID_TIMELINE},
        {Str::kPreviewMenu, ID_PREVIEW}}},
      {Str::kShowMenu,
       {{Str::kShowOpenMenu, ID_SHOW_OPEN}, {Str::kShowReloadMenu, ID_SHOW_RELOAD}, {Str::kSyncMenu, ID_SYNC_SETTINGS}}},
      // The devices present are listed above these items as the menu opens.
      {Str::kPortMenu, {{Str::kPortOther, ID_PORT_OTHER}, {Str::kPortDisconnect, ID_PORT_DISCONNECT}}},
      {QT_TRANSLATE_NOOP("Pelmora", "关于"), {{QT_TRANSLATE_NOOP("Pelmora", "关于"), ID_APP_ABOUT}}},
  };
  // Shared and const, so entries known only at run time, such as the serial devices, go into the
  // menu made from this and not into the vector.
  return m;
}
