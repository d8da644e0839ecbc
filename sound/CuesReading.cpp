/*
 * Turns a lip-sync file into a mouth curve, either on the calling thread or on a worker thread
 * watched by a 20 ms timer. The worker holds its own copy of the job and a shared State, not the
 * object itself. It writes the result before it sets done, and Poll touches the result only after
 * it has seen done and joined the thread. Start and the destructor both go through Cancel, so two
 * readings do not overlap.
 */
#include "sound/CuesReading.h"

#include "res/StringsSound.h"

#include <QTimer>

#include <tuple>

namespace {
// Ties references to the options so that they compare member by member; an option left out here
// lets two different jobs compare equal.
auto Fields(const VoiceMouth::Options& o) {
  return std::tie(o.closed, o.open, o.noiseFloorDb, o.sensitivity, o.holdMs, o.leadMs, o.attackMs, o.releaseMs);
}
}  // namespace

bool CuesJob::operator==(const CuesJob& o) const {
  return path == o.path && framesPerSecond == o.framesPerSecond && bounds.lastMs == o.bounds.lastMs &&
         bounds.byMedium == o.bounds.byMedium && table == o.table && Fields(options) == Fields(o.options) &&
         offsetMs == o.offsetMs;
}

CuesCurve MakeCuesCurve(const CuesJob& job, const MouthCues::Going& going) {
  CuesCurve out;
  const MouthCues::Cues cues = MouthCues::ReadFile(job.path, job.framesPerSecond, job.bounds, going);
  if (!cues.Ok()) {
    out.error = cues.errorLine > 0 ? Str::T(Str::kCueLine).arg(cues.errorLine).arg(cues.error) : cues.error;
    return out;
  }
  const auto targets = MouthCues::Targets(cues, MouthCues::FormatOf(job.path), job.table);
  // The parsers report less than 90, so 95 tells that the targets are made; a stop here saves the
  // smoothing.
  if (going && !going(95)) {
    out.error = Str::T(Str::kMouthReadingStopped);
    return out;
  }
  out.curve = VoiceMouth::CurveOf(VoiceMouth::Smooth(targets, job.options), job.offsetMs, job.options);
  return out;
}

CCuesReading::CCuesReading(QObject* parent) : QObject(parent), m_poll(new QTimer(this)) {
  m_poll->setInterval(20);
  connect(m_poll, &QTimer::timeout, this, [this] { Poll(); });
}

CCuesReading::~CCuesReading() { Cancel(); }

void CCuesReading::Cancel() {
  m_poll->stop();
  // The flag has to be set before the join, or the join waits for the whole reading.
  if (m_state) m_state->stop = true;
  if (m_thread.joinable()) m_thread.join();
  m_state.reset();
  m_result = CuesCurve();
}

void CCuesReading::Start(const CuesJob& job) {
  Cancel();
  m_job = job;
  // No reported percent is -1, so the first poll tells even a 0.
  m_percent = -1;
  auto state = std::make_shared<State>();
  m_state = state;
  // The texts of the result are made on the thread (Qt's translate reads
  // the translators under its own lock).
  m_thread = std::thread([state, job] {
    state->result = MakeCuesCurve(job, [&state](int percent) {
      state->percent = percent;
      return !state->stop;
    });
    state->done = true;
  });
  m_poll->start();
}

// The end is told from the event loop: the one told may start again at once.
void CCuesReading::Poll() {
  if (!m_state) return;
  const int percent = m_state->percent;
  if (percent != m_percent) emit Progress(m_percent = percent);
  if (!m_state->done) return;
  m_poll->stop();
  m_thread.join();
  m_result = std::move(m_state->result);
  m_state.reset();
  emit Progress(100);
  emit Finished();
}
