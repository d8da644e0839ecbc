// A show's items at the board (pelmora --show on a pseudo-terminal, the
// music made by ffmpeg): a start-up item of eight 150 ms rows, then an idle
// item of eight more, looped. For each run:
//   - the first move of each item (its first row's end byte) against its
//     music's start (from the music's position in GET /api/status, sampled
//     all along) less the latency config.ini gives: target within 5 ms;
//   - the gap between the items: the idle item's first end byte after the
//     start-up item's last, beyond that last row's 150 ms; target at most the
//     music's preparation plus 100 ms.
// Three shows: no music (the gap is then all the program's own: the item's
// end, the next one's rows read and started), a WAV then a WAV, a WAV then an
// MP3 (the gap less the no-music one is the music's opening and preparation).
//
//   build/bench/bench_show_items [runs]   (default 5)
#include "legacy/JetConvert.h"
#include "support/BoardTap.h"
#include "support/Clients.h"
#include "timeline/TimelineSettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kStepMs = 150;
constexpr qint64 kMs = 1000000;

QString Program() { return QCoreApplication::applicationDirPath() + QStringLiteral("/../pelmora"); }

void WriteSequence(const QString& path, int first) {
  std::vector<MotionRecord> rows;
  for (int i = 0; i < 8; ++i) {
    MotionRecord r;
    r.stepTime = kStepMs;
    r.positions.fill(125);
    r.positions[0] = first + 4 * i;
    rows.push_back(r);
  }
  QFile::remove(path);
  WriteSequenceFile(path, rows);
}

bool Ffmpeg(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("ffmpeg"), QStringList{"-y", "-loglevel", "error"} + args);
  return p.waitForFinished(30000) && p.exitCode() == 0;
}

quint16 FreePort() {
  QTcpServer s;
  s.listen(QHostAddress::LocalHost, 0);
  return s.serverPort();
}

