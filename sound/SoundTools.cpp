/*
 * Puts the mouth and beats buttons on the timeline window and runs what they start. The mouth
 * button opens the modal dialog, which works through the same host; the beats button decodes the
 * open medium, looks for a steady tempo and offers it as a grid. The object is a child of the
 * window and filters its events to renew the button texts when the language changes.
 */
#include "sound/SoundTools.h"

#include "app/UiSeam.h"
#include "app/WindowPlacement.h"
#include "res/StringsSound.h"
#include "sound/BeatFinder.h"
#include "sound/SoundDecoder.h"
#include "sound/SoundDialog.h"
#include "sound/SoundHost.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QScreen>

CSoundTools::CSoundTools(std::unique_ptr<CSoundHost> host, QWidget* window)
    : QObject(window), m_host(std::move(host)), m_window(window) {
  m_mouth = new QPushButton(window);
  m_beats = new QPushButton(window);
  connect(m_mouth, &QPushButton::clicked, this, [this] { OpenMouthDialog(); });
  connect(m_beats, &QPushButton::clicked, this, [this] { DetectBeats(); });
  window->installEventFilter(this);
  RetranslateUi();
}

CSoundTools::~CSoundTools() = default;

void CSoundTools::RetranslateUi() {
  m_mouth->setText(Str::T(Str::kMouthButton));
  m_mouth->setToolTip(Str::T(Str::kMouthButtonTip));
  m_mouth->setAccessibleDescription(Str::T(Str::kMouthButtonTip));
  m_beats->setText(Str::T(Str::kBeatsButton));
  m_beats->setToolTip(Str::T(Str::kBeatsButtonTip));
  m_beats->setAccessibleDescription(Str::T(Str::kBeatsButtonTip));
}

// The event is passed on, not consumed, so the window still handles the language change itself.
bool CSoundTools::eventFilter(QObject* watched, QEvent* e) {
  if (watched == m_window && e->type() == QEvent::LanguageChange) RetranslateUi();
  return QObject::eventFilter(watched, e);
}

void CSoundTools::OpenMouthDialog() {
  CSoundDialog dialog(*m_host, m_window);
  // Beside the timeline, not over it: the proposal shows in its lanes.
  dialog.adjustSize();
  // The size is fitted before the frame is measured; without a screen the window's own frame
  // stands in for the free area.
  const QScreen* screen = m_window->screen();
  const QRect avail = screen ? screen->availableGeometry() : m_window->frameGeometry();
  dialog.move(PlaceOff(m_window->frameGeometry(), dialog.frameGeometry().size(), avail).topLeft());
  Ui().RunModal(dialog);
}

// The tempo is offered, never forced: the operator accepts it into the grid
// or keeps the grid as it is.
void CSoundTools::DetectBeats() {
  const QString path = m_host->MediaPath();
  if (path.isEmpty()) {
    Ui().MessageBox(m_window, Str::T(Str::kMouthNoMedium), MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const DecodedSound s = DecodeMono(path, BeatFinder::kRate);
  // A failed decoding leaves a default Result. Its error is told under Silent below, so Silent has
  // to remain the default verdict.
  const BeatFinder::Result r = s.Ok() ? BeatFinder::Find(s.samples) : BeatFinder::Result();
  // Restored before a message box can open, or the wait cursor would stay over it.
  QApplication::restoreOverrideCursor();
  QString why;
  switch (r.verdict) {
    case BeatFinder::Result::Verdict::Steady: break;
    case BeatFinder::Result::Verdict::Silent: why = s.Ok() ? Str::T(Str::kBeatsSilent) : s.error; break;
    case BeatFinder::Result::Verdict::TooFewBeats: why = Str::T(Str::kBeatsTooFew).arg(r.beats); break;
    case BeatFinder::Result::Verdict::Unsteady: why = Str::T(Str::kBeatsUnsteady); break;
    case BeatFinder::Result::Verdict::NoLibrary:
      why = Str::T(Str::kBeatsNoLibrary).arg(QString::fromStdString(r.missing));
      break;
  }
  if (!why.isEmpty()) {
    Ui().MessageBox(m_window, why, MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  // Rounded to hundredths so that the tempo accepted is the one shown: 128.126 becomes 12812.6,
  // then 12813, then 128.13.
  const BeatGrid grid{std::round(r.bpm * 100) / 100, r.firstBeatMs};
  const QString ask = Str::T(Str::kBeatsFound).arg(grid.bpm, 0, 'f', 2).arg(grid.firstBeatMs);
  if (Ui().MessageBox(m_window, ask, MsgButtons::OkCancel, MsgIcon::None) == 1) m_host->AcceptGrid(grid);
}
