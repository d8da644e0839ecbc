// New, Load and Save as. New and Load make or open the other file first and
// only then let go of the open one, so a file that cannot be made or read
// leaves the current sequence open and working.
#include "app/PelmoraDlg.h"
#include "sequence/EditGlue.h"
#include "app/FileFolders.h"
#include "app/UiSeam.h"
#include "legacy/JetUi.h"
#include "legacy/SequenceOpen.h"
#include "res/Strings.h"
#include "sequence/RecentSequence.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "sequence/SequenceUi.h"
#include "sequence/SongGlue.h"

void CPelmoraDlg::OnNewDatabase() {
  const QString path = ChooseSequenceFile(this, true, m_strDbPath);
  if (path.isEmpty()) return;
  // The dialog had the operator confirm replacing an existing file.
  CreateSequenceDatabase(path, /*replaceExisting=*/true);
  m_strDbPath = path;
  m_edits->StartHistory();
  m_listRecords->DeleteAllItems();
  SetTitleFromDbPath();
  KeepFolderOf(DialogFolder::kSequence, path);
  KeepRecentSequence(m_strConfigPath, path);
}

void CPelmoraDlg::OnLoadDatabase() {
  const QString path = ChooseSequenceFile(this, false, m_strDbPath);
  if (path.isEmpty()) return;
  OpenSequenceAsLoaded(path);
  KeepFolderOf(DialogFolder::kSequence, path);  // opened: the folder was used
  KeepRecentSequence(m_strConfigPath, path);
  OfferSongOfSequence();
}

void CPelmoraDlg::OfferSongOfSequence() {
  const QString song = SongChosenToOpen(this, *m_sequence, m_bMediaOpened ? m_strMediaPath : QString());
  if (!song.isEmpty()) OpenMediaFile(song);
}

void CPelmoraDlg::OpenSequenceAsLoaded(const QString& path) {
  const JetConversion converted = OpenSequenceFileShowingProgress(this, path);  // a legacy Jet file is converted first
  m_strDbPath = path;
  m_edits->StartHistory();
  m_listRecords->DeleteAllItems();
  FillRecordList();
  SetTitleFromDbPath();
  TellJetConversion(this, converted);
  TellExtraFindings(this, *m_sequence);
}

// A consistent copy of the open file under another name; the open file, the
// list and the title stay as they are.
void CPelmoraDlg::OnSaveDatabaseAs() {
  if (!SequenceOpenOrTell(this)) return;
  const QString path = ChooseSequenceFile(this, true, m_strDbPath);
  if (path.isEmpty()) return;
  const QString why = CopySequenceDatabase(path);
  if (!why.isEmpty()) {
    Ui().MessageBox(this, Str::T(Str::kSaveAsFailed).arg(why), MsgButtons::Ok, MsgIcon::Stop);
    return;
  }
  m_edits->StartHistory();  // edits from here on are edits after the copy
  KeepFolderOf(DialogFolder::kSequence, path);
  KeepRecentSequence(m_strConfigPath, path);
}
