/*
 * Builds timed input for playback tests and measures how closely the board's output follows it.
 * WriteSyncRows gives each row a recognisable channel 1 position, CTestMaster sends sync packets
 * on a timeline set by zeroNs and rate, and Against reads the positions back from the tapped bytes
 * and compares their times with that same timeline. The master's thread reads zeroNs, rate and
 * sendsStop without a lock, so they must be set before Run.
 */
#include "support/SyncFixtures.h"

#include "legacy/JetConvert.h"
#include "sequence/SequenceDb.h"
#include "support/BoardTap.h"

#include <QFile>
#include <algorithm>
#include <QRandomGenerator>
#include <QtEndian>
#include <arpa/inet.h>
#include <cmath>
#include <cstring>
#include <ltc.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

namespace {
constexpr qint64 kMs = 1000000;
}

// Row 0 gives 30, row 1 gives 67 and row 6 wraps from 252 to 1. For rows from 0 up the result
// stays within 0..250, so it is never the 255 that Against takes as the end of a message; values
// repeat after 251 rows.
int SyncRowPosition(int row) { return (30 + 37 * row) % 251; }

void WriteSyncRows(const QString& path, int rows) {
  std::vector<MotionRecord> records(static_cast<size_t>(rows));
  for (int i = 0; i < rows; ++i) {
    records[size_t(i)].stepTime = kSyncStepMs;
    records[size_t(i)].positions.fill(125);
    records[size_t(i)].positions[0] = SyncRowPosition(i);
  }
  WriteSequenceFile(path, records);
}

QByteArray SyncBytes(quint8 syncType, quint32 frame, float seconds, const QByteArray& name) {
  QByteArray b("FPPD");
  b.append(char(1));
  // Counts what follows the length field: two single bytes, frame, seconds, the name and its zero.
  // A name of 4 bytes gives 15, sent low byte first.
  const int length = 10 + int(name.size()) + 1;
  b.append(char(length & 0xff)).append(char(length >> 8));
  b.append(char(syncType)).append(char(0));
  for (int i = 0; i < 4; ++i) b.append(char((frame >> (8 * i)) & 0xff));
  quint32 bits;
  std::memcpy(&bits, &seconds, 4);
  for (int i = 0; i < 4; ++i) b.append(char((bits >> (8 * i)) & 0xff));
  return b + name + '\0';
}

void SleepUntil(qint64 steadyNs) {
  timespec ts{time_t(steadyNs / 1000000000), long(steadyNs % 1000000000)};
  ::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr);
}

CTestMaster::CTestMaster(quint16 port, QByteArray name) : m_name(std::move(name)) {
  m_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  m_to.sin_family = AF_INET;
  m_to.sin_port = htons(port);
  m_to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
}

CTestMaster::~CTestMaster() {
  Join();
  ::close(m_fd);
}

void CTestMaster::Send(const QByteArray& b) const {
  ::sendto(m_fd, b.constData(), size_t(b.size()), 0, reinterpret_cast<const sockaddr*>(&m_to), sizeof m_to);
}

qint64 CTestMaster::TimeOf(qint64 placeNs) const { return zeroNs + qint64(std::llround(double(placeNs) / rate)); }

void CTestMaster::Run(int fromFrame, int toFrame, bool start) {
  m_thread = std::thread([=] {
    if (start) Send(SyncBytes(0, 0, 0, m_name));
    // From 0 this visits 0, 4, ... 32, 42, 52; frame 0 gets no sync packet.
    for (int f = fromFrame; f <= toFrame && !stop; f += f < 32 ? 4 : 10) {
      const qint64 place = qint64(f) * kSyncStepMs * kMs;
      SleepUntil(TimeOf(place));
      if (f > 0) Send(SyncBytes(2, quint32(f), float(double(place) / 1e9), m_name));
    }
    // Lets the last frame have its full step before the stop packet. This wait runs even when stop
    // is set, so Join can last until then.
    SleepUntil(TimeOf(qint64(toFrame + 1) * kSyncStepMs * kMs));
    if (!stop && sendsStop) Send(SyncBytes(1, quint32(toFrame), float(double(toFrame) * kSyncStepMs / 1000), m_name));
  });
}

void CTestMaster::Join() {
  if (m_thread.joinable()) m_thread.join();
}

void SendGarbage(const CTestMaster& master, int count, int ms) {
  QRandomGenerator random(39);
  const qint64 start = CBoardTap::SteadyNs();
  for (int i = 0; i < count; ++i) {
    QByteArray b(int(random.bounded(1, 80)), Qt::Uninitialized);
    for (char& c : b) c = char(random.bounded(256));
    // Every second datagram of 5 bytes or more gets the start of a sync packet, so a check of
    // those bytes alone does not reject it.
    if (i % 2 && b.size() >= 5) std::memcpy(b.data(), "FPPD\x01", 5);
    master.Send(b);
    // Paces in groups of 100: with count 1000 and ms 500, the first group is followed by a wait
    // until 50 ms.
    if (i % 100 == 99) SleepUntil(start + qint64(i + 1) * ms * kMs / count);
  }
}

