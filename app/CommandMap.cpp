// The command map: every button and menu item of the same number reaches the
// same handler (a menu item also while its button is disabled); edits, the
// list, the interval slider, the serial component and the timers are routed
// here too. Each handler runs to its end, one at a time.
#include "app/PelmoraDlg.h"
#include "app/BoardSelector.h"
#include "sound/SoundGlue.h"
#include "sequence/EditGlue.h"

#include "app/EngineError.h"
#include "app/EnterRouting.h"
#include "app/FileFolders.h"
#include "app/WindowPlaces.h"
#include "app/WindowShow.h"
#include "sync/WindowSync.h"
#include "app/NotifySlider.h"
#include "app/UiSeam.h"
#include "app/ValueBoxes.h"
#include "config/ChannelPairsUi.h"
#include "interchange/InterchangeUi.h"
#include "lang/Language.h"
#include "lang/LanguageMenu.h"
#include "link/BoardConnection.h"
#include "link/MSComm.h"
#include "preview/PreviewGlue.h"
#include "record/RecordGlue.h"
#include "res/Strings.h"
#include "res/Templates.h"
#include "safety/SafetyUi.h"
#include "sequence/BeatStepGlue.h"
#include "sequence/PlayFromStart.h"
#include "sequence/RecentSequence.h"
#include "sequence/RecordList.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {
// Commands that buttons send (the single-channel test's button is the default one).
const int kButtonCommands[] = {1003, 1025, 1035, 1036, 1037, 1038, 1039, 1040, 1041, 1044,
                               1045, 1089, 1093, 1099, 1112, 1113, 1114, 1116, 1117};
}  // namespace

void CPelmoraDlg::ConnectCommandMap() {
  for (int id : kButtonCommands)
    if (auto* b = qobject_cast<QPushButton*>(GetDlgItem(id)))
      connect(b, &QPushButton::clicked, this, [this, id] { OnCommand(id, CmdSource::Button); });
  for (auto& [id, action] : m_menuActions)
    connect(action, &QAction::triggered, this, [this, id = id] { OnCommand(id, CmdSource::Menu); });
  // The "串口" menu lists the devices present each time it opens.
  m_board->AttachMenu(qobject_cast<QMenu*>(MenuAction(ID_PORT_OTHER)->parent()));

  // Text changes of the time setting and the interval, the operator's only.
  connect(Edit(1021), &QLineEdit::textChanged, this, [this] {
    if (!InTransfer()) Dispatch([this] { OnChangeTimeSet(); }, CmdSource::Other);
  });
  connect(Edit(1042), &QLineEdit::textChanged, this, [this] {
    if (!InTransfer()) Dispatch([this] { OnChangeInterval(); }, CmdSource::Other);
  });
  // The interval slider reports each drawing; the handler runs after the paint.
  connect(static_cast<CNotifySlider*>(m_sliderInterval), &CNotifySlider::Drawn, this,
          [this] { RunInBackground([this] { OnDrawIntervalSlider(); }); }, Qt::QueuedConnection);
  // The media slider's notifications do nothing: dragging it never moves the medium.

  connect(m_listRecords, &CRecordList::KeyDownNotify, this,
          [this](int key) { Dispatch([this, key] { OnRecordListKeyDown(key); }, CmdSource::Other); });
  connect(m_listRecords, &CRecordList::ClickNotify, this,
          [this] { Dispatch([this] { OnRecordListClick(); }, CmdSource::Other); });

  connect(m_comm, &CMSComm::OnComm, this, [this] { Dispatch([this] { OnCommEvent(); }, CmdSource::Other); });
  connect(m_comm, &CMSComm::PortLost, this, [this](const QString& why) { OnPortLost(why); });

  m_edits->SetUp();  // their keys and the record list's context menu
  SetUpMirrorCommands(*this);
  SetUpSafetyCommands(*this);
  new CBeatStepGlue(*this);  // the 拍 choice beside the interval
  SetUpPreview(*this);
  new CEnterRouting(this);  // Enter sends the test only from the test's own fields
  SetFileFoldersConfig(m_options.configDir + QStringLiteral("/config.ini"));  // the file dialogs' folders
  SetUpPlayFromStart(*this);
  new CValueBoxes(*this);  // typed positions under the sliders
  new CWindowPlaces(this);  // the window's place on the screen, kept in config.ini
}

