/*
 * Writes sync packets to bytes and reads them back, byte by byte, so the host's own byte order
 * does not matter. Encode and Decode rely on the same field offsets, so a change to one needs the
 * same change in the other. Decode checks sizes before it reads the fields behind them, and fills
 * the packet only when nothing was refused.
 */
#include "sync/MultiSyncPacket.h"

#include <cmath>
#include <cstring>

namespace MultiSync {

namespace {

void PutLe(QByteArray& out, quint32 v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.append(char((v >> (8 * i)) & 0xff));
}

quint32 GetLe(QByteArrayView in, qsizetype at, int bytes) {
  quint32 v = 0;
  // The quint8 cast keeps a byte of 0x80 or more from being sign-extended into the higher bits.
  for (int i = 0; i < bytes; ++i) v |= quint32(quint8(in[at + i])) << (8 * i);
  return v;
}

}  // namespace

QByteArray Encode(const Packet& packet) {
  const QByteArray name = packet.fileName.toUtf8();
  QByteArray out("FPPD");
  out.append(char(kSyncPacketType));
  // A six-byte name gives 10 + 6 + 1 = 17, the NUL included.
  PutLe(out, quint32(kSyncFixedBytes + name.size() + 1), 2);
  out.append(char(packet.type));
  out.append(char(packet.file));
  PutLe(out, packet.frame, 4);
  quint32 bits = 0;
  std::memcpy(&bits, &packet.seconds, 4);
  PutLe(out, bits, 4);
  out.append(name);
  out.append('\0');
  return out;
}

Read Decode(QByteArrayView datagram) {
  Read r;
  if (datagram.size() < kHeaderBytes) return {Refusal::Short, {}};
  if (std::memcmp(datagram.data(), "FPPD", 4) != 0 || quint8(datagram[4]) != kSyncPacketType)
    return {Refusal::OtherType, {}};
  const qsizetype length = GetLe(datagram, 5, 2);
  if (length < kSyncFixedBytes || datagram.size() < kHeaderBytes + length) return {Refusal::Short, {}};
  // Bytes after the stated length are ignored.
  const QByteArrayView data = datagram.sliced(kHeaderBytes, length);
  const quint8 type = quint8(data[0]);
  const quint8 file = quint8(data[1]);
  if (type > quint8(SyncType::Open) || file > quint8(FileType::Media)) return {Refusal::OtherType, {}};
  const quint32 bits = GetLe(data, 6, 4);
  float seconds = 0;
  std::memcpy(&seconds, &bits, 4);
  if (!std::isfinite(seconds) || seconds < 0) return {Refusal::BadTime, {}};
  QByteArrayView name = data.sliced(kSyncFixedBytes);
  const qsizetype nul = name.indexOf('\0');
  // A name without a NUL runs to the end of the data.
  if (nul >= 0) name = name.first(nul);
  if (name.isEmpty()) return {Refusal::NoName, {}};
  r.packet.type = SyncType(type);
  r.packet.file = FileType(file);
  r.packet.frame = GetLe(data, 2, 4);
  r.packet.seconds = seconds;
  r.packet.fileName = QString::fromUtf8(name);
  return r;
}

}  // namespace MultiSync
