#include "safety/SafetyUi.h"

#include "app/PelmoraDlg.h"
#include "app/WindowBoards.h"
#include "app/UiSeam.h"
#include "config/ChannelConfig.h"
#include "link/BoardWriter.h"
#include "record/RecordDlg.h"
#include "res/StringsSafety.h"
#include "res/Templates.h"
#include "safety/SafetyDlg.h"
#include "safety/BoardSafety.h"
#include "safety/SafetySettings.h"
#include "sequence/PlaybackGlue.h"
#include "sequence/RecordList.h"

#include "timeline/TimelineWindow.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

namespace {
// The settings as the window uses them, a child of the window.
class CSafetyHolder : public QObject {
 public:
  using QObject::QObject;
  SafetySettings settings;
  std::vector<BoardSafety> boards;  // of the boards 2..8 the window had when read
  bool boardsRead = false;
};

// Found by its C++ type (it has no meta-object of its own for findChild).
CSafetyHolder* Holder(CPelmoraDlg& dlg) {
  for (QObject* child : dlg.children())
    if (auto* h = dynamic_cast<CSafetyHolder*>(child)) return h;
  return nullptr;
}

// While a modal dialog or message box is open, the window's shortcuts are
// blocked; F12 still reaches 急停 from there.
class CEmergencyKey : public QObject {
 public:
  CEmergencyKey(QAction* action, QObject* parent) : QObject(parent), m_action(action) {
    qApp->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && QApplication::activeModalWidget() && watched->isWidgetType()) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_F12 && key->modifiers() == Qt::NoModifier && !key->isAutoRepeat()) {
        m_action->trigger();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QAction* m_action;
};

std::array<ChannelConfig, kChannelCount> ChannelsOf(const CPelmoraDlg& dlg) {
  CIniFile ini;
  ini.SetFileName(dlg.m_strConfigPath);
  const CIniSnapshot now = ini.Read();
  std::array<ChannelConfig, kChannelCount> channels;
  for (int k = 1; k <= kChannelCount; ++k) channels[size_t(k - 1)] = ReadChannelConfig(now, ChannelSection(k));
  return channels;
}
}  // namespace

void ReloadSafety(CPelmoraDlg& dlg, bool report) {
  CSafetyHolder* h = Holder(dlg);
  if (!h) h = new CSafetyHolder(&dlg);
  CIniFile ini;
  ini.SetFileName(dlg.m_strConfigPath);
  const SafetyRead read = ReadSafetySettings(ini.Read());
  h->settings = read.settings;
  h->boardsRead = false;
  dlg.m_writer->SetLimits(read.settings.speedLimit);
  // The rows a limit makes late are marked in the record list and the timeline.
  if (dlg.m_listRecords) dlg.m_listRecords->SetSpeedLimits(read.settings.speedLimit);
  if (dlg.m_timeline) dlg.m_timeline->RowsChanged();
  if (report && !read.problems.isEmpty())
    Ui().MessageBox(&dlg, SafetyProblemsText(read.problems), MsgButtons::Ok, MsgIcon::Warning);
}

const SafetySettings& SafetyOf(CPelmoraDlg& dlg) {
  if (!Holder(dlg)) ReloadSafety(dlg);
  return Holder(dlg)->settings;
}

namespace {
// Boards 2..8's settings read afresh into the holder; what is ignored into `problems`.
void ReadBoardsInto(CPelmoraDlg& dlg, CSafetyHolder& h, QList<SafetyProblem>* problems) {
  const BoardSettings none;
  CIniFile ini;
  ini.SetFileName(dlg.m_strConfigPath);
  h.boards = ReadBoardsSafety(ini.Read(), dlg.m_otherBoards ? dlg.m_otherBoards->Settings() : none, problems);
  h.boardsRead = true;
}
}  // namespace