CPacketWatch::CPacketWatch() {
  m_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof at;
  // recv gives up after 50 ms, so the thread looks at m_stop even when nothing arrives; without
  // this, the join in Stop could wait forever.
  timeval wait{0, 50000};
  ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  if (::bind(m_fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 &&
      ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&at), &length) == 0)
    port = ntohs(at.sin_port);
  m_thread = std::thread([this] {
    char buffer[1500];
    while (!m_stop) {
      const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
      if (n > 0) m_heard.append({CBoardTap::SteadyNs(), MultiSync::Decode(QByteArrayView(buffer, n)).packet});
    }
  });
}

CPacketWatch::~CPacketWatch() { Stop(); }

QList<std::pair<qint64, MultiSync::Packet>> CPacketWatch::Stop() {
  m_stop = true;
  // m_heard has no lock: it is read only once the thread that fills it has ended.
  if (m_thread.joinable()) m_thread.join();
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  return m_heard;
}

std::vector<qint16> EncodeLtc(double fps, const Timecode& start, int frames, std::vector<qint64>* frameStarts) {
  const LTC_TV_STANDARD standard = fps == 25 ? LTC_TV_625_50 : fps == 24 ? LTC_TV_FILM_24 : LTC_TV_525_60;
  LTCEncoder* e = ltc_encoder_create(kLtcSampleRate, fps, standard, 0);
  SMPTETimecode t{};
  std::strcpy(t.timezone, "+0000");
  t.years = 0;
  t.months = 1;
  t.days = 1;
  t.hours = quint8(start.hours);
  t.mins = quint8(start.minutes);
  t.secs = quint8(start.seconds);
  t.frame = quint8(start.frames);
  ltc_encoder_set_timecode(e, &t);
  // The drop-frame flag must be in place before the timecode is first advanced: libltc then
  // follows 00:00:59:29 with 00:01:00:02.
  if (std::abs(fps - 29.97) < 0.01) {
    LTCFrame f;
    ltc_encoder_get_frame(e, &f);
    f.dfbit = 1;
    ltc_encoder_set_frame(e, &f);
  }
  std::vector<qint16> out;
  std::vector<ltcsnd_sample_t> buffer(ltc_encoder_get_buffersize(e));
  for (int i = 0; i < frames; ++i) {
    if (frameStarts) frameStarts->push_back(qint64(out.size()));
    ltc_encoder_encode_frame(e);
    const int n = ltc_encoder_copy_buffer(e, buffer.data());
    // Turns unsigned 8-bit samples centred on 128 into signed 16-bit ones: 128 gives 0, 255 gives
    // 32512 and 0 gives -32768.
    for (int k = 0; k < n; ++k) out.push_back(qint16((int(buffer[size_t(k)]) - 128) * 256));
    ltc_encoder_inc_timecode(e);
  }
  ltc_encoder_free(e);
  return out;
}

bool WriteWav(const QString& path, const std::vector<qint16>& samples) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  auto le32 = [](quint32 v) { QByteArray b(4, 0); qToLittleEndian(v, b.data()); return b; };
  auto le16 = [](quint16 v) { QByteArray b(2, 0); qToLittleEndian(v, b.data()); return b; };
  const quint32 data = quint32(samples.size() * 2);
  QByteArray h = "RIFF" + le32(36 + data) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(kLtcSampleRate) + le32(kLtcSampleRate * 2) +
                 le16(2) + le16(16) + "data" + le32(data);
  f.write(h);
  for (qint16 s : samples) f.write(le16(quint16(s)));
  return true;
}

// The messages on the board, each taken as the next row from `firstRow` on,
// against the master's timeline (`offsetNs` later).
Followed Against(const CBoardTap& tap, const CTestMaster& master, int firstRow, qint64 offsetNs, int skip) {
  Followed f;
  const QByteArray bytes = tap.Bytes();
  const QList<qint64> ends = tap.EndsNs();
  int end = -1, i = 0;
  for (int k = 0; k < skip; ++k) end = int(bytes.indexOf(char(255), end + 1));
  std::vector<qint64> abs;
  while ((end = int(bytes.indexOf(char(255), end + 1))) > 0 && skip + i < ends.size()) {
    const int row = firstRow + i;
    // Channel 1 is the byte just before the 255. A mismatch is noted as -1, but its time is still
    // measured against the expected row.
    f.rows << (quint8(bytes[end - 1]) == SyncRowPosition(row) ? row : -1);
    const qint64 off = ends[skip + i] - master.TimeOf(qint64(row) * kSyncStepMs * kMs) - offsetNs;
    f.offNs << off;
    abs.push_back(std::llabs(off));
    ++i;
  }
  std::sort(abs.begin(), abs.end());
  if (!abs.empty()) {
    // With 200 messages this is index 198; with 100 or fewer it is the last one, the same as
    // worstNs.
    f.p99Ns = abs[abs.size() * 99 / 100];
    f.worstNs = abs.back();
  }
  return f;
}
