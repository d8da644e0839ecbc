/*
 * Carries signals out of the handler into the Qt event loop through a process-wide non-blocking
 * pipe. The handler writes the signal number as one byte, a socket notifier on the read end wakes
 * OnPipe, and OnPipe runs the stored callback as ordinary code. The pipe is made once, reused by
 * later objects and left open by the destructor.
 */
#include "common/QuitSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
int g_pipe[2] = {-1, -1};

extern "C" void OnQuitSignal(int sig) {
  // write() may change errno, and the interrupted code may be about to read its own.
  const int saved = errno;
  const unsigned char b = static_cast<unsigned char>(sig);
  if (g_pipe[1] >= 0) (void)!::write(g_pipe[1], &b, 1);
  errno = saved;
}

void Install(void (*handler)(int)) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &sa, nullptr);
  ::sigaction(SIGINT, &sa, nullptr);
}
}  // namespace

CQuitSignals::CQuitSignals(std::function<void(int)> onSignal, QObject* parent)
    : QObject(parent), m_onSignal(std::move(onSignal)) {
  if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0) return;
  m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
  connect(m_notifier, &QSocketNotifier::activated, this, &CQuitSignals::OnPipe);
  Install(OnQuitSignal);
}

CQuitSignals::~CQuitSignals() {
  Install(SIG_DFL);
  for (int sig : m_caught) ::signal(sig, SIG_DFL);
}

void CQuitSignals::Catch(int signal) {
  struct sigaction sa {};
  sa.sa_handler = OnQuitSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(signal, &sa, nullptr);
  m_caught.push_back(signal);
}

void CQuitSignals::OnPipe() {
  unsigned char b = 0;
  int last = 0;
  while (::read(g_pipe[0], &b, 1) == 1) {
    // A caught signal (not a quit) is handed on as it comes.
    if (m_onSignal && b != SIGTERM && b != SIGINT) m_onSignal(b);
    else last = b;
  }
  // Several quits waiting in the pipe become one call, with the last number read.
  if (last && m_onSignal) m_onSignal(last);
}
