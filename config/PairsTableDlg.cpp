/*
 * Edits the channel pairs in memory and saves them in one go. The constructor reads the file into
 * m_pairs, builds two combo boxes per row with channel numbers as item data, and calls Fill to
 * show the pairs. From then on a changed box goes through MirrorChosen or LinkChosen into m_pairs,
 * and Fill carries m_pairs back to the boxes; m_filling keeps the two directions from setting each
 * other off. Only Write touches the file, after the check and the confirmation.
 */
#include "config/PairsTableDlg.h"

#include "app/Captions.h"
#include "app/UiSeam.h"
#include "lang/Language.h"
#include "res/Strings.h"
#include "res/StringsPairs.h"
#include "res/Templates.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
enum Column { kName = 0, kMirror = 1, kLink = 2 };
// One row per channel there (1..16, or every board's). Mirror box items:
// 无, 中线, every other channel (data: 0, k itself, J). Link box
// items: 无, then 通道J and 反向 通道J for every other J (data: 0, +J, -J).
}  // namespace

CPairsTableDlg::CPairsTableDlg(const QString& configPath, QWidget* parent) : QDialog(parent) {
  SetCaption(this, Str::kPairsTableTitle, CaptionRole::WindowTitle);
  m_ini.SetFileName(configPath);
  m_pairs = UsableChannelPairs(ReadChannelPairs(m_ini.Read()));
  m_table = new QTableWidget(m_pairs.count, 3, this);
  SetCaption(m_table, Str::kPairsTableName, CaptionRole::AccessibleName);
  SetCaption(m_table, Str::kPairsTableTip, CaptionRole::AccessibleDescription);
  m_table->setHorizontalHeaderLabels({Str::T(Str::kPairsColumnChannel), Str::T(Str::kMirrorName), Str::T(Str::kLinkName)});
  m_table->verticalHeader()->hide();
  m_table->setSelectionMode(QAbstractItemView::NoSelection);
  m_table->setTabKeyNavigation(false);  // Tab goes from box to box
  for (int k = 1; k <= m_pairs.count; ++k) {
    const int row = k - 1;
    auto* name = new QTableWidgetItem(ShownChannelName(k, m_pairs.channels[size_t(row)].name));
    name->setFlags(Qt::ItemIsEnabled);
    m_table->setItem(row, kName, name);
    auto* mirror = new QComboBox(m_table);
    mirror->addItem(Str::T(Str::kPairsNone), 0);
    mirror->addItem(Str::T(Str::kPairsCentreLine), k);
    auto* link = new QComboBox(m_table);
    link->addItem(Str::T(Str::kPairsNone), 0);
    for (int j = 1; j <= m_pairs.count; ++j) {
      if (j == k) continue;
      const QString other = ShownChannelName(j, m_pairs.channels[size_t(j - 1)].name);
      mirror->addItem(other, j);
      link->addItem(other, j);
      // The sign carries the direction: for channel 5 the two link items hold 5 and -5.
      link->addItem(Str::T(Str::kPairsOpposite).arg(other), -j);
    }
    mirror->setAccessibleName(Str::T(Str::kPairsMirrorOf).arg(name->text()));
    link->setAccessibleName(Str::T(Str::kPairsLinkOf).arg(name->text()));
    m_table->setCellWidget(row, kMirror, mirror);
    m_table->setCellWidget(row, kLink, link);
    // Connected only after the items are in: the first item added to an empty box moves its index
    // from -1 to 0, which would run MirrorChosen before the table is complete.
    connect(mirror, &QComboBox::currentIndexChanged, this, [this, k] { MirrorChosen(k); });
    connect(link, &QComboBox::currentIndexChanged, this, [this, k] { LinkChosen(k); });
  }
  m_table->resizeColumnsToContents();
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* write = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
  SetCaption(write, Str::kPairsWrite);
  write->setDefault(true);
  QPushButton* close = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
  SetCaption(close, Str::kPairsClose);
  connect(write, &QPushButton::clicked, this, [this] {
    // When Write gives false the dialog stays open with the choices intact, so they can be
    // corrected or tried again.
    if (Write()) accept();
  });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_table);
  layout->addWidget(buttons);
  Fill();
  resize(m_table->horizontalHeader()->length() + 40, 600);  // the 16 rows without scrolling
}

// Channel k sits in row k - 1; a k outside the table gives null.
QComboBox* CPairsTableDlg::MirrorBox(int k) const { return qobject_cast<QComboBox*>(m_table->cellWidget(k - 1, kMirror)); }
QComboBox* CPairsTableDlg::LinkBox(int k) const { return qobject_cast<QComboBox*>(m_table->cellWidget(k - 1, kLink)); }

void CPairsTableDlg::Fill() {
  // setCurrentIndex emits its signal at once. Without the flag each box set here would count as a
  // choice, and MirrorChosen would call Fill again from inside Fill.
  m_filling = true;
  for (int k = 1; k <= m_pairs.count; ++k) {
    // findData gives -1 for a value that has no item, and index -1 would leave the box blank; 0
    // shows 无 instead.
    MirrorBox(k)->setCurrentIndex(std::max(0, MirrorBox(k)->findData(MirrorPartner(m_pairs, k))));
    LinkBox(k)->setCurrentIndex(std::max(0, LinkBox(k)->findData(m_pairs.link[size_t(k - 1)])));
  }
  m_filling = false;
}

void CPairsTableDlg::MirrorChosen(int k) {
  if (m_filling) return;
  // Only entries naming k change: stepping through the choices with the
  // arrow keys leaves every other pair as it was. A twin already in another
  // pair is refused at 写入, naming both.
  SetMirror(m_pairs, k, MirrorBox(k)->currentData().toInt());
  // The whole table is refilled because a twin chosen on row 3 also shows on the twin's own row.
  Fill();
}

// Needs no Fill, as the box of row k already shows the link just chosen.
void CPairsTableDlg::LinkChosen(int k) {
  if (m_filling) return;
  SetLink(m_pairs, k, LinkBox(k)->currentData().toInt());
}

bool CPairsTableDlg::Write() {
  const PairProblem problem = CheckChannelPairs(m_pairs);
  if (!problem.ok()) {
    Ui().MessageBox(this, Str::T(Str::kPairNotWritten).arg(PairProblemText(problem)), MsgButtons::Ok,
                    MsgIcon::Warning);
    return false;
  }
  // The file is read again here, so the edits are the differences from what it holds now and not
  // from what it held when the dialog opened.
  const ChannelPairs before = ReadChannelPairs(m_ini.Read());
  const QList<IniEdit> edits = ChannelPairEdits(before, m_pairs);
  if (edits.isEmpty()) return true;  // nothing changed: nothing to ask
  if (Ui().MessageBox(this, Str::T(Str::kPairsConfirm).arg(edits.size()), MsgButtons::OkCancel, MsgIcon::None) != IDOK)
    return false;
  if (m_ini.WriteStrings(edits)) return true;
  Ui().MessageBox(this, Str::T(Str::kModifyFailed).arg(m_ini.LastWriteError()), MsgButtons::Ok, MsgIcon::Warning);
  return false;
}
