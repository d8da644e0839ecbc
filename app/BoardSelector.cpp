/*
 * Lets the sliders, names, list columns and port menu of one window stand for whichever board is
 * chosen in a combo box. A choice runs ShowBoard, which stores the outgoing board's pose, fetches
 * the incoming one's and refills the controls. The number kept in m_otherBoards as shown is the
 * shared state: the list, the captions and the port connection all look it up, so steps that need
 * the old board must run before it changes.
 */
#include "app/BoardSelector.h"

#include "app/PelmoraDlg.h"
#include "app/WindowBoards.h"
#include "config/ChannelConfig.h"
#include "link/BoardConnection.h"
#include "lang/Language.h"
#include "res/StringsBoards.h"
#include "res/Templates.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "sequence/SequenceDocument.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <algorithm>

namespace {

// Its items and names follow a language chosen later.
class CBoardBox : public QComboBox {
 public:
  CBoardBox(CPelmoraDlg& dlg, QWidget* parent) : QComboBox(parent), m_dlg(dlg) {
    setObjectName(QStringLiteral("boardSelector"));
    Fill();
  }
  // Runs at construction and again on each language change. The index is carried over the rebuild;
  // on the first run it is -1 and becomes 0. Signals stay blocked so that clearing and refilling
  // look like no change of selection.
  void Fill() {
    const int current = currentIndex();
    const bool blocked = blockSignals(true);
    clear();
    for (int n : m_dlg.m_otherBoards->Numbers()) {
      const BoardConfig* c = m_dlg.m_otherBoards->Config(n);
      addItem(BoardTitle(n, c ? c->name : QString()), n);
    }
    setCurrentIndex(current < 0 ? 0 : current);
    blockSignals(blocked);
    setAccessibleName(Str::T(Str::kBoardSelectorName));
    setToolTip(Str::T(Str::kBoardSelectorTip));
    setAccessibleDescription(toolTip());
  }

 protected:
  void changeEvent(QEvent* e) override {
    if (e->type() == QEvent::LanguageChange) Fill();
    QComboBox::changeEvent(e);
  }

 private:
  CPelmoraDlg& m_dlg;
};

// The record list's 16 channel columns: the shown board's values and names.
void ShowBoardInList(CPelmoraDlg& dlg) {
  CWindowBoards& boards = *dlg.m_otherBoards;
  CRecordList* list = dlg.m_listRecords;
  auto* model = list ? qobject_cast<CRecordListModel*>(list->model()) : nullptr;
  if (!model) return;
  const int board = boards.Shown();
  const BoardConfig* config = boards.Config(board);
  for (int i = 0; i < kChannelCount; ++i)
    model->SetColumnTitle(2 + i, config ? ShownChannelName(config->FirstChannel() + i, config->channels[size_t(i)].name)
                                        : ShownChannelName(i + 1, dlg.m_strColumnNames[size_t(i)]));
  // Stays empty when the shown board has no config or no sequence is open, and the model is then
  // handed an empty set.
  std::vector<std::array<int, 16>> shown;
  if (config && IsSequenceOpen()) {
    std::vector<PlayRow> rows(size_t(list->GetItemCount()));
    boards.AttachBoards(rows, *dlg.m_sequence);
    // Extra boards start at 2, so board 3 reads element 1. A row with fewer boards gives a default
    // pose, which keeps one entry for each row.
    for (const PlayRow& r : rows)
      shown.push_back(size_t(board - 2) < r.boards.size() ? r.boards[size_t(board - 2)] : Pose{});
  }
  model->SetShownChannels(std::move(shown));
}

}  // namespace

