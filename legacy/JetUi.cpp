#include "legacy/JetUi.h"

#include "app/UiSeam.h"
#include "res/Strings.h"
#include "res/StringsJet.h"

void TellJetConversion(QWidget* parent, const JetConversion& done) {
  if (!done.converted) return;
  Ui().MessageBox(parent, Str::T(Str::kJetConverted).arg(done.path).arg(done.rows).arg(done.backupPath),
                  MsgButtons::Ok, MsgIcon::None);
}
