/*
 * Plays a show file through the main window. A timer ticks the runner, which acts on the deck; the
 * deck calls Host, and Host uses the dialog's own handlers, so a show takes the same paths as the
 * operator. Open loads a show, makes the panel on first use, binds the trigger keys and starts the
 * timer; Reload replaces the show from the same file. Each layer refers to the one below it, which
 * fixes the order of building and tearing down.
 */
#include "app/WindowShow.h"

#include "app/EngineError.h"
#include "app/FileFolders.h"
#include "app/PelmoraDlg.h"
#include "app/UiSeam.h"
#include "res/StringsShowWindow.h"
#include "safety/SafetySettings.h"
#include "safety/SafetyUi.h"
#include "sequence/PlaybackGlue.h"
#include "sequence/RecordList.h"
#include "showlist/ShowPanel.h"
#include "showlist/ShowRunner.h"
#include "showlist/WindowDeck.h"

#include <QAction>
#include <QDateTime>
#include <QFileInfo>
#include <QKeySequence>
#include <QShortcut>
#include <QTimer>

namespace {
constexpr int kTickMs = 200;
}

// What the deck asks of the window, done as its menus and buttons do it.
class CWindowShow::Host : public CShowWindowHost {
 public:
  explicit Host(CPelmoraDlg& dlg) : m_dlg(dlg) {}

  bool OpenItem(const QString& sequence, const QString& media, QString* why) override {
    // Both files are checked before either is opened, so missing media leaves the loaded sequence
    // in place. An empty media path means the item has none.
    if (!QFileInfo(sequence).isFile() || (!media.isEmpty() && !QFileInfo(media).isFile())) {
      *why = QFileInfo(sequence).isFile() ? media : sequence;
      return false;
    }
    try {
      // The paths are compared as text, and a sequence that is already open is not loaded again.
      if (m_dlg.m_strDbPath != sequence) m_dlg.OpenSequenceAsLoaded(sequence);
    } catch (const CEngineError& e) {
      *why = sequence + QStringLiteral(": ") + e.description;
      return false;
    }
    if (!media.isEmpty() && m_dlg.m_strMediaPath != media) m_dlg.OpenMediaFile(media);
    return true;
  }
  // OnAutoPlay is a toggle, so it is called only while nothing plays; otherwise it would stop the
  // playback. Whether it started is read back from IsPlaying.
  bool StartPlaying(bool once) override {
    if (m_dlg.m_listRecords->GetItemCount() == 0) return false;
    m_dlg.m_playback->SetPlaysOnce(once);
    m_dlg.m_listRecords->SetSelectionMark(0);
    if (!m_dlg.m_playback->IsPlaying()) m_dlg.OnAutoPlay();
    return m_dlg.m_playback->IsPlaying();
  }
  bool IsPlaying() override { return m_dlg.m_playback->IsPlaying(); }
  int RowBeingPlayed() override { return m_dlg.m_playback->RowBeingSent(); }
  void StopPlaying() override {
    if (m_dlg.m_playback->IsPlaying()) m_dlg.OnAutoPlay();
  }
  void EndAfterPass() override { m_dlg.m_playback->Engine().EndAfterPass(); }
  void EmergencyStop() override { OnEmergencyStop(m_dlg); }
  int Home() override {
    OnHome(m_dlg);  // playback stopped, then the home move
    // The time comes from the safety settings and is not measured.
    return HomeMoveMs(SafetyOf(m_dlg));
  }

 private:
  CPelmoraDlg& m_dlg;
};

CWindowShow::CWindowShow(CPelmoraDlg& dlg)
    : QObject(&dlg), m_dlg(dlg), m_host(std::make_unique<Host>(dlg)), m_tick(new QTimer(this)) {
  m_deck = std::make_unique<CWindowDeck>(*m_host);
  m_runner = std::make_unique<CShowRunner>(*m_deck, [] { return QDateTime::currentDateTime(); });
  m_runner->onSay = [this](const QString& t) { Say(t); };
  m_runner->onChanged = [this] {
    if (m_panel) m_panel->Refresh();
  };
  m_tick->setInterval(kTickMs);
  connect(m_tick, &QTimer::timeout, this, [this] {
    m_runner->Tick();
    if (m_panel) m_panel->Refresh();
  });
}

// The runner refers to the deck and the deck to the host, so they go in that order, after the
// timer that calls the runner has stopped.
CWindowShow::~CWindowShow() {
  m_tick->stop();
  m_runner.reset();
  m_deck.reset();
}

// Without a panel, before the first successful Open, the text is dropped.
void CWindowShow::Say(const QString& text) {
  if (m_panel) m_panel->Say(text);
}