void BuildBoardSelector(CPelmoraDlg& dlg) {
  if (!dlg.m_otherBoards->Any()) return;
  QLabel* first = qobject_cast<QLabel*>(dlg.GetDlgItem(ChannelLabelId(1)));
  QLabel* last = qobject_cast<QLabel*>(dlg.GetDlgItem(ChannelLabelId(16)));
  if (!first || !last) return;
  auto* box = new CBoardBox(dlg, first->parentWidget());
  // Above the channels' names, at the right end of the channel frame's title line.
  const int h = std::min(box->sizeHint().height(), first->geometry().top() - 2);  // clear of the names
  const int w = std::max(box->sizeHint().width(), 3 * last->width());
  // With the labels' top at 40 and a hint of 24 the box is 24 high at y 14; with the top at 20 it
  // shrinks to 18 and sits at y 0.
  box->setGeometry(last->geometry().right() - w, std::max(0, first->geometry().top() - h - 2), w, h);
  box->show();
  // The signal activated comes only from the operator's choice, so setting the index in code never
  // switches boards. The item's data carries the board number, which is not the index.
  QObject::connect(box, &QComboBox::activated, &dlg,
                   [&dlg, box](int index) { ShowBoard(dlg, box->itemData(index).toInt()); });
  // The list's lines changed: the shown board's columns follow, once the change is whole.
  if (QAbstractItemModel* lines = dlg.m_listRecords ? dlg.m_listRecords->model() : nullptr) {
    auto follow = [&dlg] {
      if (dlg.m_otherBoards->Shown() != 1) ShowBoardInList(dlg);
    };
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
      QObject::connect(lines, signal, &dlg, follow, Qt::QueuedConnection);
    QObject::connect(lines, &QAbstractItemModel::modelReset, &dlg, follow, Qt::QueuedConnection);
  }
}

namespace {

// The "串口" menu goes over to `to`'s connection.
void MovePortMenu(CBoardConnection& from, CBoardConnection& to) {
  QMenu* menu = from.Menu();
  if (!menu || &from == &to) return;
  from.DetachMenu();
  to.AttachMenu(menu);
}

}  // namespace

// Falls back to the window's own connection when the shown board has none listed.
CBoardConnection& ShownPortConnection(CPelmoraDlg& dlg) {
  CBoardConnection* shown = dlg.m_otherBoards->Connection(dlg.m_otherBoards->Shown());
  return shown ? *shown : *dlg.m_board;
}

void ShowBoardCaptions(CPelmoraDlg& dlg) {
  CWindowBoards& boards = *dlg.m_otherBoards;
  if (const BoardConfig* config = boards.Config(boards.Shown())) {
    for (int i = 0; i < kChannelCount; ++i) {
      dlg.m_strNameCh[size_t(i)] = ShownChannelName(config->FirstChannel() + i, config->channels[size_t(i)].name);
      dlg.SetDlgItemText(ChannelLabelId(i + 1), dlg.m_strNameCh[size_t(i)]);
    }
    ShowBoardInList(dlg);
  }
  ShownPortConnection(dlg).ShowState();
}

void ShowBoard(CPelmoraDlg& dlg, int board) {
  CWindowBoards& boards = *dlg.m_otherBoards;
  if (board == boards.Shown()) return;
  // Taken before boards.Show changes the shown number; later the same call would give the new
  // board's connection and the menu would not move.
  CBoardConnection& before = ShownPortConnection(dlg);
  dlg.UpdateData(true);
  if (boards.Shown() == 1)  // board 1's names and ranges, for those who show every board (the timeline's lanes)
    for (size_t i = 0; i < kChannelCount; ++i) {
      boards.board1Names[i] = dlg.m_strLabelNames[i];
      if (QSlider* s = dlg.m_sliderCh[i]) boards.board1Ranges[i] = {s->minimum(), s->maximum()};
    }
  // Hands over the pose just read from the controls and gets back the one kept for the new board.
  const Pose pose = boards.Show(board, dlg.m_nPosCh);
  const BoardConfig* config = boards.Config(board);
  const std::array<ChannelConfig, kChannelCount> channels =
      config ? config->channels : ReadAllChannelConfigs(dlg.m_iniFile).channels;
  const int first = config ? config->FirstChannel() : 1;
  for (int i = 0; i < kChannelCount; ++i) {
    const ChannelConfig& c = channels[size_t(i)];
    if (QSlider* s = dlg.m_sliderCh[size_t(i)]) {
      const bool blocked = s->blockSignals(true);  // no live-control notification from here
      // Ranges go in before the positions. A slider clamps to its range, so a position of 150 set
      // while the old maximum was still 100 would end up as 100.
      s->setRange(c.minLimit, c.maxLimit);
      s->blockSignals(blocked);
    }
    dlg.m_strLabelNames[size_t(i)] = c.name;
    dlg.m_strNameCh[size_t(i)] = ShownChannelName(first + i, c.name);
  }
  dlg.m_nPosCh = pose;
  dlg.m_nValueCh = pose;
  dlg.EnableChannelSliders(dlg.m_bSlidersEnabled);
  dlg.UpdateData(false);
  ShowBoardInList(dlg);
  // The shown number is the new board's by now, so this call yields the connection the menu goes
  // to.
  MovePortMenu(before, ShownPortConnection(dlg));
}
