#include "sound/BeatFinder.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>

namespace BeatFinder {

namespace {

constexpr unsigned kWindow = 1024;
constexpr unsigned kHop = 256;

// Beat times in ms from aubio, and its confidence at each.
std::vector<double> Track(const std::vector<float>& samples, std::vector<double>* confidences) {
  std::vector<double> beats;
  aubio_tempo_t* tempo = new_aubio_tempo("default", kWindow, kHop, kRate);
  fvec_t* in = new_fvec(kHop);
  fvec_t* out = new_fvec(1);
  if (!tempo || !in || !out) return beats;
  for (size_t at = 0; at < samples.size(); at += kHop) {
    for (unsigned i = 0; i < kHop; ++i) in->data[i] = at + i < samples.size() ? samples[at + i] : 0.0f;
    aubio_tempo_do(tempo, in, out);
    if (out->data[0] != 0) {
      beats.push_back(aubio_tempo_get_last_ms(tempo));
      confidences->push_back(aubio_tempo_get_confidence(tempo));
    }
  }
  del_fvec(out);
  del_fvec(in);
  del_aubio_tempo(tempo);
  return beats;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

Result Find(const std::vector<float>& samples, int startMs) {
  Result r;
  float loudest = 0;
  for (float v : samples) loudest = std::max(loudest, std::abs(v));
  if (loudest < 1e-4f) return r;  // Silent
  std::vector<double> confidences;
  const std::vector<double> beats = Track(samples, &confidences);
  r.beats = int(beats.size());
  if (r.beats < kMinBeats) {
    r.verdict = Result::Verdict::TooFewBeats;
    return r;
  }
  r.confidence = Median(confidences);
  std::vector<double> intervals;
  for (size_t i = 1; i < beats.size(); ++i) intervals.push_back(beats[i] - beats[i - 1]);
  const double median = Median(intervals);
  if (median <= 0) {
    r.verdict = Result::Verdict::Unsteady;
    return r;
  }
  // An interval of a whole number of beats is steady too: the tracker
  // sometimes passes over a beat without losing the tempo.
  int steady = 0;
  for (double d : intervals) {
    const double k = std::round(d / median);
    steady += k >= 1 && k <= kMaxSkipped + 1 && std::abs(d - k * median) <= kMaxDeviation * median ? 1 : 0;
  }
  r.steadyShare = double(steady) / double(intervals.size());
  if (r.steadyShare < kMinSteadyShare || r.confidence < kMinConfidence) {
    r.verdict = Result::Verdict::Unsteady;
    return r;
  }
  // The line through the beats, each numbered from the one before it.
  double n = 0, sk = 0, st = 0, skk = 0, skt = 0, k = 0;
  for (size_t i = 0; i < beats.size(); ++i) {
    if (i > 0) k += std::max(1.0, std::round(intervals[i - 1] / median));
    const double t = beats[i];
    n += 1;
    sk += k;
    st += t;
    skk += k * k;
    skt += k * t;
  }
  const double den = n * skk - sk * sk;
  const double period = den > 0 ? (n * skt - sk * st) / den : median;
  const double t0 = (st - period * sk) / n;
  // The line's beat nearest the first onset.
  size_t onset = 0;
  while (onset < samples.size() && std::abs(samples[onset]) < loudest * 0.1f) ++onset;
  const double onsetMs = onset * 1000.0 / kRate;
  const double first = t0 + std::round((onsetMs - t0) / period) * period;
  r.verdict = Result::Verdict::Steady;
  r.bpm = 60000.0 / period;
  r.firstBeatMs = startMs + int(std::lround(std::max(0.0, first)));
  return r;
}

}  // namespace BeatFinder
