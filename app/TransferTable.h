// The table behind the main window's two transfers (app/Transfer.cpp): which
// control is exchanged with which member, and the entries a quiet transfer in
// refused.
#pragma once

#include <QString>
#include <map>
#include <vector>

struct CTransferTable {
  // One row of the transfer table: a control and the member it is exchanged with.
  struct Exchange {
    enum Kind { Slider, EditInt, Label } kind;
    int id;
    int* value = nullptr;      // Slider, EditInt
    QString* text = nullptr;   // Label
    bool checkRange = false;
    int lower = 0, upper = 0;
    // A box the operator is typing in (modified since the program set its
    // text) is left alone by both transfers (a channel's value box).
    bool keepTyped = false;
  };
  std::vector<Exchange> rows;
  // The range control `id`'s entry is checked against from now on.
  void SetRange(int id, int lower, int upper) {
    for (Exchange& x : rows)
      if (x.id == id && x.checkRange) x.lower = lower, x.upper = upper;
  }
  // Entries refused by a transfer in whose message was given: id -> the
  // refused text and the value its member held after the last transfer in.
  struct RefusedEntry {
    QString text;
    int held = 0;
  };
  std::map<int, RefusedEntry> quietRefused;
  bool inTransfer = false;  // a transfer is running: edits changed by it notify no handler
  bool background = false;  // a tick's or a paint notification's handler is running
};
