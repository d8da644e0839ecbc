/*
 * The constructor reads the config file and lays the settings out as widgets, then a timer keeps
 * the status label fresh. OK runs Save(), which gathers the widgets into one settings value, has
 * it checked, and only then writes it to the file and to m_chosen; the dialog closes only when all
 * of that worked. Cancel leaves both as they were. m_sync is asked only for its status text and is
 * not told here of new settings.
 */
#include "sync/SyncDlg.h"

#include "app/UiSeam.h"
#include "config/ChannelConfig.h"
#include "res/Strings.h"
#include "res/StringsSync.h"
#include "sync/WindowSync.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// `name` is a string key still to go through Str::T, while `tip` comes ready made, since the
// offset's tip has a number filled in first. The tip is set both for the mouse and for screen
// readers.
void Name(QWidget* w, const char* name, const QString& tip) {
  w->setAccessibleName(Str::T(name));
  w->setAccessibleDescription(tip);
  w->setToolTip(tip);
}
}  // namespace

CSyncDlg::CSyncDlg(CWindowSync& sync, QString configPath, QWidget* parent)
    : QDialog(parent), m_sync(sync), m_configPath(std::move(configPath)) {
  setWindowTitle(Str::T(Str::kSyncTitle));
  setWindowIcon(QIcon(QStringLiteral(":/pelmora.png")));
  CIniFile ini;
  ini.SetFileName(m_configPath);
  const WindowSyncSettings s = ReadWindowSync(ini.Read());
  // Until a save succeeds, Chosen() gives what the file held when the dialog opened.
  m_chosen = s;

  follow = new QCheckBox(Str::T(Str::kSyncFollow));
  Name(follow, Str::kSyncFollowName, Str::T(Str::kSyncFollowTip));
  follow->setChecked(s.followPort != 0);
  port = new QSpinBox;
  port->setRange(1, 65535);
  // A stored port of 0 means not following and lies below the box's range, so the box then offers
  // 32320.
  port->setValue(s.followPort ? s.followPort : 32320);
  Name(port, Str::kSyncPortName, Str::T(Str::kSyncFollowTip));
  // toggled comes only on a change, so the first state has to be set by hand.
  port->setEnabled(follow->isChecked());
  connect(follow, &QCheckBox::toggled, port, &QWidget::setEnabled);
  lead = new QLineEdit(s.lead);
  Name(lead, Str::kSyncLeadName, Str::T(Str::kSyncLeadTip));
  lead->setPlaceholderText(QStringLiteral("10.0.0.21,10.0.0.22:32320"));
  offset = new QSpinBox;
  offset->setRange(-kMaxSyncOffsetMs, kMaxSyncOffsetMs);
  offset->setValue(s.offsetMs);
  Name(offset, Str::kSyncOffsetName, Str::T(Str::kSyncOffsetTip).arg(kMaxSyncOffsetMs));
  ltc = new QLineEdit(s.ltcSource);
  Name(ltc, Str::kSyncLtcName, Str::T(Str::kSyncLtcTip));
  ltcOffset = new QLineEdit(s.ltcOffset);
  ltcOffset->setPlaceholderText(QStringLiteral("00:00:00:00"));
  Name(ltcOffset, Str::kSyncLtcOffsetName, Str::T(Str::kSyncLtcOffsetTip));
  status = new QLabel;
  status->setWordWrap(true);
  status->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  status->setFocusPolicy(Qt::TabFocus);
  status->setAccessibleDescription(Str::T(Str::kSyncStatusName));

  auto* form = new QFormLayout;
  auto row = [&](const char* caption, QWidget* field) {
    auto* label = new QLabel(Str::T(caption));
    // The buddy is what lets the caption's underlined letter move the focus to its field.
    label->setBuddy(field);
    form->addRow(label, field);
  };
  form->addRow(follow);
  row(Str::kSyncPort, port);
  row(Str::kSyncLead, lead);
  row(Str::kSyncOffset, offset);
  row(Str::kSyncLtc, ltc);
  row(Str::kSyncLtcOffset, ltcOffset);
  form->addRow(new QLabel(Str::T(Str::kSyncStatusLabel)), status);

  auto* buttons = new QDialogButtonBox;
  QPushButton* ok = buttons->addButton(Str::T(Str::kSyncOk), QDialogButtonBox::AcceptRole);
  QPushButton* cancel = buttons->addButton(Str::T(Str::kSyncCancel), QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] {
    if (Save()) accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 70);

  // Called once directly, as the timer's first tick comes only after 500 ms and the label would be
  // empty until then.
  ShowStatus();
  auto* tick = new QTimer(this);
  connect(tick, &QTimer::timeout, this, &CSyncDlg::ShowStatus);
  tick->start(500);
  follow->setFocus(Qt::OtherFocusReason);
}

void CSyncDlg::ShowStatus() { status->setText(m_sync.StatusText()); }

WindowSyncSettings CSyncDlg::FromFields() const {
  WindowSyncSettings s;
  // One number carries both widgets: unchecked gives 0, whatever the greyed port box still shows.
  // The cast loses nothing, as the box holds 1 to 65535.
  s.followPort = follow->isChecked() ? quint16(port->value()) : 0;
  s.lead = lead->text().trimmed();
  s.offsetMs = offset->value();
  s.ltcSource = ltc->text().trimmed();
  s.ltcOffset = ltcOffset->text().trimmed();
  return s;
}

bool CSyncDlg::Save() {
  const WindowSyncSettings s = FromFields();
  QWidget* wrong = nullptr;
  QString why;
  // One fault is told per try. `wrong` stays null for None, and that alone lets the write below go
  // ahead.
  switch (CheckWindowSync(s)) {
    case SyncSettingFault::None: break;
    case SyncSettingFault::Lead: wrong = lead, why = Str::T(Str::kSyncBadLead); break;
    case SyncSettingFault::Offset: wrong = offset, why = Str::T(Str::kSyncBadOffset).arg(kMaxSyncOffsetMs); break;
    case SyncSettingFault::LtcOffset: wrong = ltcOffset, why = Str::T(Str::kSyncBadLtcOffset); break;
  }
  if (wrong) {
    Ui().MessageBox(this, why, MsgButtons::Ok, MsgIcon::Warning);
    wrong->setFocus(Qt::OtherFocusReason);
    // The next key typed then replaces the wrong text. The offset is a spin box, so for it the
    // cast gives null and it gets only the focus.
    if (auto* e = qobject_cast<QLineEdit*>(wrong)) e->selectAll();
    return false;
  }
  CIniFile ini;
  UseConfigFile(ini, m_configPath);
  // Read again rather than kept from the constructor: the file may have changed while the dialog
  // was open.
  ini.Read();
  if (!ini.WriteStrings(WindowSyncEdits(s))) {
    Ui().MessageBox(this, Str::T(Str::kSyncSaveFailed).arg(ini.LastWriteError()), MsgButtons::Ok, MsgIcon::Warning);
    return false;
  }
  // Set only after the write worked, so a failed save leaves Chosen() at the earlier settings.
  m_chosen = s;
  return true;
}
