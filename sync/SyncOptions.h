// Show mode's options for playing in step with other players:
//   --sync-remote PORT         follow a MultiSync master's packets on this UDP port
//   --sync-map NAME=FILE       the master's file NAME is this sequence (repeatable)
//   --sync-offset MS           this player that much later than the master (negative: earlier)
//   --sync-master ADDR[:PORT][,...]  lead: send start, sync and stop to these players
//   --sync-step MS             a master's frame: 20 (the board's unit), 25 or 50
//   --ltc SOURCE               chase linear timecode from a WAV file, "-" (raw 48 kHz 16-bit mono on stdin)
//                              or an audio input ("default", or a device's name)
//   --ltc-freewheel MS         stop after this long without timecode (default 500)
//   --ltc-offset HH:MM:SS:FF   the timecode at the sequence's 0 (default 00:00:00:00)
// Absent, none of it changes anything.
#pragma once

#include "sync/LtcTimecode.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QCommandLineParser;

struct SyncTarget {
  QString address;
  quint16 port = 32320;
};

struct LtcOptions {
  QString source;     // a WAV file, "-" or an audio input; empty: no chase
  int freewheelMs = 500;
  Timecode offset;    // the timecode at the sequence's 0
};

struct SyncOptions {
  quint16 remotePort = 0;          // 0: not following
  QMap<QString, QString> mapped;   // --sync-map
  int offsetMs = 0;
  QList<SyncTarget> masterTargets; // empty: not leading
  int stepMs = 20;
  LtcOptions ltc;

  bool Following() const { return remotePort != 0; }
  bool Leading() const { return !masterTargets.isEmpty(); }
  bool Chasing() const { return !ltc.source.isEmpty(); }
};

void AddSyncOptions(QCommandLineParser& parser);
// The usage error (for standard error, exit code 2), empty when there is none.
QString ReadSyncOptions(const QCommandLineParser& parser, SyncOptions* out);
// "ADDR[:PORT][,ADDR[:PORT]...]" into targets; the usage error, empty when none.
QString ReadSyncTargets(const QString& text, QList<SyncTarget>* out);
// Why --sync-remote may not listen as asked (empty: it may): beyond loopback
// it needs --allow, as OSC does.
QString SyncRefusal(const QString& listen, const QStringList& allowed);
