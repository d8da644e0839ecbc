/*
 * Reads the encoder's delay and padding from the head of an mp3 and turns them into a cut of the
 * decoded samples. A caller passes the first ten bytes to Mp3HeadBytes, reads that many bytes from
 * the file's start for ReadMp3Gap, and gives the result with the decoded length to TrimOf.
 */
#include "sound/Mp3Gap.h"

namespace {

constexpr int kFrameHeader = 4;
constexpr qint64 kFrameRoom = 4096;  // the largest layer III frame is 2881 bytes

// Does not check bounds, so callers compare the size first. The cast to quint8 keeps a negative
// char from spreading its sign over the higher bytes.
quint32 Be32(const QByteArray& b, qint64 at) {
  return quint32(quint8(b[at])) << 24 | quint32(quint8(b[at + 1])) << 16 | quint32(quint8(b[at + 2])) << 8 |
         quint32(quint8(b[at + 3]));
}

qint64 Id3Length(const QByteArray& head) {
  if (head.size() < 10 || !head.startsWith("ID3")) return 0;
  qint64 size = 0;
  // Seven bits count in each byte: 0, 0, 2, 1 give 2 * 128 + 1 = 257, so the tag takes 267 bytes
  // without a footer.
  for (int i = 6; i < 10; ++i) size = size << 7 | (quint8(head[i]) & 0x7F);  // syncsafe
  const bool footer = quint8(head[5]) & 0x10;
  return 10 + size + (footer ? 10 : 0);
}

}  // namespace

qint64 Mp3HeadBytes(const QByteArray& first10) { return Id3Length(first10) + kFrameRoom; }

std::optional<Mp3Gap> ReadMp3Gap(const QByteArray& head) {
  const qint64 at = Id3Length(head);
  if (head.size() < at + kFrameHeader) return std::nullopt;
  const quint32 h = Be32(head, at);
  // Frame sync, layer III, a known rate.
  if ((h & 0xFFE00000u) != 0xFFE00000u || ((h >> 17) & 3) != 1) return std::nullopt;
  const int version = (h >> 19) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
  const int rateIndex = (h >> 10) & 3;
  if (version == 1 || rateIndex == 3) return std::nullopt;
  static const int kRates[3] = {44100, 48000, 32000};
  Mp3Gap gap;
  gap.sampleRate = kRates[rateIndex] / (version == 3 ? 1 : version == 2 ? 2 : 4);
  gap.frameSamples = version == 3 ? 1152 : 576;
  const bool mono = ((h >> 6) & 3) == 3;
  // The tag sits behind the side information, whose length depends on version and channel mode; a
  // wrong length here would miss the tag.
  const int sideInfo = version == 3 ? (mono ? 17 : 32) : (mono ? 9 : 17);
  qint64 p = at + kFrameHeader + sideInfo;
  if (head.size() < p + 8 || (head.mid(p, 4) != "Xing" && head.mid(p, 4) != "Info")) return std::nullopt;
  const quint32 flags = Be32(head, p + 4);
  p += 8;
  // The frame count is optional in the tag, but without it the music's length cannot be worked
  // out.
  if (!(flags & 1) || head.size() < p + 4) return std::nullopt;
  gap.frames = Be32(head, p);
  p += 4;
  if (flags & 2) p += 4;    // bytes
  if (flags & 4) p += 100;  // table of contents
  if (flags & 8) p += 4;    // quality
  // The extension: encoder (9), revision (1), low pass (1), replay gain (8),
  // flags (1), bitrate (1), then delay and padding.
  if (head.size() < p + 24) return std::nullopt;
  for (qint64 i = p; i < p + 4; ++i)  // the encoder's name ("LAME", "Lavc", ...): no extension otherwise
    if (!QChar::isLetterOrNumber(uint(quint8(head[i])))) return std::nullopt;
  // The fields before the delay take 9 + 1 + 1 + 8 + 1 + 1 = 21 bytes. The bytes 0x24 0x04 0x50
  // then give a delay of 0x240 = 576 and padding of 0x450 = 1104.
  const qint64 d = p + 21;
  gap.encoderDelay = quint8(head[d]) << 4 | quint8(head[d + 1]) >> 4;
  gap.padding = (quint8(head[d + 1]) & 0x0F) << 8 | quint8(head[d + 2]);
  if (gap.frames <= 0 || gap.MusicSamples() <= 0) return std::nullopt;
  return gap;
}

Mp3Trim TrimOf(const Mp3Gap& gap, qint64 decoded, int rate) {
  // Converts file samples to the decoded rate, rounded to nearest: 576 + 529 = 1105 samples at
  // 44100 Hz become 401 at 16000 Hz.
  const auto at = [&](qint64 fileSamples) { return (fileSamples * rate + gap.sampleRate / 2) / gap.sampleRate; };
  const qint64 delays = gap.encoderDelay + kDecoderDelay;
  if (decoded < at(gap.MusicSamples() + delays / 2)) return {};  // the decoder took them out
  return {at(delays), at(gap.MusicSamples())};
}
