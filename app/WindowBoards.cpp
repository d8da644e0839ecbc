/*
 * Holds the positions and serial lines of the boards numbered 2 and up. Load has to come first: it
 * fills the settings that OpenLines builds its boards from, and sets the length of m_extra, one
 * flat list with a slice of kChannelCount values per board. Board 1's pose is kept apart in
 * m_board1. The board on the sliders is current only in the `shown` pose callers pass in; its
 * stored copy is stale until Show or TakeRow writes it.
 */
#include "app/WindowBoards.h"

#include "config/IniFile.h"
#include "link/BoardConnection.h"
#include "link/BoardWriter.h"
#include "link/MSComm.h"
#include "res/StringsBoards.h"
#include "sequence/SequenceDb.h"
#include "sequence/SequenceDocument.h"

struct CWindowBoards::Board {
  int number = 2;
  CMSComm* comm = nullptr;
  std::unique_ptr<CBoardWriter> writer;
  CBoardConnection* connection = nullptr;
};

CWindowBoards::CWindowBoards(QObject* parent) : QObject(parent) {}
// Defined here because destroying m_boards needs the complete Board type, which the header only
// declares.
CWindowBoards::~CWindowBoards() = default;

QString CWindowBoards::Load(CIniFile& ini, CSequenceDocument& sequence) {
  m_settings = ReadBoardSettings(ini);
  m_centres = m_settings.ExtraCentres();
  m_extra = m_centres;
  sequence.SetExtraCentres(m_centres);
  return m_settings.ProblemText();
}

// A list of another length is ignored, so m_extra keeps the length Load gave it and the slices
// stay in place.
void CWindowBoards::SetExtra(const std::vector<int>& extra) {
  if (extra.size() == m_extra.size()) m_extra = extra;
}

// An index outside the rows gives an empty list, which SetExtra then ignores.
std::vector<int> CWindowBoards::ExtraOfRow(CSequenceDocument& sequence, int index) const {
  if (!Any() || index < 0) return {};
  const std::vector<std::vector<int>> all = sequence.Rows().ExtraPositions(m_centres);
  return size_t(index) < all.size() ? all[size_t(index)] : std::vector<int>{};
}

std::vector<std::vector<int>> CWindowBoards::ExtraRows(CSequenceDocument& sequence) const {
  if (!Any()) return {};
  return sequence.Rows().ExtraPositions(m_centres);
}

// Works once: with boards already made, a second call returns at once. A board without a port, or
// whose port fails to open, still gets its writer and connection.
QStringList CWindowBoards::OpenLines(const MakeHost& host, const QMap<int, QString>& override) {
  QStringList said;
  if (!m_boards.empty()) return said;
  for (const BoardConfig& c : m_settings.boards) {
    auto b = std::make_unique<Board>();
    b->number = c.number;
    b->comm = new CMSComm(this);
    CMSComm* comm = b->comm;
    // The callbacks capture the plain comm pointer, since b itself is moved into m_boards at the
    // end of the pass.
    b->writer = std::make_unique<CBoardWriter>([comm](const QByteArray& bytes) { comm->SetOutput(bytes); });
    Pose centre;
    centre.fill(125);
    b->writer->Reset(centre);  // nothing sent yet: the board is taken to stand at 125
    b->writer->SetDiscard([comm] { comm->DiscardWaiting(); });
    b->connection = new CBoardConnection(host(b->writer.get()), comm);
    b->connection->SetBoard(c.number, c.name);
    CBoardConnection* connection = b->connection;
    connect(comm, &CMSComm::PortLost, connection, &CBoardConnection::OnPortLost);
    connect(connection, &CBoardConnection::StateChanged, this, &CWindowBoards::LinesChanged);
    // An override wins over config.ini: with {3: "COM7"} board 3 opens COM7 and the others keep
    // their own port.
    const QString port = override.value(c.number, c.port);
    if (!port.isEmpty()) {
      comm->SetDeviceNames(port, QString());
      comm->SetCommPort(1);
      comm->SetPortOpen(true);
      ConfigureBoardLine(*comm);
      if (!comm->GetPortOpen()) said << Str::T(Str::kBoardPortFailed).arg(c.number).arg(port, comm->LastOpenError());
    }
    m_boards.push_back(std::move(b));
  }
  return said;
}

// A line that is closed but watched for is listed too. The writers still belong to m_boards.
std::vector<BoardLine> CWindowBoards::Lines() const {
  std::vector<BoardLine> lines;
  for (const auto& b : m_boards)
    if (b->comm->GetPortOpen() || b->connection->IsWatching())
      lines.push_back({b->number, b->writer.get(), b->comm->BaudRate()});
  return lines;
}

