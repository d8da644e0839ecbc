/*
 * Keeps one set of usable channel pairs per main window and applies them to its poses, sliders and
 * commands. The set sits in a holder object among the window's children, which a reload creates if
 * needed and then refills in place. Lookups of pairs load on demand, while the fault message
 * reports only on a read already made. After the pairs table is accepted, the order is reload,
 * derive linked channels, then refresh the sliders.
 */
#include "config/ChannelPairsUi.h"
#include "config/PairsTableDlg.h"
#include "app/UiSeam.h"

#include "app/PelmoraDlg.h"
#include "app/WindowBoards.h"
#include "config/ChannelPairs.h"
#include "res/StringsPairs.h"
#include "res/Templates.h"
#include "sequence/RecordList.h"

#include <QAction>
#include <QDir>
#include <QStringList>

namespace {
// The pairs as the window uses them, a child of the window.
class CChannelPairsHolder : public QObject {
 public:
  using QObject::QObject;
  ChannelPairs pairs;
  QList<PairSectionFault> faults;  // of the last read
};

// Found by its C++ type (it has no meta-object of its own for findChild).
CChannelPairsHolder* Holder(CPelmoraDlg& dlg) {
  for (QObject* child : dlg.children())
    if (auto* h = dynamic_cast<CChannelPairsHolder*>(child)) return h;
  return nullptr;
}
}  // namespace

void ReloadChannelPairs(CPelmoraDlg& dlg) {
  CChannelPairsHolder* h = Holder(dlg);
  // The window is the parent, so Qt deletes the holder with it.
  if (!h) h = new CChannelPairsHolder(&dlg);
  CIniFile ini;
  ini.SetFileName(dlg.m_strConfigPath);
  h->faults.clear();
  h->pairs = UsableChannelPairs(ini.Read(), &h->faults);
}

QString ChannelPairsLeftOut(CPelmoraDlg& dlg) {
  CChannelPairsHolder* h = Holder(dlg);
  // Unlike ChannelPairsOf, this never triggers a read: before the first one the result is empty.
  if (!h || h->faults.isEmpty()) return QString();
  QStringList lines;
  for (const PairSectionFault& f : h->faults) lines << PairSectionFaultText(f);
  return Str::T(Str::kPairsLeftOut).arg(QDir::toNativeSeparators(dlg.m_strConfigPath), lines.join(u'\n'));
}

const ChannelPairs& ChannelPairsOf(CPelmoraDlg& dlg) {
  if (!Holder(dlg)) ReloadChannelPairs(dlg);
  // The reload above has created the holder, so this second lookup cannot give null. The reference
  // stays valid across reloads, but its contents change.
  return Holder(dlg)->pairs;
}

bool ChannelSliderMovable(CPelmoraDlg& dlg, int k) {
  return dlg.m_bSlidersEnabled && !IsLinked(ChannelPairsOf(dlg), ShownChannel(dlg, k));
}

// With 16 channels to a board, slider 3 on board 2 gives 16 * (2 - 1) + 3 = 19.
int ShownChannel(CPelmoraDlg& dlg, int k) { return kChannelCount * (dlg.m_otherBoards->Shown() - 1) + k; }

void ApplyWindowLinks(CPelmoraDlg& dlg) {
  CWindowBoards& boards = *dlg.m_otherBoards;
  if (!boards.Any()) {
    ApplyLinks(dlg.m_nPosCh, ChannelPairsOf(dlg));
    return;
  }
  Pose board1 = boards.Board1Pose(dlg.m_nPosCh);
  std::vector<int> extra = boards.ExtraNow(dlg.m_nPosCh);
  ApplyLinks(board1, extra, ChannelPairsOf(dlg));
  // The sliders' pose is replaced by what SetPoses returns, not by board 1's.
  dlg.m_nPosCh = boards.SetPoses(board1, extra);
}

void SetUpMirrorCommands(CPelmoraDlg& dlg) {
  if (QAction* a = dlg.MenuAction(ID_MIRROR_POSE)) a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
  if (QAction* a = dlg.MenuAction(ID_MIRROR_ROWS)) a->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
  if (QAction* a = dlg.MenuAction(ID_PASTE_MIRRORED)) a->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
  auto* separator = new QAction(dlg.m_listRecords);
  separator->setSeparator(true);
  dlg.m_listRecords->addAction(separator);
  // The list gets the menu's own QAction objects, so shortcut and enabled state are shared.
  for (int id : {int(ID_MIRROR_POSE), int(ID_MIRROR_ROWS), int(ID_PASTE_MIRRORED)})
    if (QAction* a = dlg.MenuAction(id)) dlg.m_listRecords->addAction(a);
}

void OnPairsTable(CPelmoraDlg& dlg) {
  CPairsTableDlg table(dlg.m_strConfigPath, &dlg);
  // Anything but acceptance leaves the held pairs and the pose untouched.
  if (Ui().RunModal(table) != QDialog::Accepted) return;
  ReloadChannelPairs(dlg);
  dlg.UpdateData(true);
  ApplyWindowLinks(dlg);
  dlg.m_nValueCh = dlg.m_nPosCh;
  dlg.EnableChannelSliders(dlg.m_bSlidersEnabled);
  dlg.UpdateData(false);
}
