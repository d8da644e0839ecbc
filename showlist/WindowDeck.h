// The deck of a show run in the window (演出 → 打开演出…): each item played
// through the window's one play session, as 自动播放 plays the open file, by
// way of a narrow host (CShowWindowHost) the window fills. An item ends when
// the window's playback ends by itself (watched every kWatchMs); a stop the
// deck asked for is no end. A pass is counted each time the row played goes
// back to an earlier line (the wrap to line 1).
#pragma once

#include "showlist/ItemDeck.h"

#include <QObject>

class QTimer;

// What the deck asks of the window.
class CShowWindowHost {
 public:
  virtual ~CShowWindowHost() = default;
  // Opens the item's sequence file (as 载入 opens one) and its music (none:
  // no music); false, with why, when either cannot be opened.
  virtual bool OpenItem(const QString& sequence, const QString& media, QString* why) = 0;
  // 自动播放 from line 1, once or looped; false when it cannot start.
  virtual bool StartPlaying(bool once) = 0;
  virtual bool IsPlaying() = 0;
  // The line whose row went out last; -1 before the first.
  virtual int RowBeingPlayed() = 0;
  virtual void StopPlaying() = 0;
  // The pass being played is the last.
  virtual void EndAfterPass() = 0;
  // 急停: the emergency stop's hold.
  virtual void EmergencyStop() = 0;
  // 归位: the home move over the lead-in; how long it takes, ms.
  virtual int Home() = 0;
};

class CWindowDeck : public QObject, public CItemDeck {
 public:
  static constexpr int kWatchMs = 10;

  explicit CWindowDeck(CShowWindowHost& host, QObject* parent = nullptr);

  bool Play(const ShowItem& item, bool loop, QString* why) override;
  void Interrupt() override;
  void StopNow() override;
  void StopGraceful() override;
  void EndAfterPass() override;
  bool IsPlaying() const override { return m_playing; }
  int Pass() const override { return m_playing ? m_pass : 0; }

 private:
  void Finish();

  CShowWindowHost& m_host;
  QTimer* m_watch;
  QTimer* m_home;  // the home move's time, after a graceful stop
  bool m_playing = false;
  int m_pass = 0;
  int m_lastRow = -1;
};
