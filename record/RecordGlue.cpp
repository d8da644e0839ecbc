#include "record/RecordGlue.h"

#include "app/PelmoraDlg.h"
#include "link/BoardWriter.h"
#include "sequence/EditGlue.h"
#include "record/RecordDlg.h"
#include "record/RecordHost.h"
#include "sequence/BoardPath.h"
#include "sequence/EditHistory.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "link/MSComm.h"
#include "timeline/BeatGridStore.h"

#include <QLineEdit>
#include <QSlider>

namespace {

constexpr int kJumpEdit = 1048;

class CDialogRecordHost : public CRecordHost {
 public:
  explicit CDialogRecordHost(CPelmoraDlg& dlg) : m_dlg(dlg) {}

  Pose Inputs() override {
    Pose p{};
    for (int i = 0; i < 16; ++i) p[size_t(i)] = m_dlg.m_sliderCh[size_t(i)]->value();
    return p;
  }
  void ShowInput(int index, int position) override { m_dlg.m_sliderCh[size_t(index)]->setValue(position); }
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
    if (!g_database.IsOpen()) return 0;
    const std::optional<BeatGrid> grid = ReadBeatGrid(g_database.Handle());
    return grid && grid->bpm > 0 ? int(4 * 60000.0 / grid->bpm) : 0;
  }

  // A medium open in the player (playing or paused) sets the clock.
  bool HasMedia() override { return m_dlg.m_bMediaOpened && !m_dlg.m_bMediaStopped; }
  void PlayMediaFrom(qint64 ms) override {
    m_dlg.SetDlgItemText(kJumpEdit, QString::number(ms));
    m_dlg.Dispatch([this] { m_dlg.OnMediaJump(); }, CPelmoraDlg::CmdSource::Other);
    if (m_dlg.m_bMediaPaused) m_dlg.Dispatch([this] { m_dlg.OnMediaPlayPause(); }, CPelmoraDlg::CmdSource::Other);
  }
  qint64 MediaMs() override { return m_dlg.QueryMediaStatus(CPelmoraDlg::MCI_STATUS_POSITION); }
  void PauseMedia() override {
    if (!m_dlg.m_bMediaPaused) m_dlg.Dispatch([this] { m_dlg.OnMediaPlayPause(); }, CPelmoraDlg::CmdSource::Other);
  }

  Pose LastSent() override { return m_dlg.m_writer->LastSent(); }
  // The armed channels' newest positions, as direct messages through the one
  // writer of the line (channel by channel, as live control sends them).
  void Send(const QByteArray&, const Pose& lastSent) override {
    Pose target = m_dlg.m_writer->LastSent();
    for (size_t i = 0; i < target.size(); ++i) target[i] = lastSent[i];
    while (m_dlg.m_writer->SendChangedChannel(target) > 0) {
    }
  }
  // The unarmed channels' playback belongs to the playback engine (one owner
  // of every write to the board, with a mask of channels it leaves alone);
  // until the window has one, a pass records over a board whose other
  // channels stand where they are.
  void PlayRowsFrom(qint64, quint16) override {}
  void StopRows() override {}

  std::vector<MotionRecord> Rows() override {
    std::vector<MotionRecord> out;
    CSequenceRecordset& rows = g_recordset;
    if (!rows.IsOpen()) return out;
    const int current = rows.CurrentIndex();
    for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext()) {
      MotionRecord r;
      r.stepTime = rows.GetFieldValue(kColStepTime);
      r.totalTime = rows.GetFieldValue(kColTotalTime);
      for (int k = 0; k < 16; ++k) r.positions[size_t(k)] = rows.GetFieldValue(kColChannel1 + k);
      out.push_back(r);
    }
    rows.MoveFirst();
    rows.Move(current);
    return out;
  }
  QString WritePass(const PassMerge& merge) override {
    QString error;
    m_dlg.Dispatch(
        [&] {
          try {
            m_dlg.m_edits->FollowRowChange(m_dlg.m_edits->History().Replace(merge.first, merge.count, merge.rows));
          } catch (const CEngineError& e) {
            error = e.description;
          }
        },
        CPelmoraDlg::CmdSource::Other);
    return error;
  }

 private:
  CPelmoraDlg& m_dlg;
};

}  // namespace

void OpenRecording(CPelmoraDlg& dlg) {
  CRecordDlg* rec = dlg.findChild<CRecordDlg*>(QString(), Qt::FindDirectChildrenOnly);
  if (!rec) rec = new CRecordDlg(std::make_unique<CDialogRecordHost>(dlg), &dlg);
  rec->show();
  rec->raise();
  rec->activateWindow();
}
