/*
 * Declares the show-mode command-line options and turns a parsed command line into a ShowOptions
 * or a single usage error. AddShowOptions has to run before the parser parses, since
 * ReadShowOptions asks for the options by the names registered there. The readers return an empty
 * string for success, and the first non-empty one ends the reading. Values gather in a local
 * ShowOptions that is copied to the caller only after the last check, so a refused command line
 * leaves the caller's struct as it was.
 */
#include "app/StartupOptions.h"

#include <QCommandLineParser>

namespace {

QString Opt(const char* name) { return QString::fromLatin1(name); }

// A port 1 … 65535 into *port; the usage error otherwise.
QString ReadPort(const QCommandLineParser& parser, const char* name, quint16* port) {
  // Without the option *port keeps the value it came with, and that is no error.
  if (!parser.isSet(Opt(name))) return {};
  bool ok = false;
  // Parsed as int and narrowed only after the range check: 65536 cast straight to quint16 would
  // become 0.
  const int n = parser.value(Opt(name)).toInt(&ok);
  if (!ok || n < 1 || n > 65535)
    return QStringLiteral("--%1 takes a port number 1 to 65535, not \"%2\"").arg(Opt(name), parser.value(Opt(name)));
  *port = quint16(n);
  return {};
}

// The token from the one source given: --token, --token-file or the
// environment's PELMORA_TOKEN (none: no token).
QString ReadToken(const QCommandLineParser& parser, QByteArray* token) {
  // qgetenv gives an empty array both for an unset variable and for one set to nothing, so an
  // empty PELMORA_TOKEN does not count as a source.
  const QByteArray fromEnvironment = qgetenv("PELMORA_TOKEN");
  // Each source counts 1: --token together with a filled PELMORA_TOKEN makes 2 and is refused, so
  // no source silently wins over another.
  const int sources = int(parser.isSet(Opt("token"))) + int(parser.isSet(Opt("token-file"))) +
                      int(!fromEnvironment.isEmpty());
  if (sources > 1)
    return QStringLiteral("the token comes from one of --token, --token-file and PELMORA_TOKEN, not %1 of them")
        .arg(sources);
  // The file reader's own result is passed on, so its error text becomes the usage error.
  if (parser.isSet(Opt("token-file"))) return ReadTokenFile(parser.value(Opt("token-file")), token);
  const QByteArray given = parser.isSet(Opt("token")) ? parser.value(Opt("token")).toUtf8() : fromEnvironment;
  // An explicit but empty --token still goes through IsUsableToken instead of passing for "no
  // token". With no source at all the block is skipped and *token stays untouched.
  if (!given.isEmpty() || parser.isSet(Opt("token"))) {
    if (!IsUsableToken(given))
      return parser.isSet(Opt("token")) ? QStringLiteral("--token takes a token without spaces")
                                        : QStringLiteral("PELMORA_TOKEN must hold a token without spaces");
    *token = given;
  }
  return {};
}

}  // namespace

