// A folder nobody can add files to for as long as the object lives: mode
// 0555, and where that is not enough (the tests run as root) the file
// system's immutable flag. Restored at destruction.
#pragma once

#include <QString>

class CReadOnlyFolder {
 public:
  explicit CReadOnlyFolder(const QString& path);
  ~CReadOnlyFolder();
  CReadOnlyFolder(const CReadOnlyFolder&) = delete;
  CReadOnlyFolder& operator=(const CReadOnlyFolder&) = delete;
  // Whether a new file really cannot be made there (else the test should skip).
  bool Holds() const { return m_holds; }

 private:
  QString m_path;
  bool m_immutable = false;
  bool m_holds = false;
};
