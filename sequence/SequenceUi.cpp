#include "sequence/SequenceUi.h"

#include "app/UiSeam.h"
#include "res/Strings.h"
#include "sequence/SequenceDb.h"

#include <QDir>
#include <QFileInfo>

bool SequenceOpenOrTell(QWidget* parent) {
  if (IsSequenceOpen()) return true;
  Ui().MessageBox(parent, Str::T(Str::kNoDatabase), MsgButtons::Ok, MsgIcon::None);
  return false;
}

QString ChooseSequenceFile(QWidget* parent, bool save, const QString& current) {
  FileDialogSpec request;
  request.save = save;
  request.defaultExt = QStringLiteral("mdb");
  request.initialPath = current;
  request.filter = Str::T(Str::kMdbFilter);
  request.confirmOverwrite = save;
  const QStringList chosen = Ui().FileDialog(parent, request);
  if (chosen.isEmpty() || chosen.first().isEmpty()) return {};
  const QFileInfo file(ApplyDefaultExtension(chosen.first(), request.defaultExt));
  QDir::setCurrent(file.absolutePath());
  return file.absoluteFilePath();
}
