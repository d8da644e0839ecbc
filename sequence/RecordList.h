// The record list: a report-style list whose line n shows row index n of the
// open sequence. Lines hold the step time and the 16 positions; column 0
// numbers them from 1. The selection mark is the line last selected, -1 when
// there is none.
#pragma once

#include "safety/SpeedLimit.h"
#include "sequence/MoveMarks.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>
#include <array>
#include <vector>

class QTimer;

using RecordLine = std::array<int, 17>;  // step time, then channels 1..16

class CRecordListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;

  void SetColumnTitles(const QStringList& titles);
  void SetColumnTitle(int column, const QString& title);
  void AppendLine(const RecordLine& line);
  void AppendLines(const std::vector<RecordLine>& lines);
  void SetLines(std::vector<RecordLine> lines);
  void Clear();
  const RecordLine& Line(int n) const { return m_lines[size_t(n)]; }
  // Lines placed before line `at` (at the end when at is the count), taken
  // out, or rewritten; later lines are renumbered.
  void InsertLines(int at, const std::vector<RecordLine>& lines);
  void RemoveLines(int at, int count);
  void SetLine(int n, const RecordLine& line);
  // The 16 channel columns show `shown[row]` instead of the line's channels
  // 1..16 (another board's, chosen above the sliders); empty: the lines'
  // own. Line() stays board 1's; the too-fast and out-of-range marks are
  // those of the board shown (each line a move of its channels from the line
  // before's), and the speed limit's marks, board 1's, are shown with board 1
  // only.
  void SetShownChannels(std::vector<std::array<int, 16>> shown);

  // Marks of moves the board cannot make: each line is a move from the line
  // before (the first from 125 on every channel). A channel cell whose rate
  // is above 400 answers true to this role and carries the mark colours; a
  // cell whose value differs from the line before is bold; the line's tooltip
  // names the too-fast channels, their rates and the shortest step time that
  // keeps them within 400. A value the board does not get as it is (a
  // position outside 0..250, a step time outside 0..5000) is marked the same
  // way, in its own cell, and the tooltip says what the board gets instead.
  // Worked out from two lines whenever asked, so the
  // marks follow every change of lines at no cost to the change.
  static constexpr int kTooFastRole = Qt::UserRole + 1;

  // Speed limits per channel (safety/SpeedLimit.h): a channel cell of a line
  // the limit makes late ("限速") answers true to this role, carries its own
  // mark colours and says how late in the tooltip and accessible text. The
  // lateness of every line is worked out from all the lines before it, once
  // after each change, and only while some channel has a limit.
  static constexpr int kLimitedRole = Qt::UserRole + 2;
  void SetSpeedLimits(const SpeedLimit::Limits& limits);
  // How late channel k (1..16) of line n arrives under the limits, 0 when on time.
  int LimitedLateMs(int n, int k) const;

 private:
  void LimitsChanged();
  QString LimitedTip(int row) const;
  QVariant MarkData(int row, int col, int role) const;
  QString TooFastTip(int row) const;
  // Line `row` with the channels shown (m_shown's where it has the row).
  RecordLine ShownLine(int row) const;
  MoveMarks LineMarks(int row) const;
  QString ChannelTitle(int k) const;
  static QString OutOfRangeStepText(int stepTime);
  QStringList m_titles;
  std::vector<RecordLine> m_lines;
  SpeedLimit::Limits m_limits{};
  bool m_anyLimit = false;
  mutable std::vector<SpeedLimit::LimitedRow> m_limited;  // empty: to be worked out again
  std::vector<std::array<int, 16>> m_shown;
};

class CRecordList : public QTableView {
  Q_OBJECT
 public:
  explicit CRecordList(QWidget* parent = nullptr);

  // Columns: titles and widths in pixels, all centred.
  void InsertColumns(const QStringList& titles, const QList<int>& widths);
  // Retitles one column (a change of language), its width kept.
  void SetColumnTitle(int column, const QString& title);
  int GetItemCount() const;
  void AppendLine(const RecordLine& line);
  void AppendLines(const std::vector<RecordLine>& lines);  // one insertion for many lines
  void SetLines(std::vector<RecordLine> lines);
  void DeleteAllItems();  // also clears the selection mark
  void InsertLines(int at, const std::vector<RecordLine>& lines);
  void RemoveLines(int at, int count);
  void SetLine(int n, const RecordLine& line);
  const RecordLine& Line(int n) const { return m_model->Line(n); }
  void SetSpeedLimits(const SpeedLimit::Limits& limits) { m_model->SetSpeedLimits(limits); }
  QString ItemText(int line, int column) const;

  int GetSelectionMark() const;
  // Selects and focuses line n (clearing any other) and makes it the mark.
  void SetSelectionMark(int n);
  // Every selected line, in order (Shift and Ctrl select several); the mark
  // is one of them, the line last clicked.
  std::vector<int> SelectedLines() const;
  // Selects `lines` (clearing any other) with `mark` as the mark among them.
  void SelectLines(const std::vector<int>& lines, int mark);

  // Track-select: the selection follows a pointer that rests on a line, and
  // a wheel notch moves it with the lines. Off, only clicks and keys select;
  // the line under the pointer is highlighted.
  void SetTrackSelect(bool on);
  bool TrackSelect() const { return m_trackSelect; }
  int HoverRow() const { return m_hoverRow; }  // the line under the pointer, -1 for none

 signals:
  void ClickNotify();           // any click in the list, on a line or not
  void KeyDownNotify(int key);  // a key pressed while the list has the focus

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  // Home/End (with Ctrl or not) go to the first/last line, Shift extending
  // the selection from its anchor, as in the timeline's blocks lane; every
  // other key moves as a table does.
  void keyPressEvent(QKeyEvent* e) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void leaveEvent(QEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  void Hover(int row);
  CRecordListModel* m_model;
  QTimer* m_hover;  // with track-select, the selection follows a pointer that rests on a line
  int m_hoverRow = -1;
  bool m_trackSelect = false;
};
