// The two transfers between the window's controls and its members, in the
// order of the exchange table. While either runs, the change notifications of
// the window's own controls are not dispatched.
#include "app/PelmoraDlg.h"
#include "app/TransferTable.h"

#include "app/IntCheck.h"
#include "app/UiSeam.h"
#include "link/RateCode.h"
#include "res/Strings.h"
#include "res/Templates.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>

void CPelmoraDlg::BuildExchangeTable() {
  auto slider = [this](int id, int* v) { m_transfer->rows.push_back({CTransferTable::Exchange::Slider, id, v}); };
  auto edit = [this](int id, int* v) { m_transfer->rows.push_back({CTransferTable::Exchange::EditInt, id, v}); };
  auto ranged = [this](int id, int* v, int lo, int hi) {
    m_transfer->rows.push_back({CTransferTable::Exchange::EditInt, id, v, nullptr, true, lo, hi});
  };
  auto value = [this](int id, int* v) {
    m_transfer->rows.push_back({CTransferTable::Exchange::EditInt, id, v, nullptr, false, 0, 0, true});
  };
  auto label = [this](int id, QString* s) { m_transfer->rows.push_back({CTransferTable::Exchange::Label, id, nullptr, s}); };

  for (int k = 2; k <= 8; ++k) slider(ChannelSliderId(k), &m_nPosCh[size_t(k - 1)]);
  for (int k = 9; k <= 16; ++k) slider(ChannelSliderId(k), &m_nPosCh[size_t(k - 1)]);
  slider(1059, &m_nIntervalPos);
  for (int k = 1; k <= 8; ++k) value(ChannelValueEditId(k), &m_nValueCh[size_t(k - 1)]);
  edit(1021, &m_nTimeSet);
  ranged(1022, &m_nChannel, 1, 16);
  ranged(1023, &m_nCommand, 0, 250);
  ranged(1042, &m_nInterval, 0, 5000);
  slider(ChannelSliderId(1), &m_nPosCh[0]);
  for (int k = 9; k <= 16; ++k) value(ChannelValueEditId(k), &m_nValueCh[size_t(k - 1)]);
  for (int k = 1; k <= 16; ++k) label(ChannelLabelId(k), &m_strNameCh[size_t(k - 1)]);
  ranged(1047, &m_nSpeed, 0, kMaxStepTimeMs);  // its duration byte then stays within 0..250
  for (int i = 0; i < 13; ++i) label(kAngleDiffIds[i], &m_strAngleDiff[size_t(i)]);
  slider(1060, &m_nMediaPos);
  label(1115, &m_strMediaTime);
  edit(1048, &m_lJumpTo);
  label(1118, &m_strMediaName);
}

namespace {
// The operator's way back to a refused entry: the focus, all text selected.
void SelectRefused(QLineEdit* e) {
  e->setFocus(Qt::OtherFocusReason);
  e->selectAll();
}

// Restores the transfer flag on every way out, also when a message box's
// nested loop runs a tick that transfers again.
struct TransferGuard {
  bool& flag;
  bool saved;
  explicit TransferGuard(bool& f) : flag(f), saved(f) { flag = true; }
  ~TransferGuard() { flag = saved; }
};
}  // namespace

bool CPelmoraDlg::UpdateData(bool bSaveAndValidate) {
  if (bSaveAndValidate) return TransferIn(m_transfer->background);
  TransferGuard guard(m_transfer->inTransfer);
  for (const CTransferTable::Exchange& x : m_transfer->rows) {
    QWidget* w = GetDlgItem(x.id);
    switch (x.kind) {
      case CTransferTable::Exchange::Slider:
        static_cast<QSlider*>(w)->setValue(*x.value);  // held within the slider's range
        break;
      case CTransferTable::Exchange::EditInt: {
        auto* e = static_cast<QLineEdit*>(w);
        if (x.keepTyped && e->isModified()) break;
        const QString text = QString::number(*x.value);
        auto refused = m_transfer->quietRefused.find(x.id);
        if (refused != m_transfer->quietRefused.end()) {
          // After a tick that left its member as the transfer in found it, a
          // refused entry stays for the operator to mend; a value the program
          // set instead replaces it, shown as every other value is.
          if (m_transfer->background && refused->second.text == e->text() && refused->second.held == *x.value) break;
          if (refused->second.text != text) m_transfer->quietRefused.erase(refused);  // the refused text goes
        }
        if (e->text() != text) e->setText(text);
        break;
      }
      case CTransferTable::Exchange::Label: {
        auto* l = static_cast<QLabel*>(w);
        if (l->text() == *x.text) break;
        // A label named by its text has a new name now; QLabel itself tells
        // assistive technology so (tst_a11y_names listens on the AT-SPI bus).
        l->setText(*x.text);
        break;
      }
    }
  }
  return true;
}

void CPelmoraDlg::RunInBackground(const std::function<void()>& handler) {
  const bool saved = m_transfer->background;
  m_transfer->background = true;
  Dispatch(handler, CmdSource::Other);
  m_transfer->background = saved;
}

bool CPelmoraDlg::TransferIn(bool quiet) {
  TransferGuard guard(m_transfer->inTransfer);
  bool allPassed = true;
  for (const CTransferTable::Exchange& x : m_transfer->rows) {
    QWidget* w = GetDlgItem(x.id);
    if (x.kind == CTransferTable::Exchange::Slider) {
      *x.value = static_cast<QSlider*>(w)->value();
      continue;
    }
    if (x.kind == CTransferTable::Exchange::Label) {
      *x.text = static_cast<QLabel*>(w)->text();
      continue;
    }
    auto* e = static_cast<QLineEdit*>(w);
    if (x.keepTyped && e->isModified()) continue;
    const QString text = e->text();
    const std::optional<int32_t> n = ParseDialogInt(text);
    QString message;
    if (!n) {
      message = Str::T(Str::kEnterInteger);
    } else {
      *x.value = *n;
      if (x.checkRange && (*n < x.lower || *n > x.upper)) message = IntegerRangeMessage(x.lower, x.upper);
    }
    if (message.isEmpty()) {
      m_transfer->quietRefused.erase(x.id);
      continue;
    }
    allPassed = false;
    auto it = m_transfer->quietRefused.find(x.id);
    const bool told = it != m_transfer->quietRefused.end() && it->second.text == text;
    m_transfer->quietRefused[x.id] = {text, *x.value};
    if (!quiet) {
      Ui().MessageBox(this, message, MsgButtons::Ok, MsgIcon::None);
      SelectRefused(e);
      return false;
    }
    // A tick tells the operator once per refused text (also when a command
    // told it already), and goes on taking every other value so that the
    // robot keeps following the sliders. The box opens after the tick's
    // handler has returned: a timer whose handler is inside a modal loop
    // does not fire again until the box closes, while every other timer and
    // the next ticks of this one go on in the box's loop.
    if (told) continue;
    QMetaObject::invokeMethod(
        this,
        [this, id = x.id, text, message] {
          if (m_bEnded) return;
          Ui().MessageBox(this, message, MsgButtons::Ok, MsgIcon::None);
          auto* edit = Edit(id);
          if (edit && edit->text() == text) SelectRefused(edit);  // unless mended meanwhile
        },
        Qt::QueuedConnection);
  }
  return allPassed;
}

bool CPelmoraDlg::InTransfer() const { return m_transfer->inTransfer; }
