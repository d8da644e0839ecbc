#include "app/ValueBoxes.h"

#include "app/Captions.h"
#include "app/IntCheck.h"
#include "app/PelmoraDlg.h"
#include "config/ChannelPairs.h"
#include "config/ChannelPairsUi.h"
#include "res/Strings.h"
#include "res/StringsEditor.h"
#include "res/StringsLang.h"
#include "res/Templates.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSlider>
#include <QTimer>
#include <algorithm>

std::optional<int> TypedPosition(const QString& text, int lo, int hi) {
  const std::optional<int32_t> n = ParseDialogInt(text.trimmed());
  if (!n) return std::nullopt;
  return std::clamp(int(*n), lo, std::max(lo, hi));
}

CValueBoxes::CValueBoxes(CPelmoraDlg& dlg) : QObject(&dlg), m_dlg(dlg) {
  for (int k = 1; k <= 16; ++k) {
    QLineEdit* box = dlg.Edit(ChannelValueEditId(k));
    SetCaption(box, Str::kValueBoxMeaning, CaptionRole::AccessibleDescription);
    box->installEventFilter(this);
    connect(box, &QLineEdit::editingFinished, this, [this, k] {
      m_dlg.Dispatch([this, k] { Commit(k); }, CPelmoraDlg::CmdSource::Other);
    });
  }
}

// A click into a box takes its whole number, as Tab does: what is typed then replaces it.
bool CValueBoxes::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
    if (auto* box = qobject_cast<QLineEdit*>(watched))
      QTimer::singleShot(0, box, [box] { box->selectAll(); });  // after the click has placed the cursor
  return false;
}

void CValueBoxes::Commit(int k) {
  const size_t i = size_t(k - 1);
  QLineEdit* box = m_dlg.Edit(ChannelValueEditId(k));
  if (!box->isModified()) return;  // nothing typed since the program last showed a value
  QSlider* slider = m_dlg.m_sliderCh[i];
  const std::optional<int> pos = TypedPosition(box->text(), slider->minimum(), slider->maximum());
  if (pos && !IsLinked(ChannelPairsOf(m_dlg), ShownChannel(m_dlg, k))) {
    slider->setValue(*pos);  // the next live-control tick sends it
    m_dlg.m_nPosCh[i] = slider->value();
  }
  m_dlg.m_nValueCh[i] = slider->value();
  box->setText(QString::number(m_dlg.m_nValueCh[i]));  // also clears the typed state
}

void ApplySliderDirection(CPelmoraDlg& dlg) {
  const bool upIsLarger = dlg.m_iniFile.GetInt(Str::Name(Str::kLanguageSection), Str::Name(Str::kSliderUpKey), 0) == 1;
  for (QSlider* s : dlg.m_sliderCh) {
    if (!s) continue;
    s->setInvertedAppearance(!upIsLarger);  // inverted: the lower limit at the top
    s->setInvertedControls(!upIsLarger);
  }
}
