#include "config/SetDlg.h"

#include "app/Captions.h"
#include "app/DialogUnits.h"
#include "app/IntCheck.h"
#include "app/UiSeam.h"
#include "config/ChannelConfig.h"
#include "config/ChannelPairs.h"
#include "res/Strings.h"
#include "res/StringsLang.h"
#include "res/StringsPairs.h"
#include "res/Templates.h"

#include <QIcon>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

namespace {
enum : int {
  IDC_NAME = 1013, IDC_MIN = 1014, IDC_MAX = 1015, IDC_CENTRE = 1016, IDC_MIRROR = 1017, IDC_LINK = 1018,
  IDC_CHANNELS = 1034
};
// A channel line's section in config.ini ("通道k").
constexpr int kSectionRole = Qt::UserRole;

qsizetype FirstLineBreak(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i)
    if (text[i] == u'\r' || text[i] == u'\n') return i;
  return -1;
}
}  // namespace

CSetDlg::CSetDlg(QWidget* parent) : QDialog(parent) {
  const DialogTemplate& t = SettingsDialogTemplate();
  SetCaption(this, t.caption, CaptionRole::WindowTitle);
  setWindowIcon(QIcon(QStringLiteral(":/pelmora.png")));
  setFont(DialogFont(t));
  const DialogBaseUnits base = BaseUnitsFor(font());
  m_controls = BuildTemplateControls(this, t, base);
  setFixedSize(DluToPixels(base, 0, 0, t.cx, t.cy).size());
  m_listChannels = qobject_cast<QListWidget*>(GetDlgItem(IDC_CHANNELS));
  m_listChannels->setSelectionMode(QAbstractItemView::SingleSelection);
  // The list always has one channel selected: a single selection list lets
  // Ctrl+click or Ctrl+Space take the selection away, and "修改" would then
  // have no channel to write; the channel shown is selected again. A change
  // of selection shows the newly selected channel (the current row changes
  // before the click selects it, so the current row is not the signal).
  connect(m_listChannels, &QListWidget::itemSelectionChanged, this, [this] {
    if (m_nShownRow < 0) return;  // not initialised yet
    const QList<QListWidgetItem*> selected = m_listChannels->selectedItems();
    if (selected.isEmpty())
      m_listChannels->setCurrentRow(m_nShownRow);
    else if (m_listChannels->row(selected.first()) != m_nShownRow)
      OnSelchangeChannelList();
  });
  // The name field holds one line: text that arrives with a line break
  // (pasted, or set) is cut at the first one, as the store would cut it.
  auto* name = qobject_cast<QLineEdit*>(GetDlgItem(IDC_NAME));
  connect(name, &QLineEdit::textChanged, this, [name](const QString& text) {
    const qsizetype cut = FirstLineBreak(text);
    if (cut >= 0) name->setText(text.left(cut));
  });
  // The two pair fields say what they hold to assistive technology as well.
  SetCaption(GetDlgItem(IDC_MIRROR), Str::kMirrorTip, CaptionRole::AccessibleDescription);
  SetCaption(GetDlgItem(IDC_LINK), Str::kLinkTip, CaptionRole::AccessibleDescription);
  // "修改" is the default button, so Enter in any field acts as it; "关闭",
  // Esc and the close box end the dialog with the cancel result.
  connect(qobject_cast<QPushButton*>(GetDlgItem(IDOK)), &QPushButton::clicked, this, [this] { OnModify(); });
  connect(qobject_cast<QPushButton*>(GetDlgItem(IDCANCEL)), &QPushButton::clicked, this, &QDialog::reject);
  // Linux window managers own the system menu, so the About item has no place here.
}

void CSetDlg::SetConfigPath(const QString& path) { m_iniFile.SetFileName(path); }

QWidget* CSetDlg::GetDlgItem(int id) const {
  auto it = m_controls.find(id);
  return it == m_controls.end() ? nullptr : it->second;
}

void CSetDlg::showEvent(QShowEvent* event) {
  if (!m_bInitialised) OnInitDialog();
  QDialog::showEvent(event);
}

void CSetDlg::OnInitDialog() {
  if (m_bInitialised) return;
  m_bInitialised = true;
  UpdateData(false);
  // Each line shows the channel in the language of the run (short: the list
  // is narrow; its tooltip has the whole) and holds the name of its section
  // in config.ini, which is the same in every language.
  for (int k = 1; k <= kChannelCount; ++k) {
    auto* item = new QListWidgetItem(Str::T(Str::kDefaultChannelName).arg(k), m_listChannels);
    const QString whole = Str::T(Str::kSettingsChannel).arg(k);
    item->setToolTip(whole);
    item->setData(Qt::AccessibleTextRole, whole);
    item->setData(kSectionRole, ChannelSection(k));
  }
  m_listChannels->setCurrentRow(0);
  ReadChannel(ChannelSection(1));
  ReadPairs(1);
  m_nShownRow = 0;  // from here on selection changes are the operator's picks
  UpdateData(false);
  GetDlgItem(IDOK)->setFocus(Qt::OtherFocusReason);  // the first control, as a dialog starts
}

