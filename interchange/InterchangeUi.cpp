/*
 * Carries the window's import and export commands through their dialogs, from choosing a file to
 * the closing message. An import reads the source once, asks for options and a target, writes the
 * new sequence and only then opens it, gathering its notes into one message. An export works from
 * the records of the open sequence and writes the file after the conversion has succeeded.
 * Cancelling a file or options dialog ends the command before anything is written, and errors from
 * the interchange functions end in a message box.
 */
#include "interchange/InterchangeUi.h"
#include "app/FileFolders.h"

#include "app/EngineError.h"
#include "app/PelmoraDlg.h"
#include "app/UiSeam.h"
#include "interchange/ExportDlg.h"
#include "interchange/ImportDlg.h"
#include "interchange/InterchangeFiles.h"
#include "interchange/Readers.h"
#include "legacy/JetRowCheck.h"
#include "res/Strings.h"
#include "res/StringsInterchange.h"
#include "res/StringsJet.h"
#include "res/Templates.h"
#include "sequence/SequenceDocument.h"
#include "sequence/SequenceUi.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
using Str::T;

constexpr size_t kLinesNamed = 10;

void Tell(CPelmoraDlg& dlg, const QString& text, MsgIcon icon = MsgIcon::Stop) {
  Ui().MessageBox(&dlg, text, MsgButtons::Ok, icon);
}

QString ChooseSource(CPelmoraDlg& dlg) {
  FileDialogRequest request;
  request.filter = T(Str::kIxImportFilter);
  if (!dlg.m_strDbPath.isEmpty()) request.initialPath = QFileInfo(dlg.m_strDbPath).absolutePath() + u'/';
  const QStringList chosen = FileDialogOfKind(&dlg, request, DialogFolder::kImport);
  return chosen.isEmpty() ? QString() : QFileInfo(chosen.first()).absoluteFilePath();
}

// The new sequence file's name, beside the source by default; empty when
// cancelled or when the name is taken (said so).
QString ChooseNewSequence(CPelmoraDlg& dlg, const QString& source) {
  FileDialogRequest request;
  request.save = true;
  request.defaultExt = QStringLiteral("mdb");
  request.filter = T(Str::kMdbFilter);
  const QFileInfo from(source);
  request.initialPath = from.absolutePath() + u'/' + from.completeBaseName() + QStringLiteral(".mdb");
  const QStringList chosen = FileDialogOfKind(&dlg, request, DialogFolder::kSequence);
  if (chosen.isEmpty() || chosen.first().isEmpty()) return QString();
  // The extension is added before the test, so the name checked is the one that will be written.
  const QFileInfo to(ApplyDefaultExtension(chosen.first(), request.defaultExt));
  if (to.exists() || to.isSymLink()) {
    Tell(dlg, T(Str::kIxTargetExists).arg(QDir::toNativeSeparators(to.absoluteFilePath())), MsgIcon::Warning);
    return QString();
  }
  return to.absoluteFilePath();
}

// The song an FSEQ names, when a file of that name lies beside it (the name
// may carry another machine's folders, with either slash).
QString SongBeside(const QString& source, const QString& song) {
  // Takes the part after the last slash of either sort: "C:\Music\a.mp3" gives "a.mp3". A name
  // ending in a slash gives an empty part, which stops the search.
  const QString name = song.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
  if (name.isEmpty()) return QString();
  const QFileInfo beside(QFileInfo(source).absoluteDir().filePath(name));
  return beside.isFile() ? beside.absoluteFilePath() : QString();
}

// Unknown content is no failure here: the empty result goes on to the import dialog.
std::optional<FileKind> KindOfBytes(const QByteArray& bytes) {
  try {
    return DetectFileKind(bytes, std::nullopt);
  } catch (const InterchangeError&) {
    return std::nullopt;
  }
}
}  // namespace