// An option with a third field takes a value; --loop, --verbose and --home-on-exit have none and
// are plain flags. The help texts repeat limits that are checked further down (0 to 5000 for
// --lead-in, 2 to 8 for --board), so change both together.
void AddShowOptions(QCommandLineParser& parser) {
  parser.addOption({Opt("osc"), QStringLiteral("Take OSC commands (/pelmora/play, /pelmora/stop, /pelmora/line i, "
                                               "/pelmora/status) on this UDP port."),
                    QStringLiteral("PORT")});
  parser.addOption({Opt("http"), QStringLiteral("Take HTTP commands (a page at /, /api/status, /api/play, "
                                                "/api/stop, /api/line) on this TCP port."),
                    QStringLiteral("PORT")});
  parser.addOption({Opt("listen"), QStringLiteral("The address --osc and --http listen on (default 127.0.0.1). "
                                                  "Beyond loopback HTTP needs a token (--token-file, PELMORA_TOKEN or "
                                                  "--token) and OSC needs --allow."),
                    QStringLiteral("ADDR")});
  parser.addOption({Opt("token"), QStringLiteral("The token every HTTP request must carry "
                                                 "(Authorization: Bearer TOKEN). Every user of this machine can "
                                                 "read it in the process list: prefer --token-file or "
                                                 "PELMORA_TOKEN. HTTP carries it in the clear."),
                    QStringLiteral("TOKEN")});
  parser.addOption({Opt("token-file"), QStringLiteral("Read the token from the first line of FILE, which must be "
                                                      "yours and closed to everyone else (chmod 600)."),
                    QStringLiteral("FILE")});
  parser.addOption({Opt("allow"), QStringLiteral("The senders OSC commands are taken from beyond loopback "
                                                 "(addresses, separated by commas). A filter, not "
                                                 "authentication: anyone on the network can forge a UDP "
                                                 "sender's address."),
                    QStringLiteral("ADDR[,ADDR]")});
  parser.addOption({Opt("play"), QStringLiteral("Play this sequence file with no window, then exit."),
                    QStringLiteral("FILE")});
  parser.addOption({Opt("media"), QStringLiteral("With --play: music to play alongside."), QStringLiteral("FILE")});
  parser.addOption({Opt("loop"), QStringLiteral("With --play: after the last row start again at line 1.")});
  parser.addOption({Opt("from"), QStringLiteral("With --play: start at this line (1-based)."),
                    QStringLiteral("LINE")});
  parser.addOption({Opt("verbose"), QStringLiteral("With --play: say more on standard error.")});
  parser.addOption({Opt("lead-in"),
                    QStringLiteral("With --play: before each start from stopped, move to the first row's pose over "
                                   "this many ms (0..5000; 0: none) instead of config.ini's lead-in."),
                    QStringLiteral("MS")});
  parser.addOption({Opt("home-on-exit"),
                    QStringLiteral("With --play: on SIGTERM send the home pose (config.ini's home section) before "
                                   "ending.")});
  parser.addOption({Opt("board"),
                    QStringLiteral("Serial device of board K (2 to 8) for this run, instead of the port in "
                                   "config.ini's section of board K; repeatable. Board 1 is --port."),
                    QStringLiteral("K=DEVICE")});
}

// "K=DEVICE" of each --board into `boards`; the usage error otherwise.
static QString ReadBoards(const QStringList& values, QMap<int, QString>* boards) {
  for (const QString& v : values) {
    // The first '=' divides the entry, so a device name may itself contain one. "3=/dev/ttyUSB1"
    // gives k 3 and device "/dev/ttyUSB1"; "=x" has eq 0, leaves ok false and is refused.
    const int eq = v.indexOf(u'=');
    bool ok = false;
    const int k = eq > 0 ? v.left(eq).trimmed().toInt(&ok) : 0;
    const QString device = eq > 0 ? v.mid(eq + 1).trimmed() : QString();
    if (!ok || k < 2 || k > 8 || device.isEmpty())
      return QStringLiteral("--board takes K=DEVICE with K from 2 to 8 (board 1 is --port), not \"%1\"").arg(v);
    // QMap::insert would replace the earlier device without a word, so a repeated K is stopped
    // first. Entries already inserted stay in `boards` on an error; the caller drops the whole
    // struct then.
    if (boards->contains(k)) return QStringLiteral("--board names board %1 twice").arg(k);
    boards->insert(k, device);
  }
  return {};
}

