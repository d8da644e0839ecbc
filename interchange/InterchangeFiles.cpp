/*
 * Moves interchange data between disk, sequence files and config.ini. A source is read whole into
 * memory before it is parsed, and sequence files and exports are built under a temporary name that
 * gives way to the target's only when complete. Channel settings come from config.ini in two
 * forms: the first 16 as a fixed set, the later ones as a list that starts at channel 17. Sequence
 * file failures travel as CEngineError, refused sources as InterchangeError, and the export and
 * config writers return a reason that is empty on success.
 */
#include "interchange/InterchangeFiles.h"

#include "config/BoardConfig.h"
#include "config/IniFile.h"
#include "interchange/Readers.h"
#include "legacy/JetConvert.h"
#include "res/Strings.h"
#include "res/StringsInterchange.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

QByteArray ReadSourceFile(const QString& path) {
  const QFileInfo info(path);
  if (info.exists() && !info.isFile()) Refuse(Str::T(Str::kIxNotRegular));
  if (info.size() > kMaxInterchangeBytes) Refuse(Str::T(Str::kIxTooLarge));
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) Refuse(Str::T(Str::kIxCannotRead).arg(f.errorString()));
  // One byte more than the limit is asked for, so a file that grew since size() or reports a wrong
  // size still shows up as too large.
  const QByteArray bytes = f.read(kMaxInterchangeBytes + 1);
  if (bytes.size() > kMaxInterchangeBytes) Refuse(Str::T(Str::kIxTooLarge));
  return bytes;
}

Imported ImportFile(const QString& path, const ImportOptions& o) { return ReadInterchange(ReadSourceFile(path), o); }

void WriteImportedSequence(const QString& path, const Imported& imported) {
  // exists() follows links and is false for one that leads nowhere, so isSymLink() is needed to
  // count that name as taken.
  if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) throw CEngineError{QString::fromLocal8Bit(strerror(EEXIST))};
  // Built whole under a name of its own beside the target, then given the
  // target's name only if that is still free (a hard link never replaces).
  const QString temp = path + QStringLiteral(".part-%1").arg(::getpid());
  QFile::remove(temp);
  WriteSequenceFile(temp, imported.rows);
  // link() below gives the finished file a second name, so removing the temporary one is right
  // after success as well as after failure.
  auto dropTemp = [&]() {
    QFile::remove(temp);
    QFile::remove(temp + QStringLiteral("-journal"));
  };
  try {
    const bool eased =
        std::any_of(imported.eases.begin(), imported.eases.end(), [](Ease e) { return e != Ease::Linear; });
    const bool extra =
        std::any_of(imported.rows.begin(), imported.rows.end(), [](const MotionRecord& r) { return !r.extra.empty(); });
    if (eased || extra) {
      CSequenceDatabase db;
      db.Open(temp);
      CSequenceRecordset rs;
      rs.Open(db);
      rs.RunInTransaction([&]() {
        for (size_t i = 0; i < imported.eases.size() && i < imported.rows.size(); ++i)
          if (imported.eases[i] != Ease::Linear) rs.SetEase(int(i), imported.eases[i]);
        // Channels 17.. through the store of the sequence file (sequence/ExtraChannels.h).
        const QStringList stepTime{SequenceColumns()[kColStepTime]};  // written back as it is
        for (size_t i = 0; i < imported.rows.size(); ++i) {
          const std::vector<int>& e = imported.rows[i].extra;
          if (e.empty()) continue;
          StoredRow row = rs.ReadCells(int(i), stepTime);
          row.extra.concerned = true;
          // The place in extra sets the channel: with the first extra channel at 17, e[2] goes to
          // channel 19.
          for (size_t c = 0; c < e.size(); ++c) row.extra.entries.emplace_back(kFirstExtraChannel + int(c), e[c]);
          rs.WriteCells(int(i), row);
        }
      });
      // The database is closed before link(), so the target's name is given to a file no longer
      // being written.
      rs.Close();
      db.Close();
    }
  } catch (...) {
    dropTemp();
    throw;
  }
  const QByteArray from = QFile::encodeName(temp), to = QFile::encodeName(path);
  if (::link(from.constData(), to.constData()) != 0) {
    // errno is saved first, since the file removals in dropTemp may overwrite it.
    const int err = errno;
    dropTemp();
    throw CEngineError{QString::fromLocal8Bit(strerror(err))};
  }
  dropTemp();
}

