// The main window: one modal dialog that owns every value shown in its
// controls, the serial component, its INI store, the last-sent table and the
// media state. Handlers of each subsystem are defined in that subsystem's
// folder; this folder holds the values, the transfers, start-up, shutdown,
// the About box and the command map.
#pragma once

#include "app/StartupOptions.h"
#include "config/IniFile.h"
#include "link/RateCode.h"
#include "remote/RemoteWindowHost.h"

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <memory>

class CBoardConnection;
class CBoardWriter;
class CDialogTimers;
class CEditGlue;
class CLanguageMenu;
class CMSComm;
class CMediaFallback;
class CMediaService;
class CPlayback;
class CWindowShow;
class CPreviewWindow;
class CRecordList;
class CSequenceDocument;
class CTimelineWindow;
class CWindowBoards;
struct CTransferTable;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QSlider;
class QLabel;

using MCIDEVICEID = unsigned int;

class CPelmoraDlg : public QDialog, public CRemoteWindowHost {
  Q_OBJECT

 public:
  explicit CPelmoraDlg(const StartupOptions& options, QWidget* parent = nullptr);
  ~CPelmoraDlg() override;

  // Builds the controls, runs OnInitDialog and, unless start-up already ended
  // the window, runs it modally. Returns IDOK or IDCANCEL.
  int DoModal();
  // Builds the controls and runs OnInitDialog without entering the modal loop
  // (tests drive the window from there). Returns whether the window is still open.
  bool Create();
  bool HasEnded() const { return m_bEnded; }
  int EndResult() const { return m_nEndResult; }

  // ---- The command map ----------------------------------------------------
  enum class CmdSource { Button, Menu, Other };
  // Routes a command id (button or menu item) to its handler. Engine errors
  // that escape the handler are reported here.
  void OnCommand(int id, CmdSource source = CmdSource::Other);
  // Runs any handler with the engine-error report around it.
  void Dispatch(const std::function<void()>& handler, CmdSource source);

  // ---- Controls by id ----------------------------------------------------
  QWidget* GetDlgItem(int id) const;
  QLineEdit* Edit(int id) const;
  QString GetDlgItemText(int id) const;
  // Text that is data (a name, a path, a value): shown as it is, in every
  // language; a caption the control had is gone for good.
  void SetDlgItemText(int id, const QString& text);
  // A caption: its source text (res/Strings.h), shown in the language of the
  // run and again in a language chosen later (app/Captions.h).
  void SetDlgItemCaption(int id, const char* source);
  QAction* MenuAction(int id) const;
  QMenuBar* MenuBar() const { return m_menuBar; }

  // ---- Transfers (app/Transfer.cpp) -------------------------------------
  // true: controls to members, with checks (false at the first refused entry,
  // after its message); false: members to controls, never fails.
  // While a tick or a paint notification is handled (not an operator's
  // command), a transfer in takes every slider and every acceptable entry, a
  // refused entry keeps its member and its text, and its message is shown
  // once (not at every tick) until the entry changes, after the handler has
  // returned (so the tick's timer goes on while the box is open); the
  // transfer out then leaves the refused text for the operator to mend unless
  // the handler set its member to another value, which is shown instead.
  bool UpdateData(bool bSaveAndValidate = true);
  // Runs a handler of a tick or a paint notification in that mode.
  void RunInBackground(const std::function<void()>& handler);
  bool InTransfer() const;

  // ---- Application shell (app/) -----------------------------------------
  void OnInitDialog();
  void OnSysCommand(int nID);
  void OnAbout();
  void OnCommEvent();
  void OnPortLost(const QString& why);
  void OnExit();
  void OnOK();
  void OnCancel();
  void EndDialog(int result);
  // The window title: the sequence file's path and the suffix.
  void SetTitleFromDbPath();

  // ---- Servo link (link/) -------------------------------------------------
  bool OpenSerialPort();  // the start-up sequence of the serial component
  void SendChangedChannel(const Pose& pose);
  void SendPoseWithRamp(const Pose& pose);
  void OnSend();
  void OnEnableSliders();
  void OnTimer(int nIDEvent);
  void SendLivePoses();  // a polling tick with boards beyond board 1 (link/TimerDispatch.cpp)
  void OnReset();
  void OnChangeTimeSet();
  void EnableChannelSliders(bool enable);

