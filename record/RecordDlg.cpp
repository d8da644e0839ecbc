/*
 * Records the movements of the armed channels as a pass and merges them into the host's rows.
 * StartPass fixes the channels, the start and the count-in, then starts the timer; each Tick
 * gathers host and gamepad inputs, samples them once the clock reaches the start, and sends them
 * to the boards. StopPass takes a last sample and builds a merge, which waits in memory until
 * WritePass hands it to the host. m_pass exists only while recording, m_merge only from a stop to
 * a successful write or the next start. Status texts are kept as functions, so a language change
 * can build them anew.
 */
#include "record/RecordDlg.h"

#include "record/GamepadDlg.h"
#include "record/RecordHost.h"
#include "config/BoardConfig.h"
#include "config/ChannelConfig.h"
#include "config/IniFile.h"
#include "record/RecordKeep.h"
#include "res/StringsRecord.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Both the timer's interval and the grid that StartPass rounds a selected start down to.
constexpr int kTickMs = 20;

// Board `board`'s armed channels (bit k: its channel k+1).
quint16 BoardMask(const ArmedChannels& armed, int board) {
  // Channel indices run on across the boards: 17 is board 17 / 16 + 1 = 2, bit 1.
  quint16 mask = 0;
  for (int ch : armed)
    if (ch / 16 + 1 == board) mask |= quint16(1u << (ch % 16));
  return mask;
}
constexpr int kCountIn2sMs = 2000;
// The values are the indices of the entries in m_countIn, so both must keep the same order.
enum CountIn { kCountInOff, kCountInBar, kCountIn2s };

void Describe(QWidget* w, const char* name, const char* tip) {
  // The caption without its mnemonic ("(&S)" or "&") and its colon.
  QString text = Str::T(name);
  // The whole "(&S)" has to go first; removing the "&" alone would leave "(S)" in the accessible
  // name.
  text.remove(QRegularExpression(QStringLiteral("\\(&.\\)"))).remove(QLatin1Char('&'));
  while (text.endsWith(QLatin1Char(':'))) text.chop(1);
  w->setAccessibleName(text.trimmed());
  w->setAccessibleDescription(Str::T(tip));
  w->setToolTip(Str::T(tip));
}
}  // namespace

CRecordDlg::CRecordDlg(std::unique_ptr<CRecordHost> host, QWidget* parent)
    : QDialog(parent), m_host(std::move(host)) {
  m_arms = new QGroupBox;
  auto* armGrid = new QGridLayout(m_arms);
  for (int i = 0; i < 16; ++i) {
    m_arm[size_t(i)] = new QCheckBox;
    armGrid->addWidget(m_arm[size_t(i)], i / 4, i % 4);
    connect(m_arm[size_t(i)], &QCheckBox::toggled, this, [this, i](bool on) {
      // The channel is looked up when the box toggles, not when it is connected, because ShowBoard
      // changes which channels the boxes stand for.
      const size_t ch = size_t(ChannelOfBox(i));
      if (m_armed.size() <= ch) m_armed.resize(ch + 1, false);
      m_armed[ch] = on;
    });
  }

  m_start = new QComboBox;
  // Empty entries hold the places, since the setItemText calls in RetranslateUi only change
  // entries that exist.
  m_start->addItems({QString(), QString()});
  m_countIn = new QComboBox;
  m_countIn->addItems({QString(), QString(), QString()});
  m_tolerance = new QSpinBox;
  m_tolerance->setRange(0, 50);
  m_tolerance->setValue(2);
  m_startLabel = new QLabel;
  m_countInLabel = new QLabel;
  m_toleranceLabel = new QLabel;
  auto* form = new QFormLayout;
  form->addRow(m_startLabel, m_start);
  form->addRow(m_countInLabel, m_countIn);
  form->addRow(m_toleranceLabel, m_tolerance);
  m_startLabel->setBuddy(m_start);
  m_countInLabel->setBuddy(m_countIn);
  m_toleranceLabel->setBuddy(m_tolerance);

  m_gamepadButton = new QPushButton;
  connect(m_gamepadButton, &QPushButton::clicked, this, [this] {
    CGamepadDlg dlg(m_host->ConfigPath(), this);
    if (dlg.exec() == QDialog::Accepted) m_mappings = dlg.Mappings();
  });
  m_startStop = new QPushButton;
  connect(m_startStop, &QPushButton::clicked, this, [this] { Recording() ? StopPass() : StartPass(); });
  m_apply = new QPushButton;
  // Enabled by StopPass once there is a merge to write.
  m_apply->setEnabled(false);
  connect(m_apply, &QPushButton::clicked, this, [this] { WritePass(); });
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {m_gamepadButton, m_startStop, m_apply}) buttons->addWidget(b);

  m_status = new QLabel;
  m_status->setWordWrap(true);
  m_status->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  m_status->setFocusPolicy(Qt::TabFocus);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_arms);
  layout->addLayout(form);
  layout->addLayout(buttons);
  layout->addWidget(m_status);

  m_timer = new QTimer(this);
  m_timer->setTimerType(Qt::PreciseTimer);
  m_timer->setInterval(kTickMs);
  connect(m_timer, &QTimer::timeout, this, [this] { Tick(); });
  m_mappings = ReadGamepadMappings(m_host->ConfigPath());
  // Where a pass starts is kept from one run to the next.
  m_start->setCurrentIndex(ReadRecordStart(m_host->ConfigPath()));
  // Connected after the index is restored, so that restoring it does not write it to the file
  // again.
  connect(m_start, &QComboBox::currentIndexChanged, this,
          [this](int index) { WriteRecordStart(m_host->ConfigPath(), index); });
  // The widgets were made without captions, so this has to come after the last of them.
  RetranslateUi();
}

