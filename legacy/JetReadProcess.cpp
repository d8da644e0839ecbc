#include "legacy/JetReadProcess.h"

#include "res/Strings.h"
#include "sequence/CellCheck.h"
#include "res/StringsJet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <charconv>
#include <cstdlib>

namespace {
int g_timeoutMs = 15000;

using Str::T;  // texts in the language of the run

[[noreturn]] void Damaged(const QString& path, const QString& detail) {
  throw CEngineError{JetRefusal(path, T(Str::kJetDamaged).arg(detail))};
}

// Reads one integer and the separator after it; false at anything else.
bool NextInt(const char*& p, const char* end, char sep, qint64* v) {
  char* stop = nullptr;
  if (p >= end || !(*p == '-' || (*p >= '0' && *p <= '9'))) return false;
  *v = std::strtoll(p, &stop, 10);
  if (stop >= end || *stop != sep) return false;
  p = stop + 1;
  return true;
}
}  // namespace

void SetJetReaderTimeout(int ms) { g_timeoutMs = ms; }

QString JetReaderProgram() {
  static const char kName[] = "/pelmora-jetread";
  QStringList dirs;
  const QString tools = qEnvironmentVariable("PELMORA_TOOLS_DIR");
  if (!tools.isEmpty()) dirs << tools;
  if (QCoreApplication::instance()) {
    const QString app = QCoreApplication::applicationDirPath();
    dirs << app << app + QLatin1String("/" PELMORA_JETREAD_RELATIVE_DIR);
  }
  for (const QString& d : dirs) {
    const QFileInfo fi(d + QLatin1String(kName));
    if (fi.isFile() && fi.isExecutable()) return fi.absoluteFilePath();
  }
  return {};
}

QByteArray EncodeJetReply(const JetSequence& seq) {
  QByteArray out = "ok " + QByteArray(seq.kind == JetKind::Jet3 ? "3" : "4") + ' ' +
                   QByteArray::number(qulonglong(seq.rows.size())) + '\n';
  const qsizetype head = out.size();
  out.resize(head + qsizetype(seq.rows.size()) * kSequenceColumnCount * 12);  // 11 characters and a separator
  char* p = out.data() + head;
  char* const end = out.data() + out.size();
  for (const MotionRecord& r : seq.rows) {
    int v[kSequenceColumnCount];
    v[kColStepTime] = r.stepTime;
    v[kColTotalTime] = r.totalTime;
    for (int k = 0; k < 16; ++k) v[kColChannel1 + k] = r.positions[size_t(k)];
    for (int c = 0; c < kSequenceColumnCount; ++c) {
      p = std::to_chars(p, end, v[c]).ptr;
      *p++ = c + 1 < kSequenceColumnCount ? ' ' : '\n';
    }
  }
  out.resize(p - out.data());
  return out;
}

QByteArray EncodeJetRefusal(const QString& message) {
  QString line = message;
  line.replace(u'\n', u' ');
  return "refused\n" + line.toUtf8() + '\n';
}

bool DecodeJetReply(const QByteArray& reply, JetSequence* seq, QString* refusal) {
  if (reply.startsWith("refused\n") && reply.endsWith('\n')) {
    *refusal = QString::fromUtf8(reply.mid(8, reply.size() - 9));
    return !refusal->isEmpty();
  }
  const char* p = reply.constData();
  const char* end = p + reply.size();
  if (!reply.startsWith("ok ") || reply.size() < 6 || (reply[3] != '3' && reply[3] != '4') || reply[4] != ' ')
    return false;
  const JetKind kind = reply[3] == '3' ? JetKind::Jet3 : JetKind::Jet4;
  p += 5;
  qint64 n = 0;
  if (!NextInt(p, end, '\n', &n) || n < 0 || n > 10000000) return false;
  std::vector<MotionRecord> rows;
  rows.reserve(size_t(n));
  for (qint64 i = 0; i < n; ++i) {
    qint64 v[kSequenceColumnCount];
    for (int c = 0; c < kSequenceColumnCount; ++c)
      if (!NextInt(p, end, c + 1 < kSequenceColumnCount ? ' ' : '\n', &v[c])) return false;
    // The helper checked every cell; a value out of its range here means a garbled reply.
    MotionRecord r;
    for (int c = 0; c < kSequenceColumnCount; ++c) {
      const ColumnBounds b = SequenceColumnBounds(c);
      if (v[c] < b.lower || v[c] > b.upper) return false;
    }
    r.stepTime = int(v[kColStepTime]);
    r.totalTime = int(v[kColTotalTime]);
    for (int k = 0; k < 16; ++k) r.positions[size_t(k)] = int(v[kColChannel1 + k]);
    rows.push_back(r);
  }
  if (p != end) return false;
  seq->kind = kind;
  seq->rows = std::move(rows);
  return true;
}

JetSequence ReadJetSequence(const QString& path) {
  const QString program = JetReaderProgram();
  if (program.isEmpty()) return ReadJetSequenceHere(path);

  QProcess reader;
  reader.setProgram(program);
  reader.setArguments({path});
  reader.setStandardInputFile(QProcess::nullDevice());
  reader.setStandardErrorFile(QProcess::nullDevice());  // libmdb's own remarks
  reader.start();
  if (!reader.waitForStarted(g_timeoutMs)) return ReadJetSequenceHere(path);
  QByteArray reply;
  QElapsedTimer clock;
  clock.start();
  auto remaining = [&] { return int(qMax<qint64>(1, g_timeoutMs - clock.elapsed())); };
  // Read as it comes, so that a large reply never fills the pipe; once no
  // more comes, wait for the end within what is left of the time.
  while (reader.state() != QProcess::NotRunning && clock.elapsed() < g_timeoutMs) {
    if (!reader.waitForReadyRead(remaining())) {
      reader.waitForFinished(remaining());
      break;
    }
    reply += reader.readAllStandardOutput();
  }
  if (reader.state() != QProcess::NotRunning) {
    reader.kill();
    reader.waitForFinished(5000);
    Damaged(path, T(Str::kJetDamagedTimeout).arg(g_timeoutMs / 1000));
  }
  reply += reader.readAllStandardOutput();
  JetSequence seq;
  QString refusal;
  if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0 ||
      !DecodeJetReply(reply, &seq, &refusal))
    Damaged(path, T(Str::kJetDamagedReader));
  if (!refusal.isEmpty()) throw CEngineError{refusal};
  return seq;
}
