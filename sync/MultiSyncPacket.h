// The Falcon Player's MultiSync packets, as its public control header lays
// them out (little-endian): a control header of "FPPD", a packet type and
// the length of the data after it; a sync packet's data is the sync type,
// the file type, the frame number (unsigned 32 bits), the seconds elapsed
// (IEEE float) and the file's name, NUL-terminated. Plain C++: reading and
// writing bytes, nothing else.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

namespace MultiSync {

inline constexpr quint16 kPort = 32320;
inline constexpr int kHeaderBytes = 7;      // "FPPD", type, data length
inline constexpr int kSyncFixedBytes = 10;  // sync type, file type, frame, seconds
inline constexpr quint8 kSyncPacketType = 1;

enum class SyncType : quint8 { Start = 0, Stop = 1, Sync = 2, Open = 3 };
enum class FileType : quint8 { Sequence = 0, Media = 1 };

struct Packet {
  SyncType type = SyncType::Sync;
  FileType file = FileType::Sequence;
  quint32 frame = 0;
  float seconds = 0;  // the master's elapsed time in the file
  QString fileName;   // as the master names it (UTF-8 on the wire)
};

// Why a datagram is not a sync packet we follow.
enum class Refusal {
  None,
  Short,      // shorter than its headers, or than the length it gives
  OtherType,  // not "FPPD", another packet type, or an unknown sync or file type
  BadTime,    // seconds that are NaN, infinite or negative
  NoName,     // no file name
};

struct Read {
  Refusal refusal = Refusal::None;
  Packet packet;  // when refusal is None
};

QByteArray Encode(const Packet& packet);
Read Decode(QByteArrayView datagram);

}  // namespace MultiSync
