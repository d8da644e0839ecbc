/*
 * Builds the form for the lead-in, home positions and speed limits, and saves it to the config
 * file. The constructor loads one snapshot and fills the fields from it. Save runs through the
 * same keys that the reading code uses, finds each key's field with FieldOf, and collects the
 * values before touching the file. RefusalOf words the message for a value that fails its check.
 */
#include "safety/SafetyDlg.h"

#include "app/UiSeam.h"
#include "config/IniFile.h"
#include "res/Strings.h"
#include "res/StringsLang.h"
#include "res/StringsSafety.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLineEdit* Field(const QString& name, const QString& tip, const QString& placeholder) {
  auto* e = new QLineEdit;
  e->setAccessibleName(name);
  e->setAccessibleDescription(tip);
  e->setToolTip(tip);
  e->setPlaceholderText(placeholder);
  e->setMaxLength(12);
  e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
  return e;
}

// No value shows as an empty field, which CheckSafetyValue reads back as no value, so an untouched
// field keeps its meaning through a save.
QString Text(const std::optional<int>& v) { return v ? QString::number(*v) : QString(); }

QPushButton* Button(const char* caption, const char* tip = nullptr) {
  auto* b = new QPushButton(Str::T(caption));
  if (tip) {
    b->setToolTip(Str::T(tip));
    b->setAccessibleDescription(Str::T(tip));
  }
  return b;
}
}  // namespace