SequenceRows ReadSequenceRows(const QString& path, const std::vector<int>& extraCentres) {
  if (!QFileInfo(path).isFile()) throw CEngineError{QString::fromLocal8Bit(strerror(ENOENT))};
  CSequenceDatabase db;
  db.Open(path);
  CSequenceRecordset rs;
  rs.Open(db);
  SequenceRows seq;
  seq.eases = rs.Eases();
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
    MotionRecord r;
    r.stepTime = rs.GetFieldValue(kColStepTime);
    r.totalTime = rs.GetFieldValue(kColTotalTime);
    for (int k = 0; k < kChannelCount; ++k) r.positions[size_t(k)] = rs.GetFieldValue(kColChannel1 + k);
    seq.rows.push_back(r);
  }
  if (!extraCentres.empty()) {
    std::vector<std::vector<int>> extra = rs.ExtraPositions(extraCentres);
    for (size_t i = 0; i < seq.rows.size() && i < extra.size(); ++i) seq.rows[i].extra = std::move(extra[i]);
  }
  // Brings eases to one entry per row: missing ones become Linear, surplus ones are cut off.
  seq.eases.resize(seq.rows.size(), Ease::Linear);
  return seq;
}

QString WriteExportFile(const QString& path, const QByteArray& bytes) {
  // QSaveFile writes to a temporary file and replaces the target in commit(), so a failure before
  // that leaves the old file whole.
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return f.errorString();
  if (f.write(bytes) != bytes.size()) {
    f.cancelWriting();
    return f.errorString();
  }
  if (!f.commit()) return f.errorString();
  return QString();
}

ChannelSet ChannelsOfConfig(const QString& path) {
  ChannelSet set{};
  for (int k = 0; k < kChannelCount; ++k) set[size_t(k)] = DefaultChannelConfig(k + 1);
  if (!QFileInfo(path).isFile()) return set;
  CIniFile ini;
  ini.SetFileName(path);
  const ChannelSettings read = ReadAllChannelConfigs(ini);
  // A reported problem gives the defaults for all 16 channels, not a mix of read and default ones.
  if (!read.problem.isEmpty()) return set;
  for (int k = 0; k < kChannelCount; ++k) set[size_t(k)] = read.channels[size_t(k)];
  return set;
}

std::vector<std::optional<ChannelConfig>> ExtraChannelsOfConfig(const QString& path) {
  std::vector<std::optional<ChannelConfig>> out;
  if (!QFileInfo(path).isFile()) return out;
  CIniFile ini;
  ini.SetFileName(path);
  const CIniSnapshot now = ini.Read();
  const QString port = now.GetString(Str::Name(Str::kSerialSection), Str::Name(Str::kSerialPortKey), QString());
  const BoardSettings boards = ReadBoardSettings(now, port);
  // A board that is not defined still takes its 16 places, so the index keeps its meaning. With
  // boards 1 and 3 the list has 32 entries: 0 to 15 are empty and channel 33 sits at 16.
  for (int k = 2; k <= boards.HighestBoard(); ++k) {
    const BoardConfig* b = boards.Board(k);
    for (int i = 0; i < kChannelCount; ++i)
      out.push_back(b ? std::optional<ChannelConfig>(b->channels[size_t(i)]) : std::nullopt);
  }
  return out;
}

std::vector<ChannelConfig> ExtraChannelConfigs(const QString& path) {
  std::vector<ChannelConfig> out;
  const std::vector<std::optional<ChannelConfig>> defined = ExtraChannelsOfConfig(path);
  for (size_t e = 0; e < defined.size(); ++e)
    out.push_back(defined[e] ? *defined[e] : DefaultChannelConfig(kFirstExtraChannel + int(e)));
  return out;
}

std::vector<int> CentresOf(const std::vector<ChannelConfig>& channels) {
  std::vector<int> centres;
  for (const ChannelConfig& c : channels) centres.push_back(c.centre);
  return centres;
}

QString WriteChannelsToConfig(const QString& path, const ChannelSet& channels) {
  QList<IniEdit> edits;
  for (int k = 0; k < kChannelCount; ++k) edits += ChannelConfigEdits(ChannelSection(k + 1), channels[size_t(k)]);
  CIniFile ini;
  UseConfigFile(ini, path);
  return ini.WriteStrings(edits) ? QString() : ini.LastWriteError();
}

bool IsInterchangeFile(const QString& path) {
  // Has to be tested before reading: ReadSourceFile would refuse the size, and the catch below
  // would turn that into false.
  if (QFileInfo(path).size() > kMaxInterchangeBytes) return true;
  try {
    DetectFileKind(ReadSourceFile(path), std::nullopt);
    return true;
  } catch (const InterchangeError&) {
    return false;
  }
}
