// Automatic playback as the main window shows it: the play session
// (play/PlaySession.h) plays, and this glue is its host: it hands the session
// the record list's rows, works the window's media player for it, and shows
// what it reports (the selection on the line sent next, the sliders and
// values, the interval field); it starts and stops it with 自动播放, Space
// and 只播放一遍. Everything here runs on the window's thread; nothing the
// engine does waits for it.
#pragma once

#include "play/PlayHost.h"
#include "play/PlaySession.h"
#include "sequence/LoopRange.h"
#include "sequence/PlaybackEngine.h"

#include <QObject>
#include <functional>
#include <optional>

class CBoardWriter;
class CPelmoraDlg;

class CPlayback : public QObject, private CPlayHost {
  Q_OBJECT
 public:
  CPlayback(CPelmoraDlg& dlg, CBoardWriter* writer);
  ~CPlayback() override;

  // Start-up: the record list's rows and selection are followed, the menu
  // item "只播放一遍" and the Space key in the list are set up.
  void Attach();
  // "自动播放"/"停止": start from the selected line, or stop.
  void Toggle();
  bool IsPlaying() const { return m_session.IsPlaying(); }
  // Playing in step with other players (sync/WindowSync.h), as 自动播放
  // plays: from `line` (false when a recording pass holds the engine), a
  // stop, and a start made ready (the lead-in sent, the music prepared).
  bool PlayFrom(int line);
  void Stop();
  void Prepare(int line);
  // Called as playback starts from a line (before its first row) and as it stops, if set.
  std::function<void(int line)> onStarted;
  std::function<void()> onStopped;
  // The line whose row went out last, -1 before the first of a playback.
  int RowBeingSent() const { return m_session.RowBeingPlayed(); }
  // How much later than the board's first move the music starts, ms
  // (negative: earlier), to make up for the servos' and the output's delays.
  int MediaLatency() const { return m_session.Latency(); }
  void SetMediaLatency(int ms) { m_session.SetLatency(ms); }
  bool PlaysOnce() const { return m_session.PlaysOnce(); }
  void SetPlaysOnce(bool once);
  // Space in a window that shows the rows (the timeline) toggles playback too.
  void AddToggleKeyTo(QWidget* widget);

  // A recording pass: the rows from `line` on, played once, every channel
  // `skip` marks left to the recorder. The window shows nothing of it (the
  // sliders are the recorder's inputs) and the music is the recorder's.
  // Automatic playback running is stopped first. `boards`: the channels of
  // boards 2, 3, ... left to the recorder.
  void PlayUnder(int line, const ChannelFlags& skip, const std::vector<ChannelFlags>& boards = {});
  void StopUnder();
  // 急停 (play/PlaySession.h): automatic playback is stopped as 停止 stops it first.
  QByteArray EmergencyStop();
  bool EmergencyStopped() const { return m_session.EmergencyStopped(); }
  // While the lead-in before the rows runs: how long it has left, ms; -1 otherwise.
  qint64 LeadInLeftMs() const { return m_session.LeadInLeftMs(); }

  // A range chosen on the timeline (none: no loop), kept only while the
  // program runs (the session's rules say how it plays).
  void SetLoopRange(std::optional<LoopRange> range) { m_session.SetLoopRange(range); }
  std::optional<LoopRange> LoopRangeSet() const { return m_session.LoopRangeSet(); }

  // The record list's rows as playback sends them (eased rows with their
  // sub-moves, boards 2..8 with their poses).
  std::vector<PlayRow> RowsAsPlayed() { return PlayRows(); }

  CPlaybackEngine& Engine() { return m_session.Engine(); }
  // Rows go out early by their line time; off, they are written when due
  // (kept for comparison in the benchmark).
  bool compensateLine = true;
  // Called on the engine's thread after each row is written, if set.
  std::function<void(const WrittenRow&)> onRowWritten;

 private:
  void Begin(int line);
  void End();
  void Prime();
  void FollowSelection();

  // The session's host.
  std::vector<PlayRow> PlayRows() override;
  PlayerNow Player() override;
  void OpenPlayer() override;
  void TogglePlayer() override;
  void PausePlayer() override;
  void RowPlayed(int line, const Pose& pose, int stepTimeMs, int next) override;
  void PlayEnded() override;

  CPelmoraDlg& m_dlg;
  CPlaySession m_session;
  bool m_showing = false;  // the selection is being moved to the engine's next line
};
