// "镜像姿势": the sliders take the pose mirrored through the pairs, linked
// channels derived; live control, when on, then sends it as any slider move.
#include "app/PelmoraDlg.h"
#include "config/ChannelPairs.h"
#include "config/ChannelPairsUi.h"

void OnMirrorPose(CPelmoraDlg& dlg) {
  dlg.UpdateData(true);
  const ChannelPairs& pairs = ChannelPairsOf(dlg);
  Pose pose = MirrorPose(dlg.m_nPosCh, pairs);
  ApplyLinks(pose, pairs);
  dlg.m_nPosCh = pose;
  dlg.m_nValueCh = pose;
  dlg.UpdateData(false);
}
