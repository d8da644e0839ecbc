#include "record/RecordGlue.h"

#include "app/PelmoraDlg.h"
#include "config/ChannelPairsUi.h"
#include "config/ChannelPairs.h"
#include "app/FramePlace.h"
#include "app/WindowBoards.h"
#include "app/WindowPlacement.h"
#include "link/BoardWriter.h"
#include "sequence/EditGlue.h"
#include "record/RecordDlg.h"
#include "record/RecordHost.h"
#include "record/RecordKeep.h"
#include "res/Templates.h"
#include "sequence/BoardPath.h"
#include "sequence/EditHistory.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "sequence/SequenceDocument.h"
#include "link/DialogTimers.h"
#include "link/MSComm.h"
#include "sequence/PlaybackGlue.h"
#include "timeline/BeatGridStore.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QSlider>

namespace {

constexpr int kJumpEdit = 1048;
constexpr int kLiveTimer = 0;

class CDialogRecordHost : public CRecordHost {
 public:
  CDialogRecordHost(CPelmoraDlg& dlg, CSequenceDocument& sequence) : m_dlg(dlg), m_sequence(sequence) {}

  Pose Inputs() override {
    Pose p{};
    for (int i = 0; i < 16; ++i) p[size_t(i)] = m_dlg.m_sliderCh[size_t(i)]->value();
    return p;
  }
  void ShowInput(int index, int position) override { ShowAnyInput(index, position); }

  // Boards 2..: the window keeps the positions of the boards not shown.
  int BoardCount() override { return 1 + int(m_dlg.m_otherBoards->Extra().size()) / 16; }
  int ShownBoard() override { return m_dlg.m_otherBoards->Shown(); }
  std::vector<int> AllInputs() override {
    const Pose shown = Inputs();
    if (!m_dlg.m_otherBoards->Any()) return std::vector<int>(shown.begin(), shown.end());
    const Pose board1 = m_dlg.m_otherBoards->Board1Pose(shown);
    std::vector<int> all(board1.begin(), board1.end());
    const std::vector<int> extra = m_dlg.m_otherBoards->ExtraNow(shown);
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
  }
  void ShowAnyInput(int index, int position) override {
    const int shown = ShownBoard();
    if (index / 16 + 1 == shown) {
      m_dlg.m_sliderCh[size_t(index % 16)]->setValue(position);
      return;
    }
    // Another board's channel: kept in the window's poses, its sliders untouched.
    std::vector<int> all = AllInputs();
    if (index < 0 || size_t(index) >= all.size()) return;
    all[size_t(index)] = position;
    Pose board1{};
    std::copy(all.begin(), all.begin() + 16, board1.begin());
    const Pose now = m_dlg.m_otherBoards->SetPoses(board1, std::vector<int>(all.begin() + 16, all.end()));
    for (int k = 0; k < 16; ++k) m_dlg.m_sliderCh[size_t(k)]->setValue(now[size_t(k)]);
  }
  std::optional<Pose> LastSentOf(int board) override {
    if (board == 1) return LastSent();
    for (const BoardLine& l : m_dlg.m_otherBoards->Lines())
      if (l.board == board) return l.writer->LastSent();
    return std::nullopt;
  }
  void SendTo(int board, const QByteArray& bytes, const Pose& lastSent) override {
    if (board == 1) return Send(bytes, lastSent);
    for (const BoardLine& l : m_dlg.m_otherBoards->Lines())
      if (l.board == board) l.writer->SendDirectMessages(bytes);
  }
  QString ConfigPath() override { return m_dlg.m_strConfigPath; }

  qint64 SelectedLineMs() override {
    const int line = m_dlg.m_listRecords->GetSelectionMark();
    if (line < 0) return -1;
    qint64 ms = 0;
    const std::vector<MotionRecord> rows = Rows();
    for (int i = 0; i < line && i < int(rows.size()); ++i) ms += BoardPath::RowSpanMs(rows[size_t(i)].stepTime);
    return ms;
  }
  int BarMs() override {
    if (!m_sequence.Database().IsOpen()) return 0;
    const std::optional<BeatGrid> grid = ReadBeatGrid(m_sequence.Database().Handle());
    return grid && grid->bpm > 0 ? int(4 * 60000.0 / grid->bpm) : 0;
  }

