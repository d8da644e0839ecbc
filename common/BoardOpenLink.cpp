/*
 * Derives a board's socket path from its link, checks a data file, and passes the file's path over
 * that socket for an answer. The functions share no state, and AskBoardToOpen does not itself call
 * CheckDataFileToOpen.
 */
#include "common/BoardOpenLink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>

#include <sys/stat.h>

QString BoardOpenSocketFor(const QString& link) { return link + QStringLiteral(".open"); }

QString RunningBoardSocket(const QString& port) {
  // isSymLink looks at the link itself while exists follows it, so a link whose terminal has gone
  // yields empty.
  if (port.isEmpty() || !QFileInfo(port).isSymLink() || !QFileInfo::exists(port)) return {};
  const QString socket = BoardOpenSocketFor(port);
  struct stat st {};
  if (::stat(QFile::encodeName(socket).constData(), &st) != 0 || !S_ISSOCK(st.st_mode)) return {};
  return socket;
}

QString CheckDataFileToOpen(const QString& path) {
  if (path.isEmpty() || !QDir::isAbsolutePath(path)) return QStringLiteral("not an absolute path");
  // A line feed in the path would end the one-line request early.
  for (const QChar c : path)
    if (c.category() == QChar::Other_Control) return QStringLiteral("the path holds a control character");
  const QFileInfo fi(path);
  if (!fi.exists()) return QStringLiteral("no such file");
  if (!fi.isFile()) return QStringLiteral("not a file");
  if (fi.suffix() != QLatin1String("bin")) return QStringLiteral("not a data file (.bin)");
  if (fi.size() > kMaxOpenDataFileBytes) return QStringLiteral("larger than a data file can be");
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return f.errorString();
  char first = 1;
  // An empty file fails here too, since read then returns 0.
  if (f.read(&first, 1) != 1 || first != 0) return QStringLiteral("not a data file (it does not begin with 0)");
  return {};
}

QString AskBoardToOpen(const QString& socket, const QString& binPath, int timeoutMs) {
  const QByteArray line = binPath.toUtf8() + '\n';
  // The line feed counts, so the path may take 4095 bytes of UTF-8.
  if (line.size() > kMaxOpenRequestBytes) return QStringLiteral("the path is too long");
  QLocalSocket s;
  s.connectToServer(socket);
  if (!s.waitForConnected(timeoutMs)) return s.errorString();
  s.write(line);
  if (!s.waitForBytesWritten(timeoutMs)) return s.errorString();
  QByteArray answer;
  while (!answer.contains('\n')) {
    // The timeout restarts with each wait, so an answer arriving in pieces can take longer in all.
    if (!s.waitForReadyRead(timeoutMs)) {
      answer += s.readAll();
      if (!answer.contains('\n')) return QStringLiteral("the board did not answer");
      break;
    }
    answer += s.readAll();
  }
  const QString said = QString::fromUtf8(answer.left(answer.indexOf('\n'))).trimmed();
  if (said == QLatin1String("ok")) return {};
  return said.startsWith(QLatin1String("refused: ")) ? said.mid(9) : said;
}
