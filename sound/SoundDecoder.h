// The sound of a media file as mono samples (-1..1) at a chosen rate,
// decoded by the media framework (QAudioDecoder) with an explicit format
// (16-bit mono at that rate) and the file's absolute path, as the waveform
// decodes it. Decoding waits for the end in a local event loop: the callers
// (the sound dialog, the tests, the benchmark) need the whole at once.
#pragma once

#include <QString>
#include <vector>

struct DecodedSound {
  int rate = 0;
  std::vector<float> samples;  // sample i at i / rate seconds from the file's start
  QString error;               // why nothing was decoded, empty on success
  bool Ok() const { return error.isEmpty(); }
};

DecodedSound DecodeMono(const QString& path, int rate);

// Samples [fromMs, toMs) of a decoded sound (toMs < 0: to the end).
std::vector<float> SoundSpan(const DecodedSound& sound, int fromMs, int toMs);
