#include "app/FramePlace.h"

#include "app/WindowPlacement.h"

#include <QTimer>
#include <QWidget>
#include <QWindow>

QMargins FrameMargins(const QWidget& w, const QMargins& guess) {
  const QWindow* handle = w.windowHandle();
  if (!handle || !w.testAttribute(Qt::WA_WState_Created)) return guess;
  const QMargins m = handle->frameMargins();
  return m.isNull() ? guess : m;
}

void PlaceFrame(QWidget& w, const QRect& frame, const QRect& avail, const QMargins& margins) {
  const QSize edges(margins.left() + margins.right(), margins.top() + margins.bottom());
  const QSize room = (avail.size() - edges).expandedTo(QSize(1, 1));
  const QRect wanted = OnScreen(frame, avail);
  const QSize client = (wanted.size() - edges).expandedTo(w.minimumSizeHint().boundedTo(room)).boundedTo(room);
  const QPoint at = OnScreen(QRect(wanted.topLeft(), client + edges), avail).topLeft();
  w.resize(client);
  // Once framed, a move is the frame's; before, it is the window's own corner.
  const bool framed = !FrameMargins(w).isNull();
  w.move(framed ? at : at + QPoint(margins.left(), margins.top()));
  // Where it already stood: still a place given, not one for the window manager to choose.
  if (QWindow* handle = w.testAttribute(Qt::WA_WState_Created) ? w.windowHandle() : nullptr)
    handle->setGeometry(handle->geometry());
}

namespace {
// A window manager need not move the window when it frames it, so no event
// says so: the margins are looked at a few times a second for a while.
class CFrameWatch : public QObject {
 public:
  CFrameWatch(QWidget& w, const QMargins& used, std::function<void(const QMargins&)> place)
      : QObject(&w), m_w(w), m_used(used), m_place(std::move(place)) {
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, &CFrameWatch::Look);
    poll->start(kPollMs);
    QTimer::singleShot(kWatchMs, this, [this] { deleteLater(); });
  }

 private:
  void Look() {
    const QMargins now = FrameMargins(m_w, m_used);
    if (now == m_used) return;
    deleteLater();
    m_used = now;
    m_place(now);
  }
  static constexpr int kPollMs = 50;
  static constexpr int kWatchMs = 3000;
  QWidget& m_w;
  QMargins m_used;
  std::function<void(const QMargins&)> m_place;
};
}  // namespace

void PlaceAgainWhenFramed(QWidget& w, const QMargins& used, std::function<void(const QMargins&)> place) {
  new CFrameWatch(w, used, std::move(place));
}

void ShowPlacedByFrame(QWidget& w, const QWidget& main, const QRect& avail,
                       std::function<QRect(const QMargins&)> frameFor, std::function<void()> placed) {
  auto place = [&w, avail, frameFor = std::move(frameFor)](const QMargins& margins) {
    PlaceFrame(w, frameFor(margins), avail, margins);
  };
  w.winId();  // the frame's margins, where the window system gives them before showing
  const QMargins margins = FrameMargins(w, FrameMargins(main));
  place(margins);
  w.show();
  PlaceAgainWhenFramed(w, margins, [place, placed](const QMargins& real) {
    place(real);
    placed();
  });
  placed();
}
