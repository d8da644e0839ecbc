// The main window's side of the timeline: the menu item and its key, the
// latency read at start-up, and the host through which the timeline acts
// with the window's own handlers: a block is selected as a click in the
// record list selects a line, the waveform moves the media as the jump
// button does, and a step time is written as "修改" writes it, undoably.
#include "app/PelmoraDlg.h"
#include "app/WindowBoards.h"
#include "sound/SoundGlue.h"
#include "sequence/EditGlue.h"
#include "sequence/PlaybackGlue.h"

#include "config/ChannelPairs.h"
#include "config/ChannelPairsUi.h"
#include "record/RecordGlue.h"
#include "media/MediaSeek.h"
#include "lang/Language.h"
#include "res/Templates.h"
#include "sequence/EditHistory.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "sequence/SequenceDocument.h"
#include "sequence/WriteFailure.h"
#include "sequence/SequenceUi.h"
#include "timeline/BeatGridStore.h"
#include "timeline/GroupGlue.h"
#include "timeline/TimelineHost.h"
#include "timeline/TimelineRows.h"
#include "timeline/TimelineSettings.h"
#include "safety/SafetyUi.h"
#include "safety/SafetySettings.h"
#include "timeline/TimelineWindow.h"

#include <QAction>
#include <QLineEdit>
#include <QSlider>

namespace {

class CDialogTimelineHost : public CTimelineHost {
 public:
  CDialogTimelineHost(CPelmoraDlg& dlg, CSequenceDocument& sequence) : m_dlg(dlg), m_sequence(sequence) {}

  quint64 FileSerial() override { return m_sequence.FileSerial(); }
  std::vector<TimelineRow> Rows() override { return ReadTimelineRows(m_sequence.Rows()); }
  SpeedLimit::Limits SpeedLimits() override { return SafetyOf(m_dlg).speedLimit; }
  int SelectedLine() override { return m_dlg.m_listRecords->GetSelectionMark(); }

  std::vector<int> SelectedLines() override { return m_dlg.m_listRecords->SelectedLines(); }

  void SelectLine(int line) override {
    m_dlg.m_listRecords->SetSelectionMark(line);
    m_dlg.Dispatch([this] { m_dlg.OnRecordListClick(); }, CPelmoraDlg::CmdSource::Other);
  }

  void SelectLines(const std::vector<int>& lines, int mark) override { SelectGroupLines(m_dlg, lines, mark); }
  bool ChangeStepTimes(const std::vector<std::pair<int, int>>& stepTimes) override {
    return WriteGroupStepTimes(m_dlg, stepTimes);
  }
  void DeleteSelected() override { DeleteGroupLines(m_dlg); }

  // After the write the line's step time comes into the interval field as a
  // click loads it, so that "修改" does not write the old one back.
  bool ChangeStepTime(int line, int stepTime) override {
    bool written = false;
    m_dlg.Dispatch(
        [&] {
          written = m_dlg.m_edits->ChangeRecordStepTime(line, stepTime);
          if (written) m_dlg.OnRecordListClick();
        },
        CPelmoraDlg::CmdSource::Other);
    return written;
  }

  bool SetEase(const std::vector<int>& lines, Ease ease) override {
    bool written = false;
    m_dlg.Dispatch(
        [&] {
          if (!SequenceOpenOrTell(&m_dlg)) return;
          m_dlg.m_edits->FollowRowChange(m_dlg.m_edits->History().SetEases(lines, ease));
          written = true;
        },
        CPelmoraDlg::CmdSource::Other);
    return written;
  }

  // The pose "添加" would add; the new line is then loaded as a click loads it.
  bool AddPoseRow(int line, int stepTime, int restStepTime, int totalTime) override {
    bool written = false;
    m_dlg.Dispatch(
        [&] {
          if (!SequenceOpenOrTell(&m_dlg)) return;
          m_dlg.UpdateData(true);
          MotionRecord r;
          r.stepTime = stepTime;
          r.totalTime = totalTime;
          r.positions = m_dlg.m_otherBoards->Board1Pose(m_dlg.m_nPosCh);  // the sliders may show another board
          r.extra = m_dlg.m_otherBoards->ExtraNow(m_dlg.m_nPosCh);
          ApplyLinks(r.positions, r.extra, ChannelPairsOf(m_dlg));
          const int count = m_sequence.RowCount();
          if (line < 0 || line > count) return;
          m_dlg.m_edits->FollowRowChange(line == count ? m_dlg.m_edits->History().Insert(count, r)
                                              : m_dlg.m_edits->History().SplitRow(line, r, restStepTime));
          written = true;
          m_dlg.OnRecordListClick();
        },
        CPelmoraDlg::CmdSource::Other);
    return written;
  }

