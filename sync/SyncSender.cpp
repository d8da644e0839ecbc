/*
 * Turns the start, rows and stop of local playback into MultiSync packets and sends each to the
 * listed IPv4 targets over a single non-blocking UDP socket. Start fixes the names and the first
 * sync points, Row sends once a row has reached one of them and sets the next, and Stop ends the
 * run. They share the playing flag, names and thresholds under m_mutex, which SendAll expects its
 * caller to hold.
 */
#include "sync/SyncSender.h"

#include "sync/MultiSyncPacket.h"

#include <QFileInfo>
#include <QHostAddress>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

CSyncSender::CSyncSender(const QList<SyncTarget>& targets, int stepMs) : m_stepMs(stepMs) {
  m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  for (const SyncTarget& t : targets) {
    bool ok = false;
    const quint32 v4 = QHostAddress(t.address).toIPv4Address(&ok);
    // A target that does not parse as an IPv4 address is left out, as nothing here looks up host
    // names.
    if (ok) m_to.push_back({v4, t.port});
  }
}

CSyncSender::~CSyncSender() {
  if (m_fd >= 0) ::close(m_fd);
}

void CSyncSender::SendAll(int syncType, int fileType, qint64 placeNs, const QString& name, qint64 frame) {
  MultiSync::Packet p;
  p.type = MultiSync::SyncType(syncType);
  p.file = MultiSync::FileType(fileType);
  // A row written before it was due can put the place below 0, which would wrap in the unsigned
  // frame.
  const qint64 place = std::max<qint64>(placeNs, 0);
  p.frame = quint32(frame >= 0 ? frame : place / (qint64(m_stepMs) * 1000000));
  p.seconds = float(double(place) / 1e9);
  p.fileName = QFileInfo(name).fileName();
  const QByteArray bytes = MultiSync::Encode(p);
  for (const auto& [address, port] : m_to) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(address);
    if (::sendto(m_fd, bytes.constData(), size_t(bytes.size()), 0, reinterpret_cast<const sockaddr*>(&to),
                 sizeof to) == bytes.size())
      ++m_sent;
  }
}

void CSyncSender::Start(const QString& sequence, const QString& media, qint64 placeNs) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_sequence = sequence;
  m_media = media;
  m_playing = true;
  const qint64 frameNs = qint64(m_stepMs) * 1000000;
  const qint64 frame = placeNs / frameNs;
  // At 20 ms a frame, a start at 0.6 s is frame 30 and the next sync falls due at 34; a start at 1
  // s is frame 50, then 60.
  m_nextFrame = frame + (frame < 32 ? 4 : 10);
  m_nextMediaNs = placeNs + kMediaEveryNs;
  SendAll(int(MultiSync::SyncType::Open), int(MultiSync::FileType::Sequence), placeNs, m_sequence);
  SendAll(int(MultiSync::SyncType::Start), int(MultiSync::FileType::Sequence), placeNs, m_sequence);
  if (!m_media.isEmpty()) SendAll(int(MultiSync::SyncType::Start), int(MultiSync::FileType::Media), placeNs, m_media);
}

void CSyncSender::Row(qint64 placeNs, qint64 sinceDueNs) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_playing) return;
  const qint64 frameNs = qint64(m_stepMs) * 1000000;
  const qint64 frame = placeNs / frameNs;
  const qint64 now = placeNs + sinceDueNs;  // the master's place as the packet leaves
  if (frame >= m_nextFrame) {
    SendAll(int(MultiSync::SyncType::Sync), int(MultiSync::FileType::Sequence), now, m_sequence, frame);
    // Counted from the row that came, not from the point planned, so a late row moves the later
    // points with it.
    m_nextFrame = frame + (frame < 32 ? 4 : 10);
  }
  if (!m_media.isEmpty() && placeNs >= m_nextMediaNs) {
    SendAll(int(MultiSync::SyncType::Sync), int(MultiSync::FileType::Media), now, m_media, frame);
    m_nextMediaNs = placeNs + kMediaEveryNs;
  }
}

void CSyncSender::Stop() {
  std::lock_guard<std::mutex> lock(m_mutex);
  // A second Stop, or one before any Start, sends nothing.
  if (!m_playing) return;
  m_playing = false;
  SendAll(int(MultiSync::SyncType::Stop), int(MultiSync::FileType::Sequence), 0, m_sequence);
  if (!m_media.isEmpty()) SendAll(int(MultiSync::SyncType::Stop), int(MultiSync::FileType::Media), 0, m_media);
}

qint64 CSyncSender::Sent() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_sent;
}
