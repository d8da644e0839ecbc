/*
 * Runs the virtual board in two forms, one without a window that writes a log and one inside a
 * window. Both build a session on a steady clock, open a pseudo-terminal port whose bytes feed
 * that session, listen for open requests when there is a link, then play the file given at start.
 * The session is declared before the port and the socket server, because their handlers hold it by
 * reference. The exit code is 0 for a clean file, 1 for one with findings and 2 when the start or
 * the reading failed; a non-zero code from the event loop wins.
 */
#include "tools/vboard/BoardApp.h"

#include "lang/Language.h"
#include "res/Strings.h"
#include "res/StringsBoard.h"
#include "common/BoardOpenLink.h"
#include "tools/vboard/BoardOpenServer.h"
#include "tools/vboard/BoardPlace.h"
#include "tools/vboard/BoardSession.h"
#include "tools/vboard/BoardWindow.h"
#include "tools/vboard/PtyBoardPort.h"
#include "common/QuitSignals.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QTimer>

#include <csignal>
#include <functional>
#include <cstdio>

namespace {
// Milliseconds counted from this call. The lambda shares ownership of the timer, so it lives as
// long as any copy of the clock.
CBoardSession::Clock SteadyClock() {
  auto timer = std::make_shared<QElapsedTimer>();
  timer->start();
  return [timer] { return timer->elapsed(); };
}

void Complain(const QString& text) {
  std::fprintf(stderr, "pelmora-vboard: %s\n", text.toLocal8Bit().constData());
}

// Opens the line and its link, logging where the board is.
bool OpenLine(CPtyBoardPort& port, CBoardSession& session, const VboardOptions& options) {
  QString error;
  // The link is tried only after the port has opened, and only when one was asked for; either
  // failure leaves its words in the same string.
  if (!port.Open(&error) || (!options.link.isEmpty() && !port.Link(options.link, &error))) {
    Complain(error);
    session.Log(error, true);
    return false;
  }
  session.Log(options.link.isEmpty() ? QStringLiteral("board on %1").arg(port.SlavePath())
                                     : QStringLiteral("board on %1, linked as %2").arg(port.SlavePath(), options.link));
  QObject::connect(&port, &CPtyBoardPort::Received, [&session](const QByteArray& b) { session.Receive(b); });
  QObject::connect(&port, &CPtyBoardPort::Failed,
                   [&session](const QString& why) { session.Log(QStringLiteral("line failed: ") + why, true); });
  return true;
}

int PlayResult(const DataFileCheck& file) { return file.Clean() ? 0 : 1; }

// Beside a link, the socket on which the program asks the board to open the
// files it has written (common/BoardOpenLink.h); `open` plays a checked path.
// A socket that cannot be made is logged: the board works on without it.
void ListenForOpenRequests(CBoardOpenServer& server, CBoardSession& session, const VboardOptions& options,
                           std::function<void(const QString&)> open) {
  if (options.link.isEmpty()) return;
  QString error;
  if (!server.Listen(BoardOpenSocketFor(options.link), &error)) {
    session.Log(error, true);
    return;
  }
  // The server is also the context object, so these connections end with it; `open` is copied into
  // the handler and may outlive the caller's temporary.
  QObject::connect(&server, &CBoardOpenServer::OpenRequested, &server, [&session, open](const QString& path) {
    session.Log(QStringLiteral("asked to open %1").arg(path));
    open(path);
  });
  QObject::connect(&server, &CBoardOpenServer::Refused, &server, [&session](const QString& request, const QString& why) {
    session.Log(QStringLiteral("refused to open %1: %2").arg(request, why), true);
  });
}
}  // namespace