void CSetDlg::ReadChannel(const QString& section) {
  const ChannelConfig c = ReadChannelConfig(m_iniFile, section);
  m_strName = c.name;
  m_nMax = c.maxLimit;
  m_nMin = c.minLimit;
  m_nCentre = c.centre;
}

void CSetDlg::ReadPairs(int k) {
  const ChannelPairs pairs = ReadChannelPairs(m_iniFile.Read());
  m_nMirror = MirrorPartner(pairs, k);
  m_nLink = pairs.link[size_t(k - 1)];
}

void CSetDlg::OnSelchangeChannelList() {
  const QList<QListWidgetItem*> selected = m_listChannels->selectedItems();
  if (selected.isEmpty()) return;
  ReadChannel(selected.first()->data(kSectionRole).toString());
  m_nShownRow = m_listChannels->row(selected.first());
  ReadPairs(m_nShownRow + 1);
  UpdateData(false);
}

void CSetDlg::OnModify() {
  // From initialisation on the form always shows a channel, and that
  // channel is the selected one (see the constructor); the current row may
  // differ after Ctrl+arrow keys, which move it without selecting.
  QListWidgetItem* item = m_listChannels->item(m_nShownRow);
  if (!item) return;
  if (!UpdateData(true)) return;
  ChannelConfig c;
  c.name = m_strName;
  c.minLimit = m_nMin;
  c.maxLimit = m_nMax;
  c.centre = m_nCentre;
  // The twin and the link join the pairs as the file holds them now; a set
  // that would be unusable is refused whole, the channel's keys too.
  const int k = m_nShownRow + 1;
  const ChannelPairs before = ReadChannelPairs(m_iniFile.Read());
  ChannelPairs after = before;
  SetMirror(after, k, m_nMirror);
  SetLink(after, k, m_nLink);
  const PairProblem problem = CheckChannelPairs(after);
  if (!problem.ok()) {
    Ui().MessageBox(this, Str::T(Str::kPairNotWritten).arg(PairProblemText(problem)), MsgButtons::Ok,
                    MsgIcon::Warning);
    return;
  }
  const QList<IniEdit> edits =
      ChannelConfigEdits(item->data(kSectionRole).toString(), c) + ChannelPairEdits(before, after);
  if (m_iniFile.WriteStrings(edits)) {
    Ui().MessageBox(this, Str::T(Str::kModified), MsgButtons::Ok, MsgIcon::None);
  } else {
    // Nothing claims success when config.ini could not be written, nor when
    // it could not be read first (then nothing was written, so that what
    // could not be read is not replaced by this channel alone).
    Ui().MessageBox(this, Str::T(Str::kModifyFailed).arg(m_iniFile.LastWriteError()), MsgButtons::Ok,
                    MsgIcon::Warning);
  }
}

bool CSetDlg::UpdateData(bool bSaveAndValidate) {
  auto* name = qobject_cast<QLineEdit*>(GetDlgItem(IDC_NAME));
  const std::pair<int, int*> numbers[] = {{IDC_MIN, &m_nMin},       {IDC_MAX, &m_nMax}, {IDC_CENTRE, &m_nCentre},
                                          {IDC_MIRROR, &m_nMirror}, {IDC_LINK, &m_nLink}};
  // The pair fields show none as empty and take empty as none.
  const auto mayBeEmpty = [](int id) { return id == IDC_MIRROR || id == IDC_LINK; };
  if (!bSaveAndValidate) {
    if (name->text() != m_strName) name->setText(m_strName);
    for (const auto& [id, value] : numbers) {
      auto* e = qobject_cast<QLineEdit*>(GetDlgItem(id));
      const QString text = mayBeEmpty(id) && *value == 0 ? QString() : QString::number(*value);
      if (e->text() != text) e->setText(text);
    }
    return true;
  }
  m_strName = name->text();
  for (const auto& [id, value] : numbers) {
    auto* e = qobject_cast<QLineEdit*>(GetDlgItem(id));
    if (mayBeEmpty(id) && e->text().trimmed().isEmpty()) {
      *value = 0;
      continue;
    }
    const std::optional<int32_t> n = ParseDialogInt(e->text());
    if (!n) {
      Ui().MessageBox(this, Str::T(Str::kEnterInteger), MsgButtons::Ok, MsgIcon::None);
      e->setFocus(Qt::OtherFocusReason);
      e->selectAll();
      return false;
    }
    *value = *n;
  }
  return true;
}