  // ---- Channel configuration (config/) ----------------------------------
  void ConfigurationStep(const QString& dir);  // start-up steps 6 and 7
  void CreateDefaultConfig();
  QString LoadChannelConfigs();  // gives why config.ini is unusable, if it is
  void OnSettings();

  // ---- Motion sequence (sequence/) ----------------------------------------
  void CreateRecordColumns();
  void FillRecordList();
  bool CheckInterval();
  void OnAddRecord();
  void OnModifyRecord();
  void OnDeleteRecord();
  void OnRecordListKeyDown(int key);
  void OnRecordListClick();
  void OpenDefaultDatabase(const QString& dir);
  void OnNewDatabase();
  void OnLoadDatabase();
  // What 载入 does once the file is chosen: opens it (a Jet file converted
  // first), the list and the title following, the history starting anew.
  void OpenSequenceAsLoaded(const QString& path);
  // The song the open sequence names, offered (sequence/SongGlue.h) and opened on OK.
  void OfferSongOfSequence();
  void OnSaveDatabaseAs();
  void OnAutoPlay();  // start or stop; the engine's thread does what timers 1 and 2 did
  void OnNext();
  void OnPrevious();
  void OnChangeInterval();
  void OnDrawIntervalSlider();
  void OnGenerateFile();
  // The open sequence (sequence/SequenceDocument.h): its rows, eases, history
  // and changes, for the window and everything it hosts.
  CSequenceDocument* m_sequence = nullptr;

  // ---- Editing the sequence like a document (sequence/EditCommands.cpp) ---
  // Insert, copy and paste lines, move a line, undo and redo. Every change of
  // rows, add, modify and delete included, goes through m_edits.
  void OnInsertRecord();
  void OnCopyRecord();
  void OnPasteRecords();
  void OnMoveRecord(int by);  // -1 up, +1 down
  void OnUndoEdit();
  void OnRedoEdit();
  // The history of the rows and the list following it (sequence/EditGlue.h).
  CEditGlue* m_edits = nullptr;

  // ---- The timeline (timeline/TimelineGlue.cpp): the "时间线" window, the
  // sequence laid over its music; made when first shown, a child of this window.
  void OnTimeline();
  void SetUpTimeline();  // start-up: the music latency from config.ini, the menu item's key
  CTimelineWindow* m_timeline = nullptr;
  // The "预览" window (preview/PreviewGlue.h), made when first shown, a child of this window.
  CPreviewWindow* m_preview = nullptr;

  // ---- The remote control (remote/RemoteWindowHost.h, app/WindowRemoteHost.cpp)
  bool RemoteIsPlaying() override;
  int RemoteLineCount() override;
  int RemoteSelectionMark() override;
  int RemoteRowBeingPlayed() override;
  void RemoteClickLine(int index) override;
  void RemotePressAutoPlay() override;
  void RemoteHome() override;
  void RemoteEmergencyStop() override;
  bool RemoteEmergencyStopped() override;
  qint64 RemoteMediaMs() override;
  QString RemoteFileName() override;
  std::vector<RemoteStatus::Board> RemoteBoards() override;
  std::optional<RemoteStatus::Sync> RemoteSync() override;

  // ---- Media (media/) -------------------------------------------------------
  enum MediaStatusItem { MCI_STATUS_LENGTH = 1, MCI_STATUS_POSITION = 2 };
  void OpenAndPlayMedia();
  quint32 QueryMediaStatus(int item);
  void OnMediaPlayPause();
  void OnMediaOpen();
  // What 打开 does once the file is chosen.
  void OpenMediaFile(const QString& path);
  void OnMediaStop();
  void OnMediaJump();
  void OnMediaTick();
  void OnMediaLengthKnown(MCIDEVICEID device, quint32 lengthMs);

  // ---- Robustness: a medium that cannot play (media/MediaError.cpp) -------
  void OnMediaError(MCIDEVICEID device, const QString& reason);

  // ---- Language: the menu "语言 / Language" (lang/LanguageMenu.h). SetCaptions
  // (app/Layout.cpp) is the one place that sets every caption in the language
  // installed now; it runs again at every LanguageChange.
  void SetCaptions();
  CLanguageMenu* m_language = nullptr;
  // Channel names as config.ini gave them to the labels and to the record
  // list's columns; a default name ("通道k") is shown in the language of
  // the run (ShownChannelName), so the labels and titles follow a switch.
  std::array<QString, 16> m_strLabelNames{};
  std::array<QString, 16> m_strColumnNames{};

