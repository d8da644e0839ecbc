/*
 * Reads an FSEQ file into the rows of an import and builds the uncompressed version 2 form.
 * ReadFseq checks the fixed header first, since the table offsets and buffer sizes that follow
 * rest on it, then works out which bytes of a frame are wanted. Raw or decompressed bytes go
 * through one Picker, which keeps its place in the frame from call to call and gathers one column
 * per chosen channel. The columns are scaled to the channels' limits and handed to
 * ReduceFramesInto. The code after each refusal relies on that call not returning.
 */
#include "interchange/Fseq.h"

#include "interchange/DenseFrames.h"
#include "interchange/Readers.h"
#include "res/Strings.h"
#include "res/StringsInterchange.h"

#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <memory>

namespace {
constexpr quint64 kMaxFrameBytes = 2ULL * 1024 * 1024 * 1024;
constexpr quint64 kMaxFrames = 4'000'000;  // over 27 hours at 25 ms
constexpr size_t kChunk = 64 * 1024;

// Values are put together byte by byte, so fields at odd places such as 10 and 14 need no
// alignment. Bytes 0x20 0x03 give 0x0320 = 800.
quint32 U16(const unsigned char* b) { return quint32(b[0]) | quint32(b[1]) << 8; }
quint32 U24(const unsigned char* b) { return U16(b) | quint32(b[2]) << 16; }
quint32 U32(const unsigned char* b) { return U16(b) | U16(b + 2) << 16; }

// Keeps the bytes at `at` (ascending offsets in a frame) of every frame fed.
struct Picker {
  // Bytes in one stored frame. It must not be 0, or Feed would never use up its input; ReadFseq
  // refuses such a file first.
  quint64 channels = 0;
  std::vector<quint64> at;
  std::vector<std::vector<unsigned char>> out;
  // Place within the current frame and index of the next wanted offset. Both outlive a call,
  // because a decompressed buffer may end in the middle of a frame.
  quint64 pos = 0;
  size_t next = 0;
  quint64 fed = 0;

  // Takes pieces of any size and jumps from one wanted offset to the next. With 4 channels and
  // offsets 1 and 3, six bytes b0..b5 leave b1, b5 in the first column and b3 in the second.
  void Feed(const unsigned char* p, quint64 n) {
    fed += n;
    while (n > 0) {
      const quint64 stop = next < at.size() ? at[next] : channels;
      const quint64 skip = stop - pos;
      // The piece ends before the next stop or right at it. If that stop is the frame's end, `pos`
      // rests at `channels`, and the next call starts with a skip of 0 and wraps below.
      if (skip >= n && !(skip == 0)) {
        pos += n;
        break;
      }
      p += skip;
      n -= skip;
      pos += skip;
      if (next < at.size()) {
        if (n == 0) break;
        out[next].push_back(*p);
        ++p;
        --n;
        ++pos;
        ++next;
      }
      if (pos == channels) {
        pos = 0;
        next = 0;
      }
    }
  }
};

// Feeds the picker in pieces of at most 64 KiB, so the block is never held unpacked as a whole.
// `expected` is its exact unpacked size and `where` its place in the file, for the message.
void InflateBlock(const unsigned char* p, quint64 n, quint64 expected, qint64 where, Picker& picker) {
  z_stream z{};
  // 15 is zlib's largest window; adding 32 makes it accept either a zlib or a gzip header.
  if (inflateInit2(&z, 15 + 32) != Z_OK) RefuseAtByte(where, Str::T(Str::kIxBlockBad).arg(expected));
  // Frees zlib's state on every way out, a refusal from inside the loop included.
  std::unique_ptr<z_stream, void (*)(z_stream*)> guard(&z, [](z_stream* s) { inflateEnd(s); });
  unsigned char buf[kChunk];
  z.next_in = const_cast<unsigned char*>(p);
  z.avail_in = uInt(n);
  quint64 produced = 0;
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    z.next_out = buf;
    z.avail_out = kChunk;
    rc = inflate(&z, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) RefuseAtByte(where, Str::T(Str::kIxBlockBad).arg(expected));
    const quint64 got = kChunk - z.avail_out;
    produced += got;
    // Checked before feeding, so the picker never gets bytes beyond the block's own frames.
    if (produced > expected) RefuseAtByte(where, Str::T(Str::kIxBlockBad).arg(expected));
    picker.Feed(buf, got);
    if (got == 0 && z.avail_in == 0 && rc != Z_STREAM_END) RefuseAtByte(where, Str::T(Str::kIxBlockBad).arg(expected));
  }
  if (produced != expected) RefuseAtByte(where, Str::T(Str::kIxBlockBad).arg(expected));
}

