// Following another player's elapsed time (a MultiSync master): what the
// master said and when it arrived give where it is at any moment, and each
// row this player plays is moved gently toward it.
//
// Rules:
//   - the master's timeline is the line through what it said against when
//     it arrived: its rate from the packets of the last kRateWindowNs (within
//     kMaxRateError of ours), its place from the least delayed of the last
//     kPlaceWindow packets (a packet is only ever late, never early);
//   - a packet more than kSeekNs off that line means the master moved: the
//     line starts afresh from it;
//   - the place this player should be at is the master's kOffset earlier
//     (SetOffsetNs, positive: this player that much later);
//   - a row less than kSeekNs off moves by at most kMaxSlew of its spacing
//     toward it: never a jump, never a row skipped or doubled;
//   - a row kSeekNs or more off seeks: the first line at or after the
//     master's place goes next, when the master reaches it;
//   - a first row comes when the master reaches it, or as planned when the
//     master is past it by less than kSeekNs (then slewed).
// Thread-safe: packets come on one thread, the engine asks on its own.
#pragma once

#include "sequence/PlayClock.h"

#include <deque>
#include <mutex>

class CSlewClock : public CPlayClock {
 public:
  static constexpr qint64 kMs = 1000000;
  static constexpr qint64 kSeekNs = 100 * kMs;
  static constexpr double kMaxSlew = 0.01;
  static constexpr double kMaxRateError = 0.01;
  static constexpr qint64 kRateWindowNs = 30000 * kMs;
  static constexpr size_t kPlaceWindow = 16;
  static constexpr qint64 kInStepNs = 1 * kMs;  // closer than this: in step, else slewing

  void SetOffsetNs(qint64 ns);
  // Forgets the master (a stop, another file).
  void Reset();
  // The master was at `elapsedNs` of its file when its packet arrived at `atNs`.
  // A provisional word (a start: where the master means to be) stands only
  // until the next packet.
  void Heard(qint64 elapsedNs, qint64 atNs, bool provisional = false);
  bool Known() const;
  qint64 LastHeardNs() const;  // when the last packet arrived; -1: none
  double Rate() const;         // the master's seconds per second of ours

  Turn Follow(const Row& row) override;
  qint64 PlaceAt(qint64 atNs) override;
  qint64 TimeOf(qint64 placeNs) override;
  // How far the last row asked about was from the master's place (positive:
  // this player behind), and whether that was more than kInStepNs.
  qint64 LastDifferenceNs() const;
  bool Slewing() const;

 private:
  struct Heard_ {
    qint64 atNs;
    qint64 elapsedNs;
  };
  void Fit();  // with the lock held
  qint64 MasterAtLocked(qint64 atNs) const;
  qint64 PlaceAtLocked(qint64 atNs) const;
  qint64 TimeOfLocked(qint64 placeNs) const;

  mutable std::mutex m_mutex;
  std::deque<Heard_> m_heard;
  qint64 m_offsetNs = 0;
  double m_rate = 1.0;
  qint64 m_refAtNs = 0;       // the line: the master at m_refElapsedNs at m_refAtNs, m_rate on
  qint64 m_refElapsedNs = 0;
  qint64 m_lastDifferenceNs = 0;
  bool m_provisional = false;
  bool m_slewing = false;
};
