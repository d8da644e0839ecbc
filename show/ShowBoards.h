// The lines of boards 2..8 for a run without a window: for each board with a
// device (--board K=DEVICE, else config.ini's [板K] 端口), a serial
// component and a board writer of its own (its own last-sent table, from
// 125), kept as board 1's is: a device lost is watched for and reopened,
// every channel then sent again; dropped positions are sent again. A board
// whose device cannot be opened is said once and left out; the others play.
#pragma once

#include "config/BoardConfig.h"
#include "remote/RemoteTarget.h"
#include "sequence/PlaybackEngine.h"

class CSequenceDocument;

#include <QMap>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class CBoardWriter;
class CMSComm;
class CPortWatch;

// The boards of a run: config.ini's [板K] sections (in `configDir`; their
// problems said), and a board `override` names that has none, its channels
// the defaults; in board order.
BoardSettings RunBoardSettings(const QString& configDir, const QMap<int, QString>& override,
                               const std::function<void(const QString&)>& say);
// Each of `rows` (the rows of `sequence`) given the poses of boards 2..8 of
// `settings`, eased rows baked again with them (AttachSubMoves).
void AddBoardPoses(std::vector<PlayRow>& rows, CSequenceDocument& sequence, const BoardSettings& settings);

// Board 1's line as the window opens it, with no window: --port
// (`portDevice`), else the port remembered in config.ini, else the first
// serial port; the writer then takes the board to stand at 125. Returns the
// remembered port (empty: none).
QString OpenBoardOneLine(CMSComm& comm, CBoardWriter& writer, const QString& configDir, const QString& portDevice);
// Why board 1's port could not be opened, with the serial devices present,
// on standard error, as the window's start says it.
void PrintPortRefusal(CMSComm& comm);

class CShowBoards : public QObject {
  Q_OBJECT
 public:
  explicit CShowBoards(QObject* parent = nullptr);
  ~CShowBoards() override;

  // Opens the line of each board of `settings` that has a device (`override`
  // first); `say` gets what is said once (a device that cannot be opened, a
  // device lost or back when `verbose`).
  void Open(const BoardSettings& settings, const QMap<int, QString>& override,
            const std::function<void(const QString&)>& say);
  // For the engine: one line per board opened.
  std::vector<BoardLine> Lines() const;
  // For the remote's status: board 1 (on `board1`), then each board of
  // `settings` with its device and whether its line is open; none without
  // boards beyond board 1.
  std::vector<RemoteStatus::Board> Status(const BoardSettings& settings, const CMSComm& board1) const;
  // Bytes written to any of them and not yet taken by its line.
  qint64 WaitingBytes() const;

 private:
  struct Board;
  std::vector<std::unique_ptr<Board>> m_boards;
  QMap<int, QString> m_devices;  // each board's device given to Open, opened or not
};
