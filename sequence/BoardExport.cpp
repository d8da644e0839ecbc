#include "sequence/BoardExport.h"

#include "sequence/EasedExport.h"

#include <exception>
#include <functional>
#include <system_error>
#include <thread>

Pose BoardPoseOf(const MotionRecord& r, int board) {
  if (board <= 1) return r.positions;
  Pose p;
  p.fill(125);
  const size_t from = size_t(16 * (board - 2));
  for (size_t i = 0; i < p.size() && from + i < r.extra.size(); ++i) p[i] = r.extra[from + i];
  return p;
}

namespace {

BoardExport EncodeBoard(const std::vector<MotionRecord>& rows, const std::vector<Ease>& eases, int board,
                        const SpeedLimit::Limits* limits) {
  BoardExport e;
  e.board = board;
  if (limits) e.encoder.SetLimits(*limits);
  std::vector<EasedRow> eased;
  eased.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i)
    eased.push_back({rows[i].stepTime, BoardPoseOf(rows[i], board), i < eases.size() ? eases[i] : Ease::Linear});
  e.records = AddEasedRows(e.encoder, eased);
  e.encoder.Finish();
  return e;
}

// Runs job(i) for i of 0..count-1, job(0) on this thread and each other on a
// thread of its own (on this one when no thread can be had), and returns once
// all are done, the first failure, if any, thrown then.
void RunEach(size_t count, const std::function<void(size_t)>& job) {
  std::vector<std::exception_ptr> failures(count);
  std::vector<std::thread> threads;
  threads.reserve(count);
  const auto guarded = [&](size_t i) {
    try {
      job(i);
    } catch (...) {
      failures[i] = std::current_exception();
    }
  };
  for (size_t i = 1; i < count; ++i) {
    try {
      threads.emplace_back(guarded, i);
    } catch (const std::system_error&) {
      guarded(i);
    }
  }
  guarded(0);
  for (std::thread& t : threads) t.join();
  for (const std::exception_ptr& f : failures)
    if (f) std::rethrow_exception(f);
}

}  // namespace

std::vector<BoardExport> EncodeBoards(const std::vector<MotionRecord>& rows, const std::vector<Ease>& eases,
                                      const std::vector<int>& otherBoards, const SpeedLimit::Limits& board1Limits,
                                      const std::map<int, SpeedLimit::Limits>& otherLimits) {
  std::vector<int> boards{1};
  boards.insert(boards.end(), otherBoards.begin(), otherBoards.end());
  const auto limitsOf = [&](int board) -> const SpeedLimit::Limits* {
    if (board == 1) return &board1Limits;
    const auto it = otherLimits.find(board);
    return it != otherLimits.end() ? &it->second : nullptr;
  };
  // Each board's files are its own: the boards are encoded side by side.
  std::vector<BoardExport> out(boards.size());
  RunEach(boards.size(), [&](size_t i) { out[i] = EncodeBoard(rows, eases, boards[i], limitsOf(boards[i])); });
  return out;
}