  std::optional<BeatGrid> ReadGrid() override {
    return m_sequence.Database().IsOpen() ? ReadBeatGrid(m_sequence.Database().Handle()) : std::nullopt;
  }
  QString WriteGrid(const std::optional<BeatGrid>& grid) override {
    if (!m_sequence.Database().IsOpen()) return {};
    try {
      WriteBeatGrid(m_sequence.Database().Handle(), grid);
    } catch (const CEngineError& e) {
      return EngineReason(e);  // in the window's language
    }
    return {};
  }

  // Every board's channels: 16 for board 1 alone.
  int ChannelCount() override {
    CWindowBoards& boards = *m_dlg.m_otherBoards;
    return boards.Any() ? kChannelCount * boards.Settings().HighestBoard() : kChannelCount;
  }
  std::vector<std::vector<int>> ExtraRows() override { return m_dlg.m_otherBoards->ExtraRows(m_sequence); }
  // The lanes' names are the sliders' labels (board 1's while another board
  // is shown), and config.ini's for the other boards, in the language of the run.
  QString ChannelName(int k) override {
    CWindowBoards& boards = *m_dlg.m_otherBoards;
    if (k < kChannelCount)
      return ShownChannelName(k + 1, boards.Shown() == 1 ? m_dlg.m_strLabelNames[size_t(k)] : boards.board1Names[size_t(k)]);
    const BoardConfig* c = boards.Config(k / kChannelCount + 1);
    return ShownChannelName(k + 1, c ? c->channels[size_t(k % kChannelCount)].name : QString());
  }
  std::pair<int, int> ChannelRange(int k) override {
    CWindowBoards& boards = *m_dlg.m_otherBoards;
    if (k < kChannelCount && boards.Shown() != 1) return boards.board1Ranges[size_t(k)];
    if (k >= kChannelCount) {
      const BoardConfig* c = boards.Config(k / kChannelCount + 1);
      const ChannelConfig ch = c ? c->channels[size_t(k % kChannelCount)] : DefaultChannelConfig(k + 1);
      return {ch.minLimit, ch.maxLimit};
    }
    const QSlider* s = m_dlg.m_sliderCh[size_t(k)];
    return s ? std::pair<int, int>{s->minimum(), s->maximum()} : std::pair<int, int>{0, 250};
  }
  // The row's pose with one channel changed (of any board), written as one
  // command of the edit history; the line is then loaded as a click loads it.
  bool ChangePosition(int line, int k, int position) override {
    bool written = false;
    m_dlg.Dispatch(
        [&] {
          if (!m_sequence.IsOpen() || line < 0 || line >= m_sequence.RowCount()) return;
          GoToRow(line);
          Pose pose = ReadRecord().positions;
          std::vector<std::vector<int>> extras;
          if (k < kChannelCount) {
            pose[size_t(k)] = position;
          } else {
            std::vector<int> extra = m_dlg.m_otherBoards->ExtraOfRow(m_sequence, line);
            if (size_t(k - kChannelCount) >= extra.size()) return;
            extra[size_t(k - kChannelCount)] = position;
            extras.push_back(std::move(extra));
          }
          m_dlg.m_edits->FollowRowChange(m_dlg.m_edits->History().ModifyPoses({{line, pose}}, extras));
          m_dlg.OnRecordListClick();
          written = true;
        },
        CPelmoraDlg::CmdSource::Other);
    return written;
  }
  // With live control on, the slider moves and its polling sends it, as a
  // slider dragged by hand; otherwise nothing reaches the board. A channel
  // of a board not shown waits in the window's pose of it.
  void FollowPosition(int k, int position) override {
    if (!m_dlg.m_bSlidersEnabled) return;
    CWindowBoards& boards = *m_dlg.m_otherBoards;
    const int board = k / kChannelCount + 1;
    if (board == boards.Shown()) {
      if (QSlider* s = m_dlg.m_sliderCh[size_t(k % kChannelCount)]) s->setValue(position);
    } else if (board > 1) {
      std::vector<int> extra = boards.Extra();
      if (size_t(k - kChannelCount) < extra.size()) extra[size_t(k - kChannelCount)] = position;
      boards.SetExtra(extra);
    }
  }