void CRecordDlg::RetranslateUi() {
  setWindowTitle(Str::T(Str::kRecordTitle));
  m_arms->setTitle(Str::T(Str::kRecordArmGroup));
  m_arms->setToolTip(Str::T(Str::kRecordArmTip));
  for (int i = 0; i < 16; ++i) {
    m_arm[size_t(i)]->setText(Str::T(Str::kRecordChannel).arg(ChannelOfBox(i) + 1));
    m_arm[size_t(i)]->setAccessibleDescription(Str::T(Str::kRecordArmTip));
  }
  m_start->setItemText(0, Str::T(Str::kRecordStartSelected));
  m_start->setItemText(1, Str::T(Str::kRecordStartZero));
  m_countIn->setItemText(kCountInOff, Str::T(Str::kRecordCountInOff));
  m_countIn->setItemText(kCountInBar, Str::T(Str::kRecordCountInBar));
  m_countIn->setItemText(kCountIn2s, Str::T(Str::kRecordCountIn2s));
  m_tolerance->setSuffix(Str::T(Str::kRecordToleranceSuffix));
  m_startLabel->setText(Str::T(Str::kRecordStartLabel));
  m_countInLabel->setText(Str::T(Str::kRecordCountInLabel));
  m_toleranceLabel->setText(Str::T(Str::kRecordToleranceLabel));
  Describe(m_start, Str::kRecordStartLabel, Str::kRecordStartTip);
  Describe(m_countIn, Str::kRecordCountInLabel, Str::kRecordCountInTip);
  Describe(m_tolerance, Str::kRecordToleranceLabel, Str::kRecordToleranceTip);
  m_gamepadButton->setText(Str::T(Str::kRecordGamepadButton));
  m_gamepadButton->setAccessibleDescription(Str::T(Str::kGamepadIntro));
  // The language can change in the middle of a pass, so the caption follows the state.
  m_startStop->setText(Str::T(Recording() ? Str::kRecordStop : Str::kRecordStart));
  m_apply->setText(Str::T(Str::kRecordApply));
  Describe(m_apply, Str::kRecordApply, Str::kRecordApplyTip);
  m_status->setAccessibleName(Str::T(Str::kRecordStatusName));
  // Runs the stored function again, which builds the current message in the new language.
  if (m_statusText) ShowStatus(m_statusText);
}

