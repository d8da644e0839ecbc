// The window's boards beyond board 1 (config/BoardConfig.h): read from
// config.ini at start-up, the window's own positions of their channels
// (rows it adds, inserts and modifies carry them; a row's click takes them),
// and a line of its own for each board, kept as board 1's is (link/
// BoardConnection.h: the "串口" menu while the board is shown, the choice
// in "[板k]" 端口, a lost device reopened); playback sends each row to every
// board that has a port. Without "[板k]" sections there is nothing here and the
// window is as it always was.
#pragma once

#include "config/BoardConfig.h"
#include "remote/RemoteTarget.h"
#include "sequence/PlaybackEngine.h"

#include <QMap>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class CBoardConnection;
class CBoardHost;
class CIniFile;
class CIniSnapshot;
class CMSComm;
class CSequenceDocument;

class CWindowBoards : public QObject {
  Q_OBJECT
 public:
  explicit CWindowBoards(QObject* parent = nullptr);
  ~CWindowBoards() override;

  // Reads the boards of config.ini; the sequence's rows carry their
  // channels from now on, the window's positions stand at their centres.
  // Returns what config.ini holds amiss about them (empty for nothing).
  QString Load(CIniFile& ini, CSequenceDocument& sequence);
  bool Any() const { return !m_extra.empty(); }
  const BoardSettings& Settings() const { return m_settings; }

  // The window's positions of channels 17, 18, ... (empty: board 1 alone).
  const std::vector<int>& Extra() const { return m_extra; }
  void SetExtra(const std::vector<int>& extra);
  // Row `index`'s channels 17.. as the open sequence holds them.
  std::vector<int> ExtraOfRow(CSequenceDocument& sequence, int index) const;

  // Gives each board its line and connection (`host`: the window's side of
  // the connection for that board's writer) and opens the port of each board
  // that has one (`override`, --board K=DEVICE, first: for this run, never
  // written back); returns what is said of those that cannot be opened, one
  // line each (the others play).
  using MakeHost = std::function<std::unique_ptr<CBoardHost>(CBoardWriter*)>;
  QStringList OpenLines(const MakeHost& host, const QMap<int, QString>& override = {});
  // One line per board whose port is open or watched for.
  std::vector<BoardLine> Lines() const;
  // Board `board`'s connection (none for board 1 or a board not there).
  CBoardConnection* Connection(int board) const;
  // For the remote's status: board 1 on `board1`, then each board (none without boards beyond board 1).
  std::vector<RemoteStatus::Board> Status(const CMSComm& board1) const;

  // ---- The board the window shows (its selector, app/BoardSelector.h) ----
  // The window's 16 sliders show one board at a time; `shown` is always the
  // pose they show, the others' poses are kept here.
  int Shown() const { return m_shown; }
  // The boards there in order: 1, then each of Settings().boards.
  std::vector<int> Numbers() const;
  // Board 1's pose and channels 17.. with `shown` standing for the board shown.
  Pose Board1Pose(const Pose& shown) const;
  std::vector<int> ExtraNow(const Pose& shown) const;
  // Keeps `shown` as the shown board's and shows `board`: returns its pose.
  Pose Show(int board, const Pose& shown);
  // A row taken (its click): board 1's `positions` and `extra`; returns the shown board's pose of it.
  Pose TakeRow(const Pose& positions, const std::vector<int>& extra);
  // The window's poses become board 1's `board1` and `extra`; returns the shown board's.
  Pose SetPoses(const Pose& board1, const std::vector<int>& extra) { return TakeRow(board1, extra); }
  // 复位: board 1 at `board1` and every other board at its centres in
  // `ini` (config.ini as it stands); returns the shown board's pose.
  Pose ResetAll(const Pose& board1, const CIniSnapshot& ini);
  // One direct position message on each board's line for its lowest channel
  // that differs from what it was last sent (`shown`: the sliders' pose).
  void SendChangedChannels(const Pose& shown);
  // Every row's channels 17.. as the open sequence holds them.
  std::vector<std::vector<int>> ExtraRows(CSequenceDocument& sequence) const;
  // Board 1's labels (config.ini's names) and slider ranges while another
  // board is shown (kept when it stops being shown).
  std::array<QString, kChannelCount> board1Names{};
  std::array<std::pair<int, int>, kChannelCount> board1Ranges{};
  // The channel configuration of `board`'s 16 channels (board 2..8; none for 1).
  const BoardConfig* Config(int board) const { return m_settings.Board(board); }
  // The writer of the shown board's own line (none: board 1); with no port
  // open it only keeps the table, every channel sent once the port opens.
  CBoardWriter* ShownWriter() const { return Writer(m_shown); }
  CBoardWriter* Writer(int board) const;  // board 2..8's; none for board 1

  // Gives each of `rows` (the open sequence's, in order) the poses of boards 2.. .
  void AttachBoards(std::vector<PlayRow>& rows, CSequenceDocument& sequence) const;

 signals:
  // A board's port was opened, closed, lost or is watched for: Lines() changed.
  void LinesChanged();

 private:
  struct Board;
  BoardSettings m_settings;
  std::vector<int> m_centres;
  std::vector<int> m_extra;
  int m_shown = 1;
  Pose m_board1{};  // board 1's pose while another board is shown
  std::vector<std::unique_ptr<Board>> m_boards;
};