// Without a window, the single-shot timer drives the playing: each tick or received byte leads
// back to `schedule`, which arms it again.
int RunHeadless(const VboardOptions& options) {
  // A write to a pipe whose reader has gone then returns an error instead of ending the process.
  std::signal(SIGPIPE, SIG_IGN);
  QFile log;
  // "-" logs to standard output, which stays open when the QFile closes; any other name is a file,
  // emptied first.
  const bool opened = options.log == QLatin1String("-")
                          ? log.open(stdout, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)
                          : (log.setFileName(options.log), log.open(QIODevice::WriteOnly | QIODevice::Truncate));
  if (!opened) {
    Complain(QStringLiteral("cannot write the log %1: %2").arg(options.log, log.errorString()));
    return 2;
  }
  CBoardSession session(SteadyClock(), [&log](const BoardLogEntry& e) {
    log.write((FormatLogLine(e) + QLatin1Char('\n')).toUtf8());
    log.flush();
  });
  session.SetLineRate(options.lineRate);

  // Caught before the link exists, so that no signal leaves it behind.
  CQuitSignals quitSignals([](int) { QCoreApplication::quit(); });
  CPtyBoardPort port;
  if (!OpenLine(port, session, options)) return 2;

  int result = 0;
  DataFileCheck file;
  QTimer wakeTimer;
  wakeTimer.setSingleShot(true);
  wakeTimer.setTimerType(Qt::PreciseTimer);
  // Each wake-up is aimed at the next record's start or the next byte's
  // arrival on the steady clock, whichever comes first.
  auto schedule = [&] {
    const qint64 next = session.NextWakeMs();
    // A moment already past gives 0, so the tick comes on the next turn of the loop: next 1500 at
    // now 1480 waits 20 ms, at now 1510 waits 0. The upper bound keeps the value within int; a
    // wait cut short there is simply armed again.
    if (next >= 0) wakeTimer.start(int(qBound<qint64>(0, next - session.Now(), qint64(1) << 30)));
    if (!options.play.isEmpty() && options.once && !session.Playing()) QCoreApplication::exit(result);
  };
  QObject::connect(&wakeTimer, &QTimer::timeout, [&] {
    session.Tick();
    schedule();
  });
  // After the session has taken the bytes (connected before this).
  QObject::connect(&port, &CPtyBoardPort::Received, &wakeTimer, [&] { schedule(); });
  CBoardOpenServer openServer;
  ListenForOpenRequests(openServer, session, options, [&](const QString& path) {
    session.Play(LoadDataFile(path), !options.once);
    // The new file may need a wake-up earlier than the one already armed.
    schedule();
  });
  if (!options.play.isEmpty()) {
    file = LoadDataFile(options.play);
    if (!file.binRead) {
      Complain(file.content.errors.join(QLatin1Char('\n')));
      session.Play(file, false);  // logs why
      return 2;
    }
    result = PlayResult(file);
    session.Play(file, !options.once);
    // Run from inside the event loop, since exit() has no effect before exec() and a play already
    // over would never end the program.
    QTimer::singleShot(0, schedule);
  }

  const int code = QCoreApplication::exec();
  session.FinishLine();
  session.Log(QStringLiteral("board stopped"));
  port.Close();
  // Quitting by signal gives code 0, so a file with findings still returns 1.
  return code ? code : result;
}

int RunWindow(const VboardOptions& options) {
  // The window speaks the program's language: --lang, else the choice kept
  // in the program's config.ini, else the locale.
  InstallLanguage(StartupLanguage(ParseLanguageCode(options.lang), QFileInfo(ProgramConfigFile()).path()));
  CBoardSession session(SteadyClock());
  session.SetLineRate(options.lineRate);
  CBoardWindow window(session);
  // Closing the window lets exec() return by the usual way, so the steps after it still run.
  CQuitSignals quitSignals([&window](int) { window.close(); });
  CPtyBoardPort port;
  if (!OpenLine(port, session, options)) return 2;
  const QString rate = options.lineRate > 0 ? Str::T(Str::kBoardBaud).arg(options.lineRate)
                                            : Str::T(Str::kBoardRateOff);
  window.SetLineInfo((options.link.isEmpty() ? port.SlavePath()
                                             : QStringLiteral("%1 -> %2").arg(options.link, port.SlavePath())) +
                     QStringLiteral(", ") + rate);
  CBoardOpenServer openServer;
  ListenForOpenRequests(openServer, session, options, [&window](const QString& path) {
    // The box is read at each request, so a change made by the user counts for the next file.
    window.PlayFile(path, window.OnceBox()->isChecked());
    window.showNormal();
    window.raise();
    window.activateWindow();
  });
  int result = 0;
  if (!options.play.isEmpty()) {
    const DataFileCheck file = window.PlayFile(options.play, options.once);
    // Unlike the headless run, an unreadable file does not end the program here: the window stays
    // open and 2 is returned at the end.
    result = file.binRead ? PlayResult(file) : 2;
  }
  if (!options.title.isEmpty()) window.setWindowTitle(VboardWindowTitle(options.title));
  PlaceBoardWindow(window, options.title, options.stack);
  window.show();
  const int code = QApplication::exec();
  // Uses the same title as the placing above, not the caption made from it, so both calls name the
  // same board.
  KeepBoardPlace(window, options.title);
  session.FinishLine();
  port.Close();
  return code ? code : result;
}
