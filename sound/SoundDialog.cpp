/*
 * Turns the settings into a mouth pass, shows it here and on the timeline, and hands it to the
 * host on apply. Preview, Apply and the delay timer all go through Refresh, which calls Compute;
 * that branches to FromSound or FromCues and answers Ready, Failed or a waiting outcome when
 * background work is needed. When that work ends, Settled runs the same path again and finds the
 * stored result. A decoded sound is stored under its path, a lip-sync curve under its whole job.
 * Decoding and reading cancel each other, as they share one progress bar and stop button.
 */
#include "sound/SoundDialog.h"
#include "app/FileFolders.h"

#include "app/UiSeam.h"
#include "link/RateCode.h"
#include "res/StringsSound.h"
#include "sound/MediaLength.h"
#include "sound/MouthCues.h"
#include "sound/MouthPreview.h"
#include "sound/SoundHost.h"
#include "sound/VoiceMouth.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The range goes in before the value: a fresh QSpinBox holds 0..99 and clamps, so a noise floor of
// -50 set first would become 0 and then -10. A null suffix leaves a plain number.
QSpinBox* Spin(QWidget* parent, int lo, int hi, int value, const char* suffix, const char* name, const char* tip) {
  auto* s = new QSpinBox(parent);
  s->setRange(lo, hi);
  s->setValue(value);
  if (suffix) s->setSuffix(Str::T(suffix));
  s->setAccessibleName(Str::T(name));
  s->setToolTip(Str::T(tip));
  s->setAccessibleDescription(Str::T(tip));
  return s;
}
}  // namespace