CSafetyDlg::CSafetyDlg(const QString& configPath, const Pose& currentPose, QWidget* parent)
    : QDialog(parent), m_configPath(configPath), m_currentPose(currentPose) {
  setWindowTitle(Str::T(Str::kSafetyTitle));
  setWindowIcon(QIcon(QStringLiteral(":/pelmora.png")));
  CIniFile ini;
  ini.SetFileName(configPath);
  const CIniSnapshot now = ini.Read();
  // Kept for the life of the dialog: Save checks the home fields against these limits, the same
  // ones the tooltips quote.
  for (int k = 1; k <= kChannelCount; ++k) m_channels[size_t(k - 1)] = ReadChannelConfig(now, ChannelSection(k));
  // Only the settings are taken, not the problems, so a value in the file that is not usable
  // appears as an empty field.
  const SafetySettings s = ReadSafetySettings(now).settings;

  auto* top = new QHBoxLayout;
  auto* leadInLabel = new QLabel(Str::T(Str::kLeadInLabel));
  m_leadIn = Field(Str::T(Str::kLeadInName),
                   Str::T(Str::kLeadInTip).arg(0).arg(kMaxLeadInMs).arg(kDefaultHomeMoveMs), QStringLiteral("0"));
  m_leadIn->setText(Text(s.leadInMs));
  leadInLabel->setBuddy(m_leadIn);
  top->addWidget(leadInLabel);
  top->addWidget(m_leadIn);
  top->addStretch();

  // One line per channel: its number (and its name when it has one of its
  // own), its home position, its limit.
  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(2);
  grid->addWidget(new QLabel(Str::T(Str::kChannelHeader)), 0, 0);
  grid->addWidget(new QLabel(Str::T(Str::kHomeHeader)), 0, 1);
  grid->addWidget(new QLabel(Str::T(Str::kLimitHeader)), 0, 2);
  for (int k = 1; k <= kChannelCount; ++k) {
    const size_t i = size_t(k - 1);
    const ChannelConfig& c = m_channels[i];
    const auto [lo, hi] = HomeRange(c);
    QString caption = Str::T(Str::kDefaultChannelName).arg(k);
    // The name is added only when it says more than the number does; one equal to the channel's
    // section name would just repeat it.
    if (!c.name.isEmpty() && c.name != ChannelSection(k)) caption += QStringLiteral("  ") + c.name;
    auto* label = new QLabel(caption);
    // The tooltip gives the allowed range and the centre, and the placeholder shows the position
    // that applies while the field stays empty.
    m_home[i] = Field(Str::T(Str::kHomeFieldName).arg(k), Str::T(Str::kHomeFieldTip).arg(lo).arg(hi).arg(c.centre),
                      QString::number(WirePosition(c.centre)));
    m_limit[i] = Field(Str::T(Str::kLimitFieldName).arg(k),
                       Str::T(Str::kLimitFieldTip).arg(kMinSpeedLimit).arg(kMaxSpeedLimit), Str::T(Str::kNoLimit));
    m_home[i]->setText(Text(s.home[i]));
    m_limit[i]->setText(Text(s.speedLimit[i]));
    label->setBuddy(m_home[i]);
    grid->addWidget(label, k, 0);
    grid->addWidget(m_home[i], k, 1);
    grid->addWidget(m_limit[i], k, 2);
  }

  auto* take = Button(Str::kTakePose, Str::kTakePoseTip);
  auto* save = Button(Str::kSafetySave);
  auto* close = Button(Str::kSafetyClose);
  save->setDefault(true);  // Enter in any field saves
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(take);
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(close);
  connect(take, &QPushButton::clicked, this, &CSafetyDlg::TakeCurrentPose);
  connect(save, &QPushButton::clicked, this, [this] { Save(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  // Adding the rows to the dialog's layout makes the dialog the parent of the fields and buttons
  // created without one. This has to come before the tab order, because Qt can only chain widgets
  // that share a window.
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  // Tab goes from the lead-in down the home positions, then down the limits, then the buttons.
  QWidget* previous = m_leadIn;
  // Each step links a field to the one before it and then moves on, so the chain runs down a
  // column although the grid was filled row by row.
  for (QLineEdit* e : m_home) setTabOrder(previous, e), previous = e;
  for (QLineEdit* e : m_limit) setTabOrder(previous, e), previous = e;
  for (QWidget* b : {static_cast<QWidget*>(take), static_cast<QWidget*>(save), static_cast<QWidget*>(close)})
    setTabOrder(previous, b), previous = b;
  m_leadIn->setFocus(Qt::OtherFocusReason);
}

void CSafetyDlg::TakeCurrentPose() {
  // Changes the fields only. The file stays as it is until Save, which still checks each position
  // against its channel's limits and can refuse one that the sliders allowed.
  for (size_t i = 0; i < m_home.size(); ++i) m_home[i]->setText(QString::number(WirePosition(m_currentPose[i])));
}

// Home and limit keys must carry a channel from 1 to 16, since the accessors subtract one and
// index without a check.
QLineEdit* CSafetyDlg::FieldOf(const SafetyKey& key) const {
  switch (key.kind) {
    case SafetyKey::Kind::LeadIn: return m_leadIn;
    case SafetyKey::Kind::Home: return HomeField(key.channel);
    case SafetyKey::Kind::SpeedLimit: return LimitField(key.channel);
  }
  return nullptr;
}

QString CSafetyDlg::RefusalOf(const SafetyKey& key) const {
  switch (key.kind) {
    case SafetyKey::Kind::LeadIn: return Str::T(Str::kLeadInRange).arg(key.lo).arg(key.hi);
    case SafetyKey::Kind::Home: return Str::T(Str::kHomeRange).arg(key.channel).arg(key.lo).arg(key.hi);
    case SafetyKey::Kind::SpeedLimit: return Str::T(Str::kLimitRange).arg(key.channel).arg(key.lo).arg(key.hi);
  }
  return QString();
}

bool CSafetyDlg::Save() {
  SafetySettings after;
  // The order of the keys decides which bad field is reported first: the lead-in, then the homes
  // from channel 1 up, then the limits. Returning at the first failure leaves the file untouched,
  // as writing starts only after the loop.
  for (const SafetyKey& key : SafetyKeys(m_channels)) {
    QLineEdit* field = FieldOf(key);
    const SafetyValue v = CheckSafetyValue(key, field->text());
    if (!v.ok) {
      Ui().MessageBox(this, RefusalOf(key), MsgButtons::Ok, MsgIcon::Warning);
      field->setFocus(Qt::OtherFocusReason);
      field->selectAll();
      return false;
    }
    SetValue(after, key, v.value);
  }
  CIniFile ini;
  UseConfigFile(ini, m_configPath);
  // The file is read again here, so the edits are worked out against its present content and not
  // against what it held when the dialog opened.
  const QList<IniEdit> edits = SafetyEdits(ini.Read(), after);
  // With nothing to change the write is skipped and the dialog still ends as saved. A failed write
  // reports the error and leaves the dialog open with the entries intact, so the user can try
  // again.
  if (!edits.isEmpty() && !ini.WriteStrings(edits)) {
    Ui().MessageBox(this, Str::T(Str::kModifyFailed).arg(ini.LastWriteError()), MsgButtons::Ok, MsgIcon::Warning);
    return false;
  }
  accept();
  return true;
}
