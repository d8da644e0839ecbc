/*
 * Puts the line, the decoder, the motion and the player on one clock and one log. Written bytes
 * wait on the line until their arrival time, then go through the decoder one by one, and the
 * events move channels and are logged. Play, StopPlay, Tick and Log take the arrived bytes before
 * doing their own work, so a message already in is acted on first. Nothing here runs by itself:
 * the owner has to call Tick, at the latest when NextWakeMs says, for arrivals and due records to
 * take effect.
 */
#include "tools/vboard/BoardSession.h"

#include <QStringList>
#include <algorithm>

namespace {
// Channels are counted from 1 in the text: index 6, position 90 and rate code 0 give "ch7 -> 90 no
// rate".
QString Items(const std::vector<BoardItem>& items) {
  if (items.empty()) return QStringLiteral("no change");
  QStringList parts;
  for (const BoardItem& it : items) {
    QString s = QStringLiteral("ch%1 -> %2").arg(it.index + 1).arg(it.position);
    s += it.rateCode ? QStringLiteral(" rate %1").arg(it.rateCode) : QStringLiteral(" no rate");
    parts << s;
  }
  return parts.join(QStringLiteral(", "));
}

QString Timed(const char* what, const BoardEvent& e) {
  return QStringLiteral("%1 %2 (%3 ms): %4")
      .arg(QLatin1String(what))
      .arg(e.duration)
      .arg(e.duration * kDurationUnitMs)
      .arg(Items(e.items));
}
}  // namespace

QString HexBytes(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex(' ').toUpper()); }

QString DescribeEvent(const BoardEvent& e) {
  QString text;
  switch (e.kind) {
    case BoardEventKind::Direct:
      // A Direct event must hold its one item; at() throws on an empty list.
      text = QStringLiteral("direct ch%1 -> %2").arg(e.items.at(0).index + 1).arg(e.items.at(0).position);
      break;
    case BoardEventKind::TimedMove:
      text = Timed("timed move", e);
      break;
    case BoardEventKind::FileStart:
      text = QStringLiteral("data file start");
      break;
    case BoardEventKind::FileRecord:
      text = Timed("record", e);
      break;
    case BoardEventKind::FileEnd:
      text = QStringLiteral("data file end");
      break;
    case BoardEventKind::Error:
      text = QStringLiteral("error: ") + e.error;
      break;
  }
  return text + QStringLiteral(" [") + HexBytes(e.bytes) + QLatin1Char(']');
}

QString FormatLogLine(const BoardLogEntry& entry) {
  return QStringLiteral("%1 ms  %2").arg(entry.ms, 8).arg(entry.text);
}

// The start time comes from the member m_clock, as the parameter has been moved from by then. This
// relies on m_clock being declared before m_startMs, and on a clock that can be called.
CBoardSession::CBoardSession(Clock clock, Sink sink)
    : m_clock(std::move(clock)), m_sink(std::move(sink)), m_startMs(m_clock()) {
  m_motion.Reset(m_startMs);
}

namespace {
constexpr qint64 kNsPerMs = 1000000;
}  // namespace

void CBoardSession::Receive(const QByteArray& bytes) {
  const qint64 now = m_clock();
  m_line.Write(bytes, now * kNsPerMs);
  TakeArrived(now);
}

void CBoardSession::FinishLine() {
  const qint64 now = m_clock();
  // Bytes already due keep their own arrival times; TakeAll then fetches the rest, whose later
  // stamps Decode cuts back to now.
  TakeArrived(now);
  Decode(m_line.TakeAll(), now);
  std::vector<BoardEvent> events;
  m_decoder.Finish(events);
  for (const BoardEvent& e : events) LogAt(now, DescribeEvent(e), true);
}

qint64 CBoardSession::NextLineMs() const {
  const qint64 next = m_line.NextArrivalNs();
  // Rounded down: an arrival at 5,400,000 ns gives 5, and TakeArrived(5) takes bytes up to
  // 5,999,999 ns, so waking at that millisecond does find the byte.
  return next < 0 ? -1 : next / kNsPerMs;
}

qint64 CBoardSession::NextWakeMs() const {
  const qint64 line = NextLineMs(), play = NextDueMs();
  // -1 stands for "none" and has to be sorted out before std::min, which would otherwise choose it
  // over a real time.
  if (line < 0) return play;
  if (play < 0) return line;
  return std::min(line, play);
}

