// Automatic playback as the main window shows it: starts and stops the
// playback engine (sequence/PlaybackEngine.h), hands it the rows after every
// change and the line the operator chooses, shows each row the engine reports
// (the selection, the sliders and values, the interval field), prepares the
// medium before the first row and toggles it when the engine says the music
// is due, and feeds the engine the medium's position. Everything here runs on
// the window's thread; nothing the engine does waits for it.
#pragma once

#include "sequence/LoopRange.h"
#include "sequence/PlaybackEngine.h"

#include <QObject>
#include <functional>
#include <optional>

class CBoardWriter;
class CMusicPrepare;
class CPelmoraDlg;
class QTimer;

class CPlayback : public QObject {
  Q_OBJECT
 public:
  CPlayback(CPelmoraDlg& dlg, CBoardWriter* writer);
  ~CPlayback() override;

  // Start-up: the record list's rows and selection are followed, the menu
  // item "只播放一遍" and the Space key in the list are set up.
  void Attach();
  // "自动播放"/"停止": start from the selected line, or stop.
  void Toggle();
  bool IsPlaying() const { return m_playing; }
  // The line whose row went out last, -1 before the first of a playback.
  int RowBeingSent() const { return m_playing ? m_lineSent : -1; }
  // How much later than the board's first move the music starts, ms
  // (negative: earlier), to make up for the servos' and the output's delays.
  int MediaLatency() const { return m_latencyMs; }
  void SetMediaLatency(int ms) { m_latencyMs = ms; }
  bool PlaysOnce() const { return m_once; }
  void SetPlaysOnce(bool once);
  // Space in a window that shows the rows (the timeline) toggles playback too.
  void AddToggleKeyTo(QWidget* widget);

  // A recording pass: the rows from `line` on, played once, every channel
  // `skip` marks left to the recorder. The window shows nothing of it (the
  // sliders are the recorder's inputs) and the music is the recorder's.
  // Automatic playback running is stopped first.
  void PlayUnder(int line, const ChannelFlags& skip);
  void StopUnder();

  // A range chosen on the timeline (none: no loop), kept only while the
  // program runs. While it holds whole rows, automatic playback starts from
  // its first line with the music from that line's place, and at the end of
  // its last line goes back to its first, the music with it, until stopped;
  // a change takes effect while playing.
  void SetLoopRange(std::optional<LoopRange> range);
  std::optional<LoopRange> LoopRangeSet() const { return m_loopRange; }

  CPlaybackEngine& Engine() { return m_engine; }
  // Rows go out early by their line time; off, they are written when due
  // (kept for comparison in the benchmark).
  bool compensateLine = true;
  // Called on the engine's thread after each row is written, if set.
  std::function<void(const WrittenRow&)> onRowWritten;

 private:
  void Begin(int line);
  void Run(int line);
  void End();
  void PushRows();
  void FollowSelection();
  void ShowRow(int line, const Pose& pose, int stepTimeMs, int next);
  void OnMusicDue(qint64 fromMs, bool wrapped);
  void WatchMusic();
  qint64 PlaceOf(int line) const;
  PlayLoop LoopNow() const;
  void OnMusicLoops(qint64 fromMs);

  CPelmoraDlg& m_dlg;
  CPlaybackEngine m_engine;
  bool m_playing = false;
  bool m_showing = false;     // the selection is being moved to the engine's next line
  bool m_rowsQueued = false;  // a new snapshot is on its way to the engine
  int m_lineSent = -1;
  int m_latencyMs = 0;
  bool m_once = false;
  qint64 m_musicFromMs = 0;
  CMusicPrepare* m_prepare;  // readies a stopped medium before the first row
  QTimer* m_musicWatch;  // samples the medium's position for the engine
  std::optional<LoopRange> m_loopRange;
};
