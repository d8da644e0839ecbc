// A timeline host for tests of the timeline's views on their own: it holds
// the rows and the selection the test gives it, keeps what the lanes ask of it
// (point changes, accepted, and the positions a drag follows), and answers
// everything else as a host with no medium, no grid and no playback does.
#pragma once

#include "timeline/TimelineHost.h"
#include "timeline/TimelineView.h"

#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <utility>
#include <vector>

struct CFakeTimelineHost : CTimelineHost {
  explicit CFakeTimelineHost(const QString& configPath = {}) : config(configPath) {}
  QString config;
  std::vector<TimelineRow> rows;
  int selected = -1;
  std::vector<std::array<int, 3>> changes;  // line, channel, position
  std::vector<std::pair<int, int>> follows;
  SpeedLimit::Limits limits{};  // none: no channel limited
  SpeedLimit::Limits SpeedLimits() override { return limits; }
  quint64 FileSerial() override { return 1; }
  std::vector<TimelineRow> Rows() override { return rows; }
  int SelectedLine() override { return selected; }
  void SelectLine(int line) override { selected = line; }
  bool ChangeStepTime(int, int) override { return false; }
  std::optional<BeatGrid> ReadGrid() override { return std::nullopt; }
  QString WriteGrid(const std::optional<BeatGrid>&) override { return {}; }
  QString MediaPath() override { return {}; }
  std::optional<qint64> MediaPosition() override { return std::nullopt; }
  bool MediaPlaying() override { return false; }
  qint64 MediaLength() override { return 0; }
  void JumpTo(qint64) override {}
  int RowBeingSent() override { return -1; }
  int MediaLatency() override { return 0; }
  QString SetMediaLatency(int) override { return {}; }
  QString ConfigPath() override { return config; }
  bool ChangePosition(int line, int k, int position) override {
    changes.push_back({line, k, position});
    return true;
  }
  void FollowPosition(int k, int position) override { follows.emplace_back(k, position); }
};

// A timeline view on a CFakeTimelineHost whose config.ini is in a folder of
// its own.
struct CHostedTimelineView {
  QTemporaryDir dir;
  CFakeTimelineHost host{dir.filePath("config.ini")};
  CTimelineView view{&host};
  // Shows the view at `width` x `height`; returns whether it is exposed.
  bool Show(int width, int height) {
    view.resize(width, height);
    view.show();
    return QTest::qWaitForWindowExposed(&view);
  }
};
