/*
 * Declares the sync options on the command line parser and turns what was given into a SyncOptions
 * value. The readers return an empty string when all is well, else the sentence that tells the
 * fault, and write to `out` only at the very end, so a refused command line leaves the caller's
 * value as it was. ReadSyncOptions() stops at the first fault and reads each main option before
 * those that depend on it. SyncRefusal() checks the listen address and the allowed senders, apart
 * from that value.
 */
#include "sync/SyncOptions.h"

#include "sync/SyncFiles.h"

#include <QCommandLineParser>
#include <QHostAddress>
#include <QStringList>

namespace {
QString Opt(const char* name) { return QString::fromLatin1(name); }
}  // namespace

// The names are written out again in ReadSyncOptions() and must agree with these, as the parser
// treats a name it does not know as not set. No default is given to the parser: an option left out
// keeps what a fresh SyncOptions holds, so the defaults and ranges in these help texts have to be
// kept in line by hand.
void AddSyncOptions(QCommandLineParser& parser) {
  parser.addOption({Opt("sync-remote"), QStringLiteral("Follow a MultiSync master's packets on this UDP port "
                                                       "(32320 is a master's usual one); --play FILE then waits "
                                                       "for the master's start."),
                    QStringLiteral("PORT")});
  parser.addOption({Opt("sync-map"), QStringLiteral("With --sync-remote: the master's file NAME is this sequence FILE "
                                                    "(may be given more than once)."),
                    QStringLiteral("NAME=FILE")});
  parser.addOption({Opt("sync-offset"), QStringLiteral("With --sync-remote: play this much later than the master, ms "
                                                       "(negative: earlier)."),
                    QStringLiteral("MS")});
  parser.addOption({Opt("sync-master"), QStringLiteral("Lead other players: send MultiSync start, sync and stop "
                                                       "packets to these addresses (port 32320 unless given)."),
                    QStringLiteral("ADDR[:PORT][,...]")});
  parser.addOption({Opt("ltc"), QStringLiteral("Chase SMPTE linear timecode from this WAV file, - for raw "
                                               "48 kHz 16-bit mono samples on standard input, or an audio input "
                                               "(default, or a device's name)."),
                    QStringLiteral("SOURCE")});
  parser.addOption({Opt("ltc-freewheel"), QStringLiteral("With --ltc: stop after this long without timecode, ms "
                                                         "(default 500)."),
                    QStringLiteral("MS")});
  parser.addOption({Opt("ltc-offset"), QStringLiteral("With --ltc: the timecode at the sequence's start "
                                                      "(default 00:00:00:00)."),
                    QStringLiteral("HH:MM:SS:FF")});
  parser.addOption({Opt("sync-step"), QStringLiteral("With --sync-master: a frame's length, 20 (the board's unit), "
                                                     "25 or 50 ms."),
                    QStringLiteral("MS")});
}

QString ReadSyncTargets(const QString& text, QList<SyncTarget>* out) {
  QList<SyncTarget> targets;
  // Empty parts are skipped, so a trailing comma does no harm; a text of nothing but commas ends
  // at the empty-list refusal below.
  for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    SyncTarget t;
    QString address = part.trimmed();
    const qsizetype colon = address.lastIndexOf(QLatin1Char(':'));
    // Exactly one colon means ADDR:PORT. More than one belongs to an IPv6 address, which is taken
    // whole and so always gets the port SyncTarget starts with, as does an address without a
    // colon.
    if (colon > 0 && address.count(QLatin1Char(':')) == 1) {
      bool ok = false;
      const int port = address.mid(colon + 1).toInt(&ok);
      if (!ok || port < 1 || port > 65535) return QStringLiteral("--sync-master takes ADDR[:PORT], not \"%1\"").arg(part);
      t.port = quint16(port);
      address = address.left(colon);
    }
    // QHostAddress reads literal addresses only and looks nothing up, so a host name is refused
    // here.
    if (QHostAddress(address).isNull())
      return QStringLiteral("--sync-master takes IP addresses, not \"%1\"").arg(part.trimmed());
    t.address = address;
    targets << t;
  }
  if (targets.isEmpty()) return QStringLiteral("--sync-master takes at least one address");
  *out = targets;
  return {};
}

