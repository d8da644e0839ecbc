// Which of this player's sequence files a master's file name means: a name
// mapped with --sync-map NAME=FILE; else the sequence given (--play FILE) or
// the show file when its base name is the name's; else a sequence file of
// that base name, whatever its extension, in the folder beside it. A master
// names "show1.fseq" or "show1.mp3"; both mean show1.pel here. Only the
// name's last component counts: a name never reaches another folder.
// Among a list of files (a show's items): only those files are meant, by
// their base names or as mapped, the first of a base name winning.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

class CSyncFiles {
 public:
  // `beside`: the sequence given or the show file (its folder is searched);
  // `mapped`: NAME -> FILE, NAME as the master names it or its base name.
  CSyncFiles(QString beside, QMap<QString, QString> mapped);
  // Names mean only `files`: one of the same base name, or the one mapped.
  static CSyncFiles Among(QStringList files, QMap<QString, QString> mapped);
  // The sequence file for `name`; empty when there is none.
  QString FileFor(const QString& name) const;

 private:
  QString m_beside;
  QMap<QString, QString> m_mapped;
  bool m_among = false;
  QStringList m_files;
};

// Whether `path` holds a sequence this program opens (an SQLite or a Jet file).
bool LooksLikeSequence(const QString& path);
// "NAME=FILE" into *name and *file; false when it is not of that form.
bool ReadSyncMap(const QString& text, QString* name, QString* file);
