/*
 * Turns the file name a master sends into a file on this machine. FileFor() looks at the mapped
 * names first and then at base names, either within a fixed list or against one given file and its
 * folder. The folder search accepts a file by its content, through LooksLikeSequence(), because
 * the extension says nothing there.
 */
#include "sync/SyncFiles.h"

#include "legacy/JetFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The base name of a master's file name: its last component, less its extension.
QString BaseOf(const QString& name) {
  QString last = name;
  // Backslashes count as separators on every platform: "shows\show1.v2.fseq" gives "show1.v2", as
  // only the last extension goes.
  last.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return QFileInfo(last.section(QLatin1Char('/'), -1)).completeBaseName();
}

}  // namespace

bool LooksLikeSequence(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  if (f.read(16) == QByteArray("SQLite format 3\0", 16)) return true;
  f.close();
  return IsJetFile(path);
}

bool ReadSyncMap(const QString& text, QString* name, QString* file) {
  const qsizetype eq = text.indexOf(QLatin1Char('='));
  // The first '=' splits, so FILE may contain another one but NAME cannot.
  if (eq <= 0 || eq == text.size() - 1) return false;
  *name = text.left(eq).trimmed();
  *file = text.mid(eq + 1).trimmed();
  return !name->isEmpty() && !file->isEmpty();
}

CSyncFiles::CSyncFiles(QString beside, QMap<QString, QString> mapped)
    : m_beside(std::move(beside)), m_mapped(std::move(mapped)) {}

CSyncFiles CSyncFiles::Among(QStringList files, QMap<QString, QString> mapped) {
  CSyncFiles f({}, std::move(mapped));
  f.m_among = true;
  f.m_files = std::move(files);
  return f;
}

QString CSyncFiles::FileFor(const QString& name) const {
  const QString base = BaseOf(name);
  if (base.isEmpty()) return {};
  if (m_among) {
    // The full name wins over its base name. With neither mapped the value is empty and the loop
    // compares base names; a mapped file that is not in the list matches nothing.
    const QString mapped = m_mapped.value(name, m_mapped.value(base));
    for (const QString& f : m_files)
      if (mapped.isEmpty() ? QFileInfo(f).completeBaseName() == base : QFileInfo(f) == QFileInfo(mapped)) return f;
    return {};
  }
  if (m_mapped.contains(name)) return m_mapped.value(name);
  if (m_mapped.contains(base)) return m_mapped.value(base);
  if (m_beside.isEmpty()) return {};
  const QFileInfo beside(m_beside);
  if (beside.completeBaseName() == base && beside.isFile()) return beside.filePath();
  const QDir folder = beside.dir();
  // The pattern is only a first sieve: "show1.*" also finds "show1.old.pel", whose base name is
  // "show1.old", hence the second comparison. Candidates are tried in name order.
  const QStringList candidates = folder.entryList({base + QStringLiteral(".*")}, QDir::Files, QDir::Name);
  for (const QString& c : candidates)
    if (QFileInfo(c).completeBaseName() == base && LooksLikeSequence(folder.filePath(c))) return folder.filePath(c);
  return {};
}