  // A medium chosen in the player (stopped, playing or paused) sets the clock.
  bool HasMedia() override { return m_dlg.m_bMediaOpened; }
  void PlayMediaFrom(qint64 ms) override {
    // A stopped medium is started first (opened and prepared), then moved.
    if (m_dlg.m_bMediaStopped) m_dlg.Dispatch([this] { m_dlg.OnMediaPlayPause(); }, CPelmoraDlg::CmdSource::Other);
    m_dlg.SetDlgItemText(kJumpEdit, QString::number(ms));
    m_dlg.Dispatch([this] { m_dlg.OnMediaJump(); }, CPelmoraDlg::CmdSource::Other);
    if (m_dlg.m_bMediaPaused) m_dlg.Dispatch([this] { m_dlg.OnMediaPlayPause(); }, CPelmoraDlg::CmdSource::Other);
  }
  qint64 MediaMs() override { return m_dlg.QueryMediaStatus(CPelmoraDlg::MCI_STATUS_POSITION); }
  void PauseMedia() override {
    if (!m_dlg.m_bMediaPaused) m_dlg.Dispatch([this] { m_dlg.OnMediaPlayPause(); }, CPelmoraDlg::CmdSource::Other);
  }

  // Live sends go through the board's one writer, message by message, so
  // that they never mix with the rows' moves the engine writes meanwhile.
  Pose LastSent() override { return m_dlg.m_writer->LastSent(); }
  void Send(const QByteArray& bytes, const Pose&) override { m_dlg.m_writer->SendDirectMessages(bytes); }
  // The rows from the line that begins at `ms` (the pass starts on a line's
  // start, or at 0), on the playback engine with the armed channels masked.
  // Live control's own polling rests meanwhile: it would send the sliders of
  // the channels the rows move back to where the sliders stand.
  void PlayRowsFrom(qint64 ms, quint16 notSent) override {
    std::vector<int> channels;
    for (int i = 0; i < 16; ++i)
      if (notSent & (1u << i)) channels.push_back(i);
    PlayRowsFromAll(ms, channels);
  }
  void PlayRowsFromAll(qint64 ms, const std::vector<int>& notSent) override {
    ChannelFlags skip{};
    std::vector<ChannelFlags> boards(size_t(BoardCount() - 1));
    for (int ch : notSent) {
      if (ch < 16) skip[size_t(ch)] = true;
      else if (size_t(ch / 16 - 1) < boards.size()) boards[size_t(ch / 16 - 1)][size_t(ch % 16)] = true;
    }
    // The armed channels' sliders of the board shown are the hand's, live
    // control on or not (a linked channel stays derived).
    const ChannelPairs& pairs = ChannelPairsOf(m_dlg);
    const int first = 16 * (ShownBoard() - 1);
    for (int ch : notSent)
      if (ch >= first && ch < first + 16 && !IsLinked(pairs, ch + 1)) m_dlg.m_sliderCh[size_t(ch - first)]->setEnabled(true);
    const int line = LineAt(ms);
    if (line < 0) return;
    if (m_dlg.m_bSlidersEnabled) m_dlg.m_timers->KillTimer(kLiveTimer);
    m_dlg.m_playback->PlayUnder(line, skip, boards);
  }
  void StopRows() override {
    m_dlg.m_playback->StopUnder();
    m_dlg.EnableChannelSliders(m_dlg.m_bSlidersEnabled);
    if (m_dlg.m_bSlidersEnabled) m_dlg.m_timers->SetTimer(kLiveTimer, m_dlg.m_nTimeSet);
  }

