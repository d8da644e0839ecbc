// Start-up: the time from exec to the first mapped top-level window, for the
// window (build/pelmora) and for a minimal Qt dialog (build/bench/minimal_dialog),
// taken pair by pair under one X server, and the ratio of the two. Also the
// shared libraries each has mapped at that moment (/proc/PID/maps).
// Run it under a display: xvfb-run -a -s '-screen 0 1366x768x24' build/bench/bench_startup [PAIRS]
// (--dialog=PROGRAM and --window=PROGRAM time other programs in their place).
// Target: the window within 1.6x the dialog.
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kMapTimeoutMs = 20000;
constexpr double kTargetRatio = 1.6;

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The shared libraries a process has mapped now.
int SharedLibraries(pid_t pid) {
  QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
  if (!maps.open(QIODevice::ReadOnly)) return -1;
  QSet<QByteArray> files;
  for (const QByteArray& line : maps.readAll().split('\n')) {
    const int slash = line.indexOf('/');
    if (slash < 0) continue;
    const QByteArray path = line.mid(slash);
    if (path.contains(".so")) files.insert(path);
  }
  return int(files.size());
}

struct Run {
  double ms = -1;
  int libraries = -1;
};

void Drain(xcb_connection_t* c) {
  xcb_flush(c);
  while (xcb_generic_event_t* e = xcb_poll_for_event(c)) std::free(e);
}

// Starts `program` and waits for a top-level window of it to be mapped;
// the process is then killed (nothing of it is saved).
Run TimeToMap(xcb_connection_t* c, xcb_window_t root, const std::string& program) {
  Drain(c);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  Run run;
  const double start = NowMs();
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return run;
  }
  posix_spawn_file_actions_destroy(&actions);
  pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
  while (run.ms < 0 && NowMs() - start < kMapTimeoutMs) {
    xcb_generic_event_t* e = xcb_poll_for_event(c);
    if (!e) {
      poll(&fd, 1, 50);
      continue;
    }
    if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
      const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(e);
      if (map->event == root && !map->override_redirect) {
        run.ms = NowMs() - start;
        run.libraries = SharedLibraries(pid);
      }
    }
    std::free(e);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  usleep(150 * 1000);  // the server lets go of the windows
  Drain(c);
  return run;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const std::string dir = QCoreApplication::applicationDirPath().toStdString();
  std::string dialog = dir + "/minimal_dialog";
  std::string window = dir + "/../pelmora";
  int pairs = 15;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--dialog=", 0) == 0) dialog = a.substr(9);
    else if (a.rfind("--window=", 0) == 0) window = a.substr(9);
    else pairs = std::max(1, std::atoi(a.c_str()));
  }
  if (qEnvironmentVariableIsEmpty("DISPLAY")) {
    std::fprintf(stderr, "bench_startup needs a display: xvfb-run -a -s '-screen 0 1366x768x24' %s\n", argv[0]);
    return 2;
  }
  unsetenv("QT_QPA_PLATFORM");
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "bench_startup: cannot connect to the display\n");
    return 2;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(c);

  // One of each first, not counted: the files come into the page cache.
  TimeToMap(c, root, dialog);
  TimeToMap(c, root, window);
  std::vector<double> dialogMs, windowMs, ratios;
  int dialogLibs = -1, windowLibs = -1;
  for (int i = 0; i < pairs; ++i) {
    const Run d = TimeToMap(c, root, dialog);
    const Run w = TimeToMap(c, root, window);
    if (d.ms < 0 || w.ms < 0) {
      std::fprintf(stderr, "bench_startup: no window was mapped within %d ms (%s)\n", kMapTimeoutMs,
                   d.ms < 0 ? dialog.c_str() : window.c_str());
      return 1;
    }
    dialogMs.push_back(d.ms);
    windowMs.push_back(w.ms);
    ratios.push_back(w.ms / d.ms);
    dialogLibs = d.libraries;
    windowLibs = w.libraries;
    std::printf("pair %2d   dialog %7.1f ms   window %7.1f ms   ratio %.2f\n", i + 1, d.ms, w.ms, w.ms / d.ms);
  }
  std::printf("minimal dialog, exec to mapped window   median %7.1f ms   %d shared libraries\n", Median(dialogMs),
              dialogLibs);
  std::printf("pelmora window, exec to mapped window   median %7.1f ms   %d shared libraries\n", Median(windowMs),
              windowLibs);
  std::printf("ratio window / dialog: median of the pairs %.2f, of the medians %.2f (target %.1f, %d pairs)\n",
              Median(ratios), Median(windowMs) / Median(dialogMs), kTargetRatio, pairs);
  xcb_disconnect(c);
  return 0;
}
