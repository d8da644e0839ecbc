/*
 * Recognises Jet databases by their header alone, without libmdb, and words the refusal that
 * reading and converting throw.
 */
#include "legacy/JetFile.h"

#include "res/Strings.h"
#include "res/StringsJet.h"

#include <QFile>

#include <cstring>

QString JetRefusal(const QString& path, const QString& why) {
  return Str::T(Str::kJetNotConverted).arg(path, why);
}

JetSniff SniffJetFile(const QString& path) {
  JetSniff s;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return s;
  const QByteArray head = f.read(0x18);
  // Sixteen bytes take in the literal's closing zero, so a longer name does not match.
  if (head.size() < 0x18 || std::memcmp(head.constData() + 4, "Standard Jet DB", 16) != 0) return s;
  const auto* b = reinterpret_cast<const uchar*>(head.constData());
  // Little-endian on any host: 01 00 00 00 gives 1, Jet4.
  s.version = quint32(b[0x14]) | quint32(b[0x15]) << 8 | quint32(b[0x16]) << 16 | quint32(b[0x17]) << 24;
  s.kind = s.version == 0 ? JetKind::Jet3 : s.version == 1 ? JetKind::Jet4 : JetKind::Unsupported;
  return s;
}
