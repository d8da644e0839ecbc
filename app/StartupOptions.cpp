#include "app/StartupOptions.h"

#include <QCommandLineParser>

namespace {

QString Opt(const char* name) { return QString::fromLatin1(name); }

// A port 1 … 65535 into *port; the usage error otherwise.
QString ReadPort(const QCommandLineParser& parser, const char* name, quint16* port) {
  if (!parser.isSet(Opt(name))) return {};
  bool ok = false;
  const int n = parser.value(Opt(name)).toInt(&ok);
  if (!ok || n < 1 || n > 65535)
    return QStringLiteral("--%1 takes a port number 1 to 65535, not \"%2\"").arg(Opt(name), parser.value(Opt(name)));
  *port = quint16(n);
  return {};
}

}  // namespace

void AddShowOptions(QCommandLineParser& parser) {
  parser.addOption({Opt("osc"), QStringLiteral("Take OSC commands (/pelmora/play, /pelmora/stop, /pelmora/line i, "
                                               "/pelmora/status) on this UDP port."),
                    QStringLiteral("PORT")});
  parser.addOption({Opt("http"), QStringLiteral("Take HTTP commands (a page at /, /api/status, /api/play, "
                                                "/api/stop, /api/line) on this TCP port."),
                    QStringLiteral("PORT")});
  parser.addOption({Opt("listen"), QStringLiteral("The address --osc and --http listen on (default 127.0.0.1). "
                                                  "Beyond loopback HTTP needs --token and OSC needs --allow."),
                    QStringLiteral("ADDR")});
  parser.addOption({Opt("token"), QStringLiteral("The token every HTTP request must carry "
                                                 "(Authorization: Bearer TOKEN)."),
                    QStringLiteral("TOKEN")});
  parser.addOption({Opt("allow"), QStringLiteral("The senders OSC commands are taken from beyond loopback "
                                                 "(addresses, separated by commas)."),
                    QStringLiteral("ADDR[,ADDR]")});
  parser.addOption({Opt("play"), QStringLiteral("Play this sequence file with no window, then exit."),
                    QStringLiteral("FILE")});
  parser.addOption({Opt("media"), QStringLiteral("With --play: music to play alongside."), QStringLiteral("FILE")});
  parser.addOption({Opt("loop"), QStringLiteral("With --play: after the last row start again at line 1.")});
  parser.addOption({Opt("from"), QStringLiteral("With --play: start at this line (1-based)."),
                    QStringLiteral("LINE")});
  parser.addOption({Opt("verbose"), QStringLiteral("With --play: say more on standard error.")});
}

QString ReadShowOptions(const QCommandLineParser& parser, ShowOptions* out) {
  ShowOptions o;
  QString why = ReadPort(parser, "osc", &o.remote.oscPort);
  if (why.isEmpty()) why = ReadPort(parser, "http", &o.remote.httpPort);
  if (!why.isEmpty()) return why;
  // --listen and --allow also serve --sync-remote (sync/SyncOptions.h).
  const bool following = parser.optionNames().contains(Opt("sync-remote"));
  for (const char* name : {"listen", "token", "allow"})
    if (parser.isSet(Opt(name)) && !o.remote.Any() && !(following && qstrcmp(name, "token") != 0))
      return QStringLiteral("--%1 goes with --osc or --http").arg(Opt(name));
  if (parser.isSet(Opt("listen"))) o.remote.listen = parser.value(Opt("listen")).trimmed();
  if (parser.isSet(Opt("token"))) {
    o.remote.token = parser.value(Opt("token")).toUtf8();
    if (o.remote.token.isEmpty() || o.remote.token.contains(' '))
      return QStringLiteral("--token takes a token without spaces");
  }
  if (parser.isSet(Opt("allow")))
    for (const QString& a : parser.value(Opt("allow")).split(QLatin1Char(','), Qt::SkipEmptyParts))
      o.remote.allow.append(a.trimmed());

  o.playFile = parser.value(Opt("play"));
  if (parser.isSet(Opt("play")) && o.playFile.isEmpty()) return QStringLiteral("--play takes a sequence file");
  for (const char* name : {"media", "loop", "from", "verbose"})
    if (parser.isSet(Opt(name)) && o.playFile.isEmpty())
      return QStringLiteral("--%1 goes with --play").arg(Opt(name));
  o.mediaFile = parser.value(Opt("media"));
  o.loop = parser.isSet(Opt("loop"));
  o.verbose = parser.isSet(Opt("verbose"));
  if (parser.isSet(Opt("from"))) {
    bool ok = false;
    o.fromLine = parser.value(Opt("from")).toInt(&ok);
    if (!ok || o.fromLine < 1)
      return QStringLiteral("--from takes a line number from 1, not \"%1\"").arg(parser.value(Opt("from")));
  }
  *out = o;
  return {};
}
