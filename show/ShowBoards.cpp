#include "show/ShowBoards.h"

#include "link/BoardConnection.h"
#include "link/BoardWriter.h"
#include "link/MSComm.h"
#include "res/Strings.h"
#include "res/StringsBoards.h"
#include "show/PortWatch.h"

struct CShowBoards::Board {
  int number = 2;
  CMSComm* comm = nullptr;
  CPortWatch* watch = nullptr;
  std::unique_ptr<CBoardWriter> writer;
};

CShowBoards::CShowBoards(QObject* parent) : QObject(parent) {}
CShowBoards::~CShowBoards() = default;

void CShowBoards::Open(const BoardSettings& settings, const QMap<int, QString>& override,
                       const std::function<void(const QString&)>& say) {
  QMap<int, QString> devices;
  for (const BoardConfig& b : settings.boards)
    if (!b.port.isEmpty()) devices.insert(b.number, b.port);
  for (auto it = override.begin(); it != override.end(); ++it) devices.insert(it.key(), it.value());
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
      delete b->comm;
      continue;
    }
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

std::vector<BoardLine> CShowBoards::Lines() const {
  std::vector<BoardLine> lines;
  for (const auto& b : m_boards) lines.push_back({b->number, b->writer.get(), b->comm->BaudRate()});
  return lines;
}

qint64 CShowBoards::WaitingBytes() const {
  qint64 n = 0;
  for (const auto& b : m_boards) n += b->comm->WaitingBytes();
  return n;
}