// The music's position now, and when (the middle of the request).
bool MusicAt(quint16 port, qint64* atNs, qint64* ms) {
  QTcpSocket s;
  s.connectToHost(QHostAddress::LocalHost, port);
  if (!s.waitForConnected(1000)) return false;
  const qint64 sent = CBoardTap::SteadyNs();
  s.write("GET /api/status HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
  QByteArray answer;
  while (!answer.contains('}') && s.waitForReadyRead(1000)) answer += s.readAll();
  *atNs = (sent + CBoardTap::SteadyNs()) / 2;
  const QJsonObject o = QJsonDocument::fromJson(answer.mid(answer.indexOf("\r\n\r\n") + 4)).object();
  if (!o.contains(QStringLiteral("mediaMs"))) return false;
  *ms = o.value(QStringLiteral("mediaMs")).toInteger();
  return true;
}

// Channel 1's position in a message (a rate code of 0xC0 or more skipped), -1 without it.
int ChannelOne(const QByteArray& m) {
  for (int i = 2; i + 1 < m.size();) {
    if (uchar(m[i]) >= 0xc0) ++i;
    if (i + 1 >= m.size()) break;
    if (m[i] == 0) return uchar(m[i + 1]);
    i += 2;
  }
  return -1;
}

struct Arrival {
  int position;
  qint64 atNs;
};
std::vector<Arrival> Arrivals(const CBoardTap& tap) {
  const QByteArray bytes = tap.Bytes();
  const QList<qint64> ends = tap.EndsNs();
  std::vector<Arrival> out;
  int start = 0;
  for (int i = 0; i < bytes.size() && int(out.size()) < ends.size(); ++i) {
    if (uchar(bytes[i]) != 0xff) continue;
    out.push_back({ChannelOne(bytes.mid(start, i - start)), ends[int(out.size())]});
    start = i + 1;
  }
  return out;
}

// When the music was at 0, from the samples within 400 ms after `fromNs`
// that show it early in its first 300 ms: their median; -1 with fewer than 5.
qint64 MusicStart(const std::vector<std::pair<qint64, qint64>>& samples, qint64 fromNs) {
  std::vector<qint64> starts;
  for (const auto& [at, ms] : samples)
    if (at >= fromNs && at <= fromNs + 400 * kMs && ms > 0 && ms <= 300) starts.push_back(at - ms * kMs);
  if (starts.size() < 5) return -1;
  std::nth_element(starts.begin(), starts.begin() + long(starts.size() / 2), starts.end());
  return starts[starts.size() / 2];
}

struct RunFigures {
  double gapMs = -1;
  double firstMusicMs[2] = {0, 0};  // music start less (first move + latency), per item
  bool music[2] = {false, false};
};

RunFigures OneRun(const QString& show, int latencyMs, bool withMusic) {
  RunFigures f;
  CBoardTap tap(CBoardTap::SteadyNs, CBoardTap::Reader::RealTime);
  const quint16 http = FreePort();
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(v));
  p.setProcessEnvironment(env);
  p.start(Program(), {"--show", show, "--port", tap.pty.SlavePath(), "--http", QString::number(http)});
  if (!p.waitForStarted()) return f;
  std::vector<std::pair<qint64, qint64>> samples;
  QElapsedTimer t;
  t.start();
  // Until idle's second row has arrived (the start-up item, the gap and idle's start).
  auto done = [&] {
    const std::vector<Arrival> a = Arrivals(tap);
    for (size_t i = 0; i + 2 < a.size(); ++i)
      if (a[i].position == 38 && a[i + 1].position == 60) return a[i + 2].atNs + 300 * kMs < CBoardTap::SteadyNs();
    return false;
  };
  while (!done() && t.elapsed() < 15000) {
    qint64 at = 0, ms = 0;
    if (withMusic && MusicAt(http, &at, &ms)) samples.push_back({at, ms});
    if (!withMusic) QThread::msleep(5);
  }
  p.terminate();
  p.waitForFinished(5000);
  const std::vector<Arrival> a = Arrivals(tap);
  size_t last = 0;
  while (last + 1 < a.size() && !(a[last].position == 38 && a[last + 1].position == 60)) ++last;
  if (last + 1 >= a.size() || a.empty() || a[0].position != 10) return f;
  f.gapMs = double(a[last + 1].atNs - a[last].atNs) / kMs - kStepMs;
  if (!withMusic) return f;
  const qint64 firsts[2] = {a[0].atNs, a[last + 1].atNs};
  for (int i = 0; i < 2; ++i) {
    const qint64 start = MusicStart(samples, firsts[i] - 100 * kMs);
    f.music[i] = start > 0;
    if (f.music[i]) f.firstMusicMs[i] = double(start - firsts[i]) / kMs - latencyMs;
  }
  return f;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void Print(const char* what, std::vector<double> v) {
  if (v.empty()) {
    std::printf("  %-46s (no figures)\n", what);
    return;
  }
  std::sort(v.begin(), v.end());
  std::printf("  %-46s median %7.1f  min %7.1f  max %7.1f  (n=%zu)\n", what, v[v.size() / 2], v.front(), v.back(),
              v.size());
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
  QTemporaryDir dir;
  auto P = [&](const char* name) { return dir.filePath(QLatin1String(name)); };
  WriteSequence(P("a.db"), 10);
  WriteSequence(P("b.db"), 60);
  if (!Ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440", "-t", "1.2", P("a.wav")}) ||
      !Ffmpeg({"-f", "lavfi", "-i", "sine=frequency=660", "-t", "1.2", P("b.wav")}) ||
      !Ffmpeg({"-f", "lavfi", "-i", "sine=frequency=660", "-t", "1.2", "-c:a", "libmp3lame", P("b.mp3")})) {
    std::fprintf(stderr, "bench_show_items: ffmpeg could not make the music\n");
    return 1;
  }
  const int latencyMs = ReadMediaLatency(QCoreApplication::applicationDirPath() + QStringLiteral("/../config.ini"));
  struct Show {
    const char* name;
    QByteArray json;
    bool music;
  };
  const Show shows[] = {
      {"no music", R"({"startup": {"sequence": "a.db"}, "idle": {"sequence": "b.db"}})", false},
      {"WAV, then WAV",
       R"({"startup": {"sequence": "a.db", "media": "a.wav"}, "idle": {"sequence": "b.db", "media": "b.wav"}})", true},
      {"WAV, then MP3",
       R"({"startup": {"sequence": "a.db", "media": "a.wav"}, "idle": {"sequence": "b.db", "media": "b.mp3"}})", true},
  };
  std::printf("A show's items at the board: 8 rows of %d ms, then idle; %d runs each; the music's latency %d ms\n",
              kStepMs, runs, latencyMs);
  double ownGapMs = 0;  // the no-music show's gap: the program's own part
  for (const Show& s : shows) {
    QFile f(P("show.json"));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(s.json);
    f.close();
    std::vector<double> gaps, first[2];
    for (int r = 0; r < runs; ++r) {
      const RunFigures fig = OneRun(P("show.json"), latencyMs, s.music);
      if (fig.gapMs >= 0) gaps.push_back(fig.gapMs);
      for (int i = 0; i < 2; ++i)
        if (fig.music[i]) first[i].push_back(fig.firstMusicMs[i]);
    }
    std::printf("%s\n", s.name);
    Print("gap between the items beyond the last row, ms", gaps);
    if (!s.music) ownGapMs = Median(gaps);
    if (s.music && !gaps.empty())
      std::printf("  %-46s %7.1f (the gap's median less the no-music one)\n", "the music's opening and preparation, ms",
                  Median(gaps) - ownGapMs);
    if (s.music) {
      Print("start-up: its music's start less its first move, ms", first[0]);
      Print("idle: its music's start less its first move, ms", first[1]);
    }
  }
  return 0;
}