QString ReadSyncOptions(const QCommandLineParser& parser, SyncOptions* out) {
  SyncOptions o;
  if (parser.isSet(Opt("sync-remote"))) {
    bool ok = false;
    const int port = parser.value(Opt("sync-remote")).toInt(&ok);
    // The range is checked on the int, before the cast: 65536 would otherwise wrap round to port
    // 0.
    if (!ok || port < 1 || port > 65535)
      return QStringLiteral("--sync-remote takes a port number 1 to 65535, not \"%1\"")
          .arg(parser.value(Opt("sync-remote")));
    o.remotePort = quint16(port);
  }
  // Asked only after --sync-remote has been read into `o`; any earlier, a proper pair of options
  // would be refused too.
  for (const char* name : {"sync-map", "sync-offset"})
    if (parser.isSet(Opt(name)) && !o.Following()) return QStringLiteral("--%1 goes with --sync-remote").arg(Opt(name));
  // The option may be repeated, and insert() replaces: a NAME given twice keeps the last FILE.
  for (const QString& m : parser.values(Opt("sync-map"))) {
    QString name, file;
    if (!ReadSyncMap(m, &name, &file)) return QStringLiteral("--sync-map takes NAME=FILE, not \"%1\"").arg(m);
    o.mapped.insert(name, file);
  }
  if (parser.isSet(Opt("sync-offset"))) {
    bool ok = false;
    o.offsetMs = parser.value(Opt("sync-offset")).toInt(&ok);
    // `ok` is needed besides the range, because a text that is no number gives 0, which the range
    // would let through. The limits themselves are accepted.
    if (!ok || o.offsetMs < -60000 || o.offsetMs > 60000)
      return QStringLiteral("--sync-offset takes milliseconds -60000 to 60000, not \"%1\"")
          .arg(parser.value(Opt("sync-offset")));
  }
  if (parser.isSet(Opt("sync-master"))) {
    const QString why = ReadSyncTargets(parser.value(Opt("sync-master")), &o.masterTargets);
    if (!why.isEmpty()) return why;
  }
  if (parser.isSet(Opt("sync-step"))) {
    if (!o.Leading()) return QStringLiteral("--sync-step goes with --sync-master");
    // Needs no `ok`: a text that is no number gives 0, which is none of the three lengths.
    o.stepMs = parser.value(Opt("sync-step")).toInt();
    if (o.stepMs != 20 && o.stepMs != 25 && o.stepMs != 50)
      return QStringLiteral("--sync-step takes 20, 25 or 50, not \"%1\"").arg(parser.value(Opt("sync-step")));
  }
  if (parser.isSet(Opt("ltc"))) {
    o.ltc.source = parser.value(Opt("ltc"));
    // An option can be set and still have an empty value, so isSet() alone is not enough.
    if (o.ltc.source.isEmpty()) return QStringLiteral("--ltc takes a WAV file, - or an audio input");
    // Timecode and a master's packets would each say where to be, so only one may be given.
    // --sync-remote has been read by now, whatever the order on the command line. Leading other
    // players with --sync-master while chasing timecode is not refused.
    if (o.Following()) return QStringLiteral("--ltc and --sync-remote: follow one clock at a time");
  }
  for (const char* name : {"ltc-freewheel", "ltc-offset"})
    if (parser.isSet(Opt(name)) && !o.Chasing()) return QStringLiteral("--%1 goes with --ltc").arg(Opt(name));
  if (parser.isSet(Opt("ltc-freewheel"))) {
    bool ok = false;
    o.ltc.freewheelMs = parser.value(Opt("ltc-freewheel")).toInt(&ok);
    if (!ok || o.ltc.freewheelMs < 40 || o.ltc.freewheelMs > 60000)
      return QStringLiteral("--ltc-freewheel takes milliseconds 40 to 60000, not \"%1\"")
          .arg(parser.value(Opt("ltc-freewheel")));
  }
  if (parser.isSet(Opt("ltc-offset"))) {
    // An empty optional means the text could not be read as a timecode; it is dereferenced only
    // after that check.
    const std::optional<Timecode> tc = ParseTimecode(parser.value(Opt("ltc-offset")));
    if (!tc) return QStringLiteral("--ltc-offset takes HH:MM:SS:FF, not \"%1\"").arg(parser.value(Opt("ltc-offset")));
    o.ltc.offset = *tc;
  }
  *out = o;
  return {};
}

QString SyncRefusal(const QString& listen, const QStringList& allowed) {
  QHostAddress address;
  if (!address.setAddress(listen)) return QStringLiteral("--listen takes an IP address, not \"%1\"").arg(listen);
  // Loopback needs no list, since only this machine can send to it. The address that stands for
  // all interfaces is not loopback, so listening everywhere needs --allow as well.
  if (!address.isLoopback() && allowed.isEmpty())
    return QStringLiteral("--sync-remote on %1 (beyond this machine) needs --allow with the masters to follow: "
                          "anyone who can reach it could start and stop the show")
        .arg(listen);
  // Checked for loopback too. CSyncListener::Listen() would turn such a text into a null address
  // without a word, so the fault is told here, with the text that caused it.
  for (const QString& sender : allowed)
    if (QHostAddress(sender).isNull()) return QStringLiteral("--allow takes IP addresses, not \"%1\"").arg(sender);
  return {};
}