CBoardConnection* CWindowBoards::Connection(int board) const {
  for (const auto& b : m_boards)
    if (b->number == board) return b->connection;
  return nullptr;
}

std::vector<RemoteStatus::Board> CWindowBoards::Status(const CMSComm& board1) const {
  std::vector<RemoteStatus::Board> out;
  if (m_boards.empty()) return out;
  out.push_back({1, QString(), board1.DeviceName(), board1.GetPortOpen()});
  for (const auto& b : m_boards) {
    const BoardConfig* c = m_settings.Board(b->number);
    out.push_back({b->number, c ? c->name : QString(), b->comm->DeviceName(), b->comm->GetPortOpen()});
  }
  return out;
}

// Taken from the settings, so the numbers are there before OpenLines has run.
std::vector<int> CWindowBoards::Numbers() const {
  std::vector<int> out{1};
  for (const BoardConfig& b : m_settings.boards) out.push_back(b.number);
  return out;
}

namespace {
// Start of a board's slice in the flat list: with 16 channels board 2 starts at 0, board 3 at 16.
// Board 1 has no slice and must not be passed, as the negative product would wrap to a huge index.
size_t SliceOf(int board) { return size_t(kChannelCount * (board - 2)); }
}  // namespace

Pose CWindowBoards::Board1Pose(const Pose& shown) const { return m_shown == 1 ? shown : m_board1; }

// Lays the sliders over a copy and leaves m_extra alone. With board 3 shown, the fifth slider (i =
// 4) lands at index 20, which is channel 37.
std::vector<int> CWindowBoards::ExtraNow(const Pose& shown) const {
  std::vector<int> e = m_extra;
  if (m_shown > 1)
    for (size_t i = 0; i < shown.size() && SliceOf(m_shown) + i < e.size(); ++i) e[SliceOf(m_shown) + i] = shown[i];
  return e;
}

// The old board's pose is stored before m_shown changes; the other way round it would overwrite
// the new board's values.
Pose CWindowBoards::Show(int board, const Pose& shown) {
  if (m_shown == 1)
    m_board1 = shown;
  else
    m_extra = ExtraNow(shown);
  m_shown = board;
  if (board == 1) return m_board1;
  Pose p;
  p.fill(125);
  for (size_t i = 0; i < p.size() && SliceOf(board) + i < m_extra.size(); ++i) p[i] = m_extra[SliceOf(board) + i];
  return p;
}

Pose CWindowBoards::TakeRow(const Pose& positions, const std::vector<int>& extra) {
  SetExtra(extra);
  m_board1 = positions;
  const int shown = m_shown;
  // Pretending that board 1 is shown makes Show store `positions` as board 1's pose. With the real
  // number it would write them over the slice just taken from `extra`.
  m_shown = 1;
  return Show(shown, positions);
}

Pose CWindowBoards::ResetAll(const Pose& board1, const CIniSnapshot& ini) {
  const QString port = ini.GetString(Str::Name(Str::kSerialSection), Str::Name(Str::kSerialPortKey), QString());
  std::vector<int> centres = ReadBoardSettings(ini, port).ExtraCentres();
  // SetExtra would drop a list of another length: 48 centres are cut to 32 when two boards were
  // there at the start, and missing ones become 125.
  centres.resize(m_centres.size(), 125);  // the boards of the start, whatever was added since
  return TakeRow(board1, centres);
}

void CWindowBoards::SendChangedChannels(const Pose& shown) {
  const std::vector<int> extra = ExtraNow(shown);
  for (const auto& b : m_boards) {
    Pose p;
    for (size_t i = 0; i < p.size(); ++i) p[i] = extra[SliceOf(b->number) + i];
    b->writer->SendChangedChannel(p);
  }
}

CBoardWriter* CWindowBoards::Writer(int board) const {
  for (const auto& b : m_boards)
    if (b->number == board) return b->writer.get();
  return nullptr;
}

// Splits each row's flat list by board: index 20 goes to boards[1][4], the fifth channel of board
// 3. Rows beyond the sequence's own are left as they are.
void CWindowBoards::AttachBoards(std::vector<PlayRow>& rows, CSequenceDocument& sequence) const {
  if (!Any()) return;
  const std::vector<std::vector<int>> extra = sequence.Rows().ExtraPositions(m_centres);
  const size_t boards = m_centres.size() / kChannelCount;
  for (size_t i = 0; i < rows.size() && i < extra.size(); ++i) {
    rows[i].boards.assign(boards, Pose{});
    for (size_t c = 0; c < m_centres.size(); ++c) rows[i].boards[c / kChannelCount][c % kChannelCount] = extra[i][c];
  }
}