bool CWindowShow::Open(const QString& path) {
  // The file is read before anything changes, so a refused one leaves the current show, its keys
  // and m_file as they were.
  const ShowRead read = ReadShowFile(path);
  if (!read.show) {
    Ui().MessageBox(&m_dlg, read.Refusal(), MsgButtons::Ok, MsgIcon::Warning);
    return false;
  }
  m_deck->Interrupt();
  m_file = path;
  m_runner->SetShow(*read.show);
  if (!m_panel) {
    m_panel = new CShowPanel(*m_runner, &m_dlg);
    // Closing the panel only hides it, so m_panel stays valid and the next Open shows it again.
    m_panel->setAttribute(Qt::WA_DeleteOnClose, false);
  }
  // Needs both the runner's new show and the panel, as the keys are bound to each window.
  SetKeys();
  m_panel->ShowItems();
  m_panel->show();
  m_panel->raise();
  m_tick->start();
  m_runner->Begin();
  return true;
}

void CWindowShow::Reload() {
  if (m_file.isEmpty()) return;
  // Keys and items are rebuilt only when the runner accepts the file.
  if (m_runner->Reload(ReadShowFile(m_file)) && m_panel) {
    SetKeys();
    m_panel->ShowItems();
  }
}

// Each key trigger as a key of the main window and of the 演出 window.
void CWindowShow::SetKeys() {
  // Old shortcuts go first: Qt treats two equal shortcuts in one window as ambiguous and would not
  // send activated.
  for (QShortcut* k : m_keys) delete k;
  m_keys.clear();
  QStringList refused;
  for (const ShowTrigger& t : m_runner->CurrentShow().triggers) {
    if (t.kind != ShowTrigger::Kind::Key) continue;
    const QString why = KeyTriggerRefusal(m_dlg, t.source);
    if (!why.isEmpty()) {
      Say(why);
      refused << t.source;
      continue;
    }
    // A window shortcut works only while its own window is active, so each accepted key gets two:
    // three keys make six shortcuts.
    for (QWidget* w : {static_cast<QWidget*>(&m_dlg), static_cast<QWidget*>(m_panel)}) {
      auto* k = new QShortcut(QKeySequence(t.source), w);
      k->setContext(Qt::WindowShortcut);
      // KeyTriggerRefusal skips shortcuts of this name, so the show's own keys do not count as
      // taken.
      k->setObjectName(QStringLiteral("showKey"));
      const QString key = t.source;
      connect(k, &QShortcut::activated, this, [this, key] { m_runner->Key(key); });
      m_keys.push_back(k);
    }
  }
  m_panel->SetRefusedKeys(refused);
}

// Returns an empty text when the key is free, otherwise the reason with the name of what holds it.
// The search covers the actions and shortcuts among the dialog's children.
QString KeyTriggerRefusal(CPelmoraDlg& dlg, const QString& key) {
  const QKeySequence wanted(key);
  if (wanted.isEmpty() || wanted.toString() == QString())
    return Str::T(Str::kShowKeyUnknown).arg(key);
  // Keys the window takes itself: Space (自动播放 in the lists) and F12 (急停, from every window).
  for (const char* own : {"Space", "F12"})
    if (wanted == QKeySequence(QString::fromLatin1(own))) return Str::T(Str::kShowKeyTaken).arg(key, QString::fromLatin1(own));
  for (const QAction* a : dlg.findChildren<QAction*>())
    for (const QKeySequence& s : a->shortcuts())
      if (s == wanted) return Str::T(Str::kShowKeyTaken).arg(key, a->text().remove(u'&'));
  for (const QShortcut* s : dlg.findChildren<QShortcut*>())
    if (s->objectName() != QStringLiteral("showKey") && s->key() == wanted)
      return Str::T(Str::kShowKeyTaken).arg(key, s->whatsThis().isEmpty() ? s->key().toString() : s->whatsThis());
  return {};
}

void OnOpenShow(CPelmoraDlg& dlg) {
  FileDialogRequest request;
  request.filter = Str::T(Str::kShowFileFilter);
  const QStringList chosen = FileDialogOfKind(&dlg, request, DialogFolder::kShow);
  if (chosen.isEmpty()) return;
  // Made on the first choice of a file and owned by the dialog. If that file is refused, m_file
  // stays empty and Reload does nothing.
  if (!dlg.m_show) dlg.m_show = new CWindowShow(dlg);
  dlg.m_show->Open(chosen.front());
}

void OnReloadShow(CPelmoraDlg& dlg) {
  if (dlg.m_show) dlg.m_show->Reload();
}