void UnzstdBlock(const unsigned char* p, quint64 n, quint64 expected, qint64 where, Picker& picker) {
  std::unique_ptr<ZSTD_DCtx, size_t (*)(ZSTD_DCtx*)> ctx(ZSTD_createDCtx(), ZSTD_freeDCtx);
  unsigned char buf[kChunk];
  ZSTD_inBuffer in{p, size_t(n), 0};
  quint64 produced = 0;
  // zstd returns 0 once a frame is fully decoded and flushed; any other value means that it wants
  // more input or still holds output.
  size_t rc = 1;
  while (in.pos < in.size) {
    ZSTD_outBuffer out{buf, kChunk, 0};
    rc = ZSTD_decompressStream(ctx.get(), &out, &in);
    if (ZSTD_isError(rc)) RefuseAtByte(where, Str::T(Str::kIxBlockBad).arg(expected));
    produced += out.pos;
    if (produced > expected) RefuseAtByte(where, Str::T(Str::kIxBlockBad).arg(expected));
    picker.Feed(buf, out.pos);
    if (out.pos == 0 && in.pos == in.size) break;
  }
  // Whatever is still held inside the decoder.
  while (rc != 0) {
    ZSTD_outBuffer out{buf, kChunk, 0};
    rc = ZSTD_decompressStream(ctx.get(), &out, &in);
    if (ZSTD_isError(rc) || out.pos == 0) break;
    produced += out.pos;
    if (produced > expected) RefuseAtByte(where, Str::T(Str::kIxBlockBad).arg(expected));
    picker.Feed(buf, out.pos);
  }
  // Also catches a stream cut short, since the draining loop above just stops on an error or when
  // nothing more comes out. An exact size leaves the picker at a frame boundary for the next
  // block.
  if (produced != expected) RefuseAtByte(where, Str::T(Str::kIxBlockBad).arg(expected));
}

// One entry of the version 2 block table: the first frame it holds and its compressed length in
// bytes.
struct Block {
  quint32 frame = 0;
  quint32 length = 0;
  qint64 entry = 0;  // where its entry is
};
}  // namespace

