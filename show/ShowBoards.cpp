/*
 * Gets the serial lines of a run with no window ready: board 1's through a free function, the
 * further boards' through an object that keeps a port, a writer and a watch for each. The settings
 * are settled first, since both the rows' extra poses and the opening of the lines are built from
 * them. After that the playback engine writes through the lines handed out, while port signals
 * keep each writer's record of what was sent in step with its port.
 */
#include "show/ShowBoards.h"

#include "link/BoardConnection.h"
#include "link/BoardWriter.h"
#include "link/MSComm.h"
#include "link/SerialDevices.h"
#include "res/Strings.h"
#include "res/StringsBoards.h"
#include "res/StringsPort.h"
#include "config/IniFile.h"
#include "sequence/EasedPlayRows.h"
#include "sequence/SequenceDocument.h"
#include "show/PortWatch.h"

#include <algorithm>
#include <cstdio>

BoardSettings RunBoardSettings(const QString& configDir, const QMap<int, QString>& override,
                               const std::function<void(const QString&)>& say) {
  CIniFile ini;
  ini.SetFileName(configDir + QStringLiteral("/config.ini"));
  const CIniSnapshot now = ini.Read();
  BoardSettings settings =
      ReadBoardSettings(now, now.GetString(Str::Name(Str::kSerialSection), Str::Name(Str::kSerialPortKey), QString()));
  if (!settings.problems.isEmpty()) say(settings.ProblemText());
  for (auto it = override.begin(); it != override.end(); ++it) {
    // A board that config.ini describes keeps its own channels; here the override only adds
    // missing boards, and its device is applied in Open.
    if (settings.Board(it.key())) continue;
    BoardConfig b;
    b.number = it.key();
    for (int i = 0; i < kChannelCount; ++i) b.channels[size_t(i)] = DefaultChannelConfig(b.FirstChannel() + i);
    settings.boards.push_back(b);
  }
  // Added boards land at the end: with 3 configured and 2 added the list is 3, 2 until sorted.
  std::sort(settings.boards.begin(), settings.boards.end(),
            [](const BoardConfig& a, const BoardConfig& b) { return a.number < b.number; });
  return settings;
}

// Does nothing without further boards. The centres form one flat list, kChannelCount per board, so
// index kChannelCount + 1 is the second channel of the second extra board.
void AddBoardPoses(std::vector<PlayRow>& rows, CSequenceDocument& sequence, const BoardSettings& settings) {
  const std::vector<int> centres = settings.ExtraCentres();
  if (centres.empty()) return;
  const std::vector<std::vector<int>> extra = sequence.Rows().ExtraPositions(centres);
  const size_t boards = centres.size() / kChannelCount;
  for (size_t i = 0; i < rows.size() && i < extra.size(); ++i) {
    rows[i].boards.assign(boards, Pose{});
    for (size_t c = 0; c < centres.size(); ++c) rows[i].boards[c / kChannelCount][c % kChannelCount] = extra[i][c];
  }
  AttachSubMoves(rows, sequence.Eases());  // eased rows baked again, with the boards' poses
}

// The port and the watch are children of the CShowBoards, which frees them; only the writer
// belongs to this struct.
struct CShowBoards::Board {
  int number = 2;
  CMSComm* comm = nullptr;
  CPortWatch* watch = nullptr;
  std::unique_ptr<CBoardWriter> writer;
};

CShowBoards::CShowBoards(QObject* parent) : QObject(parent) {}
CShowBoards::~CShowBoards() = default;

