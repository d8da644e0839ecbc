#include "app/WindowBoards.h"

#include "config/IniFile.h"
#include "sequence/SequenceDb.h"
#include "sequence/SequenceDocument.h"
#include "show/ShowBoards.h"

CWindowBoards::CWindowBoards(QObject* parent) : QObject(parent) {}
CWindowBoards::~CWindowBoards() = default;

QString CWindowBoards::Load(CIniFile& ini, CSequenceDocument& sequence) {
  m_settings = ReadBoardSettings(ini);
  m_centres = m_settings.ExtraCentres();
  m_extra = m_centres;
  sequence.SetExtraCentres(m_centres);
  return m_settings.ProblemText();
}

void CWindowBoards::SetExtra(const std::vector<int>& extra) {
  if (extra.size() == m_extra.size()) m_extra = extra;
}

std::vector<int> CWindowBoards::ExtraOfRow(CSequenceDocument& sequence, int index) const {
  if (!Any() || index < 0) return {};
  const std::vector<std::vector<int>> all = sequence.Rows().ExtraPositions(m_centres);
  return size_t(index) < all.size() ? all[size_t(index)] : std::vector<int>{};
}

QStringList CWindowBoards::OpenLines(const QMap<int, QString>& override) {
  QStringList said;
  if (!m_lines) m_lines = new CShowBoards(this);
  QMap<int, QString> ofBoards;  // a board config.ini does not have is not the window's
  for (auto it = override.begin(); it != override.end(); ++it)
    if (m_settings.Board(it.key())) ofBoards.insert(it.key(), it.value());
  m_lines->Open(m_settings, ofBoards, [&said](const QString& text) { said << text; });
  return said;
}

std::vector<BoardLine> CWindowBoards::Lines() const { return m_lines ? m_lines->Lines() : std::vector<BoardLine>{}; }

std::vector<RemoteStatus::Board> CWindowBoards::Status(const CMSComm& board1) const {
  return m_lines ? m_lines->Status(m_settings, board1) : std::vector<RemoteStatus::Board>{};
}

std::vector<int> CWindowBoards::Numbers() const {
  std::vector<int> out{1};
  for (const BoardConfig& b : m_settings.boards) out.push_back(b.number);
  return out;
}

namespace {
size_t SliceOf(int board) { return size_t(kChannelCount * (board - 2)); }
}  // namespace

Pose CWindowBoards::Board1Pose(const Pose& shown) const { return m_shown == 1 ? shown : m_board1; }

std::vector<int> CWindowBoards::ExtraNow(const Pose& shown) const {
  std::vector<int> e = m_extra;
  if (m_shown > 1)
    for (size_t i = 0; i < shown.size() && SliceOf(m_shown) + i < e.size(); ++i) e[SliceOf(m_shown) + i] = shown[i];
  return e;
}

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
  m_shown = 1;
  return Show(shown, positions);
}

CBoardWriter* CWindowBoards::ShownWriter() const {
  for (const BoardLine& l : Lines())
    if (l.board == m_shown) return l.writer;
  return nullptr;
}

void CWindowBoards::AttachBoards(std::vector<PlayRow>& rows, CSequenceDocument& sequence) const {
  if (!Any()) return;
  const std::vector<std::vector<int>> extra = sequence.Rows().ExtraPositions(m_centres);
  const size_t boards = m_centres.size() / kChannelCount;
  for (size_t i = 0; i < rows.size() && i < extra.size(); ++i) {
    rows[i].boards.assign(boards, Pose{});
    for (size_t c = 0; c < m_centres.size(); ++c) rows[i].boards[c / kChannelCount][c % kChannelCount] = extra[i][c];
  }
}
