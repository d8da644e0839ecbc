/*
 * Runs the helper on one file and turns its standard output into rows or an operator's message.
 * ReadJetSequence starts a job, lets a waiter keep events going until the job is done, and takes
 * the result, which throws when nothing was read. Inside a job, output gathers in m_reply until
 * the process ends and is decoded then. Ended() and Fail() are the two ways to finish; m_done lets
 * the first of them win, so Finished() is emitted once. The encoders and DecodeJetReply are the
 * two ends of one text format and must change together.
 */
#include "legacy/JetReadProcess.h"

#include "res/Strings.h"
#include "sequence/CellCheck.h"
#include "res/StringsJet.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>

#include <charconv>
#include <cstdlib>

namespace {
int g_timeoutMs = 15000;
QString g_folder;  // tests only
JetReadWaiter g_waiter;

using Str::T;  // texts in the language of the run

// Reads one integer and the separator after it; false at anything else.
bool NextInt(const char*& p, const char* end, char sep, qint64* v) {
  char* stop = nullptr;
  // strtoll alone would also take leading spaces and a plus sign. A lone "-" passes here but
  // converts nothing, so the separator test refuses it.
  if (p >= end || !(*p == '-' || (*p >= '0' && *p <= '9'))) return false;
  *v = std::strtoll(p, &stop, 10);
  // A number that runs up to the end without its separator may have been cut short, so it does not
  // count.
  if (stop >= end || *stop != sep) return false;
  p = stop + 1;
  return true;
}

// The shortest line a row can take: 18 one-digit numbers and their separators.
constexpr qsizetype kShortestRowLine = 2 * kSequenceColumnCount;

// A job already done has emitted its signal, and a loop entered after that would have nothing to
// quit it. User input is held back during the wait, so the operator cannot start something else in
// the middle of a read.
void WaitInLocalLoop(CJetReadJob& job) {
  if (job.IsDone()) return;
  QEventLoop loop;
  QObject::connect(&job, &CJetReadJob::Finished, &loop, &QEventLoop::quit);
  if (!job.IsDone()) loop.exec(QEventLoop::ExcludeUserInputEvents);
}
}  // namespace

void SetJetReaderTimeout(int ms) { g_timeoutMs = ms; }
void SetJetReaderFolder(const QString& folder) { g_folder = folder; }
void SetJetReadWaiter(JetReadWaiter waiter) { g_waiter = std::move(waiter); }

QString JetReaderProgram() {
  static const char kName[] = "/pelmora-jetread";
  QStringList dirs;
  // A test folder replaces the usual places instead of being searched before them.
  if (!g_folder.isEmpty()) {
    dirs << g_folder;
  } else if (QCoreApplication::instance()) {
    const QString app = QCoreApplication::applicationDirPath();
    dirs << app << app + QLatin1String("/" PELMORA_JETREAD_RELATIVE_DIR);
  }
  for (const QString& d : dirs) {
    const QFileInfo fi(d + QLatin1String(kName));
    if (fi.isFile() && fi.isExecutable()) return fi.absoluteFilePath();
  }
  return {};
}

CJetReadJob::CJetReadJob(const QString& path, QObject* parent) : QObject(parent), m_path(path) {
  m_timeout.setSingleShot(true);
  connect(&m_timeout, &QTimer::timeout, this,
          [this] { Fail(T(Str::kJetDamaged).arg(T(Str::kJetDamagedTimeout).arg(g_timeoutMs / 1000))); });
  connect(&m_reader, &QProcess::readyReadStandardOutput, this, &CJetReadJob::Take);
  connect(&m_reader, &QProcess::finished, this, &CJetReadJob::Ended);
  // Only a failed start is handled here, as no finished() follows it. A crash does bring
  // finished(), and Ended() sees it in the exit status.
  connect(&m_reader, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart)
      Fail(T(Str::kJetReaderNotStarted).arg(m_reader.program(), m_reader.errorString()));
  });
}

CJetReadJob::~CJetReadJob() {
  // Disconnected first: waitForFinished() can emit finished(), which would run Ended() on an
  // object being destroyed.
  m_reader.disconnect(this);
  if (m_reader.state() != QProcess::NotRunning) {
    m_reader.kill();
    m_reader.waitForFinished(5000);
  }
}

// For one use per job: m_done is never set back.
void CJetReadJob::Start() {
  const QString program = JetReaderProgram();
  if (program.isEmpty()) {
    const QString where = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    // Finished() after the caller has had the chance to wait for it.
    QTimer::singleShot(0, this, [this, where] { Fail(T(Str::kJetNoReader).arg(where)); });
    return;
  }
  m_reader.setProgram(program);
  m_reader.setArguments({m_path});
  m_reader.setStandardInputFile(QProcess::nullDevice());
  m_reader.setStandardErrorFile(QProcess::nullDevice());  // libmdb's own remarks
  // Set going before the reader, so that a start failing at once finds the timer running and stops
  // it.
  m_timeout.start(g_timeoutMs);
  m_reader.start();
}

