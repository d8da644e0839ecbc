/*
 * Opens a named audio input as 48 kHz mono and hands each read's samples to a sink, along with a
 * running estimate of when the very first one was heard. Start must succeed before anything flows:
 * it finds the device, checks the format and connects Read to the source. Read then turns the
 * bytes that arrived into samples and calls the sink directly, so the sample pointer is good only
 * during that call. m_samples and m_zeros carry the estimate from one read to the next.
 */
#include "sync/LtcAudioInput.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QMediaDevices>
#include <QtEndian>
#include <chrono>
#include <vector>

namespace {
qint64 SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool IsDefault(const QString& name) { return name.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0; }

// The sound server's inputs are listed once it has answered (at start-up
// a moment after the first question): asked again until `name` is among
// them, for up to kListWaitMs.
constexpr int kListWaitMs = 3000;

QAudioDevice Find(const QString& name);

// Holds its caller for up to about three seconds, but in a nested event loop, so other Qt events
// are still handled meanwhile. A name found at once skips the wait.
QAudioDevice InputNamed(const QString& name) {
  QAudioDevice found = Find(name);
  if (!found.isNull()) return found;
  QMediaDevices devices;
  QEventLoop wait;
  QTimer poll;
  QElapsedTimer since;
  since.start();
  QObject::connect(&poll, &QTimer::timeout, &wait, [&] {
    found = Find(name);
    if (!found.isNull() || since.elapsed() > kListWaitMs) wait.quit();
  });
  poll.start(50);
  wait.exec();
  return found;
}

// The input `name` names: its id or its description; null when none does.
QAudioDevice Find(const QString& name) {
  if (IsDefault(name)) return QMediaDevices::defaultAudioInput();
  for (const QAudioDevice& d : QMediaDevices::audioInputs())
    if (QString::fromUtf8(d.id()) == name || d.description() == name) return d;
  return {};
}
}  // namespace

CLtcAudioInput::CLtcAudioInput(Sink sink, QObject* parent) : QObject(parent), m_sink(std::move(sink)) {}

CLtcAudioInput::~CLtcAudioInput() {
  if (m_source) m_source->stop();
}

QString CLtcAudioInput::Start(const QString& device) {
  const QAudioDevice input = InputNamed(device);
  if (input.isNull()) {
    QStringList inputs;
    for (const QAudioDevice& d : QMediaDevices::audioInputs())
      inputs << QStringLiteral("%1 (%2)").arg(QString::fromUtf8(d.id()), d.description());
    return QStringLiteral("--ltc: no file and no audio input \"%1\"; the inputs here: %2")
        .arg(device, inputs.isEmpty() ? QStringLiteral("none") : inputs.join(QStringLiteral(", ")));
  }
  QAudioFormat format;
  format.setSampleRate(kRate);
  format.setChannelCount(1);
  format.setSampleFormat(QAudioFormat::Int16);
  if (!input.isFormatSupported(format))
    return QStringLiteral("--ltc: \"%1\" does not give 48 kHz 16-bit mono").arg(input.description());
  m_source = new QAudioSource(input, format, this);
  // The size is in bytes: 48000 / 50 is 960 samples, at two bytes each 1920.
  m_source->setBufferSize(kRate / 50 * 2);  // about 20 ms
  m_io = m_source->start();
  if (!m_io || m_source->error() != QAudio::NoError)
    return QStringLiteral("--ltc: cannot read \"%1\"").arg(input.description());
  connect(m_io, &QIODevice::readyRead, this, &CLtcAudioInput::Read);
  return {};
}

void CLtcAudioInput::Read() {
  m_pending.append(m_io->readAll());
  const qint64 now = SteadyNs();
  const size_t count = size_t(m_pending.size()) / 2;
  if (count == 0) return;
  std::vector<qint16> samples(count);
  for (size_t i = 0; i < count; ++i) samples[i] = qFromLittleEndian<qint16>(m_pending.constData() + 2 * i);
  // An odd last byte stays behind as the first half of the next sample.
  m_pending.remove(0, qsizetype(count * 2));
  m_samples += qint64(count);
  // The last sample read was heard by now at the latest.
  m_zeros.emplace_back(now, now - m_samples * 1000000000 / kRate);
  while (m_zeros.size() > 1 && now - m_zeros.front().first > kWindowNs) m_zeros.pop_front();
  qint64 zero = m_zeros.front().second;
  // A late read makes sample 0 look later: 48000 samples read at 11.00 s give 10.00 s, but read at
  // 11.03 s they give 10.03 s, so the smallest value is the closest.
  for (const auto& z : m_zeros) zero = std::min(zero, z.second);
  m_sink(samples.data(), count, zero);
}
