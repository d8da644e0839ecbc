// The main window's channel settings: config.ini found (or created with its
// defaults) at start-up and applied to the 16 sliders, and the "设置" command.
#include "app/PelmoraDlg.h"
#include "app/BoardSelector.h"

#include "app/UiSeam.h"
#include "app/ValueBoxes.h"
#include "config/ChannelConfig.h"
#include "config/ChannelPairs.h"
#include "config/ChannelPairsUi.h"
#include "config/SetDlg.h"
#include "lang/Language.h"
#include "res/Strings.h"
#include "res/StringsConfig.h"
#include "res/Templates.h"
#include "safety/SafetyUi.h"
#include "sequence/WriteLeftovers.h"
#include "app/WindowBoards.h"

#include <QDir>
#include <QFileInfo>
#include <QSlider>

// A config.ini that is there but gives none of the 16 channel sections
// (empty, in another encoding, not a file, unreadable) is said once, here,
// naming the file and what is wrong with it; the file is left as it is and
// every channel takes the missing-key defaults.
void CPelmoraDlg::ConfigurationStep(const QString& dir) {
  m_strConfigPath = dir + QStringLiteral("/config.ini");
  RemoveWriteLeftovers(m_strConfigPath);  // of a write killed midway
  if (!QFileInfo::exists(m_strConfigPath)) CreateDefaultConfig();
  const QString problem = LoadChannelConfigs();
  m_iniFile.SetFileName(m_strConfigPath);
  if (!problem.isEmpty())
    Ui().MessageBox(this, Str::T(Str::kConfigUnusable).arg(QDir::toNativeSeparators(m_strConfigPath), problem),
                    MsgButtons::Ok, MsgIcon::Warning);
  // Bad hand-written [镜像]/[联动] lines: said once, here; their sections are not used.
  const QString pairs = ChannelPairsLeftOut(*this);
  if (!pairs.isEmpty()) Ui().MessageBox(this, pairs, MsgButtons::Ok, MsgIcon::Warning);
  ReloadSafety(*this, true);  // the home pose, lead-in and limits; what is ignored is named once
  // Boards 2..8: what is amiss in their sections is said once, here, and ignored.
  const QString boards = m_otherBoards->Load(m_iniFile, *m_sequence);
  if (!boards.isEmpty()) Ui().MessageBox(this, boards, MsgButtons::Ok, MsgIcon::Warning);
}

// The file is built from an empty store in one write, so it holds the 80
// default lines whatever stood at the path before. When it cannot be written
// nothing results, the channels read their missing-key defaults, and the next
// start tries again.
void CPelmoraDlg::CreateDefaultConfig() { WriteDefaultConfig(m_strConfigPath); }

// The limits become each slider's range (the window holds them nowhere else),
// the centre its position and value, the name its label. A centre outside the
// limits shows in the value edit while the slider stands at the nearer end.
// A lower limit above the upper one pins the slider at the lower limit: its
// range becomes that one value. All 16 channels come from one load of the
// file. Gives why an existing config.ini is unusable, empty when it is not.
QString CPelmoraDlg::LoadChannelConfigs() {
  m_iniFile.SetFileName(m_strConfigPath);
  const ChannelSettings all = ReadAllChannelConfigs(m_iniFile);
  for (int k = 1; k <= kChannelCount; ++k) {
    const size_t i = size_t(k - 1);
    const ChannelConfig& c = all.channels[i];
    if (QSlider* s = m_sliderCh[i]) {
      const bool blocked = s->blockSignals(true);  // no live-control notification from here
      s->setRange(c.minLimit, c.maxLimit);
      s->blockSignals(blocked);
    }
    m_nPosCh[i] = c.centre;
    m_strLabelNames[i] = c.name;
    m_strNameCh[i] = ShownChannelName(k, c.name);
  }
  ApplySliderDirection(*this);
  ReloadChannelPairs(*this);
  ApplyLinks(m_nPosCh, ChannelPairsOf(*this));
  if (m_sliderCh[0]) EnableChannelSliders(m_bSlidersEnabled);
  m_nValueCh = m_nPosCh;
  UpdateData(false);
  return all.problem;
}

// Runs the settings dialog, which writes config.ini itself, then asks whether
// the window takes the settings over now (the servos then follow the new
// centres once live control sends them).
void CPelmoraDlg::OnSettings() {
  CSetDlg dlg(this);
  dlg.SetConfigPath(m_strConfigPath);
  Ui().RunModal(dlg);
  if (Ui().MessageBox(this, Str::T(Str::kApplySettings), MsgButtons::OkCancel, MsgIcon::Warning) != IDOK) return;
  // The settings are board 1's: another board shown stays shown, with its values.
  const int shown = m_otherBoards->Shown();
  if (shown != 1) ShowBoard(*this, 1);
  LoadChannelConfigs();
  if (shown != 1) ShowBoard(*this, shown);
}
