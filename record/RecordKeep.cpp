/*
 * Each read or write goes through its own CIniFile, so no settings are cached here between calls.
 * The write functions return an empty string on success and the error text otherwise. The keeper
 * stays idle until Placed() gives it a reference position, then compares the dialog with it at
 * each hide.
 */
#include "record/RecordKeep.h"

#include "config/ChannelConfig.h"
#include "config/IniFile.h"
#include "res/StringsEditor.h"
#include "res/StringsCheck.h"

#include <QEvent>
#include <QWidget>

namespace {
QString Section() { return Str::Name(Str::kRecordSection); }

// An absent key reads as empty text, on which toInt fails just as it does on "12px", so both give
// nullopt.
std::optional<int> ReadInt(const QString& configPath, const char* key) {
  CIniFile ini;
  ini.SetFileName(configPath);
  bool ok = false;
  const int v = ini.Read().GetString(Section(), Str::Name(key), QString()).trimmed().toInt(&ok);
  return ok ? std::optional<int>(v) : std::nullopt;
}

QString Write(const QString& configPath, const QList<IniEdit>& edits) {
  CIniFile ini;
  UseConfigFile(ini, configPath);
  return ini.WriteStrings(edits) ? QString() : ini.LastWriteError();
}
}  // namespace

int ReadRecordStart(const QString& configPath) {
  const std::optional<int> v = ReadInt(configPath, Str::kRecordStartKey);
  return v && (*v == 0 || *v == 1) ? *v : 0;
}

QString WriteRecordStart(const QString& configPath, int start) {
  return Write(configPath, {{Section(), Str::Name(Str::kRecordStartKey), QString::number(start)}});
}

std::optional<QPoint> ReadRecordPlace(const QString& configPath) {
  const std::optional<int> x = ReadInt(configPath, Str::kLeftKey), y = ReadInt(configPath, Str::kTopKey);
  // One coordinate alone is no place, so the caller falls back to its own.
  if (!x || !y) return std::nullopt;
  return QPoint(*x, *y);
}

QString WriteRecordPlace(const QString& configPath, const QPoint& at) {
  return Write(configPath, {{Section(), Str::Name(Str::kLeftKey), QString::number(at.x())},
                            {Section(), Str::Name(Str::kTopKey), QString::number(at.y())}});
}

CRecordPlaceKeeper::CRecordPlaceKeeper(QWidget& dialog, QString configPath)
    : QObject(&dialog), m_dialog(dialog), m_configPath(std::move(configPath)) {
  dialog.installEventFilter(this);
}

bool CRecordPlaceKeeper::eventFilter(QObject* watched, QEvent* event) {
  // The reference moves only after a successful write, so a failed one is tried again at the next
  // hide.
  if (watched == &m_dialog && event->type() == QEvent::Hide && m_placed && m_dialog.pos() != m_placedAt &&
      WriteRecordPlace(m_configPath, m_dialog.pos()).isEmpty())
    m_placedAt = m_dialog.pos();
  return false;
}
