// The board on screen: a gauge per channel following the channel as it
// moves, with its position and last rate code under it, and the log of everything
// decoded and played. A data file can be opened and played from here.
#pragma once

#include "tools/vboard/BoardSession.h"

#include <QMainWindow>
#include <array>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

class CBoardWindow : public QMainWindow {
  Q_OBJECT
 public:
  // The window logs the session's entries from now on.
  explicit CBoardWindow(CBoardSession& session, QWidget* parent = nullptr);
  ~CBoardWindow() override;

  void SetLineInfo(const QString& text);
  // Checks `path` and the text beside it and plays it; `once` sets the check box.
  DataFileCheck PlayFile(const QString& path, bool once);
  void OnOpenDataFile();  // asks for a file, then plays it
  void OnStopPlay();
  // Plays what is due and shows every channel as it stands now.
  void Refresh();

  QProgressBar* Gauge(int index) const { return m_gauges[size_t(index)]; }
  QLabel* ValueLabel(int index) const { return m_values[size_t(index)]; }
  QLabel* RateLabel(int index) const { return m_rates[size_t(index)]; }
  QPlainTextEdit* LogView() const { return m_log; }
  QCheckBox* OnceBox() const { return m_once; }

  static constexpr int kRefreshMs = 33;  // about 30 frames a second

 private:
  void AppendLog(const BoardLogEntry& entry);
  void BuildMenu();

  CBoardSession& m_session;
  std::array<QProgressBar*, kBoardChannels> m_gauges{};
  std::array<QLabel*, kBoardChannels> m_values{};
  std::array<QLabel*, kBoardChannels> m_rates{};
  QPlainTextEdit* m_log = nullptr;
  QCheckBox* m_once = nullptr;
  QPushButton* m_open = nullptr;
  QPushButton* m_stop = nullptr;
  QLabel* m_line = nullptr;
  QTimer* m_refresh = nullptr;
};

// "201", "无" ("none") for an item that carried no code, "-" before any.
QString RateCodeText(int code);