  QString MediaPath() override { return m_dlg.m_bMediaOpened ? m_dlg.m_strMediaPath : QString(); }
  std::optional<qint64> MediaPosition() override {
    if (m_dlg.m_bMediaStopped) return std::nullopt;
    return qint64(m_dlg.QueryMediaStatus(CPelmoraDlg::MCI_STATUS_POSITION));
  }
  bool MediaPlaying() override { return !m_dlg.m_bMediaStopped && !m_dlg.m_bMediaPaused; }
  qint64 MediaLength() override { return m_dlg.m_bMediaStopped ? 0 : qint64(m_dlg.m_nMediaLength); }
  // The jump target goes into the jump edit, and the jump button's command
  // runs; a stopped medium is started and held there first.
  void JumpTo(qint64 ms) override { SeekMedium(m_dlg, ms); }

  // The row playback sent last, as the engine reported it.
  int RowBeingSent() override {
    const int line = m_dlg.m_playback->RowBeingSent();
    return line < m_dlg.m_listRecords->GetItemCount() ? line : -1;
  }
  int MediaLatency() override { return m_dlg.m_playback->MediaLatency(); }
  QString SetMediaLatency(int ms) override {
    m_dlg.m_playback->SetMediaLatency(std::clamp(ms, kMinMediaLatencyMs, kMaxMediaLatencyMs));
    return WriteMediaLatency(m_dlg.m_strConfigPath, m_dlg.m_playback->MediaLatency());
  }
  void SetLoopRange(std::optional<LoopRange> range) override { m_dlg.m_playback->SetLoopRange(range); }
  QString ConfigPath() override { return m_dlg.m_strConfigPath; }
  void Record() override { OpenRecording(m_dlg); }

 private:
  CPelmoraDlg& m_dlg;
  CSequenceDocument& m_sequence;
};

}  // namespace

void CPelmoraDlg::SetUpTimeline() {
  m_playback->SetMediaLatency(ReadMediaLatency(m_strConfigPath));
  if (QAction* a = MenuAction(ID_TIMELINE)) a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
}

void CPelmoraDlg::OnTimeline() {
  if (!m_timeline) {
    m_timeline = new CTimelineWindow(std::make_unique<CDialogTimelineHost>(*this, *m_sequence), this);
    AttachSoundTools(*this);
    AttachGroupTools(*this);
    AttachLeadInMark(*this);
    // Undo and redo, copy and paste of the selected lines work from the timeline's window too.
    for (int id : {ID_EDIT_UNDO, ID_EDIT_REDO, ID_EDIT_COPY_ROW, ID_EDIT_PASTE_ROWS})
      if (QAction* a = MenuAction(id)) m_timeline->addAction(a);
    m_playback->AddToggleKeyTo(m_timeline);  // Space starts and stops playback there too
    // The record list mirrors the rows line for line: any change of its
    // lines is a change of rows.
    QAbstractItemModel* lines = m_listRecords->model();
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
      connect(lines, signal, m_timeline, [this] { m_timeline->RowsChanged(); });
    connect(lines, &QAbstractItemModel::dataChanged, m_timeline, [this] { m_timeline->RowsChanged(); });
    connect(lines, &QAbstractItemModel::modelReset, m_timeline, [this] { m_timeline->RowsChanged(); });
    // The list's mark is its current line when that line is selected. A click
    // makes the line current before it selects it, so both changes count.
    QItemSelectionModel* marks = m_listRecords->selectionModel();
    connect(marks, &QItemSelectionModel::currentChanged, m_timeline, [this] { m_timeline->SelectionChanged(); });
    connect(marks, &QItemSelectionModel::selectionChanged, m_timeline, [this] { m_timeline->SelectionChanged(); });
  }
  m_timeline->ShowBeside();
}
