/*
 * Shows a show's items and state in a dialog and turns clicks into Play and Stop calls on the
 * runner. A click changes no label itself: the texts come from the runner's status whenever
 * Refresh is called. The constructor builds the fixed parts once, and ShowItems fills the grid
 * again for each new show and ends with Refresh. Refused keys are just stored when set, so
 * ShowItems must run afterwards for them to vanish from the grid.
 */
#include "showlist/ShowPanel.h"

#include "res/StringsShowWindow.h"
#include "showlist/ShowRunner.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Takes string keys and translates them here. The tip is also the accessible description, so a
// screen reader gets what the mouse pointer shows.
QPushButton* StopButton(const char* caption, const char* tip, QWidget* parent) {
  auto* b = new QPushButton(Str::T(caption), parent);
  b->setToolTip(Str::T(tip));
  b->setAccessibleName(Str::T(caption));
  b->setAccessibleDescription(Str::T(tip));
  return b;
}

// The items in the order the show file gives them: startup, idle, the items.
std::vector<const ShowItem*> ItemsOf(const Show& show) {
  // The pointers lead into `show` itself, so the list must be used before the show is replaced.
  std::vector<const ShowItem*> out;
  if (show.startup) out.push_back(&*show.startup);
  if (show.idle) out.push_back(&*show.idle);
  for (const ShowItem& i : show.items) out.push_back(&i);
  return out;
}

}  // namespace

CShowPanel::CShowPanel(CShowRunner& runner, QWidget* parent) : QDialog(parent), m_runner(runner) {
  setAccessibleName(Str::T(Str::kShowMenu));
  auto* top = new QVBoxLayout(this);
  auto* box = new QGroupBox(Str::T(Str::kShowItemsBox), this);
  m_items = new QGridLayout(box);
  top->addWidget(box);

  auto* stops = new QHBoxLayout;
  QPushButton* now = StopButton(Str::kShowStopNow, Str::kShowStopNowTip, this);
  QPushButton* graceful = StopButton(Str::kShowStopGraceful, Str::kShowStopGracefulTip, this);
  QPushButton* afterLoop = StopButton(Str::kShowStopAfterLoop, Str::kShowStopAfterLoopTip, this);
  // Object names stay the same in every language, unlike the captions, so a button can be found by
  // them.
  now->setObjectName(QStringLiteral("stopNow"));
  graceful->setObjectName(QStringLiteral("stopGraceful"));
  afterLoop->setObjectName(QStringLiteral("stopAfterLoop"));
  connect(now, &QPushButton::clicked, this, [this] { m_runner.Stop(ShowStop::Now); });
  connect(graceful, &QPushButton::clicked, this, [this] { m_runner.Stop(ShowStop::Graceful); });
  connect(afterLoop, &QPushButton::clicked, this, [this] { m_runner.Stop(ShowStop::AfterLoop); });
  for (QPushButton* b : {now, graceful, afterLoop}) {
    // In a dialog, push buttons are auto-default unless told otherwise, and Enter could then press
    // a stop by accident.
    b->setAutoDefault(false);
    stops->addWidget(b);
  }
  top->addLayout(stops);

  m_playing = new QLabel(this);
  m_follows = new QLabel(this);
  m_next = new QLabel(this);
  for (QLabel* l : {m_playing, m_follows, m_next}) {
    l->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // Must follow the interaction flags: making text selectable by keyboard sets the label's focus
    // policy to click focus, and Tab would pass it by.
    l->setFocusPolicy(Qt::TabFocus);
    top->addWidget(l);
  }
  m_said = new QPlainTextEdit(this);
  m_said->setReadOnly(true);
  // The 51st message pushes out the oldest.
  m_said->setMaximumBlockCount(50);
  m_said->setAccessibleName(Str::T(Str::kShowSaid));
  m_said->setFixedHeight(m_said->fontMetrics().lineSpacing() * 4 + 12);
  // Without this a Tab would stay in the text field and keyboard users could not move on.
  m_said->setTabChangesFocus(true);
  top->addWidget(m_said);
  // Last, because it ends in Refresh, which writes to the labels made above.
  ShowItems();
}

void CShowPanel::ShowItems() {
  // takeAt gives back only the layout's item; the widget is still a child of the dialog and would
  // stay visible if not deleted too. Deletion is immediate, so this must not run from inside a
  // Play button's own click.
  while (QLayoutItem* item = m_items->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  const Show& show = m_runner.CurrentShow();
  setWindowTitle(Str::T(Str::kShowWindowTitle).arg(QFileInfo(show.file).fileName()));
  int row = 0;
  for (const ShowItem* item : ItemsOf(show)) {
    auto* name = new QLabel(item->name, this);
    // An item may have several keys: F5 and F6 both playing it are shown as "F5, F6".
    QStringList keys;
    for (const ShowTrigger& t : show.triggers)
      if (t.kind == ShowTrigger::Kind::Key && t.play == item->name && !m_refusedKeys.contains(t.source)) keys << t.source;
    const QString key = keys.join(QStringLiteral(", "));
    auto* keyLabel = new QLabel(key.isEmpty() ? QString() : Str::T(Str::kShowItemKey).arg(key), this);
    auto* play = new QPushButton(Str::T(Str::kShowPlayItem), this);
    play->setAutoDefault(false);
    play->setObjectName(QStringLiteral("play:") + item->name);
    play->setAccessibleName(Str::T(Str::kShowPlayItemName).arg(item->name));
    if (!key.isEmpty()) play->setAccessibleDescription(keyLabel->text());
    // The button keeps a copy of the name, since the item belongs to a show that a reload may
    // replace while the button lives.
    const QString itemName = item->name;
    connect(play, &QPushButton::clicked, this, [this, itemName] { m_runner.Play(itemName); });
    m_items->addWidget(name, row, 0);
    m_items->addWidget(keyLabel, row, 1);
    m_items->addWidget(play, row, 2);
    ++row;
  }
  m_items->setColumnStretch(0, 1);
  Refresh();
}

void CShowPanel::Refresh() {
  const ShowStatus s = m_runner.Status();
  m_playing->setText(s.playing.isEmpty() ? Str::T(Str::kShowNothingPlays)
                                         : Str::T(Str::kShowNowPlaying).arg(s.playing).arg(s.pass));
  // A stop under way is tested first, because the status then also gives "stop" as what follows,
  // and the kind of stop would go unshown.
  if (!s.stopping.isEmpty())
    m_follows->setText(Str::T(Str::kShowStopping).arg(s.stopping));
  else if (s.playing.isEmpty() || s.follows.isEmpty())
    m_follows->setText(Str::T(Str::kShowFollowsNone));
  else
    m_follows->setText(s.follows == QStringLiteral("stop") ? Str::T(Str::kShowFollowsStop)
                                                           : Str::T(Str::kShowFollows).arg(s.follows));
  m_next->setText(s.nextStart.isValid()
                      ? Str::T(Str::kShowNextStart)
                            .arg(s.nextStart.toString(QStringLiteral("yyyy-MM-dd HH:mm")), s.nextItem)
                      : Str::T(Str::kShowNoNextStart));
  // Copied after the texts are set, so that assistive tools read the new state.
  for (QLabel* l : {m_playing, m_follows, m_next}) l->setAccessibleName(l->text());
}

void CShowPanel::Say(const QString& text) { m_said->appendPlainText(text); }