const std::vector<BoardSafety>& BoardsSafetyOf(CPelmoraDlg& dlg) {
  SafetyOf(dlg);
  CSafetyHolder* h = Holder(dlg);
  const size_t boards = dlg.m_otherBoards ? dlg.m_otherBoards->Settings().boards.size() : 0;
  if (!h->boardsRead || h->boards.size() != boards) ReadBoardsInto(dlg, *h, nullptr);
  if (dlg.m_otherBoards) ApplyBoardLimits(dlg.m_otherBoards->Lines(), h->boards);
  return h->boards;
}

void LoadBoardsSafety(CPelmoraDlg& dlg) {
  SafetyOf(dlg);
  QList<SafetyProblem> problems;
  ReadBoardsInto(dlg, *Holder(dlg), &problems);
  if (dlg.m_otherBoards) ApplyBoardLimits(dlg.m_otherBoards->Lines(), Holder(dlg)->boards);
  if (!problems.isEmpty()) Ui().MessageBox(&dlg, SafetyProblemsText(problems), MsgButtons::Ok, MsgIcon::Warning);
}

void SetUpSafetyCommands(CPelmoraDlg& dlg) {
  if (QAction* a = dlg.MenuAction(ID_HOME)) a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
  if (QAction* a = dlg.MenuAction(ID_EMERGENCY_STOP)) {
    a->setShortcut(QKeySequence(Qt::Key_F12));
    a->setShortcutContext(Qt::ApplicationShortcut);  // the timeline and the other windows too
    new CEmergencyKey(a, &dlg);
  }
}

void OnSafetySettings(CPelmoraDlg& dlg) {
  CSafetyDlg safety(dlg.m_strConfigPath, dlg.m_nPosCh, &dlg);
  if (Ui().RunModal(safety) == IDOK) ReloadSafety(dlg);
}

void OnHome(CPelmoraDlg& dlg) {
  if (dlg.m_playback->IsPlaying()) dlg.OnAutoPlay();
  const SafetySettings& s = SafetyOf(dlg);
  const Pose home = HomePose(s, ChannelsOf(dlg));
  dlg.m_writer->SendPoseWithRamp(home, HomeMoveMs(s));
  if (dlg.m_otherBoards) SendBoardHomes(dlg.m_otherBoards->Lines(), BoardsSafetyOf(dlg), HomeMoveMs(s));
  dlg.m_nPosCh = home;
  dlg.m_nValueCh = home;
  dlg.UpdateData(false);
}

// A recording pass ends first (its last live sample and its rows stop), live
// control next (its polling ends), playback last, with the hold: nothing
// goes out after it until the operator acts again.
void OnEmergencyStop(CPelmoraDlg& dlg) {
  for (QObject* child : dlg.children())
    if (auto* rec = dynamic_cast<CRecordDlg*>(child); rec && rec->Recording()) rec->StopPass();
  if (dlg.m_bSlidersEnabled) dlg.OnEnableSliders();
  dlg.m_playback->EmergencyStop();
  dlg.m_nPosCh = dlg.m_writer->LastSent();  // the sliders where the board was held
  dlg.m_nValueCh = dlg.m_nPosCh;
  dlg.UpdateData(false);
  Ui().Notify(&dlg, Str::T(Str::kEmergencyStopped), MsgIcon::Warning);
}

void AttachLeadInMark(CPelmoraDlg& dlg) {
  auto* mark = new QLabel;
  mark->setObjectName(QStringLiteral("leadInMark"));
  mark->setFocusPolicy(Qt::TabFocus);
  mark->hide();
  dlg.m_timeline->AddToBar(mark);
  auto* poll = new QTimer(mark);
  poll->setInterval(50);
  QObject::connect(poll, &QTimer::timeout, mark, [&dlg, mark] {
    const qint64 left = dlg.m_playback->LeadInLeftMs();
    if (left < 0) {
      mark->hide();
      return;
    }
    const QString text = Str::T(Str::kLeadInRunning).arg(left);
    mark->setText(text);
    mark->setAccessibleName(Str::T(Str::kLeadInName));
    mark->setAccessibleDescription(text);
    mark->show();
  });
  poll->start();
}
