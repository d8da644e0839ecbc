/*
 * Reads UDP datagrams, drops the unwanted ones and passes the rest to the follower. ReadPending()
 * stamps each one, checks its sender and decodes it; Take() maps the file name and picks the
 * follower's call. A valid datagram adds to exactly one counter, so taken and Dropped() together
 * make up all of them.
 */
#include "sync/SyncListener.h"

#include <QNetworkDatagram>
#include <QUdpSocket>
#include <chrono>
#include <cmath>

namespace {
constexpr qint64 kMaxDatagram = 1500;

qint64 SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

CSyncListener::CSyncListener(CSyncFollower& follower, CSyncFiles files, QObject* parent)
    : QObject(parent), m_follower(follower), m_files(std::move(files)), m_socket(new QUdpSocket(this)) {
  connect(m_socket, &QUdpSocket::readyRead, this, &CSyncListener::ReadPending);
}

QString CSyncListener::Listen(const QHostAddress& address, quint16 port, const QStringList& allowed) {
  m_allowed.clear();
  for (const QString& a : allowed) m_allowed.append(QHostAddress(a));
  if (!m_socket->bind(address, port))
    return QStringLiteral("MultiSync: cannot listen on %1 port %2: %3")
        .arg(address.toString())
        .arg(port)
        .arg(m_socket->errorString());
  return {};
}

quint16 CSyncListener::Port() const { return m_socket->localPort(); }

bool CSyncListener::Allowed(const QHostAddress& sender) const {
  if (sender.isLoopback()) return true;
  // The tolerant comparison lets an allowed IPv4 address match a sender that the socket reports in
  // IPv6-mapped form.
  for (const QHostAddress& a : m_allowed)
    if (a.isEqual(sender, QHostAddress::TolerantConversion)) return true;
  return false;
}

void CSyncListener::ReadPending() {
  // Emptied in one go, because readyRead does not come again for datagrams left waiting.
  while (m_socket->hasPendingDatagrams()) {
    const QNetworkDatagram datagram = m_socket->receiveDatagram(kMaxDatagram);
    // Stamped before any checking, so the time spent on decoding does not look like delay on the
    // way from the master.
    const qint64 at = SteadyNs();
    if (!datagram.isValid()) continue;
    if (!Allowed(datagram.senderAddress())) {
      ++m_counts.refusedSender;
      continue;
    }
    const MultiSync::Read r = MultiSync::Decode(datagram.data());
    // continue goes on to the next datagram, while break leaves only the switch and leads on to
    // Take().
    switch (r.refusal) {
      case MultiSync::Refusal::None: break;
      case MultiSync::Refusal::Short: ++m_counts.shortPackets; continue;
      case MultiSync::Refusal::OtherType: ++m_counts.otherType; continue;
      case MultiSync::Refusal::BadTime: ++m_counts.badTime; continue;
      case MultiSync::Refusal::NoName: ++m_counts.unknownFile; continue;
    }
    // Take() returns nothing, so a rise in the count shows that the packet was taken. One dropped
    // for its name leaves the last sender and time alone.
    const qint64 takenBefore = m_counts.taken;
    Take(r.packet, at);
    if (m_counts.taken > takenBefore) {
      m_lastSender = datagram.senderAddress().toString();
      m_lastTakenNs = at;
    }
  }
}

void CSyncListener::Take(const MultiSync::Packet& packet, qint64 atNs) {
  const QString file = m_files.FileFor(packet.fileName);
  if (file.isEmpty()) return void(++m_counts.unknownFile);
  const bool media = packet.file == MultiSync::FileType::Media;
  // Reached only when the name maps to a file, so sequence packets for unknown files do not
  // silence the media ones. After a sequence packet at 10 s, media packets before 12 s are counted
  // as taken but not passed on; -1 means none has come yet.
  if (!media) m_lastSequenceNs = atNs;
  // The master's sequence packets lead; its media packets only while it sends none.
  if (media && m_lastSequenceNs >= 0 && atNs - m_lastSequenceNs < kSequenceQuietNs) return void(++m_counts.taken);
  ++m_counts.taken;
  // Widened to double before scaling, to keep the precision: 12.5 s becomes 12500000000 ns.
  const qint64 place = qint64(std::llround(double(packet.seconds) * 1e9));
  switch (packet.type) {
    case MultiSync::SyncType::Open: m_follower.SyncOpen(file); break;
    case MultiSync::SyncType::Start: m_follower.SyncStart(file, place, atNs); break;
    case MultiSync::SyncType::Sync: m_follower.SyncAt(file, place, atNs); break;
    case MultiSync::SyncType::Stop: m_follower.SyncStop(file); break;
  }
}