  // ---- Exchanged values (in the order of the transfers) ----------------
  // Per-channel arrays: element k-1 is channel k.
  std::array<int, 16> m_nPosCh{};         // sliders
  int m_nIntervalPos = 6;                 // slider 1059, 20 ms steps
  std::array<int, 16> m_nValueCh{};       // value edits
  int m_nTimeSet = 5;                     // edit 1021, ms
  int m_nChannel = 1;                     // edit 1022, 1..16 (1..16N with N boards)
  int m_nCommand = 0;                     // edit 1023, 0..250
  int m_nInterval = 120;                  // edit 1042, 0..5000 ms
  std::array<QString, 16> m_strNameCh{};  // labels 1073..1088
  int m_nSpeed = 201;                     // edit 1047, ms
  std::array<QString, 13> m_strAngleDiff{};  // labels 1098, 1100..1111
  int m_nMediaPos = 0;                    // slider 1060, 20 ms steps
  QString m_strMediaTime;                 // label 1115
  qint32 m_lJumpTo = 0;                   // edit 1048, ms
  QString m_strMediaName;                 // label 1118

  // ---- Other members -------------------------------------------------------
  CMSComm* m_comm = nullptr;
  CIniFile m_iniFile;
  QString m_strConfigPath;
  QString m_strDbPath;
  bool m_bSlidersEnabled = false;
  // Step time of the row last read. Before any row is read it is the default
  // interval, so that "previous" sends a sensible move (120 ms) then.
  int m_nRecordTime = 120;
  bool m_bMediaOpened = false;
  bool m_bMediaStopped = true;
  bool m_bMediaPaused = false;
  MCIDEVICEID m_wMediaDevice = 0;
  quint32 m_nMediaLength = 0;
  quint32 m_nMediaFrom = 0;
  quint32 m_nMediaTo = 0;
  QString m_strMediaPath;
  std::unique_ptr<CMediaService> m_media;
  std::unique_ptr<CMediaFallback> m_mediaFallback;  // the medium before, until the new one plays

  // Controls.
  std::array<QSlider*, 16> m_sliderCh{};
  QSlider* m_sliderInterval = nullptr;
  QSlider* m_sliderMedia = nullptr;
  QPushButton* m_btnPlay = nullptr;
  CRecordList* m_listRecords = nullptr;
  CDialogTimers* m_timers = nullptr;

  // ---- Board connection (link/BoardConnection.cpp): the "串口" menu, the
  // choice kept in config.ini, a lost device reopened when it returns.
  CBoardConnection* m_board = nullptr;
  CBoardWriter* m_writer = nullptr;  // every write to the board, the last-sent table (link/BoardWriter.h)
  CWindowShow* m_show = nullptr;     // 演出: a show run in the window (app/WindowShow.h)
  CPlayback* m_playback = nullptr;   // automatic playback on its own thread (sequence/PlaybackGlue.h)
  // Boards 2..8 of config.ini: their channels' positions and lines (app/WindowBoards.h).
  CWindowBoards* m_otherBoards = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;  // OnClose
  void changeEvent(QEvent* event) override;      // a language installed: SetCaptions
  void reject() override;                        // Cancel, Escape
  void accept() override;                        // OK

 private:
  friend class CLanguageMenu;  // its items are menu actions of the window
  void BuildControls();      // app/Layout.cpp
  void BuildMenu();          // app/Layout.cpp
  void ConnectCommandMap();  // app/CommandMap.cpp
  void BuildExchangeTable(); // app/Transfer.cpp
  bool TransferIn(bool quiet);

  StartupOptions m_options;
  bool m_bCreated = false;
  bool m_bEnded = false;
  int m_nEndResult = 0;
  QMenuBar* m_menuBar = nullptr;
  QWidget* m_client = nullptr;
  std::map<int, QWidget*> m_controls;
  std::map<int, QAction*> m_menuActions;

  // The controls and members the transfers exchange (app/TransferTable.h).
  std::unique_ptr<CTransferTable> m_transfer;
};