void OnImportFile(CPelmoraDlg& dlg) {
  const QString source = ChooseSource(dlg);
  if (source.isEmpty()) return;
  const QString config = dlg.m_strConfigPath;
  ImportOptions defaults;
  defaults.channels = ChannelsOfConfig(config);
  QByteArray bytes;
  std::optional<FileKind> kind;
  try {
    bytes = ReadSourceFile(source);
    kind = KindOfBytes(bytes);
    // The result is dropped; the call is made for its exception, so a Maestro file that cannot be
    // read is refused before the options dialog opens.
    if (kind == FileKind::Maestro) ReadMaestroXml(bytes, defaults);  // its sequences and channels, or why not
  } catch (const InterchangeError& e) {
    Tell(dlg, T(Str::kIxRefused).arg(source, e.description));
    return;
  }
  CImportDlg ask(source, bytes, kind, defaults.channels, &dlg);
  if (Ui().RunModal(ask) != IDOK) return;
  ImportOptions o = ask.Options();
  // The dialog was given only the first 16 channels, so the later ones are added to its options
  // here.
  o.extraChannels = ExtraChannelsOfConfig(config);  // channels 17.. to the boards config.ini defines
  const QString target = ChooseNewSequence(dlg, source);
  if (target.isEmpty()) return;

  Imported got;
  try {
    // Works on the bytes read before the dialog, so a change to the source on disk in the meantime
    // has no effect.
    got = ReadInterchange(bytes, o);
    WriteImportedSequence(target, got);
  } catch (const InterchangeError& e) {
    Tell(dlg, T(Str::kIxRefused).arg(source, e.description));
    return;
  } catch (const CEngineError& e) {
    Tell(dlg, T(Str::kIxRefused).arg(source, e.description));
    return;
  }

  QStringList lines;
  lines << (got.reduced ? T(Str::kIxImportDone).arg(source, FileKindCaption(got.kind), target).arg(got.rows.size())
                              .arg(got.sourceFrames).arg(got.largestError, 0, 'f', 2)
                        : T(Str::kIxImportRows).arg(source, FileKindCaption(got.kind), target).arg(got.rows.size()));
  lines << got.notCarried;
  bool warn = !got.notCarried.isEmpty();
  if (got.fileChannels && ask.WriteChannels()) {
    const QString why = WriteChannelsToConfig(config, *got.fileChannels);
    if (why.isEmpty()) {
      lines << T(Str::kIxChannelsWritten).arg(QDir::toNativeSeparators(config));
      dlg.LoadChannelConfigs();
    } else {
      lines << T(Str::kIxChannelsNotWritten).arg(why);
      warn = true;
    }
  } else if (got.fileChannels) {
    lines << T(Str::kIxChannelsKept);
  }
  // Has to follow the channel write above, since the limits are read from config.ini and the
  // file's own may have just replaced them.
  const std::vector<int> outside = RowsOutsideLimits(got.rows, ConfiguredChannelLimits(config));
  if (!outside.empty()) {
    lines << T(Str::kImportRowsOutside).arg(target, RowsOutsideText(outside, kLinesNamed));
    warn = true;
  }
  const QString song = got.song.isEmpty() ? QString() : SongBeside(source, got.song);
  if (!got.song.isEmpty() && song.isEmpty()) lines << T(Str::kIxSongNotFound).arg(got.song);

  // Opened as 载入 opens a file; the current folder moves to it, as there.
  QDir::setCurrent(QFileInfo(target).absolutePath());
  dlg.OpenSequenceAsLoaded(target);
  // The sequence is already open when this message shows, and the song question follows it, so the
  // media file opens last.
  Tell(dlg, lines.join(u'\n'), warn ? MsgIcon::Warning : MsgIcon::None);
  if (!song.isEmpty() &&
      Ui().MessageBox(&dlg, T(Str::kIxOpenSong).arg(QFileInfo(song).fileName()), MsgButtons::OkCancel,
                      MsgIcon::None) == IDOK)
    dlg.OpenMediaFile(song);
}

void OnExportFile(CPelmoraDlg& dlg) {
  if (!SequenceOpenOrTell(&dlg)) return;
  // Only the name without its folder goes to the dialog, and an empty one when no media is open.
  const QString song = dlg.m_bMediaOpened ? QFileInfo(dlg.m_strMediaPath).fileName() : QString();
  CExportDlg ask(song, &dlg);
  if (Ui().RunModal(ask) != IDOK) return;
  ExportOptions o = ask.Options();
  o.channels = ChannelsOfConfig(dlg.m_strConfigPath);
  o.extraChannels = ExtraChannelConfigs(dlg.m_strConfigPath);  // channels 17.. of the boards defined
  o.sourceName = QFileInfo(dlg.m_strDbPath).fileName();

  FileDialogRequest request;
  request.save = true;
  request.confirmOverwrite = true;
  switch (o.kind) {
    case ExportKind::Fseq: request.defaultExt = QStringLiteral("fseq"), request.filter = T(Str::kIxFseqFilter); break;
    case ExportKind::Blender: request.defaultExt = QStringLiteral("json"), request.filter = T(Str::kIxJsonFilter); break;
    default: request.defaultExt = QStringLiteral("csv"), request.filter = T(Str::kIxCsvFilter); break;
  }
  const QFileInfo open(dlg.m_strDbPath);
  request.initialPath = open.absolutePath() + u'/' + open.completeBaseName() + u'.' + request.defaultExt;
  const QStringList chosen = FileDialogOfKind(&dlg, request, DialogFolder::kExport);
  if (chosen.isEmpty() || chosen.first().isEmpty()) return;
  const QString out = QFileInfo(ApplyDefaultExtension(chosen.first(), request.defaultExt)).absoluteFilePath();
  // Canonical paths see through links and "..", so another name for the open sequence is caught
  // too. Both are empty for files that do not exist, and open.exists() keeps two empty paths from
  // counting as the same file.
  if (QFileInfo(out).canonicalFilePath() == open.canonicalFilePath() && open.exists()) {
    Tell(dlg, T(Str::kIxExportIntoOpen), MsgIcon::Warning);
    return;
  }

  SequenceRows seq;
  // The rows come from the open sequence and not from a fresh read of its file; eases is then
  // brought to one entry per row, with Linear for those missing.
  seq.rows = dlg.m_sequence->Records();
  seq.eases = dlg.m_sequence->Eases();
  seq.eases.resize(seq.rows.size(), Ease::Linear);
  Exported written;
  try {
    written = ExportRows(seq, o);
  } catch (const InterchangeError& e) {
    Tell(dlg, T(Str::kIxExportFailed).arg(dlg.m_strDbPath, e.description));
    return;
  }
  // Reached only with complete bytes, so a failed conversion leaves the chosen file as it was.
  const QString why = WriteExportFile(out, written.bytes);
  if (!why.isEmpty()) {
    Tell(dlg, T(Str::kIxExportFailed).arg(out, why));
    return;
  }
  Tell(dlg, T(Str::kIxExportDone).arg(dlg.m_strDbPath, out, ExportKindName(o.kind)).arg(written.rows)
                .arg(written.frames),
       MsgIcon::None);
}
