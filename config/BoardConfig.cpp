/*
 * Turns the board and channel sections of one INI snapshot into a list of usable boards, plus
 * messages for what was ignored. ReadBoardSettings first marks which board numbers have a section,
 * then builds those boards in ascending order while refusing repeated devices, and last looks for
 * channel sections whose board was not kept. The order matters because the last pass relies on
 * marks the second one clears.
 */
#include "config/BoardConfig.h"

#include "config/IniFile.h"
#include "res/StringsBoards.h"


namespace {

// The number k of a section "板k" or "通道k"; 0 for another section.
int NumberOf(const QString& section, const QString& pattern) {
  const QString prefix = pattern.left(pattern.indexOf(QStringLiteral("%1")));
  if (!section.startsWith(prefix)) return 0;
  bool ok = false;
  const int k = section.mid(prefix.size()).toInt(&ok);
  // The round trip through QString::number accepts just the plain spelling, so "2" gives 2 while
  // "02" and "+2" give 0.
  return ok && QString::number(k) == section.mid(prefix.size()) ? k : 0;
}

}  // namespace

QString BoardSection(int k) { return Str::Name(Str::kBoardSection).arg(k); }

QString BoardTitle(int number, const QString& name) {
  return name.isEmpty() ? Str::T(Str::kBoardTitle).arg(number) : name;
}

const BoardConfig* BoardSettings::Board(int number) const {
  for (const BoardConfig& b : boards)
    if (b.number == number) return &b;
  return nullptr;
}

std::vector<int> BoardSettings::ExtraCentres() const {
  std::vector<int> centres;
  // A gap is filled so that positions stay fixed: with only board 3 there, the result has 32
  // values, the first 16 being board 2's defaults.
  for (int k = 2; k <= HighestBoard(); ++k) {
    const BoardConfig* b = Board(k);
    for (int i = 0; i < kChannelCount; ++i)
      centres.push_back(b ? b->channels[size_t(i)].centre : DefaultChannelConfig(16 * (k - 1) + i + 1).centre);
  }
  return centres;
}

QString BoardSettings::ProblemText() const {
  if (problems.isEmpty()) return {};
  return Str::T(Str::kBoardsProblemHead) + u'\n' + problems.join(u'\n');
}

BoardSettings ReadBoardSettings(const CIniSnapshot& ini, const QString& board1Port) {
  BoardSettings s;
  const QString boardPattern = Str::Name(Str::kBoardSection);
  const QString channelPattern = Str::Name(Str::kChannelSection);
  const QStringList sections = ini.Sections();
  std::array<bool, kMaxBoards + 1> there{};
  for (const QString& section : sections) {
    if (!section.startsWith(boardPattern.left(boardPattern.indexOf(QStringLiteral("%1"))))) continue;
    const int k = NumberOf(section, boardPattern);
    // A section with the prefix but no plain number arrives as 0 and is reported here, as is board
    // 1.
    if (k < 2 || k > kMaxBoards) {
      s.problems << Str::T(Str::kBoardOutOfRange).arg(section);
      continue;
    }
    there[size_t(k)] = true;
  }
  // Devices taken, board by board: board 1's first.
  QList<std::pair<QString, int>> taken;
  if (!board1Port.trimmed().isEmpty()) taken.append({board1Port.trimmed(), 1});
  for (int k = 2; k <= kMaxBoards; ++k) {
    if (!there[size_t(k)]) continue;
    BoardConfig b;
    b.number = k;
    b.port = ini.GetString(BoardSection(k), Str::Name(Str::kSerialPortKey), QString()).trimmed();
    b.name = ini.GetString(BoardSection(k), Str::Name(Str::kKeyName), QString()).trimmed();
    bool shared = false;
    for (const auto& [device, owner] : taken)
      if (!b.port.isEmpty() && device == b.port) {
        s.problems << Str::T(Str::kBoardSameDevice).arg(BoardSection(k), b.port).arg(owner);
        shared = true;
      }
    if (shared) {
      // Unmarking the board makes the last pass report its channel sections too.
      there[size_t(k)] = false;
      continue;
    }
    // A board without a port is left out of the comparison, so several boards may have none.
    if (!b.port.isEmpty()) taken.append({b.port, k});
    for (int i = 0; i < kChannelCount; ++i) {
      const QString section = ChannelSection(b.FirstChannel() + i);
      b.channels[size_t(i)] =
          ini.HasSection(section) ? ReadChannelConfig(ini, section) : DefaultChannelConfig(b.FirstChannel() + i);
    }
    s.boards.push_back(b);
  }
  for (const QString& section : sections) {
    const int n = NumberOf(section, channelPattern);
    if (n <= kChannelCount) continue;
    // Channel 32 gives 31 / 16 + 1 = 2, and channel 33 gives 32 / 16 + 1 = 3.
    const int board = (n - 1) / kChannelCount + 1;
    if (board > kMaxBoards || !there[size_t(board)]) s.problems << Str::T(Str::kBoardChannelBeyond).arg(section).arg(board);
  }
  return s;
}

BoardSettings ReadBoardSettings(CIniFile& ini) {
  const CIniSnapshot now = ini.Read();
  return ReadBoardSettings(now, now.GetString(Str::Name(Str::kSerialSection), Str::Name(Str::kSerialPortKey), QString()));
}
