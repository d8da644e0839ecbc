// Sounds made at test time with sox and espeak-ng: tone bursts at known
// moments over optional noise, click tracks at a tempo, white noise, a voice.
// Each returns false when the tool failed (see HaveSoundTools for whether it
// is there at all).
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// Whether sox and espeak-ng are on the PATH.
bool HaveSox();
bool HaveEspeak();
// Runs sox with `args`.
bool Sox(const QStringList& args);

struct Burst {
  int startMs;
  int endMs;
};
// `lengthMs` of silence at 44100 Hz mono, with 1 kHz sine bursts at -6 dBFS
// (peak) at the given moments, and white noise at `noiseDb` dBFS (peak)
// throughout unless noiseDb is 0.
bool MakeBursts(const QString& path, int lengthMs, const std::vector<Burst>& bursts, int noiseDb);
// Clicks (2 ms 2 kHz blips at -6 dBFS) every 60000 / bpm ms from firstMs on, for lengthMs.
bool MakeClicks(const QString& path, double bpm, int firstMs, int lengthMs);
// White noise at -12 dBFS (peak) for lengthMs.
bool MakeNoise(const QString& path, int lengthMs);
// espeak-ng's voice saying `text`.
bool MakeVoice(const QString& path, const QString& text);