namespace {

QString ReadShowOptionsFrom(const QCommandLineParser& parser, ShowOptions* out) {
  ShowOptions o;
  // Both ports are read before the first o.remote.Any(), which decides below whether the other
  // remote options are allowed.
  QString why = ReadPort(parser, "osc", &o.remote.oscPort);
  if (why.isEmpty()) why = ReadPort(parser, "http", &o.remote.httpPort);
  if (!why.isEmpty()) return why;
  // --listen and --allow also serve --sync-remote (sync/SyncOptions.h).
  const bool following = parser.optionNames().contains(Opt("sync-remote"));
  // With --sync-remote and neither --osc nor --http, --listen and --allow pass while --token and
  // --token-file are still refused.
  for (const char* name : {"listen", "token", "token-file", "allow"})
    if (parser.isSet(Opt(name)) && !o.remote.Any() &&
        !(following && qstrcmp(name, "token") != 0 && qstrcmp(name, "token-file") != 0))
      return QStringLiteral("--%1 goes with --osc or --http").arg(Opt(name));
  if (parser.isSet(Opt("listen"))) o.remote.listen = parser.value(Opt("listen")).trimmed();
  // The token sources are looked at only when remote control is on; otherwise a PELMORA_TOKEN left
  // in the environment is ignored and causes no error.
  if (o.remote.Any()) why = ReadToken(parser, &o.remote.token);
  if (!why.isEmpty()) return why;
  if (parser.isSet(Opt("allow")))
    for (const QString& a : parser.value(Opt("allow")).split(QLatin1Char(','), Qt::SkipEmptyParts))
      o.remote.allow.append(a.trimmed());
  // An address it may not listen on as asked is a usage error too; a port
  // it cannot have is not (see RunPlayCommand).
  why = RemoteRefusal(o.remote);
  // By now the listen address, token and allowed senders are all filled in, so the refusal is
  // judged on the complete remote settings.
  if (!why.isEmpty()) return why;

  // value() is empty for an option that was not given, so an empty playFile stands for "no --play"
  // from here on; only --play with an empty value is an error.
  o.playFile = parser.value(Opt("play"));
  if (parser.isSet(Opt("play")) && o.playFile.isEmpty()) return QStringLiteral("--play takes a sequence file");
  // These options mean nothing without a file to play. --board is not in the list, so it is
  // accepted with or without --play.
  for (const char* name : {"media", "loop", "from", "verbose", "lead-in", "home-on-exit"})
    if (parser.isSet(Opt(name)) && o.playFile.isEmpty())
      return QStringLiteral("--%1 goes with --play").arg(Opt(name));
  o.mediaFile = parser.value(Opt("media"));
  o.loop = parser.isSet(Opt("loop"));
  o.verbose = parser.isSet(Opt("verbose"));
  why = ReadBoards(parser.values(Opt("board")), &o.boards);
  if (!why.isEmpty()) return why;
  if (parser.isSet(Opt("from"))) {
    bool ok = false;
    // A failed toInt writes 0 over the default of 1, which does no harm because `o` is discarded
    // on the error return.
    o.fromLine = parser.value(Opt("from")).toInt(&ok);
    if (!ok || o.fromLine < 1)
      return QStringLiteral("--from takes a line number from 1, not \"%1\"").arg(parser.value(Opt("from")));
  }
  // Left out, leadInMs keeps its -1 and config.ini's value applies; 0 is a real choice, meaning no
  // lead-in.
  if (parser.isSet(Opt("lead-in"))) {
    bool ok = false;
    o.leadInMs = parser.value(Opt("lead-in")).toInt(&ok);
    if (!ok || o.leadInMs < 0 || o.leadInMs > 5000)
      return QStringLiteral("--lead-in takes 0 to 5000 ms, not \"%1\"").arg(parser.value(Opt("lead-in")));
  }
  o.homeOnExit = parser.isSet(Opt("home-on-exit"));
  *out = o;
  return {};
}

}  // namespace

// Wraps the reader so that the variable is removed after every outcome, usage errors included, in
// one place. A second call in the same process would no longer find a token in the environment.
QString ReadShowOptions(const QCommandLineParser& parser, ShowOptions* out) {
  const QString why = ReadShowOptionsFrom(parser, out);
  // Read once, the token leaves the environment: no program started from
  // here (the Access reader, ffmpeg) inherits it.
  qunsetenv("PELMORA_TOKEN");
  return why;
}
