// A show in step with other players. Following (--sync-remote): a master's
// file name means the item whose sequence has its base name (startup and
// idle included, the listed items first), or the one --sync-map names; its
// start is a start as a trigger's is (idle interrupted, an item playing
// only when it says restart), playing that item once from the master's
// place on the master's clock; its stop ends the item as its end does (its
// `then` follows); a sync packet while the item does not play joins late.
// Every other item plays on its own clock. Leading (--sync-master): each
// item's rows send a start, sync packets and a stop.
#include "showlist/ShowHost.h"

#include "play/PlaySession.h"
#include "showlist/ShowDeck.h"
#include "sync/SlewClock.h"
#include "sync/SyncSender.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QTimer>

namespace {
bool SameFile(const QString& a, const QString& b) { return !a.isEmpty() && QFileInfo(a) == QFileInfo(b); }
}  // namespace

QString CShowHost::StartSync() {
  const SyncOptions& o = m_setup.sync;
  if (o.Leading()) {
    m_sender = std::make_unique<CSyncSender>(o.masterTargets, o.stepMs);
    m_deck->onStarted = [this](const QString& sequence, const QString& media, qint64 placeNs) {
      m_sender->Start(sequence, media, placeNs);
    };
    m_deck->onStopped = [this] { m_sender->Stop(); };
    m_deck->Session().onRowWritten = [this](const WrittenRow& row) {
      if (!row.rowStart || row.line < 0) return;
      CPlaybackEngine& engine = m_deck->Session().Engine();
      m_sender->Row(engine.PlaceOfLine(row.line), engine.NowNs() - row.dueNs);
    };
  }
  if (!o.Following()) return {};
  m_follow = new CSyncFollow(*this, qint64(o.offsetMs) * PlaySchedule::kNsPerMs, this);
  return m_follow->Listen(QHostAddress(m_setup.remote.listen), o.remotePort, m_setup.remote.allow, ItemFiles());
}

// The items' sequences are the files a master's names may mean; --sync-map's
// files are taken from the show file's folder, as the show's own paths are.
CSyncFiles CShowHost::ItemFiles() const {
  const ::Show& show = m_runner->CurrentShow();
  QStringList files;
  for (const ShowItem& item : show.items) files << item.sequence;
  if (show.idle) files << show.idle->sequence;
  if (show.startup) files << show.startup->sequence;
  files.removeAll(QString());
  const QDir folder = QFileInfo(m_setup.showFile).dir();
  QMap<QString, QString> mapped;
  for (auto it = m_setup.sync.mapped.cbegin(); it != m_setup.sync.mapped.cend(); ++it)
    mapped.insert(it.key(), QDir::cleanPath(folder.absoluteFilePath(it.value())));
  return CSyncFiles::Among(files, mapped);
}

// The first item whose sequence is the file the master names.
const ShowItem* CShowHost::HeldItem() const {
  const ::Show& show = m_runner->CurrentShow();
  for (const ShowItem& item : show.items)
    if (SameFile(item.sequence, m_heldFile)) return &item;
  if (show.idle && SameFile(show.idle->sequence, m_heldFile)) return &*show.idle;
  if (show.startup && SameFile(show.startup->sequence, m_heldFile)) return &*show.startup;
  return nullptr;
}

bool CShowHost::HoldFile(const QString& file) {
  const QString before = m_heldFile;
  m_heldFile = file;
  if (HeldItem() && !m_quitting) return true;
  m_heldFile = before;
  return false;
}

std::vector<PlayRow> CShowHost::HeldRows() {
  const ShowItem* item = HeldItem();
  return item ? m_deck->RowsOf(item->sequence) : std::vector<PlayRow>{};
}

bool CShowHost::PlaysHeld() {
  const ShowItem* item = HeldItem();
  return item && m_deck->Following() && m_runner->Status().playing == item->name;
}

void CShowHost::PrepareHeld() {
  if (const ShowItem* item = HeldItem(); item && !m_deck->IsPlaying()) m_deck->Prepare(*item, &m_follow->Clock());
}

void CShowHost::PlayHeld(int line) {
  const ShowItem* item = HeldItem();
  if (!item || m_quitting) return;
  if (PlaysHeld()) return m_deck->Resume(line);
  m_deck->FollowNext(line, &m_follow->Clock());
  m_runner->Play(item->name);
  m_deck->FollowNext(-1, nullptr);
}

// A halted item that nothing plays again (the master beyond its end, or
// another file named) ends as its end does.
void CShowHost::HaltHeld() {
  if (!PlaysHeld()) return;
  m_deck->Halt();
  QTimer::singleShot(0, this, [this] {
    if (m_deck->Halted()) m_deck->EndFollowed();
  });
}

void CShowHost::MasterStopped() {
  if (PlaysHeld()) m_deck->EndFollowed();
}
