/*
 * Opens a sequence file with a progress dialog over the window while a Jet read runs, then reports
 * what was converted. The dialog code is installed as the read waiter for the span of one open,
 * and the later report checks the converted records against the window's slider ranges.
 */
#include "legacy/JetUi.h"

#include "app/UiSeam.h"
#include "legacy/JetReadProcess.h"
#include "legacy/SequenceOpen.h"
#include "res/Strings.h"
#include "res/StringsJet.h"
#include "res/Templates.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProgressDialog>
#include <QSlider>
#include <QStringList>

namespace {
using Str::T;

// The lines named in the message after a conversion; the rest are counted.
constexpr size_t kLinesNamed = 20;

// Blocks its caller in a nested event loop until the job emits Finished. Cancelling only asks the
// job to stop; the wait still ends through Finished.
void WaitWithProgress(QWidget* window, CJetReadJob& job) {
  if (job.IsDone()) return;
  QProgressDialog progress(window);
  progress.setWindowTitle(T(Str::kJetReadingTitle));
  progress.setLabelText(T(Str::kJetReading).arg(QFileInfo(job.Path()).fileName()));
  progress.setCancelButtonText(T(Str::kJetReadingCancel));
  progress.setAccessibleName(T(Str::kJetReadingTitle));
  progress.setAccessibleDescription(T(Str::kJetReadingMeaning));
  progress.setRange(0, 0);  // how far a read has come is not known
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  progress.setWindowModality(Qt::WindowModal);
  QEventLoop loop;
  QObject::connect(&progress, &QProgressDialog::canceled, &job, &CJetReadJob::Cancel);
  QObject::connect(&job, &CJetReadJob::Finished, &loop, &QEventLoop::quit);
  progress.show();
  // Checked again after connecting: a job already done may have emitted Finished earlier, and the
  // loop would then never quit.
  if (!job.IsDone()) loop.exec();
}

// Sets the waiter for one open, and takes it away on every way out.
struct ProgressWaiterScope {
  explicit ProgressWaiterScope(QWidget* window) {
    SetJetReadWaiter([window](CJetReadJob& job) { WaitWithProgress(window, job); });
  }
  // Clears the waiter rather than restoring an earlier one, so these scopes must not be nested.
  ~ProgressWaiterScope() { SetJetReadWaiter({}); }
  ProgressWaiterScope(const ProgressWaiterScope&) = delete;
  ProgressWaiterScope& operator=(const ProgressWaiterScope&) = delete;
};

ChannelLimits SliderLimits(QWidget* window) {
  ChannelLimits limits;
  for (int k = 1; k <= 16; ++k) {
    const auto* s = window ? window->findChild<QSlider*>(QStringLiteral("IDC_%1").arg(ChannelSliderId(k))) : nullptr;
    // Without a window, or for a channel whose slider is not found, 0..250 stands in.
    limits[size_t(k - 1)] = s ? std::make_pair(s->minimum(), s->maximum()) : std::make_pair(0, 250);
  }
  return limits;
}
}  // namespace

JetConversion OpenSequenceFileShowingProgress(QWidget* window, const QString& path) {
  ProgressWaiterScope scope(window);
  return OpenSequenceFile(path);
}

void TellJetConversion(QWidget* window, const JetConversion& done) {
  if (!done.converted) return;
  QString text = T(Str::kJetConverted).arg(done.path).arg(done.rows).arg(done.backupPath);
  // The sliders' ranges are read at this moment, not when the file was converted.
  const std::vector<int> outside = RowsOutsideLimits(done.records, SliderLimits(window));
  if (!outside.empty()) text += QStringLiteral("\n\n") + RowsOutsideText(outside, kLinesNamed);
  Ui().MessageBox(window, text, MsgButtons::Ok, outside.empty() ? MsgIcon::None : MsgIcon::Warning);
}
