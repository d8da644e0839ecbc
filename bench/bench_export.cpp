// Prints how long "生成文件" takes for a 10,000-row sequence (read, encode,
// write both files complete and synced), and, for comparison, how long the
// same bytes take on 1,000 rows when every byte of a record is written and
// flushed to disk on its own. Target: 10,000 rows within 100 ms.
#include "app/PelmoraDlg.h"
#include "sequence/BoardData.h"
#include "sequence/SequenceDb.h"
#include "support/Pty.h"
#include "support/ScriptedUi.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>
#include <fcntl.h>
#include <unistd.h>

namespace {
// A sequence that moves three channels per row, as posing a robot does.
Pose PoseOf(int i) {
  static std::vector<Pose> poses;
  while (int(poses.size()) <= i) {
    const int n = int(poses.size());
    Pose p;
    if (poses.empty()) p.fill(125);
    else p = poses.back();
    for (int c : {n % 16, (n + 5) % 16, (n + 11) % 16}) p[size_t(c)] = (n * 37 + c * 11) % 251;
    poses.push_back(p);
  }
  return poses[size_t(i)];
}
int StepTimeOf(int i) { return 120 + i % 4880; }

void MakeSequence(const QString& path, int rows) {
  CreateSequenceDatabase(path);
  g_database.Execute(QStringLiteral("BEGIN"));
  for (int i = 0; i < rows; ++i) {
    g_recordset.AddNew();
    g_recordset.SetFieldValue(kColStepTime, StepTimeOf(i));
    g_recordset.SetFieldValue(kColTotalTime, 0);
    const Pose p = PoseOf(i);
    for (int k = 0; k < 16; ++k) g_recordset.SetFieldValue(kColChannel1 + k, p[size_t(k)]);
    g_recordset.Update();
  }
  g_database.Execute(QStringLiteral("COMMIT"));
  CloseSequenceDatabase();
}

// The same files written the per-byte way: each byte of a record with items
// written and flushed to disk on its own, a 2-byte record in one write.
double PerByteFlushMs(const QString& dir, int rows) {
  QElapsedTimer t;
  t.start();
  const int h = ::open(QFile::encodeName(dir + "/slow_H.bin").constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int d = ::open(QFile::encodeName(dir + "/slow_D.txt").constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  auto put = [](int fd, const char* bytes, size_t n) {
    if (::write(fd, bytes, n) != ssize_t(n)) std::perror("write");
    ::fdatasync(fd);
  };
  put(h, "\0", 1);
  Pose previous;
  previous.fill(125);
  for (int i = 0; i < rows; ++i) {
    const int T = StepTimeOf(i);
    QByteArray items;
    const Pose p = PoseOf(i);
    for (int k = 0; k < 16; ++k) AppendItem(items, k, p[size_t(k)], previous[size_t(k)], T);
    QByteArray record;
    record.append(char(T / 20)).append(items).append(char(255));
    QByteArray text = QByteArray::number(T / 20) + ',';
    for (char b : items) text += QByteArray::number(int(static_cast<unsigned char>(b))) + ',';
    text += "255,";
    if (items.isEmpty()) {
      put(h, record.constData(), 2);
    } else {
      for (char b : record) put(h, &b, 1);
    }
    if (::write(d, text.constData(), size_t(text.size())) != text.size()) std::perror("write");
  }
  put(d, "254", 3);
  put(h, "\xFE", 1);
  ::close(h);
  ::close(d);
  return t.nsecsElapsed() / 1e6;
}
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  constexpr int kRows = 10000, kSlowRows = 1000;
  MakeSequence(dir.filePath("data.mdb"), kRows);

  CPty pty;
  CScriptedUi ui;  // the question is answered OK
  StartupOptions o;
  o.configDir = o.dataDir = dir.path();
  o.portDevice = pty.SlavePath();
  CPelmoraDlg dlg(o);
  if (!dlg.Create()) return 1;
  QDir::setCurrent(dir.path());

  std::printf("export of a %d-row sequence into %s\n", kRows, qPrintable(dir.path()));
  for (int run = 1; run <= 3; ++run) {
    QElapsedTimer t;
    t.start();
    dlg.OnCommand(1099);
    const double ms = t.nsecsElapsed() / 1e6;
    std::printf("  run %d: %8.2f ms (target 100 ms); data_H.bin %lld bytes, data_D.txt %lld bytes\n", run, ms,
                QFileInfo(dir.filePath("data_H.bin")).size(), QFileInfo(dir.filePath("data_D.txt")).size());
  }
  if (ui.messages.size() != 6) {
    std::fprintf(stderr, "unexpected messages: %s\n", qPrintable(ui.Texts().join(" | ")));
    return 1;
  }

  const double slow = PerByteFlushMs(dir.path(), kSlowRows);
  CBoardDataEncoder same;
  for (int i = 0; i < kSlowRows; ++i) same.AddRow(StepTimeOf(i), PoseOf(i));
  same.Finish();
  QFile slowH(dir.filePath("slow_H.bin")), slowD(dir.filePath("slow_D.txt"));
  const bool identical = slowH.open(QIODevice::ReadOnly) && slowD.open(QIODevice::ReadOnly) &&
                         slowH.readAll() == same.Bin() && slowD.readAll() == same.Text();
  std::printf("per-byte flush, %d rows: %8.2f ms (about %.0f ms for %d rows); same bytes as the encoder: %s\n",
              kSlowRows, slow, slow * kRows / kSlowRows, kRows, identical ? "yes" : "NO");
  CloseSequenceDatabase();
  return 0;
}
