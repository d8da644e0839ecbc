/*
 * Shows a session it does not own and also drives it: a timer calls Refresh, which ticks the
 * session and then copies the channels' state into the gauges and labels. Log entries come the
 * other way, through a sink that the constructor installs and the destructor takes out. The
 * buttons and the menu share the same slots, and a file chosen there goes through PlayFile to the
 * session.
 */
#include "tools/vboard/BoardWindow.h"

#include "app/UiSeam.h"
#include "res/Strings.h"
#include "res/StringsBoard.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// The two special codes are tested before the number is printed: -1 means no timed move yet, 0 a
// timed item without a code.
QString RateCodeText(int code) {
  if (code == kNoRateCodeYet) return QStringLiteral("-");
  if (code == 0) return Str::T(Str::kBoardNoRateCode);
  return QString::number(code);
}

CBoardWindow::CBoardWindow(CBoardSession& session, QWidget* parent)
    : QMainWindow(parent), m_session(session) {
  setWindowTitle(Str::T(Str::kBoardTitle));
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(2);  // narrow enough for the column beside the main window
  for (int i = 0; i < kBoardChannels; ++i) {
    // Channels count from 0 in the code and from 1 on screen: index 6 is labelled 7.
    auto* name = new QLabel(Str::T(Str::kBoardChannel).arg(i + 1), central);
    name->setAlignment(Qt::AlignCenter);
    auto* gauge = new QProgressBar(central);
    gauge->setOrientation(Qt::Vertical);
    gauge->setRange(0, kMaxPosition);
    gauge->setValue(kBoardStartPosition);
    gauge->setTextVisible(false);  // the number is shown under it
    gauge->setMinimumHeight(60);  // the gauges shrink with the window, to share a laptop screen
    gauge->setAccessibleName(Str::T(Str::kBoardGaugeName).arg(i + 1));
    auto* value = new QLabel(QString::number(kBoardStartPosition), central);
    value->setAlignment(Qt::AlignCenter);
    auto* rate = new QLabel(RateCodeText(kNoRateCodeYet), central);
    rate->setAlignment(Qt::AlignCenter);
    rate->setAccessibleName(Str::T(Str::kBoardRateName).arg(i + 1));
    rate->setToolTip(Str::T(Str::kBoardRateTip));
    grid->addWidget(name, 0, i);
    grid->addWidget(gauge, 1, i, Qt::AlignHCenter);
    grid->addWidget(value, 2, i);
    grid->addWidget(rate, 3, i);
    // The arrays only point at the widgets, which their Qt parent deletes; Refresh finds them by
    // channel index.
    m_gauges[size_t(i)] = gauge;
    m_values[size_t(i)] = value;
    m_rates[size_t(i)] = rate;
  }
  column->addLayout(grid);

  auto* buttons = new QHBoxLayout;
  m_open = new QPushButton(Str::T(Str::kBoardOpen), central);
  m_once = new QCheckBox(Str::T(Str::kBoardOnce), central);
  m_stop = new QPushButton(Str::T(Str::kBoardStop), central);
  auto* clear = new QPushButton(Str::T(Str::kBoardClear), central);
  m_line = new QLabel(central);
  m_line->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  m_line->setFocusPolicy(Qt::TabFocus);
  m_line->setAccessibleName(Str::T(Str::kBoardLineName));

  buttons->addWidget(m_open);
  buttons->addWidget(m_once);
  buttons->addWidget(m_stop);
  buttons->addWidget(clear);
  buttons->addStretch(1);
  column->addLayout(buttons);
  column->addWidget(m_line);  // a line of its own: a long link path does not widen the window

  m_log = new QPlainTextEdit(central);
  m_log->setReadOnly(true);
  m_log->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // Beyond 20000 lines the oldest are dropped, so a board left running for days does not fill
  // memory with its log.
  m_log->setMaximumBlockCount(20000);
  m_log->setAccessibleName(Str::T(Str::kBoardLogName));
  m_log->setFont(QFont(QStringLiteral("monospace")));
  column->addWidget(m_log, 1);
  setCentralWidget(central);

  connect(m_open, &QPushButton::clicked, this, &CBoardWindow::OnOpenDataFile);
  connect(m_stop, &QPushButton::clicked, this, &CBoardWindow::OnStopPlay);
  connect(clear, &QPushButton::clicked, m_log, &QPlainTextEdit::clear);
  BuildMenu();

  // The sink holds a bare pointer to this window, so it is set only once m_log exists and must be
  // gone before the window is.
  m_session.SetSink([this](const BoardLogEntry& e) { AppendLog(e); });
  m_refresh = new QTimer(this);
  connect(m_refresh, &QTimer::timeout, this, &CBoardWindow::Refresh);
  // Stopping this timer would stop more than the drawing, since its timeouts also tick the
  // session. A record due between two timeouts waits for the next one, up to about 33 ms.
  m_refresh->start(kRefreshMs);
}