// The first values are set before the slots are connected, so ChannelChosen and SourceChosen are
// called by hand at the end to bring the boxes in line. The host is held by reference and must
// outlive the dialog, whose destructor still calls it.
CSoundDialog::CSoundDialog(CSoundHost& host, QWidget* parent) : QDialog(parent), m_host(host) {
  setWindowTitle(Str::T(Str::kMouthTitle));
  const VoiceMouth::Options d;
  m_channel = new QComboBox(this);
  const auto channels = m_host.Channels();
  for (size_t k = 0; k < channels.size(); ++k)
    m_channel->addItem(Str::T(Str::kMouthChannelItem).arg(k + 1).arg(channels[k].name));
  m_channel->setAccessibleName(Str::T(Str::kMouthChannelName));
  // These two defaults last until ChannelChosen replaces them at the end of the constructor.
  m_closed = Spin(this, 0, kMaxWirePosition, d.closed, nullptr, Str::kMouthClosedName, Str::kMouthClosedTip);
  m_open = Spin(this, 0, kMaxWirePosition, d.open, nullptr, Str::kMouthOpenName, Str::kMouthOpenTip);

  m_fromMedium = new QRadioButton(Str::T(Str::kMouthFromMedium), this);
  m_fromVoice = new QRadioButton(Str::T(Str::kMouthFromVoice), this);
  m_fromCues = new QRadioButton(Str::T(Str::kMouthFromCues), this);
  m_fromCues->setToolTip(Str::T(Str::kMouthFromCuesTip));
  m_fromCues->setAccessibleDescription(Str::T(Str::kMouthFromCuesTip));
  auto* sources = new QButtonGroup(this);
  for (QRadioButton* b : {m_fromMedium, m_fromVoice, m_fromCues}) sources->addButton(b);
  m_fromMedium->setChecked(true);
  m_file = new QLineEdit(this);
  m_file->setAccessibleName(Str::T(Str::kMouthFileName));
  m_browse = new QPushButton(Str::T(Str::kMouthBrowse), this);
  m_offset = Spin(this, 0, 3600 * 1000, 0, Str::kMouthMsSuffix, Str::kMouthOffsetName, Str::kMouthOffsetTip);
  m_fps = new QDoubleSpinBox(this);
  m_fps->setRange(1, 240);
  m_fps->setValue(24);
  m_fps->setAccessibleName(Str::T(Str::kMouthFpsName));
  m_fps->setToolTip(Str::T(Str::kMouthFpsTip));
  m_fps->setAccessibleDescription(Str::T(Str::kMouthFpsTip));

  m_whole = new QRadioButton(Str::T(Str::kMouthSpanWhole), this);
  m_selection = new QRadioButton(Str::T(Str::kMouthSpanSelection), this);
  auto* spans = new QButtonGroup(this);
  spans->addButton(m_whole);
  spans->addButton(m_selection);
  m_whole->setChecked(true);
  // FromSound asks the host for the block again and takes the whole sound if there is none by
  // then.
  m_selection->setEnabled(m_host.SelectionSpan().has_value());

  m_sensitivity = Spin(this, 0, 100, d.sensitivity, nullptr, Str::kMouthSensitivityName, Str::kMouthSensitivityTip);
  m_floor = Spin(this, -90, -10, int(d.noiseFloorDb), Str::kMouthDbSuffix, Str::kMouthFloorName, Str::kMouthFloorTip);
  m_hold = Spin(this, 0, 1000, d.holdMs, Str::kMouthMsSuffix, Str::kMouthHoldName, Str::kMouthHoldTip);
  m_lead = Spin(this, 0, 500, d.leadMs, Str::kMouthMsSuffix, Str::kMouthLeadName, Str::kMouthLeadTip);
  m_preview = new CMouthPreview(this);
  m_preview->setAccessibleName(Str::T(Str::kMouthPreviewName));
  m_note = new QLabel(this);
  m_note->setWordWrap(true);
  m_progress = new QProgressBar(this);
  m_progress->setRange(0, 100);
  m_progress->setAccessibleName(Str::T(Str::kMouthProgressName));
  m_stopDecoding = new QPushButton(Str::T(Str::kMouthStopDecoding), this);
  m_stopDecoding->setToolTip(Str::T(Str::kMouthStopDecodingTip));
  m_stopDecoding->setAccessibleDescription(Str::T(Str::kMouthStopDecodingTip));
  m_decoding = new CSoundDecoding(this);
  m_reading = new CCuesReading(this);
  m_length = new CMediaLength(this);
  m_refresh = new QTimer(this);
  m_refresh->setSingleShot(true);
  m_refresh->setInterval(250);

  auto* form = new QFormLayout;
  auto row = [&](const char* label, QWidget* w) {
    auto* l = new QLabel(Str::T(label), this);
    l->setBuddy(w);
    form->addRow(l, w);
  };
  row(Str::kMouthChannelLabel, m_channel);
  row(Str::kMouthClosedLabel, m_closed);
  row(Str::kMouthOpenLabel, m_open);
  auto* src = new QHBoxLayout;
  for (QRadioButton* b : {m_fromMedium, m_fromVoice, m_fromCues}) src->addWidget(b);
  form->addRow(Str::T(Str::kMouthSourceLabel), src);
  auto* file = new QHBoxLayout;
  file->addWidget(m_file, 1);
  file->addWidget(m_browse);
  form->addRow(Str::T(Str::kMouthFileLabel), file);
  row(Str::kMouthOffsetLabel, m_offset);
  row(Str::kMouthFpsLabel, m_fps);
  auto* span = new QHBoxLayout;
  span->addWidget(m_whole);
  span->addWidget(m_selection);
  form->addRow(Str::T(Str::kMouthSpanLabel), span);
  row(Str::kMouthSensitivityLabel, m_sensitivity);
  row(Str::kMouthFloorLabel, m_floor);
  row(Str::kMouthHoldLabel, m_hold);
  row(Str::kMouthLeadLabel, m_lead);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* preview = buttons->addButton(Str::T(Str::kMouthPreviewButton), QDialogButtonBox::ActionRole);
  // The box's accepted signal is left unconnected, so pressing this button does not close the
  // dialog by itself; ApplyNow closes it once the host has taken the pass.
  QPushButton* apply = buttons->addButton(Str::T(Str::kMouthApplyButton), QDialogButtonBox::AcceptRole);
  buttons->addButton(QDialogButtonBox::Close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(m_preview, 1);
  auto* decoding = new QHBoxLayout;
  decoding->addWidget(m_progress, 1);
  decoding->addWidget(m_stopDecoding);
  layout->addLayout(decoding);
  layout->addWidget(m_note);
  layout->addWidget(buttons);

  connect(m_channel, &QComboBox::currentIndexChanged, this, [this] { ChannelChosen(); });
  // Switching the source toggles two buttons, so this runs twice; SourceChosen derives everything
  // from the buttons' state, and the last run settles it.
  connect(sources, &QButtonGroup::buttonToggled, this, [this] { SourceChosen(); });
  connect(m_browse, &QPushButton::clicked, this, [this] { ChooseFile(); });
  connect(preview, &QPushButton::clicked, this, [this] { Preview(); });
  connect(apply, &QPushButton::clicked, this, [this] { Apply(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(m_stopDecoding, &QPushButton::clicked, this, [this] { StopDecoding(); });
  connect(m_decoding, &CSoundDecoding::Progress, m_progress, &QProgressBar::setValue);
  // The path is stored with the sound as its key. If the operator has named another file
  // meanwhile, Settled finds that the key does not match and starts on the new one.
  connect(m_decoding, &CSoundDecoding::Finished, this, [this] {
    m_decodedPath = m_decoding->Path();
    m_decoded = m_decoding->Take();
    Settled();
  });
  connect(m_reading, &CCuesReading::Progress, m_progress, &QProgressBar::setValue);
  // The job stored is the one that was read, not the settings as they now stand; FromCues compares
  // the two and reads again if they differ.
  connect(m_reading, &CCuesReading::Finished, this, [this] {
    m_readJob = m_reading->Job();
    m_read = m_reading->Take();
    m_haveRead = true;
    Settled();
  });
  connect(m_length, &CMediaLength::Known, this, [this] { Settled(); });
  // Quiet and without retry: moving a setting while a file is known to be bad neither raises a
  // message nor decodes the file again.
  connect(m_refresh, &QTimer::timeout, this, [this] { Refresh(false, false); });
  // Any setting changed: the result anew once 预览 has been pressed.
  for (QSpinBox* b : {m_closed, m_open, m_offset, m_sensitivity, m_floor, m_hold, m_lead})
    connect(b, &QSpinBox::valueChanged, this, [this] { SettingChanged(); });
  connect(m_fps, &QDoubleSpinBox::valueChanged, this, [this] { SettingChanged(); });
  connect(m_channel, &QComboBox::currentIndexChanged, this, [this] { SettingChanged(); });
  connect(sources, &QButtonGroup::buttonToggled, this, [this] { SettingChanged(); });
  connect(spans, &QButtonGroup::buttonToggled, this, [this] { SettingChanged(); });
  // Waits for Enter or the loss of focus, so that a half-typed path is not decoded.
  connect(m_file, &QLineEdit::editingFinished, this, [this] { SettingChanged(); });
  ChannelChosen();
  SourceChosen();
  m_progress->setVisible(false);
  m_stopDecoding->setVisible(false);
}

// Covers a dialog destroyed without passing through done; taking the proposal away twice does no
// harm.
CSoundDialog::~CSoundDialog() { m_host.ShowProposal(nullptr); }

// Accepting, rejecting and closing the window all arrive here. The timer and the workers are
// stopped first, so that no late result puts the proposal back or applies a pass after closing.
void CSoundDialog::done(int r) {
  m_refresh->stop();
  m_decoding->Cancel();
  m_reading->Cancel();
  m_length->Cancel();
  m_applyWhenDecoded = false;
  m_shown = false;
  m_host.ShowProposal(nullptr);
  QDialog::done(r);
}

// Starting a running timer restarts it, so a burst of changes is computed once: changes at 0, 100
// and 200 ms give one Refresh at about 450 ms. Before the first preview or apply m_live is false
// and nothing is computed.
void CSoundDialog::SettingChanged() {
  if (m_live) m_refresh->start();
}

// A channel's closed and open positions start at its centre and upper limit.
void CSoundDialog::ChannelChosen() {
  // An empty selection has index -1 and is read as the first channel, so the host must give at
  // least one.
  const ChannelConfig c = m_host.Channels()[size_t(std::max(0, m_channel->currentIndex()))];
  m_closed->setValue(c.centre);
  m_open->setValue(c.maxLimit);
}

void CSoundDialog::SourceChosen() {
  const bool file = !m_fromMedium->isChecked();
  m_file->setEnabled(file);
  m_browse->setEnabled(file);
  m_offset->setEnabled(file);
  m_fps->setEnabled(m_fromCues->isChecked());
  // A lip-sync file has no level: sensitivity and noise floor do not apply.
  m_sensitivity->setEnabled(!m_fromCues->isChecked());
  m_floor->setEnabled(!m_fromCues->isChecked());
}

void CSoundDialog::ChooseFile() {
  FileDialogRequest request;
  request.filter = m_fromCues->isChecked() ? Str::T(Str::kMouthCuesFilter) : Str::T(Str::kMouthVoiceFilter);
  const QStringList paths = FileDialogOfKind(this, request, DialogFolder::kVoice);
  if (!paths.isEmpty()) m_file->setText(paths.first());
}

// The returned pointer is to m_decoded and holds until the next decoding ends. Analysis settings
// are not part of the key, so changing the sensitivity or hold reuses the samples without decoding
// again.
const DecodedSound* CSoundDialog::Decoded(const QString& path, bool retry) {
  // A failed sound is returned too unless retry is set. Settled depends on this: it passes false,
  // and so reports the error instead of decoding the bad file in a loop. The path is never empty
  // here, as Compute refuses that; an empty one would match the initial m_decodedPath, whose blank
  // sound counts as Ok.
  if (path == m_decodedPath && (m_decoded.Ok() || !retry)) return &m_decoded;
  if (m_decoding->Busy() && m_decoding->Path() == path) return nullptr;
  m_reading->Cancel();
  if (m_length->Busy()) m_length->Cancel();
  m_decoding->Start(path, VoiceMouth::kSampleRate);
  ShowWorking(false);
  return nullptr;
}

void CSoundDialog::ShowWorking(bool reading) {
  m_progress->setValue(0);
  m_progress->setVisible(true);
  m_stopDecoding->setText(Str::T(reading ? Str::kMouthStopReading : Str::kMouthStopDecoding));
  const QString tip = Str::T(reading ? Str::kMouthStopReadingTip : Str::kMouthStopDecodingTip);
  m_stopDecoding->setToolTip(tip);
  m_stopDecoding->setAccessibleDescription(tip);
  m_stopDecoding->setVisible(true);
}

bool CSoundDialog::Decoding() const { return m_decoding->Busy() || m_reading->Busy() || m_length->Busy(); }

// The result of what ended is shown, or said once when there is none: it is
// not tried again until 预览 or 应用.
void CSoundDialog::Settled() {
  ShowProgress();  // gone before a message says why there is no result
  // The flag is cleared before ApplyNow, which sets it again if another step is needed. Applying a
  // lip-sync file with a medium open can pass here twice: after the length ApplyNow starts the
  // reading and sets the flag, after the reading it applies.
  const bool apply = m_applyWhenDecoded;
  m_applyWhenDecoded = false;
  if (apply) ApplyNow(false);
  else Refresh(true, false);
  ShowProgress();  // while the next step (a lip-sync file after its medium's length) works
}

void CSoundDialog::ShowProgress() {
  m_progress->setVisible(Decoding());
  m_stopDecoding->setVisible(Decoding());
}

void CSoundDialog::StopDecoding() {
  // Asked before the cancelling, after which nothing is busy and the note would name the wrong
  // work.
  const bool reading = m_reading->Busy() || m_length->Busy();
  m_decoding->Cancel();
  m_reading->Cancel();
  m_length->Cancel();
  // A cancelled decoding sends no Finished, so Settled does not tidy up and it is done here.
  // m_live stays set: the next change of a setting may start the work again.
  m_applyWhenDecoded = false;
  m_progress->setVisible(false);
  m_stopDecoding->setVisible(false);
  ShowNothing(Str::T(reading ? Str::kMouthReadingStopped : Str::kMouthDecodingStopped));
}

void CSoundDialog::ShowNothing(const QString& note) {
  m_shown = false;
  m_preview->SetPass(MouthPass(), m_closed->value(), m_open->value());
  m_host.ShowProposal(nullptr);
  m_note->setText(note);
}

VoiceMouth::Options CSoundDialog::Options() const {
  VoiceMouth::Options o;
  o.closed = m_closed->value();
  o.open = m_open->value();
  o.sensitivity = m_sensitivity->value();
  o.noiseFloorDb = m_floor->value();
  o.holdMs = m_hold->value();
  o.leadMs = m_lead->value();
  return o;
}

// Fills pass only on Ready and why only on Failed; on Decoding or Reading the caller waits for
// Settled, which computes anew from the boxes as they then stand.
CSoundDialog::Outcome CSoundDialog::Compute(MouthPass* pass, QString* why, bool retry) {
  const bool separate = !m_fromMedium->isChecked();
  const QString path = separate ? m_file->text().trimmed() : m_host.MediaPath();
  if (path.isEmpty()) {
    *why = Str::T(separate ? Str::kMouthNoFile : Str::kMouthNoMedium);
    return Outcome::Failed;
  }
  // The disabled box keeps its number, so the medium's own sound must be given 0 here.
  const int offset = separate ? m_offset->value() : 0;  // media time of the sound's start
  VoiceMouth::Curve curve;
  const Outcome outcome = m_fromCues->isChecked() ? FromCues(path, offset, retry, &curve, why)
                                                  : FromSound(path, offset, retry, &curve, why);
  if (outcome != Outcome::Ready) return outcome;
  *pass = PassOf(curve, m_channel->currentIndex());
  // A curve of no points or a single one has no movement to show or apply.
  if (pass->samples.size() < 2) {
    *why = Str::T(Str::kMouthNothing);
    return Outcome::Failed;
  }
  return Outcome::Ready;
}

// The curve of the lip-sync file, read on a thread of its own; no cue may
// start after the medium's end (or the ceiling without a medium), so the
// medium's length is found first.
CSoundDialog::Outcome CSoundDialog::FromCues(const QString& path, int offset, bool retry, VoiceMouth::Curve* curve,
                                             QString* why) {
  const QString medium = m_host.MediaPath();
  // The length must be known for this very medium. One of 0 is accepted when retry is false,
  // giving the same bounds as no medium, so a medium without a length does not keep Settled
  // measuring; 预览 and 应用 measure it once more.
  if (!medium.isEmpty() && !(m_length->Done() && m_length->Path() == medium && (m_length->LengthMs() > 0 || !retry))) {
    if (!(m_length->Busy() && m_length->Path() == medium)) {
      m_decoding->Cancel();
      m_reading->Cancel();
      m_length->Start(medium);
      ShowWorking(true);
    }
    return Outcome::Reading;
  }
  CuesJob job;
  job.path = path;
  job.framesPerSecond = m_fps->value();
  job.bounds = MouthCues::BoundsFor(medium.isEmpty() ? 0 : m_length->LengthMs(), offset);
  job.table = MouthCues::ReadTable(m_host.ConfigPath());
  job.options = Options();
  job.offsetMs = offset;
  // m_haveRead keeps the blank m_read from passing for a result before a first file has been read.
  // The options are part of the job, so unlike a decoded sound the file is read again when, say,
  // the hold changes.
  if (m_haveRead && m_readJob == job && (m_read.Ok() || !retry)) {
    if (!m_read.Ok()) {
      *why = m_read.error;
      return Outcome::Failed;
    }
    *curve = m_read.curve;
    return Outcome::Ready;
  }
  // The same job is under way already; starting it again would lose its progress.
  if (m_reading->Busy() && m_reading->Job() == job) return Outcome::Reading;
  m_decoding->Cancel();
  m_reading->Start(job);
  ShowWorking(true);
  return Outcome::Reading;
}

CSoundDialog::Outcome CSoundDialog::FromSound(const QString& path, int offset, bool retry, VoiceMouth::Curve* curve,
                                              QString* why) {
  const DecodedSound* decoded = Decoded(path, retry);
  if (!decoded) return Outcome::Decoding;
  const DecodedSound& s = *decoded;
  if (!s.Ok()) {
    *why = s.error;
    return Outcome::Failed;
  }
  // The span on the media's clock, taken from the sound on its own.
  qint64 from = offset, to = -1;
  if (m_selection->isChecked())
    if (const auto sel = m_host.SelectionSpan()) {
      // With the sound placed at 3000 and a block of 2000..5000, from becomes 3000 and to stays
      // 5000: the first 2000 ms of the sound are analysed and the curve starts at 3000 on the
      // media's clock.
      from = std::max<qint64>(sel->first, offset);
      // A block wholly before the sound, such as 1000..2000 with an offset of 3000, gives
      // 3000..3000, an empty span. Without this bound to - offset would be -1000, which SoundSpan
      // takes as "to the end".
      to = std::max<qint64>(sel->second, from);
    }
  const auto samples = SoundSpan(s, int(from - offset), to < 0 ? -1 : int(to - offset));
  *curve = VoiceMouth::Analyse(samples, s.rate, int(from), Options());
  return Outcome::Ready;
}

CSoundDialog::Outcome CSoundDialog::Refresh(bool loud, bool retry) {
  // A refresh still pending would repeat this one.
  m_refresh->stop();
  MouthPass pass;
  QString why;
  const Outcome outcome = Compute(&pass, &why, retry);
  if (outcome == Outcome::Ready) {
    m_shown = true;
    m_preview->SetPass(pass, m_closed->value(), m_open->value());
    // The timeline is given the pass held by the preview, the same one ApplyNow hands to the host,
    // so what is applied is what was shown.
    m_host.ShowProposal(&m_preview->Pass());
    m_note->setText(Str::T(Str::kMouthPreviewNote).arg(VoiceMouth::TravelTimeMs(m_closed->value(), m_open->value())) +
                    ' ' + Str::T(Str::kMouthOnTimeline));
    return outcome;
  }
  // While work goes on the former result is taken down, as it no longer matches the settings.
  ShowNothing(outcome == Outcome::Decoding  ? Str::T(Str::kMouthDecoding)
              : outcome == Outcome::Reading ? Str::T(Str::kMouthReading)
                                            : why);
  if (outcome == Outcome::Failed && loud) Ui().MessageBox(this, why, MsgButtons::Ok, MsgIcon::Warning);
  return outcome;
}

bool CSoundDialog::Preview() {
  m_live = true;
  return Refresh(true, true) == Outcome::Ready;
}

bool CSoundDialog::Apply() { return ApplyNow(true); }

bool CSoundDialog::ApplyNow(bool retry) {
  m_live = true;
  const Outcome outcome = Refresh(true, retry);
  // Any outcome but waiting clears the flag, so a failed apply is not carried out later by an
  // unrelated preview.
  m_applyWhenDecoded = outcome == Outcome::Decoding || outcome == Outcome::Reading;
  if (outcome != Outcome::Ready) return false;
  const QString why = m_host.ApplyPass(m_preview->Pass());
  // The host answers with a reason when it refuses; the dialog then stays open with the result
  // still shown.
  if (!why.isEmpty()) {
    Ui().MessageBox(this, why, MsgButtons::Ok, MsgIcon::Warning);
    return false;
  }
  accept();
  return true;
}