// A clock reading of n ms covers the whole millisecond: a byte arriving within
// it is taken, and its stamp (n) is never ahead of the clock.
void CBoardSession::TakeArrived(qint64 clockMs) { Decode(m_line.Take(clockMs * kNsPerMs + kNsPerMs - 1), clockMs); }

void CBoardSession::Decode(const std::vector<CBoardLine::Arrived>& bytes, qint64 latestMs) {
  std::vector<BoardEvent> events;
  for (const CBoardLine::Arrived& b : bytes) {
    // Fed singly so that an event gets the time of the byte that completed it, not that of the
    // whole batch.
    m_decoder.Feed(b.byte, events);
    const qint64 at = std::min(b.atNs / kNsPerMs, latestMs);
    for (const BoardEvent& e : events) {
      // A data file coming down the line is for the board's memory, not for moving now.
      if (e.kind == BoardEventKind::Direct || e.kind == BoardEventKind::TimedMove) m_motion.Apply(e, at);
      LogAt(at, DescribeEvent(e), e.kind == BoardEventKind::Error);
    }
    // Emptied for each byte, or events already applied and logged would be handled again.
    events.clear();
  }
}

bool CBoardSession::Play(const DataFileCheck& file, bool loop) {
  const qint64 now = m_clock();
  TakeArrived(now);
  LogAt(now, QStringLiteral("playing %1 (%2 records)%3")
                 .arg(file.binPath)
                 .arg(file.content.records.size())
                 .arg(loop ? QStringLiteral(", looping") : QStringLiteral(", once")),
        false);
  // Format errors are logged but do not prevent play; the records that were well formed still run.
  for (const QString& e : file.content.errors) LogAt(now, QStringLiteral("format error: ") + e, true);
  if (!file.textFound && file.binRead)
    LogAt(now, QStringLiteral("no %1 to check against").arg(file.textPath), false);
  for (const QString& e : file.textErrors) LogAt(now, QStringLiteral("text mismatch: ") + e, true);
  if (file.binRead && file.textFound && file.textErrors.isEmpty())
    LogAt(now, QStringLiteral("%1 agrees").arg(file.textPath), false);

  // Motion and player start from the same reading, so the first record is due at once and the Tick
  // below plays it. The reset happens even if there turns out to be nothing to play.
  m_motion.Reset(now);
  m_player.Start(file.content.records, loop, now);
  if (m_player.LoopRefused())
    LogAt(now, QStringLiteral("the records last 0 ms in all: played once, not looped"), false);
  if (!m_player.Playing()) {
    LogAt(now, QStringLiteral("nothing to play"), true);
    return false;
  }
  Tick();
  return true;
}

void CBoardSession::StopPlay() {
  TakeArrived(m_clock());
  if (!m_player.Playing()) return;
  m_player.Stop();
  Log(QStringLiteral("play stopped"));
}

void CBoardSession::Tick() {
  const qint64 now = m_clock();
  TakeArrived(now);
  if (!m_player.Playing()) return;
  const int count = m_player.RecordCount();
  for (const CDataPlayer::Played& p : m_player.Advance(now, m_motion)) {
    QString pass = p.pass ? QStringLiteral(", pass %1").arg(p.pass + 1) : QString();
    // Stamped with the record's due time, not with now, so a late Tick still logs when the move
    // began. Such an entry can be older than the line entries logged just before it.
    LogAt(p.dueMs, QStringLiteral("play %1/%2%3: %4")
                       .arg(p.index + 1)
                       .arg(count)
                       .arg(pass, DescribeEvent(m_player.Record(p.index))),
          false);
  }
  // Reached only if play was on when Tick began, so the end is logged once.
  if (!m_player.Playing()) LogAt(m_player.FinishMs(), QStringLiteral("play finished"), false);
}

void CBoardSession::Log(const QString& text, bool error) {
  const qint64 now = m_clock();
  TakeArrived(now);
  LogAt(now, text, error);
}

void CBoardSession::LogAt(qint64 clockMs, const QString& text, bool error) {
  // Without a sink the entry is dropped, not kept for later.
  if (m_sink) m_sink(BoardLogEntry{clockMs - m_startMs, text, error});
}
