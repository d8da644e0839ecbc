// The window playing in step with other players (演出 → 同步…, config.ini's
// "[同步]"): following a MultiSync master, leading players, chasing timecode,
// all through the window's one play session (sequence/PlaybackGlue.h), as
// 自动播放 plays. A master's file name counts when it means the sequence the
// window has open (sync/SyncFiles.h); others are left alone. While a
// master's playback runs the engine's rows follow the slewing clock
// (sync/SlewClock.h); the clock is set only while the engine is stopped and
// taken away at the master's stop, so 自动播放 alone is unchanged. A child
// of the window, found by its type.
#pragma once

#include "remote/RemoteTarget.h"
#include "sync/SyncFollow.h"
#include "sync/WindowSyncSettings.h"

#include <QObject>
#include <memory>

class CLtcSource;
class QLabel;
class CPelmoraDlg;
class CSyncSender;

// The master's packets are read by the one follower show mode uses
// (sync/SyncFollow.h); this is the window's side of it.
class CWindowSync : public QObject, private CFollowedPlayer {
  Q_OBJECT
 public:
  explicit CWindowSync(CPelmoraDlg& dlg);
  ~CWindowSync() override;

  // Follows, leads and chases as `s` says (what ran before ended); why a
  // part could not start, empty when all did.
  QString Apply(const WindowSyncSettings& s);
  const WindowSyncSettings& Settings() const { return m_settings; }
  // One line: following whom, the last packet's age, the offset, slewing
  // or in step; leading; timecode read.
  QString StatusText() const;
  // The short form the menu bar shows ("同步：已对齐"); empty when nothing runs.
  QString BadgeText() const;
  quint16 ListeningPort() const;
  // The remote's status while following (as --play's); none otherwise.
  std::optional<RemoteStatus::Sync> RemoteSync() const;

 private:
  // The followed player: the window's open sequence through its playback.
  bool HoldFile(const QString& file) override;
  std::vector<PlayRow> HeldRows() override;
  bool PlaysHeld() override;
  void PrepareHeld() override;
  void PlayHeld(int line) override;
  void HaltHeld() override;
  void MasterStopped() override;
  bool Ours(const QString& file) const;
  void MapNames();
  void UseClock(bool use);
  void StopAll();
  void Lead(int line);
  void ShowBadge();

  CPelmoraDlg& m_dlg;
  WindowSyncSettings m_settings;
  CSyncFollow* m_follow = nullptr;  // following a master or chasing timecode
  std::unique_ptr<CSyncSender> m_sender;
  CLtcSource* m_ltc = nullptr;
  QString m_mappedFor;  // the sequence the listener's names are mapped beside
  QLabel* m_badge = nullptr;  // in the menu bar's corner while anything runs
};

// The window's one, null until made.
CWindowSync* FindWindowSync(CPelmoraDlg& dlg);
// The window's one, made at the first call.
CWindowSync& WindowSyncOf(CPelmoraDlg& dlg);
// Start-up: "[同步]" read; with nothing in it, nothing happens.
void SetUpWindowSync(CPelmoraDlg& dlg);
// 演出 → 同步…: the dialog; its settings saved and applied on OK.
void OnSyncSettings(CPelmoraDlg& dlg);
