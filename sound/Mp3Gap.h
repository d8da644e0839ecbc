// The silence an mp3 encoder puts around the music, as its own tag tells it.
// A layer III encoder starts with `encoderDelay` samples of its own (576 for
// the common encoder) and the decoder adds kDecoderDelay more, so the music's
// first sample comes out encoderDelay + kDecoderDelay samples late; the last
// frame is filled up with `padding` samples. Encoders that support gapless
// playback write both in an "Info"/"Xing" frame (the first frame, after any
// ID3v2 tag) with a "LAME" extension: frames (3 bytes into the extension:
// 12 bits of delay, 12 of padding). Some decoders take them out, others
// leave them in: TrimOf tells from the length that came out. No widgets.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <optional>

struct Mp3Gap {
  int sampleRate = 0;       // of the file
  int frameSamples = 0;     // 1152 (MPEG-1) or 576 (MPEG-2 and 2.5)
  qint64 frames = 0;        // audio frames, the tag's frame not counted
  int encoderDelay = 0;
  int padding = 0;
  // The music's length in the file's samples.
  qint64 MusicSamples() const { return frames * frameSamples - encoderDelay - padding; }
};

inline constexpr int kDecoderDelay = 529;

// The gap from the start of an mp3 file (its first bytes, enough to hold any
// ID3v2 tag and the first frame); nothing when there is no such tag.
std::optional<Mp3Gap> ReadMp3Gap(const QByteArray& head);
// How many bytes of a file to read for ReadMp3Gap: the ID3v2 tag's length
// from its first 10 bytes, plus room for the first frame.
qint64 Mp3HeadBytes(const QByteArray& first10);

struct Mp3Trim {
  qint64 front = 0;  // samples to drop at the start
  qint64 keep = -1;  // then samples to keep, -1 for all
};
// What to cut from `decoded` samples at `rate` Hz so that sample 0 is the
// music's first: the delays when the decoder left them in (it gave at least
// the music plus half the delays), nothing when it took them out.
Mp3Trim TrimOf(const Mp3Gap& gap, qint64 decoded, int rate);
