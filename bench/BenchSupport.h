// What the benchmarks share: a made sequence file and timed runs with their
// median and maximum.
#pragma once

#include "sequence/SequenceDb.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

// Row i of a made sequence.
inline MotionRecord BenchRow(int i) {
  MotionRecord r;
  r.stepTime = 120 + i % 4880;
  r.totalTime = i * 20;
  for (int k = 0; k < 16; ++k) r.positions[size_t(k)] = (i * 7 + k * 13) % 251;
  return r;
}

// A new sequence file of `rows` rows, written in one transaction, left closed.
inline void MakeBenchSequence(const QString& path, int rows) {
  CreateSequenceDatabase(path);
  g_database.Execute(QStringLiteral("BEGIN"));
  for (int i = 0; i < rows; ++i) {
    const MotionRecord r = BenchRow(i);
    g_recordset.AddNew();
    g_recordset.SetFieldValue(kColStepTime, r.stepTime);
    g_recordset.SetFieldValue(kColTotalTime, r.totalTime);
    for (int k = 0; k < 16; ++k) g_recordset.SetFieldValue(kColChannel1 + k, r.positions[size_t(k)]);
    g_recordset.Update();
  }
  g_database.Execute(QStringLiteral("COMMIT"));
  CloseSequenceDatabase();
}

struct Figures {
  std::vector<double> ms;
  void Time(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    ms.push_back(t.nsecsElapsed() / 1e6);
  }
  double Median() {
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
  }
  double Max() { return *std::max_element(ms.begin(), ms.end()); }
};

// One line: what, median, maximum, runs and the target (none when 0).
inline void Print(const char* what, Figures& f, double target) {
  std::printf("%-46s median %8.2f ms   max %8.2f ms   (%zu runs", what, f.Median(), f.Max(), f.ms.size());
  if (target > 0) std::printf(", target %.0f ms", target);
  std::printf(")\n");
}
