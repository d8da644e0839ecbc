// Dialog templates and the menu, as data: every control with its id, kind,
// caption and rectangle in dialog units. The windows are built from these.
#pragma once

#include <vector>

enum : int {
  IDC_STATIC = -1,
  IDOK = 1,
  IDCANCEL = 2,
  IDD_ABOUTBOX = 100,
  IDD_PELMORA_DIALOG = 102,
  IDR_MAINFRAME = 128,
  IDD_SET_DIALOG = 132,
  IDR_MENU = 137,
  IDM_ABOUTBOX = 0x0010,
  IDC_MSCOMM = 1000,
  kBeatChoiceId = 1240,        // the step time in beats, beside "间隔时间"
  ID_APP_ABOUT = 32793,
  ID_PORT_OTHER = 32850,       // "串口" menu: type a device path
  ID_PORT_DISCONNECT = 32851,  // "串口" menu: close the port
};

enum class CtlKind {
  Group,        // frame with a caption; controls inside it are its children
  Label,        // plain left-aligned text
  LabelSunken,  // centred text in a sunken frame (channel names)
  Edit,
  Button,
  DefButton,    // the dialog's default button
  SliderV,      // vertical, ticks on the left
  SliderH,      // horizontal, no ticks
  ListView,     // report-style list
  ListBox,
  ComboEdit,    // a drop-down list that also takes typed text
  Serial,       // the serial component: no visible control
};

// Captions, accessible names and tooltips are source texts (UTF-8 Chinese),
// shown in the language of the run (res/Strings.h).
struct CtlTemplate {
  int id;
  CtlKind kind;
  const char* caption;
  int x, y, cx, cy;  // dialog units
  const char* accessibleName = nullptr;  // for edits and sliders: the label they belong to
  // The whole meaning of a caption that is short (in some language) for its
  // rectangle, or nullptr.
  const char* toolTip = nullptr;
};

struct DialogTemplate {
  int id;
  const char* caption;
  int cx, cy;            // dialog units
  const char* fontFace;  // "宋体", a name
  int pointSize;
  std::vector<CtlTemplate> controls;  // groups first; a control lies in the group whose frame holds it
};

struct MenuItemTemplate {
  const char* caption;  // nullptr for a separator
  int id;
};

struct MenuTemplate {
  const char* caption;
  std::vector<MenuItemTemplate> items;
};

const DialogTemplate& MainDialogTemplate();      // 102
const DialogTemplate& SettingsDialogTemplate();  // 132
const DialogTemplate& AboutDialogTemplate();     // 100
const std::vector<MenuTemplate>& MainMenuTemplate();  // 137

// Ids of channel k's controls, k = 1..16.
int ChannelSliderId(int k);
int ChannelValueEditId(int k);
int ChannelLabelId(int k);

// Ids of the 13 recommended angle difference labels, in display order.
extern const int kAngleDiffIds[13];

// The menu "语言 / Language": its two languages.
enum : int {
  ID_LANGUAGE_CHINESE = 32870,
  ID_LANGUAGE_ENGLISH = 32871,
};

// Commands that edit the sequence like a document (menu "操作" and the record
// list's context menu).
enum : int {
  ID_EDIT_INSERT_ROW = 32800,
  ID_EDIT_COPY_ROW = 32801,
  ID_EDIT_PASTE_ROWS = 32802,
  ID_EDIT_MOVE_UP = 32803,
  ID_EDIT_MOVE_DOWN = 32804,
  ID_EDIT_UNDO = 32805,
  ID_EDIT_REDO = 32806,
};

// The timeline window (menu "媒体播放").
enum : int { ID_TIMELINE = 32860 };

// Mirror twins (menu "操作" and the record list's context menu).
enum : int { ID_MIRROR_POSE = 32890, ID_MIRROR_ROWS = 32891 };
enum : int { ID_PAIRS_TABLE = 32893, ID_PASTE_MIRRORED = 32894 };  // 操作 > 镜像与联动表
enum : int { ID_RECORD = 32880 };  // 动作播放 > 录制
// Motion from the sound (menu "动作播放").
enum : int { ID_SOUND_MOUTH = 32925 };
// Menu "动作播放": play once, a choice (checked) rather than a command.
enum : int { ID_PLAY_ONCE = 32882 };
// Menu "动作播放": automatic playback from line 1.
enum : int { ID_PLAY_FROM_START = 32884 };
// The stick-figure preview (menu "媒体播放").
enum : int { ID_PREVIEW = 32960 };
// Safe start and safe stop (menu "操作").
enum : int { ID_SAFETY_SETTINGS = 32950, ID_HOME = 32951, ID_EMERGENCY_STOP = 32952 };
// Menu "演出": a show file run in the window (app/WindowShow.h).
enum : int { ID_SHOW_OPEN = 32980, ID_SHOW_RELOAD = 32981 };
// Menu "演出": playing in step with other players (sync/WindowSync.h).
enum : int { ID_SYNC_SETTINGS = 32982 };
// Menu "文件": other tools' files in and out (interchange/InterchangeUi.h).
enum : int { ID_FILE_IMPORT = 32970, ID_FILE_EXPORT = 32971 };
// Menu "文件": the sequence last opened or saved (sequence/RecentSequence.h).
enum : int { ID_OPEN_LAST_SEQUENCE = 32975 };
