// The main window's side of motion from the sound: the two buttons in the
// timeline's bar and the menu item, and the host through which the sound
// tools read the medium, the channels and the timeline's selected block, and
// hand back a beat grid and a mouth pass.
#include "sound/SoundGlue.h"
#include "app/PelmoraDlg.h"
#include "sequence/EditGlue.h"

#include "app/WindowBoards.h"
#include "config/BoardConfig.h"
#include "config/ChannelConfig.h"
#include "config/IniFile.h"
#include "res/StringsSound.h"
#include "sequence/EditHistory.h"
#include "sequence/PassMerge.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "sequence/SequenceDocument.h"
#include "sound/SoundHost.h"
#include "sound/SoundTools.h"
#include "timeline/ChannelLanes.h"
#include "timeline/TimelineRows.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineWindow.h"

#include <QPushButton>

namespace {

class CDialogSoundHost : public CSoundHost {
 public:
  CDialogSoundHost(CPelmoraDlg& dlg, CSequenceDocument& sequence) : m_dlg(dlg), m_sequence(sequence) {}

  QString MediaPath() override { return m_dlg.m_bMediaOpened ? m_dlg.m_strMediaPath : QString(); }
  QString ConfigPath() override { return m_dlg.m_strConfigPath; }
  std::vector<ChannelConfig> Channels() override {
    CIniFile ini;
    ini.SetFileName(m_dlg.m_strConfigPath);
    const auto board1 = ReadAllChannelConfigs(ini).channels;
    std::vector<ChannelConfig> all(board1.begin(), board1.end());
    if (!m_dlg.m_otherBoards->Any()) return all;
    const BoardSettings& boards = m_dlg.m_otherBoards->Settings();
    for (int k = 2; k <= boards.HighestBoard(); ++k)
      for (int c = 0; c < kChannelCount; ++c) {
        const BoardConfig* b = boards.Board(k);
        all.push_back(b ? b->channels[size_t(c)] : DefaultChannelConfig(kChannelCount * (k - 1) + c + 1));
      }
    return all;
  }
  // The selected row's block: from the end of the rows before it, as long as
  // playback holds it ((T div 20) x 20 ms).
  std::optional<std::pair<qint64, qint64>> SelectionSpan() override {
    const int line = m_dlg.m_listRecords->GetSelectionMark();
    const std::vector<TimelineRow> rows = ReadTimelineRows(m_sequence.Rows());
    if (line < 0 || line >= int(rows.size())) return std::nullopt;
    qint64 from = 0;
    for (int i = 0; i < line; ++i) from += rows[size_t(i)].stepTime / kStepUnitMs * kStepUnitMs;
    return std::make_pair(from, from + rows[size_t(line)].stepTime / kStepUnitMs * kStepUnitMs);
  }
  void AcceptGrid(const BeatGrid& grid) override {
    if (m_dlg.m_timeline) m_dlg.m_timeline->AcceptGrid(grid);
  }
  // The pass merged into the rows as a recorded pass of one channel (the
  // other channels keep their path), written as one step of 撤销/重做.
  QString ApplyPass(const MouthPass& pass) override {
    if (!m_sequence.IsOpen()) return Str::T(Str::kMouthNoSequence);
    const PassMerge merge = MergePass(m_sequence.Records(), PathOf(pass), {}, m_sequence.Eases());
    if (merge.rows.empty()) return Str::T(Str::kMouthNothing);
    m_dlg.Dispatch([&] { m_dlg.m_edits->FollowRowChange(m_dlg.m_edits->History().Replace(merge.first, merge.count, merge.rows, merge.eases)); },
                   CPelmoraDlg::CmdSource::Other);
    return {};
  }
  void ShowProposal(const MouthPass* pass) override {
    CChannelLanes* lanes = m_dlg.m_timeline ? m_dlg.m_timeline->View()->ChannelLanes() : nullptr;
    if (!lanes) return;
    if (!pass) {
      lanes->SetPreview(-1, {});
      return;
    }
    lanes->SetPreview(pass->channel, ProposedPath(m_sequence.Records(), *pass, m_sequence.Eases()));
  }

 private:
  CPelmoraDlg& m_dlg;
  CSequenceDocument& m_sequence;
};

}  // namespace

void AttachSoundTools(CPelmoraDlg& dlg) {
  auto* tools = new CSoundTools(std::make_unique<CDialogSoundHost>(dlg, *dlg.m_sequence), dlg.m_timeline);
  dlg.m_timeline->AddToBar(tools->MouthButton());
  dlg.m_timeline->AddToBar(tools->BeatsButton());
}

void OnSoundMouth(CPelmoraDlg& dlg) {
  dlg.OnTimeline();
  if (auto* tools = dlg.m_timeline ? dlg.m_timeline->findChild<CSoundTools*>() : nullptr) tools->OpenMouthDialog();
}