  std::vector<MotionRecord> Rows() override { return m_sequence.Records(); }
  std::vector<Ease> Eases() override { return m_sequence.Eases(); }
  QString WritePass(const PassMerge& merge) override {
    QString error;
    m_dlg.Dispatch(
        [&] {
          try {
            m_dlg.m_edits->FollowRowChange(m_dlg.m_edits->History().Replace(merge.first, merge.count, merge.rows, merge.eases));
          } catch (const CEngineError& e) {
            error = e.description;
          }
        },
        CPelmoraDlg::CmdSource::Other);
    return error;
  }

 private:
  // The line whose row starts at media time `ms`, rows end to end from 0; -1 past the last.
  int LineAt(qint64 ms) {
    const std::vector<MotionRecord> rows = Rows();
    qint64 at = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      if (at >= ms) return int(i);
      at += BoardPath::RowSpanMs(rows[i].stepTime);
    }
    return -1;
  }
  CPelmoraDlg& m_dlg;
  CSequenceDocument& m_sequence;
};

}  // namespace

namespace {
// A click on a channel's name above its slider arms or disarms that channel
// in the record dialog (the dialog's boxes are the keyboard's way).
class CArmByName : public QObject {
 public:
  CArmByName(CPelmoraDlg& dlg, CRecordDlg& rec) : QObject(&rec), m_dlg(dlg), m_rec(rec) {
    for (int k = 1; k <= 16; ++k)
      if (QWidget* label = dlg.GetDlgItem(ChannelLabelId(k))) label->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonRelease || !m_rec.isVisible() || m_rec.Recording()) return false;
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
    for (int k = 1; k <= 16; ++k)
      if (watched == m_dlg.GetDlgItem(ChannelLabelId(k))) m_rec.ToggleArmed(ShownChannel(m_dlg, k) - 1);
    return false;
  }

 private:
  CPelmoraDlg& m_dlg;
  CRecordDlg& m_rec;
};
}  // namespace

void OpenRecording(CPelmoraDlg& dlg) {
  CRecordDlg* rec = dlg.findChild<CRecordDlg*>(QString(), Qt::FindDirectChildrenOnly);
  const bool first = !rec;
  CRecordPlaceKeeper* keeper = nullptr;
  if (!rec) {
    rec = new CRecordDlg(std::make_unique<CDialogRecordHost>(dlg, *dlg.m_sequence), &dlg);
    new CArmByName(dlg, *rec);
    // The boxes follow the board the window shows.
    rec->ShowBoard(dlg.m_otherBoards->Shown());
    if (auto* selector = dlg.findChild<QComboBox*>(QStringLiteral("boardSelector")))
      QObject::connect(selector, &QComboBox::activated, rec, [&dlg, rec] { rec->ShowBoard(dlg.m_otherBoards->Shown()); });
    keeper = new CRecordPlaceKeeper(*rec, dlg.m_strConfigPath);
  }
  rec->show();
  if (first) {
    // Off the channel sliders it records from: at the top of the column
    // beside the main window (app/WindowPlacement.h), or where the operator
    // left it last time; never off the screen.
    const QScreen* screen = dlg.screen();
    const QRect avail = screen ? screen->availableGeometry() : dlg.frameGeometry();
    const std::optional<QPoint> kept = ReadRecordPlace(dlg.m_strConfigPath);
    // By its frame (until framed, taken to be the main window's), so its title bar is on the screen.
    auto place = [rec, &dlg, avail, kept, keeper](const QMargins& margins) {
      const QSize edges(margins.left() + margins.right(), margins.top() + margins.bottom());
      const QPoint at = kept ? *kept : PlanWindows(avail, dlg.frameGeometry()).board.topLeft();
      PlaceFrame(*rec, QRect(at, rec->size() + edges), avail, margins);
      keeper->Placed(rec->pos());
    };
    const QMargins margins = FrameMargins(*rec, FrameMargins(dlg));
    place(margins);
    PlaceAgainWhenFramed(*rec, margins, place);
  }
  rec->raise();
  rec->activateWindow();
}
