/*
 * Keeps the step time in the interval field in line with a number of beats picked or typed in a
 * combo box. The number is held in m_steps, and Show turns it into milliseconds on the open file's
 * grid. A caller runs BeforeUse before a row takes the interval and Took once after it, so that
 * the rounding drift passes to the next row. Typing an interval or moving its slider drops the
 * beats.
 */
#include "sequence/BeatStepGlue.h"

#include "app/PelmoraDlg.h"
#include "app/UiSeam.h"
#include "res/StringsBeat.h"
#include "res/Templates.h"
#include "sequence/SequenceDb.h"
#include "sequence/SequenceDocument.h"
#include "timeline/BeatGridStore.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSlider>

namespace {
// The choices in the list: milliseconds, then beats.
struct Choice {
  const char* text;
  double beats;  // 0: milliseconds
};
// The order is that of the combo box's items; milliseconds must stay first, since BackToMs and
// Fill select index 0 for them.
constexpr Choice kChoices[] = {{Str::kBeatInMs, 0}, {Str::kBeatHalf, 0.5}, {Str::kBeatOne, 1},
                               {Str::kBeatTwo, 2},  {Str::kBeatFour, 4}};
}  // namespace

CBeatStepGlue::CBeatStepGlue(CPelmoraDlg& dlg) : QObject(&dlg), m_dlg(dlg) {
  setObjectName(QStringLiteral("beatSteps"));
  m_box = qobject_cast<QComboBox*>(dlg.GetDlgItem(kBeatChoiceId));
  // Without the box no beats can be chosen, so BeforeUse returns true, and Show and Took return
  // before anything uses m_box.
  if (!m_box) return;
  Fill();
  m_box->installEventFilter(this);
  m_box->lineEdit()->installEventFilter(this);  // it has the focus, and the keys first
  connect(m_box, &QComboBox::activated, this, [this](int index) {
    if (index >= 0 && index < int(std::size(kChoices)))
      Choose(kChoices[index].beats > 0 ? std::optional<double>(kChoices[index].beats) : std::nullopt);
  });
  connect(m_box->lineEdit(), &QLineEdit::editingFinished, this, [this] { ChooseTyped(); });
  // The operator's own milliseconds: typed into the field, or the slider moved.
  connect(dlg.Edit(1042), &QLineEdit::textEdited, this, [this] { BackToMs(); });
  // setValue does not emit actionTriggered, so a slider set from code that way keeps the beats.
  if (auto* slider = qobject_cast<QSlider*>(dlg.GetDlgItem(1059)))
    connect(slider, &QSlider::actionTriggered, this, [this] { BackToMs(); });
}

CBeatStepGlue* BeatStepsOf(CPelmoraDlg& dlg) {
  return dlg.findChild<CBeatStepGlue*>(QStringLiteral("beatSteps"), Qt::FindDirectChildrenOnly);
}

void CBeatStepGlue::Fill() {
  const QSignalBlocker quiet(m_box);
  // clear() loses the index, so it is read first. An index of -1 with beats set means a typed
  // number, whose text is put back below.
  const int index = m_box->currentIndex();
  m_box->clear();
  for (const Choice& c : kChoices) m_box->addItem(Str::T(c.text));
  m_box->setCurrentIndex(index < 0 ? 0 : index);
  if (m_steps.Beats() && index < 0)  // a typed number of beats
    m_box->setEditText(Str::T(Str::kBeatTyped).arg(QLocale::c().toString(*m_steps.Beats(), 'g', 6)));
}

bool CBeatStepGlue::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_box && event->type() == QEvent::LanguageChange) Fill();
  // Alt+Up and Alt+Down open the list here, before the window's 上移 and 下移 take them.
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() == Qt::AltModifier && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up)) {
      // Accepting the override makes Qt deliver the keys as an ordinary key press instead of
      // running a shortcut.
      event->accept();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

std::optional<BeatGrid> CBeatStepGlue::Grid() const {
  CSequenceDatabase& file = m_dlg.m_sequence->Database();
  return file.IsOpen() ? ReadBeatGrid(file.Handle()) : std::nullopt;
}

void CBeatStepGlue::Choose(std::optional<double> beats) {
  if (beats && !Grid()) {
    Ui().MessageBox(&m_dlg, Str::T(Str::kBeatNoGrid), MsgButtons::Ok, MsgIcon::None);
    BackToMs();
    return;
  }
  // Show reads the beats from m_steps, so they are set first. With none it returns at once, and
  // the field keeps its last value.
  m_steps.SetBeats(beats);
  Show();
}

void CBeatStepGlue::ChooseTyped() {
  const QString text = m_box->currentText().trimmed();
  for (size_t i = 0; i < std::size(kChoices); ++i)
    if (text == Str::T(kChoices[i].text)) return;  // a choice of the list: `activated` has it
  const std::optional<double> beats = CBeatSteps::Parse(text);
  if (!beats) {
    Ui().MessageBox(&m_dlg, Str::T(Str::kBeatNotANumber).arg(text), MsgButtons::Ok, MsgIcon::None);
    Fill();
    return;
  }
  {
    const QSignalBlocker quiet(m_box);
    // The index -1 marks a typed number for Fill. Changing it empties the edit field, so the text
    // is set afterwards.
    m_box->setCurrentIndex(-1);
    m_box->setEditText(Str::T(Str::kBeatTyped).arg(QLocale::c().toString(*beats, 'g', 6)));
  }
  Choose(beats);
}

void CBeatStepGlue::BackToMs() {
  m_steps.SetBeats(std::nullopt);
  const QSignalBlocker quiet(m_box);
  m_box->setCurrentIndex(0);
}

void CBeatStepGlue::Show() {
  const std::optional<BeatGrid> grid = m_steps.Beats() ? Grid() : std::nullopt;
  if (!grid) return;
  m_dlg.m_nInterval = m_steps.Next(*grid);
  m_dlg.UpdateData(false);
  // The angle differences and the slider follow a step time the field takes
  // (one beyond 5000 is refused when it is used).
  if (m_dlg.m_nInterval <= 5000) m_dlg.OnChangeInterval();
}

bool CBeatStepGlue::BeforeUse() {
  if (!m_steps.Beats()) return true;
  // Checked here because Show would silently leave the old interval in the field when there is no
  // grid.
  if (!Grid()) {
    Ui().MessageBox(&m_dlg, Str::T(Str::kBeatNoGrid), MsgButtons::Ok, MsgIcon::None);
    BackToMs();
    return false;
  }
  Show();
  return true;
}

void CBeatStepGlue::Took() {
  const std::optional<BeatGrid> grid = m_steps.Beats() ? Grid() : std::nullopt;
  if (!grid) return;
  // The drift must be stored before Show, which computes the following row's time from it.
  m_steps.Took(*grid);
  Show();
}
