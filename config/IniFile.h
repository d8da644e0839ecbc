// The INI file store. Every read reloads the whole file; every write edits
// the lines held and rewrites the whole file. Text stays in code page 936
// (GBK) bytes end to end; the QString calls convert at this boundary.
//
// Only a regular file of at most kMaxIniFileBytes is read: anything else (a
// folder, a pipe, a device, a link to one, a larger file) counts as a file
// that cannot be read, like one without read permission. Reading one never
// blocks and never takes more memory than that limit.
//
// Every line keeps its own line break as the file has it (CR LF, LF, or none
// for a last line without one); new lines take the file's first line break,
// CR LF in a file that has none.
//
// Several keys that belong together are read from one load with Read(),
// which gives a CIniSnapshot, and written in one replacement of the file with
// WriteStrings().
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The largest file read: 1 MiB. config.ini is about 1.5 KB with its 16 channels.
inline constexpr qint64 kMaxIniFileBytes = 1024 * 1024;

// How the most recent load of the file went.
enum class IniReadStatus {
  Read,        // read whole
  Missing,     // no file at the path (nothing there to lose)
  Unreadable,  // there is something at the path, but it could not be read
};

// What one load of the file gave, and lookups on it that never touch the disk
// again. The lookups follow the store's rules exactly (first header of the
// name, first key line of the name within it, trimmed value); when the file
// could not be read every lookup gives its default.
class CIniSnapshot {
 public:
  IniReadStatus Status() const { return m_status; }
  bool Readable() const { return m_status == IniReadStatus::Read; }
  // Why the file could not be read (for messages), empty when it was read or is missing.
  QString Error() const { return m_error; }
  // The file's bytes as read (empty unless Readable()).
  const QByteArray& Bytes() const { return m_bytes; }
  bool HasSection(const QString& section) const;
  // The names of the file's sections, each once, sorted.
  QStringList Sections() const;

  QString GetString(const QString& section, const QString& key, const QString& def) const;
  int GetInt(const QString& section, const QString& key, int def) const;
  QByteArray GetStringBytes(const QByteArray& section, const QByteArray& key, const QByteArray& def) const;

 private:
  friend class CIniFile;
  IniReadStatus m_status = IniReadStatus::Missing;
  QString m_error;
  QByteArray m_bytes;
  // For the first header of each section name: the value of the first key
  // line of each key name in it.
  QHash<QByteArray, QHash<QByteArray, QByteArray>> m_values;
};

// One key to write: section, key and value.
struct IniEdit {
  QString section;
  QString key;
  QString value;
};

class CIniFile {
 public:
  CIniFile();
  virtual ~CIniFile();
  CIniFile(const CIniFile&) = delete;
  CIniFile& operator=(const CIniFile&) = delete;

  void SetFileName(const QString& path);
  QString FileName() const { return m_fileName; }

  // One key, each call a load of its own.
  QString GetString(const QString& section, const QString& key, const QString& def);
  int GetInt(const QString& section, const QString& key, int def);
  // Loads the file once (as every read does: the lines held become the
  // file's on success and stay as they were otherwise) and gives what it
  // held, for reading several keys that belong together from one state of
  // the file.
  CIniSnapshot Read();

  // One key: edits the lines held, as last loaded, and rewrites the file
  // from them without reading it first. A store that has never loaded thus
  // replaces the whole file with the one key. One refusal: after a load
  // that found a file it could not read, the write edits the lines held but
  // leaves the file alone (LastWriteError() says why), since the lines held
  // are not what the file holds and would replace it.
  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInt(const QString& section, const QString& key, int value);

  // Several keys in one replacement of the file. Loads the file first and
  // applies the edits in order to what it holds, so the file gets exactly
  // the bytes that as many WriteString calls in that order give after a
  // read, and a process stopped at any moment leaves either the file before
  // or the file with every edit, never some of them. When the file is
  // missing the edits go onto the lines held (as WriteString does); when it
  // exists but cannot be read nothing is edited or written. True when the
  // file on disk holds the edits; otherwise LastWriteError() says why.
  bool WriteStrings(const QList<IniEdit>& edits);

  // What the file holds when the program makes it (config.ini's default
  // channels): a WriteStrings() that finds no file puts these edits onto an
  // empty store first, then its own, so that a missing file is never
  // replaced by one holding only the section written.
  void SetMissingFileEdits(const QList<IniEdit>& edits);

  // The same on GBK bytes.
  QByteArray GetStringBytes(const QByteArray& section, const QByteArray& key, const QByteArray& def);
  void WriteStringBytes(const QByteArray& section, const QByteArray& key, const QByteArray& value);

  // Whether the most recent attempt to open the file (to read or to write) succeeded.
  bool Opened() const { return m_opened; }
  // Why the most recent write failed, empty when it did not.
  QString LastWriteError() const { return m_writeError; }
  const QList<QByteArray>& Lines() const { return m_lines; }

 private:
  // Reads the file; on success the lines held become its lines (and `bytes`
  // its bytes), otherwise they stay as they were and `error` says why.
  IniReadStatus LoadFile(QByteArray* bytes, QString* error);
  bool SaveFile();
  void PutValue(const QByteArray& section, const QByteArray& key, const QByteArray& value);

  QString m_fileName;
  bool m_opened = false;
  QList<QByteArray> m_lines;   // the file's lines without their line breaks
  QList<QByteArray> m_breaks;  // each line's break: "\r\n", "\n", or empty for a last line without one
  QList<IniEdit> m_missingFileEdits;
  QString m_writeError;
  // Why the most recent load could not read a file that is there; empty after
  // a load that read it or found none. Writes from the lines held are refused
  // while it is set.
  QString m_unreadable;
};