void CJetReadJob::Cancel() { Fail(T(Str::kJetCancelled)); }

// Reads as it comes, so that a large reply never fills the pipe, and never
// more than a reply may hold.
void CJetReadJob::Take() {
  if (m_done) return;
  // Asks for at most one byte beyond the limit: enough to tell a reply that just fits from one
  // that is too long, without holding the rest.
  m_reply += m_reader.read(kMaxJetReplyBytes + 1 - m_reply.size());
  if (m_reply.size() > kMaxJetReplyBytes)
    Fail(T(Str::kJetDamaged).arg(T(Str::kJetDamagedReplySize).arg(kMaxJetReplyBytes / (1024 * 1024))));
}

void CJetReadJob::Ended() {
  if (m_done) return;
  // Collects what was still buffered when the process ended. This can itself fail the job on size,
  // hence the second look at m_done.
  Take();
  if (m_done) return;
  QString refusal;
  JetSequence seq;
  if (m_reader.exitStatus() != QProcess::NormalExit || m_reader.exitCode() != 0 ||
      !DecodeJetReply(m_reply, &seq, &refusal)) {
    Fail(T(Str::kJetDamaged).arg(T(Str::kJetDamagedReader)));
    return;
  }
  m_reply.clear();
  // Kept as it is; Fail() would put it through JetRefusal() with the path.
  if (!refusal.isEmpty()) {
    m_error = refusal;  // the helper's whole message
  } else {
    m_seq = std::move(seq);
  }
  // Set before the signal, so that whoever hears Finished() can call Result() at once.
  m_done = true;
  m_timeout.stop();
  emit Finished();
}

void CJetReadJob::Fail(const QString& why) {
  if (m_done) return;
  // Set before the kill: the wait below can deliver finished() and more output, and Ended() and
  // Take() must then do nothing.
  m_done = true;
  m_timeout.stop();
  m_error = JetRefusal(m_path, why);
  m_reply.clear();
  if (m_reader.state() != QProcess::NotRunning) {
    m_reader.kill();
    m_reader.waitForFinished(5000);  // a killed process ends at once
  }
  emit Finished();
}

JetSequence CJetReadJob::Result() const {
  // A waiter that returns early gets a refusal, not an empty sequence that would pass for a file
  // without rows.
  if (!m_done) throw CEngineError{JetRefusal(m_path, T(Str::kJetCancelled))};
  if (!m_error.isEmpty()) throw CEngineError{m_error};
  return m_seq;
}

QByteArray EncodeJetReply(const JetSequence& seq) {
  QByteArray out = "ok " + QByteArray(seq.kind == JetKind::Jet3 ? "3" : "4") + ' ' +
                   QByteArray::number(qulonglong(seq.rows.size())) + '\n';
  const qsizetype head = out.size();
  // Room for the longest int, "-2147483648", in every cell; the unused tail is cut off after the
  // loop.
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
  // A line break inside the message would break the one-line form of the reply.
  line.replace(u'\n', u' ');
  return "refused\n" + line.toUtf8() + '\n';
}

// `seq` is filled only when the whole reply is good. `refusal` is not touched for an "ok" reply,
// so the caller passes it empty and tells the two cases apart by it.
bool DecodeJetReply(const QByteArray& reply, JetSequence* seq, QString* refusal) {
  // The opening takes 8 bytes and the last line break 1: "refused\nabc\n" has 12 bytes and gives
  // the 3 of "abc". A refusal without a message is not a whole reply.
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
  if (!NextInt(p, end, '\n', &n) || n < 0) return false;
  // Every row takes a line of at least kShortestRowLine bytes: a count the
  // reply cannot hold is garbled, and no memory is set aside for it.
  if (n > (end - p) / kShortestRowLine) return false;
  // The count now fits the bytes present: with 36 bytes as the shortest line, 72 bytes admit 2
  // rows and 71 only 1.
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
      // Compared in 64 bits, before int() below could change a larger value into one that looks
      // valid.
      if (v[c] < b.lower || v[c] > b.upper) return false;
    }
    r.stepTime = int(v[kColStepTime]);
    r.totalTime = int(v[kColTotalTime]);
    for (int k = 0; k < 16; ++k) r.positions[size_t(k)] = int(v[kColChannel1 + k]);
    rows.push_back(r);
  }
  // Bytes left over mean that the count and the rows disagree.
  if (p != end) return false;
  seq->kind = kind;
  seq->rows = std::move(rows);
  return true;
}

// The job lives on this stack: if the waiter returns early, Result() throws and the destructor
// stops the helper.
JetSequence ReadJetSequence(const QString& path) {
  CJetReadJob job(path);
  job.Start();
  if (g_waiter) g_waiter(job);
  else WaitInLocalLoop(job);
  return job.Result();
}