// Opens one line per device, in order of board number. `say` is copied into the lost-port handler,
// so it must stay callable as long as this object lives.
void CShowBoards::Open(const BoardSettings& settings, const QMap<int, QString>& override,
                       const std::function<void(const QString&)>& say) {
  QMap<int, QString> devices;
  for (const BoardConfig& b : settings.boards)
    if (!b.port.isEmpty()) devices.insert(b.number, b.port);
  // Inserting replaces, so a device from the override wins over the configured one for the same
  // board.
  for (auto it = override.begin(); it != override.end(); ++it) devices.insert(it.key(), it.value());
  m_devices = devices;
  for (auto it = devices.begin(); it != devices.end(); ++it) {
    auto b = std::make_unique<Board>();
    b->number = it.key();
    b->comm = new CMSComm(this);
    b->comm->SetDeviceNames(it.value(), QString());
    b->comm->SetCommPort(1);
    b->comm->SetPortOpen(true);
    ConfigureBoardLine(*b->comm);
    if (!b->comm->GetPortOpen()) {
      say(Str::T(Str::kBoardPortFailed).arg(b->number).arg(it.value(), b->comm->LastOpenError()));
      // A board whose first opening fails gets no writer and no watch, so it is not retried;
      // m_devices still names its device for Status.
      delete b->comm;
      continue;
    }
    // The handlers hold these plain pointers because `b` is moved into m_boards below; the objects
    // themselves do not move.
    CMSComm* comm = b->comm;
    b->writer = std::make_unique<CBoardWriter>([comm](const QByteArray& bytes) { comm->SetOutput(bytes); });
    Pose centre;
    centre.fill(125);
    b->writer->Reset(centre);
    b->watch = new CPortWatch(*comm, this);
    CBoardWriter* writer = b->writer.get();
    CPortWatch* watch = b->watch;
    const int number = b->number;
    connect(comm, &CMSComm::PortLost, this, [say, watch, comm, number](const QString&) {
      watch->WatchFor(comm->DeviceName());
      say(Str::T(Str::kBoardPortLost).arg(number).arg(comm->DeviceName()));
    });
    watch->onConnected = [writer](const QString&) { writer->MarkAllNotSent(); };
    connect(comm, &CMSComm::Dropped, this, [writer](const QList<int>& channels) { writer->MarkNotSent(channels); });
    m_boards.push_back(std::move(b));
  }
}

// The writers stay owned here, so the lines given out must not outlive this object. Boards that
// failed to open are left out.
std::vector<BoardLine> CShowBoards::Lines() const {
  std::vector<BoardLine> lines;
  for (const auto& b : m_boards) lines.push_back({b->number, b->writer.get(), b->comm->BaudRate()});
  return lines;
}

// Empty when no further board is set; otherwise board 1 comes first, and a board without an opened
// line is listed as closed.
std::vector<RemoteStatus::Board> CShowBoards::Status(const BoardSettings& settings, const CMSComm& board1) const {
  std::vector<RemoteStatus::Board> out;
  if (settings.boards.empty()) return out;
  out.push_back({1, QString(), board1.DeviceName(), board1.GetPortOpen()});
  for (const BoardConfig& c : settings.boards) {
    RemoteStatus::Board b{c.number, c.name, m_devices.value(c.number), false};
    for (const auto& line : m_boards)
      if (line->number == c.number) b.open = line->comm->GetPortOpen();
    out.push_back(b);
  }
  return out;
}

// Board 1 is not counted; Quit adds its bytes before deciding that the lines have drained.
qint64 CShowBoards::WaitingBytes() const {
  qint64 n = 0;
  for (const auto& b : m_boards) n += b->comm->WaitingBytes();
  return n;
}

// Returns the remembered port, not whether the opening worked: the caller asks the component for
// that, and uses the name to choose between waiting and ending the run.
QString OpenBoardOneLine(CMSComm& comm, CBoardWriter& writer, const QString& configDir, const QString& portDevice) {
  CIniFile ini;
  ini.SetFileName(configDir + QStringLiteral("/config.ini"));
  const QString remembered = ini.GetString(Str::Name(Str::kSerialSection), Str::Name(Str::kSerialPortKey), QString());
  comm.SetDeviceNames(remembered, portDevice);
  comm.SetCommPort(1);
  comm.SetPortOpen(true);
  ConfigureBoardLine(comm);
  Pose centre;
  centre.fill(125);
  writer.Reset(centre);  // nothing sent yet: the board is taken to stand at 125
  return remembered;
}

void PrintPortRefusal(CMSComm& comm) {
  std::fputs(qPrintable(StartupPortHelp(comm.DeviceName(), comm.LastOpenError(), comm.LastOpenDenied(),
                                        ListSerialDevices())),
             stderr);
}