// The session outlives the window. The sink is emptied here, before the base class deletes the log
// view, so a later entry cannot reach a widget that is gone.
CBoardWindow::~CBoardWindow() { m_session.SetSink({}); }

void CBoardWindow::BuildMenu() {
  QMenu* file = menuBar()->addMenu(Str::T(Str::kBoardFileMenu));
  QAction* open = file->addAction(Str::T(Str::kBoardOpen), this, &CBoardWindow::OnOpenDataFile);
  open->setShortcut(QKeySequence::Open);
  QAction* stop = file->addAction(Str::T(Str::kBoardStop), this, &CBoardWindow::OnStopPlay);
  stop->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Period));
  file->addSeparator();
  QAction* quit = file->addAction(Str::T(Str::kBoardQuit), this, &QWidget::close);
  quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
}

void CBoardWindow::SetLineInfo(const QString& text) {
  m_line->setText(text);
  m_line->setToolTip(text);
}

// The file goes to the session even when the check found errors, since its well-formed records can
// still play; the caller reads the errors from the result. The session is told whether to loop,
// the opposite of `once`. The Refresh at the end shows the new state without waiting for the
// timer.
DataFileCheck CBoardWindow::PlayFile(const QString& path, bool once) {
  m_once->setChecked(once);
  DataFileCheck file = LoadDataFile(path);
  m_session.Play(file, !once);
  Refresh();
  return file;
}

void CBoardWindow::OnOpenDataFile() {
  FileDialogRequest request;
  request.filter = Str::T(Str::kBoardFilter);
  request.initialPath = QStringLiteral("data_H.bin");
  const QStringList chosen = Ui().FileDialog(this, request);
  // An empty list means the dialog was cancelled; a play under way goes on.
  if (chosen.isEmpty()) return;
  // The box is read when a file is opened; ticking it later does not change a play already
  // running.
  PlayFile(chosen.first(), m_once->isChecked());
}

void CBoardWindow::OnStopPlay() { m_session.StopPlay(); }

void CBoardWindow::Refresh() {
  // The tick comes before the clock is read, so the gauges include what has just arrived or fallen
  // due. One reading of the clock serves all channels and shows them at the same moment.
  m_session.Tick();
  const qint64 now = m_session.Now();
  const CBoardMotion& motion = m_session.Motion();
  for (int i = 0; i < kBoardChannels; ++i) {
    const int position = motion.Position(i, now);
    QProgressBar* gauge = m_gauges[size_t(i)];
    if (gauge->value() != position) {
      gauge->setValue(position);
      // A progress bar redraws itself only for a step of several pixels: the
      // last small steps of a slow move would leave the bar short of its number.
      gauge->update();
    }
    m_values[size_t(i)]->setText(QString::number(position));
    m_rates[size_t(i)]->setText(RateCodeText(motion.LastRateCode(i)));
  }
}

void CBoardWindow::AppendLog(const BoardLogEntry& entry) { m_log->appendPlainText(FormatLogLine(entry)); }
