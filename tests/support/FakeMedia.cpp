/*
 * Plays media on paper for tests: opened devices are entries in a map, and calls such as play and
 * pause are logged as text. Time moves in one of two ways. With startLagMs negative, a playing
 * position moves only when a test calls Advance or SetPosition; otherwise Settle brings it up to
 * the steady clock whenever it is asked for or paused.
 */
#include "support/FakeMedia.h"

#include <chrono>

namespace {
qint64 SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

std::function<std::unique_ptr<CMediaService>()> CFakeMedia::Factory(CFakeMedia** made) {
  return [made] {
    auto fake = std::make_unique<CFakeMedia>();
    // Only borrowed: whoever runs the factory owns the fake, and `made` must still be valid then.
    if (made) *made = fake.get();
    return fake;
  };
}

CFakeMedia::Device* CFakeMedia::Find(MCIDEVICEID id) {
  auto it = devices.find(id);
  return it == devices.end() ? nullptr : &it->second;
}

MCIDEVICEID CFakeMedia::Open(const QString& path) {
  // A missing path gets id 0, which is logged but makes no device and uses up no number.
  const MCIDEVICEID id = missing.contains(path) ? 0 : m_nextId++;
  log << QStringLiteral("open %1 %2").arg(path).arg(id);
  if (id) devices[id] = Device{path, lengths.value(path, 0)};
  return id;
}

quint32 CFakeMedia::StatusLength(MCIDEVICEID id) {
  Device* d = Find(id);
  return d ? d->length : 0;
}

quint32 CFakeMedia::StatusPosition(MCIDEVICEID id) {
  Device* d = Find(id);
  if (d) Settle(*d);
  return d ? quint32(d->position) : 0;
}

// As the real service: an end at or beyond the known length is the end of the
// medium; a start outside the medium or an end before the start does nothing.
void CFakeMedia::Play(MCIDEVICEID id, qint64 fromMs, qint64 toMs) {
  log << QStringLiteral("play %1 %2 %3").arg(id).arg(fromMs).arg(toMs);
  Device* d = Find(id);
  if (!d) return;
  const qint64 length = d->length;
  if (fromMs < 0 || (length > 0 && fromMs > length)) return;
  if (toMs < length && toMs < fromMs) return;
  // -1 stands for the medium's end. With a length of 10000, an end of 12000 is kept as -1 and one
  // of 5000 as 5000.
  d->end = toMs >= length ? -1 : toMs;
  d->position = fromMs;
  d->mode = Mode::Playing;
  d->toldNs = SteadyNs();
  if (broken.contains(d->path)) ReportError(id, broken.value(d->path));
}

void CFakeMedia::Pause(MCIDEVICEID id) {
  log << QStringLiteral("pause %1").arg(id);
  Device* d = Find(id);
  // Settled first, so the time played until now counts, and a device that has meanwhile reached
  // its end is Stopped, not Paused.
  if (d) Settle(*d);
  if (d && d->mode == Mode::Playing) d->mode = Mode::Paused;
}

void CFakeMedia::Resume(MCIDEVICEID id) {
  log << QStringLiteral("resume %1").arg(id);
  Device* d = Find(id);
  if (d && d->mode == Mode::Paused) {
    d->mode = Mode::Playing;
    // Resuming starts the lag anew.
    d->toldNs = SteadyNs();
  }
}

bool CFakeMedia::SetMuted(MCIDEVICEID id, bool muted) {
  if (startLagMs < 0) return false;
  log << QStringLiteral("mute %1 %2").arg(id).arg(muted ? 1 : 0);
  if (Device* d = Find(id)) d->muted = muted;
  return true;
}

void CFakeMedia::Settle(Device& d) {
  if (startLagMs < 0 || d.mode != Mode::Playing) return;
  const qint64 now = SteadyNs();
  const qint64 movingSince = d.toldNs + qint64(startLagMs) * 1000000;
  if (now <= movingSince) return;
  d.position += (now - movingSince) / 1000000;
  // Keeps the part of a millisecond not yet counted. With a lag of 100 ms, told at 0 and asked at
  // 250.4 ms, the position gains 150 and toldNs becomes 150 ms, so movement next counts from 250
  // ms.
  d.toldNs = now - (now - movingSince) % 1000000 - qint64(startLagMs) * 1000000;
  const qint64 end = d.end >= 0 ? d.end : qint64(d.length);
  if (end > 0 && d.position >= end) {  // at the end of its range it stops there
    d.position = end;
    d.mode = Mode::Stopped;
  }
}

void CFakeMedia::Close(MCIDEVICEID id) {
  log << QStringLiteral("close %1").arg(id);
  devices.erase(id);
}

void CFakeMedia::Advance(qint64 ms) {
  for (auto& [id, d] : devices) {
    if (d.mode != Mode::Playing) continue;
    const qint64 end = d.end >= 0 ? d.end : (d.length > 0 ? qint64(d.length) : d.position + ms);
    // From 4000, a step of 3000 in a range ending at 5000 gives 5000 and Stopped.
    d.position = std::min(d.position + ms, end);
    if (d.position >= end) d.mode = Mode::Stopped;
  }
}

void CFakeMedia::SetPosition(MCIDEVICEID id, qint64 ms) {
  if (Device* d = Find(id)) d->position = ms;
}

void CFakeMedia::AnnounceLength(MCIDEVICEID id, quint32 ms) {
  // Stored before the signal, so a slot that asks StatusLength gets the new value.
  if (Device* d = Find(id)) d->length = ms;
  emit LengthKnown(id, ms);
}

void CFakeMedia::ReportError(MCIDEVICEID id, const QString& reason) {
  log << QStringLiteral("error %1").arg(id);
  emit Error(id, reason);
}
