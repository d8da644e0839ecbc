/*
 * Turns timecode from a file, standard input or an audio input into SyncAt calls on the follower,
 * and its lasting absence into one SyncStop. Start picks the source and creates the reader at its
 * sample rate; after that a timer, a socket notifier or the audio callback delivers samples, and
 * all three paths end in Feed. m_startNs, the steady-clock time of sample 0, must be set before
 * Feed runs, since each frame's time is computed from it. Freewheel runs on its own timer and
 * shares m_running and m_lastFrameNs with Feed.
 */
#include "sync/LtcSource.h"

#include "sync/LtcAudioInput.h"
#include "sync/SyncListener.h"

#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>
#include <QtEndian>
#include <chrono>
#include <unistd.h>
#include <vector>

namespace {
constexpr int kPaceMs = 10;
constexpr int kStdinRate = 48000;

qint64 SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

CLtcSource::CLtcSource(CSyncFollower& follower, QString sequence, LtcOptions options, QObject* parent)
    : QObject(parent),
      m_follower(follower),
      m_sequence(std::move(sequence)),
      m_options(std::move(options)),
      m_pace(new QTimer(this)),
      m_freewheel(new QTimer(this)) {
  m_pace->setTimerType(Qt::PreciseTimer);
  m_pace->setInterval(kPaceMs);
  connect(m_pace, &QTimer::timeout, this, &CLtcSource::FeedWav);
  m_freewheel->setInterval(20);
  connect(m_freewheel, &QTimer::timeout, this, &CLtcSource::Freewheel);
}

CLtcSource::~CLtcSource() = default;

// A source that is neither "-" nor an existing path is taken as an audio device's name, so a
// mistyped file name fails with the audio input's message.
QString CLtcSource::Start() {
  if (m_options.source == QLatin1String("-")) {
    m_reader = std::make_unique<CLtcReader>(kStdinRate);
    m_stdin = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_stdin, &QSocketNotifier::activated, this, &CLtcSource::ReadStdin);
  } else if (!QFileInfo::exists(m_options.source)) {
    m_reader = std::make_unique<CLtcReader>(CLtcAudioInput::kRate);
    m_audio = new CLtcAudioInput(
        [this](const qint16* samples, size_t count, qint64 zeroNs) {
          // Refreshed at each read, before Feed, so that the frames completed now use the newest
          // estimate.
          m_startNs = zeroNs;
          Feed(samples, count);
        },
        this);
    const QString why = m_audio->Start(m_options.source);
    if (!why.isEmpty()) return why;
  } else {
    const QString why = OpenWav();
    if (!why.isEmpty()) return why;
    m_startNs = SteadyNs();
    m_pace->start();
  }
  m_freewheel->start();
  return {};
}

// A RIFF WAVE file of 16-bit PCM: its format and the start of its data.
QString CLtcSource::OpenWav() {
  m_file.setFileName(m_options.source);
  if (!m_file.open(QIODevice::ReadOnly)) return QStringLiteral("--ltc: cannot open \"%1\"").arg(m_options.source);
  const QByteArray head = m_file.read(12);
  if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
    return QStringLiteral("--ltc: \"%1\" is no WAV file").arg(m_options.source);
  int rate = 0, bits = 0;
  for (;;) {
    const QByteArray chunk = m_file.read(8);
    if (chunk.size() < 8) return QStringLiteral("--ltc: \"%1\" holds no sound").arg(m_options.source);
    const quint32 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
    if (chunk.startsWith("fmt ")) {
      // Chunks are padded to an even length: a size of 17 takes 18 bytes in the file.
      const QByteArray fmt = m_file.read(size + (size & 1));
      if (fmt.size() < 16) return QStringLiteral("--ltc: \"%1\" is no WAV file").arg(m_options.source);
      m_channels = qFromLittleEndian<quint16>(fmt.constData() + 2);
      rate = int(qFromLittleEndian<quint32>(fmt.constData() + 4));
      bits = qFromLittleEndian<quint16>(fmt.constData() + 14);
    } else if (chunk.startsWith("data")) {
      // bits is still 0 when no fmt chunk came first, so such a file is refused here too.
      if (bits != 16 || m_channels < 1 || rate < 8000)
        return QStringLiteral("--ltc: \"%1\" is not 16-bit PCM").arg(m_options.source);
      m_dataLeft = size;
      m_reader = std::make_unique<CLtcReader>(rate);
      return {};
    } else if (!m_file.skip(size + (size & 1))) {
      return QStringLiteral("--ltc: \"%1\" holds no sound").arg(m_options.source);
    }
  }
}

// The samples the file has played by now.
void CLtcSource::FeedWav() {
  // Worked out from the clock, not from the number of ticks, so a late tick catches up: 10 ms in
  // at 48 kHz, 480 samples are due, which is 1920 bytes in stereo.
  const qint64 due = (SteadyNs() - m_startNs) * m_reader->SampleRate() / 1000000000;
  const qint64 want = std::min((due - m_fed) * 2 * m_channels, m_dataLeft);
  if (want <= 0) {
    if (m_dataLeft <= 0) m_pace->stop();
    return;
  }
  // Whole sample frames only, which keeps the channels aligned; the loop below takes the first
  // channel.
  const QByteArray bytes = m_file.read(want - want % (2 * m_channels));
  m_dataLeft -= bytes.size();
  std::vector<qint16> mono(size_t(bytes.size()) / size_t(2 * m_channels));
  for (size_t i = 0; i < mono.size(); ++i)
    mono[i] = qFromLittleEndian<qint16>(bytes.constData() + i * size_t(2 * m_channels));
  Feed(mono.data(), mono.size());
}

// Raw samples as they come; the first of them played as many samples ago as came at once.
void CLtcSource::ReadStdin() {
  char buffer[8192];
  const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
  if (n <= 0) {
    // At end of input the descriptor stays readable, so the notifier would keep firing if left on.
    m_stdin->setEnabled(false);
    return;
  }
  m_pending.append(buffer, n);
  const size_t count = size_t(m_pending.size()) / 2;
  if (m_startNs < 0) m_startNs = SteadyNs() - qint64(count) * 1000000000 / kStdinRate;
  std::vector<qint16> samples(count);
  for (size_t i = 0; i < count; ++i) samples[i] = qFromLittleEndian<qint16>(m_pending.constData() + 2 * i);
  m_pending.remove(0, qsizetype(count * 2));
  Feed(samples.data(), count);
}

void CLtcSource::Feed(const qint16* samples, size_t count) {
  m_fed += qint64(count);
  for (const LtcFrame& f : m_reader->Write(samples, count)) {
    // With an offset of 01:00:00:00, timecode 01:00:10:00 is place 10 s. A frame before the offset
    // leaves m_lastFrameNs alone, so it does not hold off the freewheel stop.
    const qint64 place = TimecodeNs(f.tc, f.rate) - TimecodeNs(m_options.offset, f.rate);
    if (place < 0) continue;
    ++m_frames;
    m_lastFrameNs = SteadyNs();
    m_running = true;
    const qint64 at = m_startNs + f.startSample * 1000000000 / m_reader->SampleRate();
    m_follower.SyncAt(m_sequence, place, at);
  }
}

void CLtcSource::Freewheel() {
  if (!m_running || SteadyNs() - m_lastFrameNs < qint64(m_options.freewheelMs) * 1000000) return;
  // Cleared so that the stop is told once, until Feed hears timecode again.
  m_running = false;
  m_follower.SyncStop(m_sequence);
}
