// The INI file store. Every read reloads the whole file; every write edits
// the lines held and rewrites the whole file. Text stays in code page 936
// (GBK) bytes end to end; the QString calls convert at this boundary.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class CIniFile {
 public:
  CIniFile();
  virtual ~CIniFile();
  CIniFile(const CIniFile&) = delete;
  CIniFile& operator=(const CIniFile&) = delete;

  void SetFileName(const QString& path);
  QString FileName() const { return m_fileName; }

  QString GetString(const QString& section, const QString& key, const QString& def);
  int GetInt(const QString& section, const QString& key, int def);
  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInt(const QString& section, const QString& key, int value);

  // The same on GBK bytes.
  QByteArray GetStringBytes(const QByteArray& section, const QByteArray& key, const QByteArray& def);
  void WriteStringBytes(const QByteArray& section, const QByteArray& key, const QByteArray& value);

  // Whether the most recent attempt to open the file (to read or to write) succeeded.
  bool Opened() const { return m_opened; }
  // Why the most recent write failed, empty when it did not.
  QString LastWriteError() const { return m_writeError; }
  const QList<QByteArray>& Lines() const { return m_lines; }

 private:
  bool LoadFile();
  bool SaveFile();
  void PutValue(const QByteArray& section, const QByteArray& key, const QByteArray& value);

  QString m_fileName;
  bool m_opened = false;
  QList<QByteArray> m_lines;  // the file's lines without their line breaks
  QString m_writeError;
};
