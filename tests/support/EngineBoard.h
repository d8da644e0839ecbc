// The playback engine writing through the board writer and the serial
// component to the slave side of a pseudo-terminal, whose master a CBoardTap
// reads (its times on the engine's clock). The engine stops before the tap
// does, and the tap before anything else goes.
#pragma once

#include "link/BoardConnection.h"
#include "link/BoardWriter.h"
#include "link/MSComm.h"
#include "sequence/PlaybackEngine.h"
#include "support/BoardTap.h"

struct CEngineBoard {
  explicit CEngineBoard(CBoardTap::Reader reader = CBoardTap::Reader::Normal)
      : tap([this] { return engine.NowNs(); }, reader) {
    comm.SetDeviceNames(tap.pty.SlavePath(), QString());
    comm.SetPortOpen(true);
    ConfigureBoardLine(comm);
  }
  ~CEngineBoard() {
    engine.Stop();
    tap.Stop();
  }

  CBoardTap tap;  // first: its pseudo-terminal outlives the port opened on it
  CMSComm comm;
  CBoardWriter writer{[this](const QByteArray& b) { comm.SetOutput(b); }};
  CPlaybackEngine engine{&writer};
};
