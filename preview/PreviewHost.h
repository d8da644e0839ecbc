// What the preview window needs of the main window, and nothing more: the
// channels' limits, the sliders and whether live control sends them, what
// the board was sent, the rows as the board plays them, and the music's
// place while nobody plays (the timeline's playhead when scrubbing). A timed
// move that went out (a row, a sub-move, in playback or a recording pass)
// is told to the window by CPreviewWindow::TimedMoveSent. The window's side
// is preview/PreviewGlue.cpp.
#pragma once

#include "link/RateCode.h"
#include "preview/FigurePose.h"
#include "sequence/PlaybackEngine.h"

#include <QString>
#include <optional>
#include <vector>

class CPreviewHost {
 public:
  virtual ~CPreviewHost() = default;

  virtual QString ConfigPath() = 0;
  // Each channel's lower and upper limit (the sliders' ranges).
  virtual ChannelRanges Ranges() = 0;
  // The channel sliders' positions now.
  virtual Pose Sliders() = 0;
  // The board's last-sent table (link/BoardWriter.h).
  virtual Pose Sent() = 0;
  // The rows in order, as the board gets them (eased rows with their sub-moves).
  virtual std::vector<PlayRow> Rows() = 0;
  // Whether rows are going out (automatic playback or a recording pass).
  virtual bool RowsPlaying() = 0;
  // The music's position while it is held (paused, or moved on the timeline)
  // and no rows play; none otherwise.
  virtual std::optional<qint64> HeldMusicMs() = 0;
  // The lines selected in the record list, in order; the music chosen (empty: none).
  virtual std::vector<int> SelectedLines() = 0;
  virtual QString MusicPath() = 0;
  // A limb of channel k (1..16) was picked: the main window selects the
  // channel (the single-channel test's 通道, the slider while live).
  virtual void SelectChannel(int k) = 0;
};
