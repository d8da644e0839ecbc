#include "app/PelmoraDlg.h"
#include "sync/WindowSync.h"
#include "app/WindowBoards.h"
#include "app/BoardSelector.h"

#include "app/AboutDlg.h"
#include "app/Captions.h"
#include "app/TransferTable.h"
#include "app/UiSeam.h"
#include "link/BoardConnection.h"
#include "link/BoardGlue.h"
#include "link/BoardWriter.h"
#include "link/DialogTimers.h"
#include "link/MSComm.h"
#include "media/MediaFallback.h"
#include "media/MediaService.h"
#include "res/Strings.h"
#include "res/Templates.h"
#include "lang/LanguageMenu.h"
#include "safety/SafetyUi.h"
#include "sequence/EditGlue.h"
#include "sequence/PlaybackGlue.h"
#include "sequence/SequenceDb.h"
#include "sequence/SequenceDocument.h"

#include <QCloseEvent>
#include <QIcon>
#include <QTimer>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

CPelmoraDlg::CPelmoraDlg(const StartupOptions& options, QWidget* parent)
    : QDialog(parent),
      m_options(options),
      m_mediaFallback(std::make_unique<CMediaFallback>()),
      m_transfer(std::make_unique<CTransferTable>()) {
  m_strMediaTime = Str::T(Str::kZeroMs);
  m_strMediaName = Str::T(Str::kNoMedia);
  m_comm = new CMSComm(this);
  m_writer = new CBoardWriter([comm = m_comm](const QByteArray& bytes) { comm->SetOutput(bytes); });
  m_sequence = new CSequenceDocument;
  m_writer->SetDiscard([comm = m_comm] { comm->DiscardWaiting(); });
  m_playback = new CPlayback(*this, m_writer);
  m_otherBoards = new CWindowBoards(this);
  m_edits = new CEditGlue(*this, *m_sequence);
  m_language = new CLanguageMenu(*this);
  m_board = new CBoardConnection(MakeBoardHost(*this), m_comm);
  m_timers = new CDialogTimers([this](int id) { OnTimer(id); }, this);
  m_media = m_options.mediaFactory ? m_options.mediaFactory() : CreateQtMediaService();
  if (m_media)
    connect(m_media.get(), &CMediaService::LengthKnown, this,
            [this](MCIDEVICEID d, quint32 ms) { Dispatch([&] { OnMediaLengthKnown(d, ms); }, CmdSource::Other); });
  // Queued: an error may be reported from inside a media command, whose
  // handler must finish before the player is put back.
  if (m_media)
    connect(m_media.get(), &CMediaService::Error, this,
            [this](MCIDEVICEID d, const QString& why) { OnMediaError(d, why); }, Qt::QueuedConnection);
}

// The windows of its own go first (a recording pass ends through the window
// while it is whole), then playback before the writer it writes through.
CPelmoraDlg::~CPelmoraDlg() {
  QList<QPointer<QWidget>> windows;
  for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (w->isWindow()) windows << w;
  for (const QPointer<QWidget>& w : windows) delete w.data();
  delete m_playback;
  delete m_writer;
  delete m_edits;
  delete m_sequence;
  delete m_language;
}

bool CPelmoraDlg::Create() {
  if (!m_bCreated) {
    m_bCreated = true;
    BuildControls();
    BuildMenu();
    BuildExchangeTable();
    ConnectCommandMap();
    OnInitDialog();
  }
  return !m_bEnded;
}

int CPelmoraDlg::DoModal() {
  if (!Create()) return m_nEndResult;
  exec();
  return m_nEndResult;
}

