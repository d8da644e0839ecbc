// "镜像姿势": the window's pose mirrored through the pairs, linked channels
// derived, whichever board the sliders show; live control, when on, then
// sends it as any slider move.
#include "app/PelmoraDlg.h"
#include "app/WindowBoards.h"
#include "config/ChannelPairs.h"
#include "config/ChannelPairsUi.h"

void OnMirrorPose(CPelmoraDlg& dlg) {
  dlg.UpdateData(true);
  const ChannelPairs& pairs = ChannelPairsOf(dlg);
  CWindowBoards& boards = *dlg.m_otherBoards;
  Pose pose = boards.Board1Pose(dlg.m_nPosCh);
  std::vector<int> extra = boards.ExtraNow(dlg.m_nPosCh);  // every board's channels at once
  MirrorPose(pose, extra, pairs);
  ApplyLinks(pose, extra, pairs);
  dlg.m_nPosCh = boards.Any() ? boards.SetPoses(pose, extra) : pose;
  dlg.m_nValueCh = dlg.m_nPosCh;
  dlg.UpdateData(false);
}
