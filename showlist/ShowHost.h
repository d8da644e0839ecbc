// A show run with no window (pelmora --show SHOW.json): the show's runner
// (showlist/ShowRunner.h) over a deck of the one play session
// (showlist/ShowDeck.h), the board line opened as --play opens it, the
// schedule read from the local clock (or a clock file, to try a schedule),
// the remote control taking the show's commands (remote/ShowTarget.h) as
// well as play (the first item) and stop (the graceful stop). SIGHUP reads
// the show file again; SIGTERM ends the run between two messages, or with
// --stop-on-term stops the show gracefully first.
// In step with other players (showlist/ShowSync.cpp): --sync-remote follows
// a master, its file names meaning the items whose sequences have them;
// --sync-master leads players with each item played.
#pragma once

#include "config/BoardConfig.h"
#include "remote/RemoteOptions.h"
#include "remote/RemoteTarget.h"
#include "remote/ShowTarget.h"
#include "showlist/ShowRunner.h"
#include "sync/SyncFollow.h"
#include "sync/SyncOptions.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QMap>
#include <QObject>
#include <functional>
#include <memory>

class CBoardWriter;
class CMediaService;
class CMSComm;
class CRemoteControl;
class CShowBoards;
class CShowDeck;
class CSyncSender;
class QTimer;

struct ShowHostSetup {
  QString showFile;
  QString portDevice;  // --port; empty: the remembered port, else the default
  QString configDir;
  QMap<int, QString> boards;  // --board K=DEVICE: board K's device for this run
  RemoteOptions remote;
  bool verbose = false;
  bool stopOnTerm = false;
  // A file holding a local time (ISO 8601): the show's clock reads it and
  // runs on from when it changed. Empty: the system's clock.
  QString clockFile;
  SyncOptions sync;  // --sync-remote, --sync-map, --sync-offset, --sync-master, --sync-step
  std::function<std::unique_ptr<CMediaService>()> mediaFactory;
};

class CShowHost : public QObject, public CRemoteTarget, public CShowTarget, private CFollowedPlayer {
  Q_OBJECT
 public:
  explicit CShowHost(ShowHostSetup setup, QObject* parent = nullptr);
  ~CShowHost() override;

  // 0: running; else the exit code, the reason on standard error.
  int Start();
  void Reload();
  // SIGTERM and SIGINT: with --stop-on-term a graceful stop, then the end.
  void Terminate();
  void Quit(int code);

  bool Play() override;
  void Stop() override;
  bool SelectLine(int) override { return false; }
  RemoteStatus Status() override;
  CShowTarget* Show() override { return this; }

  Result PlayItemByHttp(const QString& name) override;
  bool StopShow(const QString& how) override;
  void OscTrigger(const QString& address) override;
  ShowRemoteStatus ShowStatus() override;

 private:
  int OpenPort();
  QDateTime Now();
  void Say(const QString& text) const;

  // In step with other players (showlist/ShowSync.cpp).
  QString StartSync();
  CSyncFiles ItemFiles() const;
  const ShowItem* HeldItem() const;
  bool HoldFile(const QString& file) override;
  std::vector<PlayRow> HeldRows() override;
  bool PlaysHeld() override;
  void PrepareHeld() override;
  void PlayHeld(int line) override;
  void HaltHeld() override;
  void MasterStopped() override;

  ShowHostSetup m_setup;
  CMSComm* m_comm;
  std::unique_ptr<CBoardWriter> m_writer;
  CShowBoards* m_boards;  // boards 2..8 with a device
  BoardSettings m_boardSettings;  // boards 2..8 of the run
  std::unique_ptr<CShowDeck> m_deck;
  std::unique_ptr<CShowRunner> m_runner;
  CRemoteControl* m_remote = nullptr;
  QTimer* m_tick;
  QTimer* m_drain;
  bool m_quitting = false;
  bool m_endWhenStopped = false;
  QByteArray m_clockText;  // the clock file as last read
  QDateTime m_clockBase;
  QElapsedTimer m_clockSince;
  CSyncFollow* m_follow = nullptr;  // --sync-remote
  QString m_heldFile;               // the sequence the master names
  std::unique_ptr<CSyncSender> m_sender;  // --sync-master
};