void CRecordDlg::changeEvent(QEvent* e) {
  if (e->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(e);
}

CRecordDlg::~CRecordDlg() {
  // Music, rows and gamepad are stopped here while m_host still exists, as members are destroyed
  // after this body. The merge this may build goes with the dialog and is not written.
  if (Recording()) StopPass();
}

quint16 CRecordDlg::ArmedMask() const {
  quint16 mask = 0;
  // Covers indices 0 to 15 only, the first board's channels.
  for (size_t i = 0; i < 16 && i < m_armed.size(); ++i)
    if (m_armed[i]) mask |= quint16(1u << i);
  return mask;
}

void CRecordDlg::SetArmed(quint16 mask) {
  // Channels from index 16 up keep their state.
  if (m_armed.size() < 16) m_armed.resize(16, false);
  for (size_t i = 0; i < 16; ++i) m_armed[i] = mask & (1u << i);
  ShowArmedBoxes();
}

ArmedChannels CRecordDlg::Armed() const {
  ArmedChannels out;
  // m_armed may hold channels beyond the boards the host counts now; they are passed over here but
  // not cleared.
  const size_t channels = size_t(16 * std::max(1, m_host->BoardCount()));
  for (size_t i = 0; i < m_armed.size() && i < channels; ++i)
    if (m_armed[i]) out.push_back(int(i));
  return out;
}

void CRecordDlg::SetArmedChannels(const ArmedChannels& armed) {
  // Replaces the arming of all boards, unlike SetArmed; indices outside the boards are skipped.
  m_armed.assign(size_t(16 * std::max(1, m_host->BoardCount())), false);
  for (int ch : armed)
    if (ch >= 0 && size_t(ch) < m_armed.size()) m_armed[size_t(ch)] = true;
  ShowArmedBoxes();
}

void CRecordDlg::ToggleArmed(int index) {
  if (index < 0 || index >= 16 * std::max(1, m_host->BoardCount())) return;
  if (m_armed.size() <= size_t(index)) m_armed.resize(size_t(index) + 1, false);
  m_armed[size_t(index)] = !m_armed[size_t(index)];
  ShowArmedBoxes();
}

void CRecordDlg::ShowBoard(int board) {
  // m_board changes first, so that toggles set off by ShowArmedBoxes land on the new board's
  // channels. The box captions carry channel numbers, hence the RetranslateUi.
  m_board = std::clamp(board, 1, std::max(1, m_host->BoardCount()));
  ShowArmedBoxes();
  RetranslateUi();
}

void CRecordDlg::ShowArmedBoxes() {
  const std::vector<bool> armed = m_armed;  // the boxes' own toggles write the same back
  for (int i = 0; i < 16; ++i) {
    const size_t ch = size_t(ChannelOfBox(i));
    m_arm[size_t(i)]->setChecked(ch < armed.size() && armed[ch]);
  }
}

QString CRecordDlg::Status() const { return m_status->text(); }

// `text` is called here and again at a language change, so it must hold copies of whatever may be
// gone by then.
void CRecordDlg::ShowStatus(std::function<QString()> text) {
  m_statusText = std::move(text);
  const QString shown = m_statusText();
  m_status->setText(shown);
  m_status->setAccessibleDescription(shown);
}

qint64 CRecordDlg::ClockMs() const {
  // Without music the clock counts on from m_preRollMs: with a start at 0 and a count-in of 2000
  // ms it runs from -2000 and reaches the start after two seconds.
  return m_host->HasMedia() ? m_host->MediaMs() : m_preRollMs + m_wall.elapsed();
}

void CRecordDlg::StartPass() {
  // Checked before anything is reset, so a start with no channel armed keeps the last pass's
  // merge.
  const ArmedChannels armed = Armed();
  if (armed.empty()) {
    ShowStatus([] { return Str::T(Str::kRecordNoArmed); });
    return;
  }
  m_merge.reset();
  m_apply->setEnabled(false);
  const qint64 selected = m_host->SelectedLineMs();
  // Rounded down to a whole tick: 1230 / 20 * 20 is 1220. Without a selected time above 0 the pass
  // starts at 0.
  m_startMs = m_start->currentIndex() == 0 && selected > 0 ? selected / kTickMs * kTickMs : 0;
  int countIn = 0;
  // When the host gives no bar length, two seconds take its place.
  if (m_countIn->currentIndex() == kCountInBar) countIn = m_host->BarMs() > 0 ? m_host->BarMs() : kCountIn2sMs;
  if (m_countIn->currentIndex() == kCountIn2s) countIn = kCountIn2sMs;
  // With music the count-in is the music before the start (less at the very beginning).
  m_preRollMs = m_host->HasMedia() ? std::max<qint64>(0, m_startMs - countIn) : m_startMs - countIn;
  m_pass = std::make_unique<CRecordPass>(armed, m_startMs);
  // Each board's armed channels go out on its own line, within its own budget.
  m_live.clear();
  m_tooMany = false;
  for (int board = 1; board <= std::max(1, m_host->BoardCount()); ++board) {
    const quint16 mask = BoardMask(armed, board);
    if (!mask) continue;
    m_tooMany = m_tooMany || CLiveSends::TooManyFor20Ms(mask);
    // A board whose LastSentOf gives nothing gets no live sends; its channels are still part of
    // the pass.
    if (const std::optional<Pose> last = m_host->LastSentOf(board)) m_live.emplace_back(board, CLiveSends(*last));
  }
  m_rowsPlaying = false;

  m_gamepad.Start();
  // Start clears the mark that the notice was given, so TakeNotice has to come after it.
  const bool padNotice = !m_gamepad.TakeNotice().isEmpty();  // said once a session
  // Only the fact that there was a notice is captured. Its text is asked for each time, so it
  // follows the language and disappears once a gamepad has been taken up.
  ShowStatus([this, padNotice, countIn] {
    QStringList notes;
    if (padNotice && !m_gamepad.Notice().isEmpty()) notes << m_gamepad.Notice();
    if (m_tooMany) notes << Str::T(Str::kRecordTooMany);
    notes << (countIn > 0 ? Str::T(Str::kRecordCountingIn) : Str::T(Str::kRecordRunning).arg(m_startMs));
    return notes.join(QLatin1Char('\n'));
  });

  // The pass works with the channel list it was built from, so the boxes stay locked until it
  // stops.
  for (QCheckBox* c : m_arm) c->setEnabled(false);
  m_startStop->setText(Str::T(Str::kRecordStop));
  if (m_host->HasMedia()) m_host->PlayMediaFrom(m_preRollMs);
  // The wall clock has to run before the direct Tick, which reads it when there is no music. That
  // call handles the first inputs without waiting for the timer.
  m_wall.start();
  m_timer->start();
  Tick();
}

void CRecordDlg::Tick() {
  if (!m_pass) return;
  const qint64 now = ClockMs();
  std::vector<int> inputs = m_host->AllInputs();
  // For an armed channel the gamepad's position replaces the host's input in this tick's sample
  // and send. Read gives indices 0 to 15, so the gamepad moves only the first board's channels.
  for (const auto& [index, position] : m_gamepad.Read(m_mappings)) {
    if (!(m_pass->Armed() & (1u << index))) continue;
    inputs[size_t(index)] = position;
    m_host->ShowInput(index, position);
  }
  // During the count-in nothing is sampled, while the sends below go on.
  if (now >= m_startMs) {
    // The rows start once per pass, at the first tick that reaches the start. The flag also tells
    // StopPass whether there are rows to stop.
    if (!m_rowsPlaying) {
      m_host->PlayRowsFromAll(m_startMs, m_pass->Channels());
      m_rowsPlaying = true;
    }
    m_pass->Sample(now, inputs);
    if (m_pass->Count() % 25 == 1) {  // twice a second
      ShowStatus([this, now] {
        const QString running = Str::T(Str::kRecordRunning).arg(now);
        return m_tooMany ? Str::T(Str::kRecordTooMany) + QLatin1Char('\n') + running : running;
      });
    }
  }
  // The armed channels go to their boards as live control sends them, count-in included.
  for (auto& [board, live] : m_live) {
    Pose pose{};
    for (int k = 0; k < 16; ++k) {
      // Board 2 with k 3 is index 16 * 1 + 3 = 19. A channel beyond the inputs is given its last
      // sent position, so it asks for no message.
      const size_t ch = size_t(16 * (board - 1) + k);
      pose[size_t(k)] = ch < inputs.size() ? inputs[ch] : live.LastSent()[size_t(k)];
    }
    live.Set(BoardMask(m_pass->Channels(), board), pose);
    // TakeTick brings the last-sent table up to date, so the host gets these bytes together with
    // the positions they lead to.
    const QByteArray bytes = live.TakeTick();
    if (!bytes.isEmpty()) m_host->SendTo(board, bytes, live.LastSent());
  }
}

void CRecordDlg::StopPass() {
  if (!m_pass) return;
  Tick();  // the last sample, where the clock stands now
  m_timer->stop();
  if (m_host->HasMedia()) m_host->PauseMedia();
  if (m_rowsPlaying) m_host->StopRows();
  m_gamepad.Stop();
  // Moving the pass out ends the recording state, and a later Tick returns at once; the local
  // keeps the samples for the merge.
  const std::unique_ptr<CRecordPass> pass = std::move(m_pass);
  m_live.clear();
  for (QCheckBox* c : m_arm) c->setEnabled(true);
  m_startStop->setText(Str::T(Str::kRecordStart));
  // StartPass cleared m_merge, so after a pass this short there is nothing to write and m_apply
  // stays disabled.
  if (pass->Count() < 2) {
    ShowStatus([] { return Str::T(Str::kRecordNothing); });
    return;
  }
  // Rows, tolerance and eases are read at this moment; a tolerance changed afterwards does not
  // alter this merge.
  m_merge = pass->Merge(m_host->Rows(), m_tolerance->value(), m_host->Eases());
  // Copied out because the status function outlives m_merge, which WritePass clears.
  const size_t rows = m_merge->rows.size();
  const double error = m_merge->largestError;
  ShowStatus([rows, error] { return Str::T(Str::kRecordPreview).arg(rows).arg(error, 0, 'f', 1); });
  m_apply->setEnabled(true);
}

bool CRecordDlg::WritePass() {
  if (!m_merge) return false;
  const QString error = m_host->WritePass(*m_merge);
  // On failure the merge and the enabled button stay, so the same pass can be tried again.
  if (!error.isEmpty()) {
    ShowStatus([error] { return error; });
    return false;
  }
  const size_t rows = m_merge->rows.size();
  ShowStatus([rows] { return Str::T(Str::kRecordWritten).arg(rows); });
  // Dropped once written, so that the same pass is not written twice.
  m_merge.reset();
  m_apply->setEnabled(false);
  return true;
}

void CRecordDlg::HoldArmedAt(int tenths) {
  if (!m_pass) return;
  CIniFile ini;
  ini.SetFileName(m_host->ConfigPath());
  // Read at each key press, so limits changed in config.ini during a pass count from the next
  // press.
  const ChannelSettings all = ReadAllChannelConfigs(ini);
  const BoardSettings boards = ReadBoardSettings(ini);
  for (int i : m_pass->Channels()) {
    ChannelConfig c{QString(), 0, 250, 125};  // a channel of a board not there: a new channel's
    // Index 20 is board 20 / 16 + 1 = 2, place 4 in that board's channels.
    if (i < 16) c = all.channels[size_t(i)];
    else if (const BoardConfig* b = boards.Board(i / 16 + 1)) c = b->channels[size_t(i % 16)];
    // An upper limit below the lower one counts as equal to it, so the range is never negative.
    // Adding 5 before dividing rounds to the nearest step: limits 0 and 125 at 5 tenths give (625
    // + 5) / 10 = 63.
    const int lo = c.minLimit, hi = std::max(c.minLimit, c.maxLimit);
    m_host->ShowAnyInput(i, lo + ((hi - lo) * tenths + 5) / 10);  // the next tick samples it
  }
}

void CRecordDlg::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  // Takes 1 to 9 from either key block, without Shift, Ctrl or Alt, and only during a pass; other
  // keys go on to QDialog. A digit that the focused widget uses itself, as a spin box does, does
  // not arrive here.
  if (m_pass && key >= Qt::Key_1 && key <= Qt::Key_9 && !(e->modifiers() & ~Qt::KeypadModifier)) {
    HoldArmedAt(key - Qt::Key_0);
    return;
  }
  QDialog::keyPressEvent(e);
}
