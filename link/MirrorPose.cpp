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
  Pose pose = MirrorPose(boards.Board1Pose(dlg.m_nPosCh), pairs);  // the pairs are board 1's channels
  ApplyLinks(pose, pairs);
  dlg.m_nPosCh = boards.Any() ? boards.TakeRow(pose, boards.ExtraNow(dlg.m_nPosCh)) : pose;
  dlg.m_nValueCh = dlg.m_nPosCh;
  dlg.UpdateData(false);
}
