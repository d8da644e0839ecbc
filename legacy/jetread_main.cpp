// pelmora-jetread FILE: reads a legacy Jet sequence file through libmdb and
// writes its rows, or why it cannot be converted, to standard output (the
// format of legacy/JetReadProcess.h). The program runs it so that a damaged
// file that makes libmdb loop or crash ends only this process.
#include "legacy/JetReadProcess.h"
#include "legacy/JetReader.h"

#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: pelmora-jetread FILE\n", stderr);
    return 2;
  }
  QByteArray reply;
  try {
    reply = EncodeJetReply(ReadJetSequenceHere(QFile::decodeName(argv[1])));
  } catch (const CEngineError& e) {
    reply = EncodeJetRefusal(e.description);
  }
  const size_t written = std::fwrite(reply.constData(), 1, size_t(reply.size()), stdout);
  return written == size_t(reply.size()) && std::fflush(stdout) == 0 ? 0 : 3;
}