Imported ReadFseq(const QByteArray& bytes, const ImportOptions& o) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
  const qint64 size = bytes.size();
  if (size < 8 || !bytes.startsWith("PSEQ")) RefuseAtByte(0, Str::T(Str::kIxNotKind).arg(FileKindName(FileKind::Fseq)));
  const int major = b[7];
  if (major != 1 && major != 2) RefuseAtByte(7, Str::T(Str::kIxBadVersion).arg(major));
  const qint64 fixed = major == 1 ? 28 : 32;
  if (size < fixed) RefuseAtByte(size, Str::T(Str::kIxTruncated));
  const quint32 dataOffset = U16(b + 4);
  const quint32 headerLength = U16(b + 8);
  const quint64 channels = U32(b + 10);
  const quint64 frames = U32(b + 14);
  const int stepMs = b[18];
  // From here on, anything that ends at or before `dataOffset` is known to lie inside the file.
  if (dataOffset < fixed || dataOffset > size) RefuseAtByte(4, Str::T(Str::kIxHeaderPast));
  if (channels == 0) RefuseAtByte(10, Str::T(Str::kIxNoChannels));
  if (frames == 0) RefuseAtByte(14, Str::T(Str::kIxNoFrames));
  if (stepMs == 0) RefuseAtByte(18, Str::T(Str::kIxOutOfRange).arg(0).arg(1).arg(255));
  // The frame count is tested first, so the product stays within 64 bits: 4,000,000 times a 32-bit
  // channel count is below 2^55.
  if (frames > kMaxFrames || frames * channels > kMaxFrameBytes) RefuseAtByte(14, Str::T(Str::kIxTooMuchData));

  int compression = 0;
  std::vector<Block> blocks;
  std::vector<std::pair<quint32, quint32>> ranges;
  qint64 variableStart = std::max<qint64>(headerLength, fixed);
  if (major == 2) {
    compression = b[20] & 0x0F;
    // The block count has 12 bits, the upper four in the high half of byte 20. Bytes 0x11 0x02
    // mean compression 1 and 0x102 = 258 blocks.
    const int blockCount = b[21] | (b[20] >> 4) << 8;
    const int rangeCount = b[22];
    if (compression > 2) RefuseAtByte(20, Str::T(Str::kIxCompression).arg(compression));
    // Eight bytes per block and six per sparse range: 2 blocks and 1 range end at 32 + 16 + 6 =
    // 54.
    const qint64 tableEnd = 32 + qint64(blockCount) * 8 + qint64(rangeCount) * 6;
    if (tableEnd > dataOffset) RefuseAtByte(21, Str::T(Str::kIxHeaderPast));
    for (int i = 0; i < blockCount && compression != 0; ++i) {
      const qint64 e = 32 + qint64(i) * 8;
      const Block blk{U32(b + e), U32(b + e + 4), e};
      // Entries of length 0 hold no data, and leaving them out does not move the blocks after
      // them.
      if (blk.length > 0) blocks.push_back(blk);
    }
    quint64 sum = 0;
    for (int i = 0; i < rangeCount; ++i) {
      const qint64 e = 32 + qint64(blockCount) * 8 + qint64(i) * 6;
      ranges.push_back({U24(b + e), U24(b + e + 3)});
      sum += U24(b + e + 3);
    }
    // In a sparse file `channels` counts the stored bytes, so the ranges must add up to it. A
    // larger sum would give the picker offsets past the frame's end, and it would no longer wrap
    // there.
    if (rangeCount > 0 && sum != channels) RefuseAtByte(32 + qint64(blockCount) * 8, Str::T(Str::kIxSparsePast));
    variableStart = std::max(variableStart, tableEnd);
  }

  Imported got;
  got.kind = FileKind::Fseq;
  // Variable headers up to the data: length (the whole header's), code, data.
  for (qint64 at = variableStart; at + 4 <= dataOffset;) {
    const quint32 len = U16(b + at);
    // A length counts its own four bytes of length and code, so a smaller one is no header, and 0
    // would keep the loop in place.
    if (len < 4) break;  // padding before the data
    if (at + len > dataOffset) RefuseAtByte(at, Str::T(Str::kIxHeaderPast));
    if (b[at + 2] == 'm' && b[at + 3] == 'f') {
      const QByteArray data = bytes.mid(at + 4, len - 4);
      got.song = QString::fromUtf8(data.left(data.indexOf('\0') < 0 ? data.size() : data.indexOf('\0')));
    }
    at += len;
  }

  // The chosen channels (numbered from 1 as the file's), in the frame's order.
  Picker picker;
  picker.channels = channels;
  const quint64 first = quint64(std::max(1, o.firstChannel));
  const quint64 last = o.lastChannel > 0 ? quint64(o.lastChannel) : ~0ULL;
  // The chosen channels in order are ours 1, 2, ...: 1..16, then 17.. where
  // config.ini defines their boards.
  quint64 chosen = 0;
  const quint64 room = quint64(kChannelCount) + o.extraChannels.size();
  std::vector<int> ours;  // our channel index of each picked
  // `byteIndex` is the place in the stored frame, `number` the file's channel number. The ordinal
  // advances even for a channel that is not carried, so the later ones keep their places: with
  // `first` 5, file channel 7 is always our index 2.
  auto consider = [&](quint64 byteIndex, quint64 number) {
    if (number < first || number > last) return;
    const quint64 ordinal = chosen++;
    if (ordinal < room && CarriedChannel(o, int(ordinal))) {
      picker.at.push_back(byteIndex);
      ours.push_back(int(ordinal));
    }
  };
  if (ranges.empty()) {
    for (quint64 j = 0; j < channels && chosen < room; ++j) consider(j, j + 1);
    // The loop stops once our channels are filled, so the total is computed instead: 512 channels
    // from 5 with no upper end make 508.
    if (last >= first) chosen = std::min(channels, last) >= first ? std::min(channels, last) - first + 1 : 0;
  } else {
    // Ranges lie back to back in a frame, so `j` runs on across them while the number restarts at
    // each range's zero-based start. A first range of start 100 and length 3 puts channels
    // 101..103 at bytes 0..2.
    quint64 j = 0;
    for (const auto& r : ranges)
      for (quint64 c = 0; c < r.second; ++c, ++j) consider(j, quint64(r.first) + c + 1);
  }
  if (picker.at.empty()) Refuse(Str::T(Str::kIxNoChannels));
  picker.out.resize(picker.at.size());
  for (auto& v : picker.out) v.reserve(size_t(frames));

  const quint64 frameBytes = frames * channels;
  if (compression == 0) {
    if (quint64(size - dataOffset) < frameBytes) RefuseAtByte(14, Str::T(Str::kIxFrameCount).arg(frames).arg(channels));
    picker.Feed(b + dataOffset, frameBytes);
  } else {
    if (blocks.empty() || blocks.front().frame != 0) RefuseAtByte(32, Str::T(Str::kIxBlockOrder));
    qint64 at = dataOffset;
    for (size_t i = 0; i < blocks.size(); ++i) {
      // A block runs up to the next one's first frame, the last to the end of the sequence. With
      // 100 frames and blocks starting at 0 and 40, they hold 40 and 60 frames.
      const quint64 end = i + 1 < blocks.size() ? blocks[i + 1].frame : frames;
      if (end <= blocks[i].frame || end > frames) RefuseAtByte(blocks[i].entry, Str::T(Str::kIxBlockOrder));
      if (at + qint64(blocks[i].length) > size) RefuseAtByte(blocks[i].entry, Str::T(Str::kIxBlockPast));
      const quint64 expected = (end - blocks[i].frame) * channels;
      if (compression == 1) UnzstdBlock(b + at, blocks[i].length, expected, at, picker);
      else InflateBlock(b + at, blocks[i].length, expected, at, picker);
      // The table gives lengths but no offsets; the blocks follow one another from `dataOffset`.
      at += blocks[i].length;
    }
  }

  DenseFrames f;
  f.frameMs = stepMs;
  for (size_t k = 0; k < picker.at.size(); ++k) {
    f.channels.push_back(ours[k]);
    // Not null here: `consider` kept only indexes for which CarriedChannel found a channel.
    const ChannelConfig& c = *CarriedChannel(o, ours[k]);
    std::vector<double> v;
    v.reserve(picker.out[k].size());
    for (const unsigned char x : picker.out[k]) v.push_back(MapToLimits(x, 0, 255, c));
    f.values.push_back(std::move(v));
  }
  ReduceFramesInto(f, o, got);
  if (chosen > picker.at.size()) got.notCarried << Str::T(Str::kIxDropped).arg(chosen).arg(chosen - picker.at.size());
  return got;
}

