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

QStringList CWindowBoards::OpenLines() {
  QStringList said;
  if (!m_lines) m_lines = new CShowBoards(this);
  m_lines->Open(m_settings, {}, [&said](const QString& text) { said << text; });
  return said;
}

std::vector<BoardLine> CWindowBoards::Lines() const { return m_lines ? m_lines->Lines() : std::vector<BoardLine>{}; }

void CWindowBoards::AttachBoards(std::vector<PlayRow>& rows, CSequenceDocument& sequence) const {
  if (!Any()) return;
  const std::vector<std::vector<int>> extra = sequence.Rows().ExtraPositions(m_centres);
  const size_t boards = m_centres.size() / kChannelCount;
  for (size_t i = 0; i < rows.size() && i < extra.size(); ++i) {
    rows[i].boards.assign(boards, Pose{});
    for (size_t c = 0; c < m_centres.size(); ++c) rows[i].boards[c / kChannelCount][c % kChannelCount] = extra[i][c];
  }
}