void CPelmoraDlg::OnCommand(int id, CmdSource source) {
  Dispatch(
      [this, id] {
        switch (id) {
          case ID_EDIT_INSERT_ROW: OnInsertRecord(); break;
          case ID_EDIT_COPY_ROW: OnCopyRecord(); break;
          case ID_EDIT_PASTE_ROWS: OnPasteRecords(); break;
          case ID_EDIT_MOVE_UP: OnMoveRecord(-1); break;
          case ID_EDIT_MOVE_DOWN: OnMoveRecord(+1); break;
          case ID_EDIT_UNDO: OnUndoEdit(); break;
          case ID_EDIT_REDO: OnRedoEdit(); break;
          case ID_TIMELINE: OnTimeline(); break;
          case ID_MIRROR_POSE: OnMirrorPose(*this); break;
          case ID_MIRROR_ROWS: OnMirrorRows(*this); break;
          case ID_PAIRS_TABLE: OnPairsTable(*this); break;
          case ID_PASTE_MIRRORED: OnPasteMirrored(*this); break;
          case ID_RECORD: OpenRecording(*this); break;
          case ID_PLAY_FROM_START: OnPlayFromStart(*this); break;
          case ID_PREVIEW: OpenPreview(*this); break;
          case ID_SOUND_MOUTH: OnSoundMouth(*this); break;
          case ID_SAFETY_SETTINGS: OnSafetySettings(*this); break;
          case ID_HOME: OnHome(*this); break;
          case ID_EMERGENCY_STOP: OnEmergencyStop(*this); break;
          case ID_SHOW_OPEN: OnOpenShow(*this); break;
          case ID_SHOW_RELOAD: OnReloadShow(*this); break;
          case ID_SYNC_SETTINGS: OnSyncSettings(*this); break;
          case ID_FILE_IMPORT: OnImportFile(*this); break;
          case ID_FILE_EXPORT: OnExportFile(*this); break;
          case ID_OPEN_LAST_SEQUENCE: OnOpenLastSequence(*this); break;
          case 1003: OnEnableSliders(); break;
          case 1025: OnSend(); break;
          case 1035: OnReset(); break;
          case 1036: OnAddRecord(); break;
          case 1038: OnLoadDatabase(); break;
          case 1039: OnModifyRecord(); break;
          case 1037: OnDeleteRecord(); break;
          case 1040: OnNewDatabase(); break;
          case 1041: OnAutoPlay(); break;
          case 1044: OnPrevious(); break;
          case 1045: OnNext(); break;
          case 1089: OnSettings(); break;
          case 1093: OnExit(); break;
          case 1099: OnGenerateFile(); break;
          case 1112: OnMediaPlayPause(); break;
          case 1113: OnMediaOpen(); break;
          case 1114: OnMediaJump(); break;
          case 1116: OnMediaStop(); break;
          case 1117: OnSaveDatabaseAs(); break;
          case ID_LANGUAGE_CHINESE: m_language->Choose(UiLanguage::Chinese); break;
          case ID_LANGUAGE_ENGLISH: m_language->Choose(UiLanguage::English); break;
          case ID_PORT_OTHER: ShownPortConnection(*this).OnOtherPort(); break;  // the shown board's port
          case ID_PORT_DISCONNECT: ShownPortConnection(*this).OnDisconnect(); break;
          case ID_APP_ABOUT: OnAbout(); break;
          case IDM_ABOUTBOX: OnSysCommand(id); break;
          case IDOK: OnOK(); break;
          case IDCANCEL: OnCancel(); break;
          default: break;
        }
      },
      source);
}

// An engine error that escapes a handler ends it there; the operator sees the
// engine's description, or a general text when the engine gave none.
void CPelmoraDlg::Dispatch(const std::function<void()>& handler, CmdSource source) {
  try {
    handler();
  } catch (const CEngineError& e) {
    QString text = e.description;
    if (text.isEmpty())
      text = Str::T(source == CmdSource::Menu ? Str::kCommandFailed : Str::kInternalError);
    Ui().MessageBox(this, text, MsgButtons::Ok, MsgIcon::Stop);
  }
}