QByteArray BuildFseqV2(quint32 channels, int stepMs, const QByteArray& data, const QString& media,
                       quint64 identifier) {
  QByteArray variable;
  if (!media.isEmpty()) {
    const QByteArray name = media.toUtf8() + '\0';
    // Counts the four leading bytes and the closing NUL: "a.mp3" makes 4 + 6 = 10, which puts the
    // data at 42.
    const int len = 4 + int(name.size());
    variable.append(char(len & 0xFF)).append(char(len >> 8 & 0xFF)).append("mf").append(name);
  }
  const int headerLength = 32;
  const int dataOffset = headerLength + int(variable.size());
  // Whole frames only; a remainder shorter than a frame is not counted.
  const quint32 frames = channels ? quint32(data.size() / channels) : 0;
  // Bytes left at zero carry meaning: 20 to 22 say no compression, no blocks and no sparse ranges.
  QByteArray out(32, '\0');
  auto put = [&](int at, quint64 v, int n) {
    for (int i = 0; i < n; ++i) out[at + i] = char(v >> (8 * i) & 0xFF);
  };
  out.replace(0, 4, "PSEQ");
  put(4, quint64(dataOffset), 2);
  out[6] = 0;  // minor
  out[7] = 2;  // major
  put(8, headerLength, 2);
  put(10, channels, 4);
  put(14, frames, 4);
  out[18] = char(stepMs);
  put(24, identifier, 8);
  out += variable;
  out += data;
  return out;
}
