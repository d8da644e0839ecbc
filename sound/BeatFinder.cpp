#include "sound/BeatFinder.h"

#include "sound/AubioCalls.h"

#include <algorithm>
#include <cmath>
#include <QtGlobal>

namespace BeatFinder {

namespace {

constexpr unsigned kWindow = 1024 * kRate / 44100;
constexpr unsigned kHop = 256 * kRate / 44100;
constexpr int kRiseMs = 2;          // the frames of the energy's rise
constexpr double kSearchMs = 60;    // how far from aubio's beat its attack is looked for
constexpr double kEdgeMs = 15;      // how far from the line a beat before the first strong one may lie
constexpr double kStrongShare = 0.3;  // of the median rise at the beats: a beat the sound has

// Beat times in ms from aubio, and its confidence at each.
std::vector<double> Track(const Aubio::Calls& aubio, const std::vector<float>& samples,
                          std::vector<double>* confidences) {
  std::vector<double> beats;
  aubio_tempo_t* tempo = aubio.newTempo("default", kWindow, kHop, kRate);
  fvec_t* in = aubio.newVector(kHop);
  fvec_t* out = aubio.newVector(1);
  if (!tempo || !in || !out) return beats;
  for (size_t at = 0; at < samples.size(); at += kHop) {
    for (unsigned i = 0; i < kHop; ++i) in->data[i] = at + i < samples.size() ? samples[at + i] : 0.0f;
    aubio.tempoDo(tempo, in, out);
    if (out->data[0] != 0) {
      beats.push_back(aubio.lastMs(tempo));
      confidences->push_back(aubio.confidence(tempo));
    }
  }
  aubio.delVector(out);
  aubio.delVector(in);
  aubio.delTempo(tempo);
  return beats;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Beat k of a line at t0 + k x period (ms).
struct Line {
  double t0 = 0;
  double period = 0;
  double At(double k) const { return t0 + k * period; }
};

// The least-squares line through times numbered k.
Line Fit(const std::vector<double>& ks, const std::vector<double>& times) {
  double n = 0, sk = 0, st = 0, skk = 0, skt = 0;
  for (size_t i = 0; i < ks.size(); ++i) {
    n += 1;
    sk += ks[i];
    st += times[i];
    skk += ks[i] * ks[i];
    skt += ks[i] * times[i];
  }
  const double den = n * skk - sk * sk;
  Line l;
  l.period = den > 0 ? (n * skt - sk * st) / den : 0;
  l.t0 = n > 0 ? (st - l.period * sk) / n : 0;
  return l;
}

// How much the sound's energy rises from one kRiseMs frame to the next: a
// beat's attack. The energy itself, not its logarithm, so that the faint
// smear an mp3 puts before an attack (pre-echo) does not count as one.
class Rises {
 public:
  explicit Rises(const std::vector<float>& samples) {
    const size_t frame = m_frame;
    double before = 0;
    for (size_t at = 0; at + frame <= samples.size(); at += frame) {
      double e = 0;
      for (size_t i = at; i < at + frame; ++i) e += double(samples[i]) * samples[i];
      m_rise.push_back(std::max(0.0, e - before));
      before = e;
    }
  }
  struct Peak {
    double ms = 0;
    double strength = 0;
  };
  // The strongest rise within `within` ms of `ms`: the start of its frame.
  Peak Near(double ms, double within) const {
    const double frameMs = 1000.0 * double(m_frame) / kRate;
    const auto from = qint64(std::floor((ms - within) / frameMs)), to = qint64(std::ceil((ms + within) / frameMs));
    Peak p{ms, 0};
    for (qint64 i = std::max<qint64>(0, from); i <= to && i < qint64(m_rise.size()); ++i)
      if (m_rise[size_t(i)] > p.strength) p = {double(i) * frameMs, m_rise[size_t(i)]};
    return p;
  }

 private:
  const size_t m_frame = size_t(kRate) * kRiseMs / 1000;
  std::vector<double> m_rise;
};

}  // namespace

Result Find(const std::vector<float>& samples, int startMs) {
  Result r;
  float loudest = 0;
  for (float v : samples) loudest = std::max(loudest, std::abs(v));
  if (loudest < 1e-4f) return r;  // Silent
  const Aubio::Calls* aubio = Aubio::Load(&r.missing);
  if (!aubio) {
    r.verdict = Result::Verdict::NoLibrary;
    return r;
  }
  std::vector<double> confidences;
  const std::vector<double> beats = Track(*aubio, samples, &confidences);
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
  std::vector<double> numbers(beats.size(), 0.0);
  for (size_t i = 1; i < beats.size(); ++i) numbers[i] = numbers[i - 1] + std::max(1.0, std::round(intervals[i - 1] / median));
  Line line = Fit(numbers, beats);
  if (line.period <= 0) line.period = median;
  // The line again through the rises of the sound at the beats, where the
  // music has them: aubio's beats lean by a hop or more, the sound does not.
  const Rises rises(samples);
  std::vector<double> strengths, ks, times;
  for (double k : numbers) {
    const Rises::Peak p = rises.Near(line.At(k), std::min(line.period / 4, kSearchMs));
    strengths.push_back(p.strength);
    ks.push_back(k);
    times.push_back(p.ms);
  }
  const double strong = Median(strengths) * kStrongShare;
  std::vector<double> strongKs, strongTimes;
  for (size_t i = 0; i < ks.size(); ++i)
    if (strengths[i] >= strong && strengths[i] > 0) {
      strongKs.push_back(ks[i]);
      strongTimes.push_back(times[i]);
    }
  if (int(strongKs.size()) >= kMinBeats) {
    const Line refit = Fit(strongKs, strongTimes);
    if (refit.period > 0 && std::abs(refit.period - line.period) <= kMaxDeviation * line.period) line = refit;
  }
  // The first beat: back from the first strong beat along the line, as long
  // as the sound rises at each beat (beats aubio needed to lock on count;
  // music before the first beat, a held chord, does not).
  double k = strongKs.empty() ? numbers.front() : strongKs.front();
  while (line.At(k - 1) >= -kEdgeMs && rises.Near(line.At(k - 1), kEdgeMs).strength >= strong && strong > 0) k -= 1;
  r.verdict = Result::Verdict::Steady;
  r.bpm = 60000.0 / line.period;
  r.firstBeatMs = startMs + int(std::lround(std::max(0.0, line.At(k))));
  return r;
}

}  // namespace BeatFinder
