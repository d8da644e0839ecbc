// Prints what 8 boards cost the window: a 10,000-row sequence with every
// channel 1..128 stored (channels 17..128 in "ExtraChannels", 1.12 million
// entries), config.ini with [板2] … [板8]. Times opening it (open, read the
// rows and every board's channels, fill the list), 添加 and 修改 (every
// board's channels stored with the row), 生成文件 (eight boards' data files)
// and a repaint of the timeline. Targets: open 300 ms, an edit 100 ms, a
// repaint 8 ms (those of one board).
// Run under the offscreen platform: QT_QPA_PLATFORM=offscreen build/bench/bench_boards_scale
#include "app/PelmoraDlg.h"
#include "bench/BenchSupport.h"
#include "config/ChannelConfig.h"
#include "res/Templates.h"
#include "sequence/ExtraChannels.h"
#include "sequence/RecordList.h"
#include "support/Files.h"
#include "support/Pty.h"
#include "support/ScriptedUi.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

namespace {
constexpr int kRows = 10000;
constexpr int kBoards = 8;
constexpr int kLastChannel = 16 * kBoards;

// Channel c (17..128) of row i.
int ExtraOf(int i, int c) { return (i * 11 + c * 7) % 251; }

// A 10,000-row sequence whose rows hold every channel of the eight boards,
// written in one transaction, left closed.
void MakeBoardsSequence(const QString& path) {
  MakeBenchSequence(path, kRows);
  OpenSequenceDatabase(path);
  sqlite3* db = g_database.Handle();
  g_database.Execute(QStringLiteral("BEGIN"));
  for (int i = 0; i < kRows; ++i) {  // a new file's rows have rowids 1, 2, …
    const MotionRecord r = BenchRow(i);
    std::array<int, 18> values{};
    values[0] = r.stepTime;
    values[1] = r.totalTime;
    for (int k = 0; k < 16; ++k) values[size_t(2 + k)] = r.positions[size_t(k)];
    ExtraEntries e;
    e.concerned = true;
    for (int c = kFirstExtraChannel; c <= kLastChannel; ++c) e.entries.push_back({c, ExtraOf(i, c)});
    ExtraStore::Write(db, qint64(i) + 1, e, ExtraStore::Digest(values));
  }
  g_database.Execute(QStringLiteral("COMMIT"));
  CloseSequenceDatabase();
}

// config.ini: the defaults, then [板2] … [板8] without ports.
bool MakeBoardsConfig(const QString& path) {
  if (!WriteDefaultConfig(path)) return false;
  QByteArray boards;
  for (int k = 2; k <= kBoards; ++k) boards += QByteArray("[\xB0\xE5") + QByteArray::number(k) + "]\r\n";
  WriteRaw(path, ReadRaw(path) + boards);
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  Figures make;
  make.Time([&] {
    MakeBoardsSequence(dir.filePath("data.mdb"));
    MakeBoardsSequence(dir.filePath("other.mdb"));
  });
  if (!MakeBoardsConfig(dir.filePath("config.ini"))) return 1;
  std::printf("%d rows x %d channels (%d boards), two files made in %.0f ms, %lld bytes each\n", kRows, kLastChannel,
              kBoards, make.ms[0], QFileInfo(dir.filePath("data.mdb")).size());

  CPty pty;
  CScriptedUi ui;
  StartupOptions o;
  o.configDir = o.dataDir = dir.path();
  o.portDevice = pty.SlavePath();
  CPelmoraDlg dlg(o);
  Figures start;
  bool created = false;
  start.Time([&] { created = dlg.Create(); });
  if (!created || dlg.m_listRecords->GetItemCount() != kRows) {
    std::fprintf(stderr, "the window did not start with %d lines: %s\n", kRows, qPrintable(ui.Texts().join(" | ")));
    return 1;
  }
  dlg.show();
  QApplication::processEvents();
  Print("whole window start-up", start, 0);

  Figures load, add, modify;
  for (int i = 0; i < 5; ++i) {
    ui.fileAnswers.push_back({dir.filePath(i % 2 ? "data.mdb" : "other.mdb")});
    load.Time([&] { dlg.OnCommand(1038); });
  }
  Print("open (read rows and channels 17..128, fill list)", load, 300);

  dlg.Edit(1042)->setText(QStringLiteral("500"));
  for (int i = 0; i < 20; ++i) add.Time([&] { dlg.OnCommand(1036); });
  Print("add (128 channels stored, line appended)", add, 100);
  for (int i = 0; i < 20; ++i) {
    dlg.m_listRecords->SetSelectionMark(kRows / 2 + i);
    modify.Time([&] { dlg.OnCommand(1039); });
  }
  Print("modify (128 channels stored, list refilled)", modify, 100);

  QDir::setCurrent(dir.path());
  Figures exported;
  for (int run = 0; run < 3; ++run) exported.Time([&] { dlg.OnCommand(1099); });
  Print("export (8 boards' data_H/data_D)", exported, 0);
  std::printf("  data_H.bin %lld bytes, data_H_8.bin %lld bytes\n", QFileInfo(dir.filePath("data_H.bin")).size(),
              QFileInfo(dir.filePath("data_H_8.bin")).size());

  dlg.OnCommand(ID_TIMELINE);
  QApplication::processEvents();
  if (!dlg.m_timeline || !dlg.m_timeline->View()) {
    std::fprintf(stderr, "the timeline did not open\n");
    return 1;
  }
  CTimelineView* view = dlg.m_timeline->View();
  view->ZoomAll();
  Figures repaint;
  for (int i = 0; i < 50; ++i) repaint.Time([&] { view->repaint(); });
  Print("timeline repaint, full zoom-out", repaint, 8);
  if (qEnvironmentVariableIsSet("PELMORA_BENCH_SHOT")) dlg.m_timeline->grab().save(qEnvironmentVariable("PELMORA_BENCH_SHOT"));

  const int lines = dlg.m_listRecords->GetItemCount();
  if (lines != kRows + 20) {
    std::fprintf(stderr, "unexpected end state: %d lines, messages: %s\n", lines, qPrintable(ui.Texts().join(" | ")));
    return 1;
  }
  CloseSequenceDatabase();
  return 0;
}