void CPelmoraDlg::OnInitDialog() {
  // 1. The controls exist; they show the construction defaults.
  UpdateData(false);
  // 2. A window's system menu belongs to the window manager here; the About
  //    box is reached through the menu "关于" instead.
  // 3. The window's icon.
  setWindowIcon(QIcon(QStringLiteral(":/pelmora.png")));
  // 4. The serial port. When it cannot be opened the window ends (OK), but the
  //    remaining steps still run, so missing files are created all the same.
  if (!OpenSerialPort()) {
    Ui().MessageBox(this, Str::T(Str::kCannotOpenPort), MsgButtons::Ok, MsgIcon::None);
    OnOK();
  }
  // 5 to 7. Channel settings from config.ini (created with defaults when absent).
  ConfigurationStep(m_options.configDir);
  // Boards 2..8: each one with a port gets its line; one that cannot be opened is said, the others play.
  const QStringList unopened = m_otherBoards->OpenLines(
      [this](CBoardWriter* writer) { return MakeBoardHost(*this, writer); }, m_options.boards);
  if (!unopened.isEmpty()) Ui().MessageBox(this, unopened.join(u'\n'), MsgButtons::Ok, MsgIcon::Warning);
  m_playback->Engine().SetBoardLines(m_otherBoards->Lines());
  LoadBoardsSafety(*this);  // their home poses and speed limits, as channels 1..16 have theirs
  // The single-channel test takes every board's channels.
  if (m_otherBoards->Any()) m_transfer->SetRange(1022, 1, kChannelCount * m_otherBoards->Settings().HighestBoard());
  // A board's port chosen, closed, lost or back: playback sends to the boards that have one.
  connect(m_otherBoards, &CWindowBoards::LinesChanged, this, [this] {
    m_playback->Engine().SetBoardLines(m_otherBoards->Lines());
    BoardsSafetyOf(*this);  // a line opened now takes its board's speed limits too
  });
  BuildBoardSelector(*this);  // only with boards beyond board 1
  SetUpTimeline();  // the music latency kept in config.ini
  // 8. The record list's columns, titled with the channel names read now.
  CreateRecordColumns();
  // 9. Nothing has been sent: the board is taken to stand at 125 everywhere.
  Pose centre;
  centre.fill(125);
  m_writer->Reset(centre);
  m_playback->Attach();  // playback follows the record list's rows and selection
  SetUpWindowSync(*this);  // config.ini's [同步]: following, leading (sync/WindowSync.h)
  // 10. Live control is off until the operator turns it on.
  EnableChannelSliders(false);
  // 11 to 13. The sequence file; an engine error skips the rest.
  Dispatch(
      [this] {
        OpenDefaultDatabase(m_options.dataDir);
        m_sliderInterval->setRange(6, 250);
        m_btnPlay->setEnabled(false);
      },
      CmdSource::Other);
  // The song the sequence was made with is offered once the window runs, as a load offers it.
  QTimer::singleShot(0, this, [this] {
    Dispatch([this] { OfferSongOfSequence(); }, CmdSource::Other);
  });
}

QWidget* CPelmoraDlg::GetDlgItem(int id) const {
  auto it = m_controls.find(id);
  return it == m_controls.end() ? nullptr : it->second;
}

QLineEdit* CPelmoraDlg::Edit(int id) const { return qobject_cast<QLineEdit*>(GetDlgItem(id)); }

QString CPelmoraDlg::GetDlgItemText(int id) const {
  QWidget* w = GetDlgItem(id);
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  return {};
}

void CPelmoraDlg::SetDlgItemText(int id, const QString& text) {
  QWidget* w = GetDlgItem(id);
  ForgetCaption(w);
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
  else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(text);
  else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
}

void CPelmoraDlg::SetDlgItemCaption(int id, const char* source) { SetCaption(GetDlgItem(id), source); }

QAction* CPelmoraDlg::MenuAction(int id) const {
  auto it = m_menuActions.find(id);
  return it == m_menuActions.end() ? nullptr : it->second;
}

// A path and a name: the same in every language (the template's caption,
// which followed the language until now, is gone).
void CPelmoraDlg::SetTitleFromDbPath() {
  ForgetCaption(this, CaptionRole::WindowTitle);
  setWindowTitle(m_strDbPath + Str::Name(Str::kTitleSuffix));
}

void CPelmoraDlg::OnSysCommand(int nID) {
  if ((nID & 0xFFF0) == IDM_ABOUTBOX) OnAbout();
}

void CPelmoraDlg::OnAbout() {
  CAboutDlg about(this);
  Ui().RunModal(about);
}

void CPelmoraDlg::EndDialog(int result) {
  m_playback->Engine().Stop();  // no row goes out once the window has ended
  m_bEnded = true;
  m_nEndResult = result;
  QDialog::done(result == IDOK ? QDialog::Accepted : QDialog::Rejected);
}

// Exit: the values must pass their checks; then the sequence file is closed.
void CPelmoraDlg::OnExit() {
  if (!UpdateData(true)) return;
  CloseSequenceDatabase();
  EndDialog(IDOK);
}

// OK: a checked transfer in, then the end; the sequence file stays open.
void CPelmoraDlg::OnOK() {
  if (UpdateData(true)) EndDialog(IDOK);
}

// Cancel (Escape among others): the end at once, without a transfer.
void CPelmoraDlg::OnCancel() { EndDialog(IDCANCEL); }

void CPelmoraDlg::accept() { OnOK(); }
void CPelmoraDlg::reject() { OnCancel(); }

// The close box: the sequence file is closed, then the window ends as by Cancel.
void CPelmoraDlg::closeEvent(QCloseEvent* event) {
  if (m_bEnded) {
    event->accept();
    return;
  }
  event->ignore();
  Dispatch([this] { CloseSequenceDatabase(); }, CmdSource::Other);
  OnCancel();
}

void CPelmoraDlg::OnCommEvent() {
  if (m_comm->GetCommEvent() == CMSComm::comEvReceive) m_comm->GetInput();  // the board's bytes are not used
  UpdateData(false);
}

// The serial device went away (a pulled adapter): the port is closed already;
// the operator hears of it once, later messages are dropped until the device
// comes back (link/BoardConnection.cpp).
void CPelmoraDlg::OnPortLost(const QString& why) { m_board->OnPortLost(why); }
