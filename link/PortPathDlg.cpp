/*
 * Asks for a device path in one edit box, whose trimmed text is the dialog's whole result. A list
 * of earlier devices, present only when there are some, does nothing but write into that box.
 * Path() reads the box back, both for the check that guards acceptance and for whoever opened the
 * dialog.
 */
#include "link/PortPathDlg.h"

#include "res/Strings.h"
#include "res/StringsEditor.h"
#include "res/StringsPort.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CPortPathDlg::CPortPathDlg(const QString& current, QWidget* parent, const QStringList& used)
    : QDialog(parent), m_edit(new QLineEdit(this)) {
  setWindowTitle(Str::T(Str::kPortDialogTitle));
  auto* label = new QLabel(Str::T(Str::kPortPathLabel), this);
  label->setBuddy(m_edit);
  auto* hint = new QLabel(Str::T(Str::kPortPathHint), this);
  hint->setWordWrap(true);
  m_edit->setText(current);
  m_edit->selectAll();
  m_edit->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 40);
  m_edit->setAccessibleName(Str::T(Str::kPortPathName));
  m_edit->setAccessibleDescription(hint->text());
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  // Path() trims, so a text of nothing but spaces keeps OK disabled too.
  auto update = [this, ok] { ok->setEnabled(!Path().isEmpty()); };
  connect(m_edit, &QLineEdit::textChanged, this, update);
  // The text was set before the connection above, so the button's first state has to be worked out
  // by hand.
  update();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(m_edit);
  layout->addWidget(hint);
  if (!used.isEmpty()) {
    // The devices used before: a choice fills in the path, a double click connects.
    m_used = new QListWidget(this);
    m_used->addItems(used);
    m_used->setAccessibleName(Str::T(Str::kPortUsedName));
    m_used->setAccessibleDescription(Str::T(Str::kPortUsedMeaning));
    m_used->setToolTip(Str::T(Str::kPortUsedMeaning));
    // Room for five rows plus the frame above and below: rows of 18 pixels and a frame of 1 give
    // 92. Row 0 exists because `used` is not empty.
    m_used->setMaximumHeight(m_used->sizeHintForRow(0) * 5 + 2 * m_used->frameWidth());
    auto* usedLabel = new QLabel(Str::T(Str::kPortUsedLabel), this);
    usedLabel->setBuddy(m_used);
    connect(m_used, &QListWidget::currentTextChanged, m_edit, &QLineEdit::setText);
    connect(m_used, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
      // Activating the row that is already current changes no selection, so text typed since then
      // is replaced here.
      m_edit->setText(item->text());
      // This way of accepting bypasses the OK button, hence the same test again.
      if (!Path().isEmpty()) accept();
    });
    layout->addWidget(usedLabel);
    layout->addWidget(m_used);
  }
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString CPortPathDlg::Path() const { return m_edit->text().trimmed(); }
