/*
 * Shows the sequence's lines in a table and marks the cells whose moves are too fast, out of range
 * or late under a speed limit. The model holds the lines and works the marks out when the view
 * asks, comparing a line with the one before; lateness depends on all earlier lines, so it is
 * cached and emptied whenever lines or limits change. The view forwards edits to the model and
 * adds selection, hover and key handling. A delegate between them asks the model's own roles so
 * that marked cells keep their colours under the selection.
 */
#include "sequence/RecordList.h"

#include "res/Strings.h"
#include "res/StringsEdit.h"
#include "res/StringsSafety.h"
#include "sequence/MoveMarks.h"

#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

int CRecordListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_lines.size());
}

int CRecordListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_titles.size());
}

QVariant CRecordListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || size_t(index.row()) >= m_lines.size()) return {};
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
  // Everything but the display text, the alignment and the accessible text goes to MarkData,
  // tooltip and colours included.
  if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return MarkData(index.row(), index.column(), role);
  const int col = index.column();
  if (col == 0) return QString::number(index.row() + 1);  // the line's number
  // Column 5 is channel 4: it comes from m_shown[row][3] when another board is shown, and
  // otherwise from m_lines[row][4], where index 0 is the step time. A row that m_shown does not
  // reach falls back to the line's own values.
  if (col >= 2 && col - 2 < 16 && size_t(index.row()) < m_shown.size())
    return QString::number(m_shown[size_t(index.row())][size_t(col - 2)]);
  if (col - 1 < 17) return QString::number(m_lines[size_t(index.row())][size_t(col - 1)]);
  return {};
}

void CRecordListModel::SetShownChannels(std::vector<std::array<int, 16>> shown) {
  // Rows are matched to lines by index alone, and inserting or removing lines does not shift them.
  // The lateness cache can stay, since it is built from m_lines and is not consulted while m_shown
  // has rows.
  m_shown = std::move(shown);
  if (!m_lines.empty()) emit dataChanged(index(0, 1), index(int(m_lines.size()) - 1, 17));  // values and marks
}

QVariant CRecordListModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal) return {};
  if (role == Qt::DisplayRole && section < m_titles.size()) return m_titles[section];
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
  return {};
}

void CRecordListModel::SetColumnTitles(const QStringList& titles) {
  // A reset, because the number of titles is also the number of columns.
  beginResetModel();
  m_titles = titles;
  endResetModel();
}

void CRecordListModel::SetColumnTitle(int column, const QString& title) {
  if (column < 0 || column >= m_titles.size() || m_titles[column] == title) return;
  m_titles[column] = title;
  emit headerDataChanged(Qt::Horizontal, column, column);
}

void CRecordListModel::AppendLine(const RecordLine& line) {
  m_limited.clear();
  const int n = int(m_lines.size());
  beginInsertRows({}, n, n);
  m_lines.push_back(line);
  endInsertRows();
}

void CRecordListModel::AppendLines(const std::vector<RecordLine>& lines) {
  m_limited.clear();
  if (lines.empty()) return;
  const int n = int(m_lines.size());
  // Qt takes the last row inclusively: 3 lines added to 10 are rows 10 to 12, hence the -1. An
  // empty list would give a last row before the first, so it has returned already.
  beginInsertRows({}, n, n + int(lines.size()) - 1);
  m_lines.insert(m_lines.end(), lines.begin(), lines.end());
  endInsertRows();
}

void CRecordListModel::SetLines(std::vector<RecordLine> lines) {
  m_limited.clear();
  beginResetModel();
  m_lines = std::move(lines);
  endResetModel();
}

void CRecordListModel::Clear() { SetLines({}); }

void CRecordListModel::InsertLines(int at, const std::vector<RecordLine>& lines) {
  m_limited.clear();
  if (lines.empty()) return;
  beginInsertRows({}, at, at + int(lines.size()) - 1);
  // `at` is not checked here; it must lie in 0..count, and the count itself appends.
  m_lines.insert(m_lines.begin() + at, lines.begin(), lines.end());
  endInsertRows();
}

void CRecordListModel::RemoveLines(int at, int count) {
  m_limited.clear();
  if (count <= 0) return;
  beginRemoveRows({}, at, at + count - 1);
  // The range at..at + count - 1 must exist; the erase takes its end exclusively, while
  // beginRemoveRows above takes it inclusively.
  m_lines.erase(m_lines.begin() + at, m_lines.begin() + at + count);
  endRemoveRows();
}

void CRecordListModel::SetLine(int n, const RecordLine& line) {
  m_lines[size_t(n)] = line;
  // The number of lines is unchanged here, so the size test in LimitedLateMs would not notice the
  // new values. The cache has to be emptied before dataChanged makes the view ask again.
  m_limited.clear();
  // The next line's marks are worked out against this one (and, under a
  // speed limit, every later line's lateness).
  const int last = m_anyLimit ? rowCount() - 1 : std::min(n + 1, rowCount() - 1);
  emit dataChanged(index(n, 0), index(last, columnCount() - 1));
}

namespace {
// The mark of a too-fast cell: white on a deep red, readable in light and dark palettes.
const QColor kTooFastBackground(0xB7, 0x1C, 0x1C);
const QColor kTooFastText(Qt::white);
// A channel cell a speed limit makes late: white on a deep amber, apart from the too-fast red.
const QColor kLimitedBackground(0x9A, 0x4A, 0x00);

// Drops the step time: channel k moves from line[k] to p[k - 1].
Pose PoseOf(const RecordLine& line) {
  Pose p;
  for (int k = 0; k < 16; ++k) p[size_t(k)] = line[size_t(k + 1)];
  return p;
}

}  // namespace

// Replaces only the channels; the step time at index 0 stays the line's own, whichever board is
// shown.
RecordLine CRecordListModel::ShownLine(int row) const {
  RecordLine line = m_lines[size_t(row)];
  if (size_t(row) < m_shown.size()) std::copy(m_shown[size_t(row)].begin(), m_shown[size_t(row)].end(), line.begin() + 1);
  return line;
}

// Both lines are taken as shown, so a move is judged within one board and not between two. Row 0
// has no line before it and passes null instead.
MoveMarks CRecordListModel::LineMarks(int row) const {
  const RecordLine line = ShownLine(row);
  if (row == 0) return MarksOf(nullptr, line[0], PoseOf(line));
  const Pose before = PoseOf(ShownLine(row - 1));
  return MarksOf(&before, line[0], PoseOf(line));
}

namespace {
// Whether cell k of a line carries a mark: k 0 is the step time, 1..16 the channels.
bool Marked(const MoveMarks& m, int k) {
  // The step time has no bit in the masks, and k - 1 would be a negative shift. Channel 1 is bit 0
  // and channel 16 is bit 15.
  if (k == 0) return m.stepTimeOutOfRange;
  const quint16 bit = quint16(1u << (k - 1));
  return ((m.tooFast | m.outOfRange) & bit) != 0;
}
}  // namespace

QVariant CRecordListModel::MarkData(int row, int col, int role) const {
  // Answered before the column is looked at, so the tooltip is the same across the whole line, its
  // number included.
  if (role == Qt::ToolTipRole) {
    const QString fast = TooFastTip(row), limited = m_anyLimit ? LimitedTip(row) : QString();
    return fast.isEmpty() || limited.isEmpty() ? fast + limited : fast + u'\n' + limited;
  }
  const int k = col - 1;  // the step time in column 1, channel k in column k + 1
  if (k < 0 || k > 16) return {};
  // With no bit set for the step time, the `changed` test below fails for it and it is not shown
  // bold.
  const quint16 bit = k == 0 ? 0 : quint16(1u << (k - 1));
  switch (role) {
    case kTooFastRole: return Marked(LineMarks(row), k);
    case kLimitedRole: return LimitedLateMs(row, k) > 0;
    case Qt::BackgroundRole:
      // Too fast or out of range is tested before lateness, so a cell with both takes the red; the
      // amber appears on cells that are late and nothing else.
      if (Marked(LineMarks(row), k)) return kTooFastBackground;
      if (LimitedLateMs(row, k) > 0) return kLimitedBackground;
      return {};
    case Qt::ForegroundRole:
      if (Marked(LineMarks(row), k) || LimitedLateMs(row, k) > 0) return kTooFastText;
      return {};
    case Qt::FontRole:
      if (LineMarks(row).changed & bit) {
        QFont bold;
        bold.setBold(true);
        return bold;
      }
      return {};
    case Qt::AccessibleDescriptionRole: {
      const MoveMarks m = LineMarks(row);
      const int value = ShownLine(row)[size_t(k)];
      if (k == 0) return m.stepTimeOutOfRange ? OutOfRangeStepText(value) : QVariant();
      QStringList said;
      if (m.outOfRange & bit) said << Str::T(Str::kCellOutOfRange).arg(value).arg(WirePosition(value));
      // Too fast replaces the plain "changed" text, whereas out of range and lateness are said in
      // addition to either.
      if (m.tooFast & bit) said << Str::T(Str::kCellTooFast).arg(m.rates[size_t(k - 1)]);
      else if (m.changed & bit) said << Str::T(Str::kCellChanged);
      if (const int late = LimitedLateMs(row, k); late > 0) said << Str::T(Str::kCellLimited).arg(late);
      return said.isEmpty() ? QVariant() : QVariant(said.join(Str::T(Str::kListSeparator)));
    }
    default: return {};
  }
}

QString CRecordListModel::OutOfRangeStepText(int stepTime) {
  return Str::T(Str::kStepOutOfRange).arg(stepTime).arg(kMaxStepTimeMs).arg(WireDuration(stepTime) * 20);
}

// Channel k's title sits at k + 1, after the number and time columns: channel 1 is title 2.
QString CRecordListModel::ChannelTitle(int k) const {
  const QString title = k + 1 < m_titles.size() ? m_titles[k + 1] : QString();
  // A channel without a name of its own (none, or the default name a new
  // config.ini gives it, which is the same in every language) is named by
  // its number alone.
  const QString plain = Str::T(Str::kChannelNoName).arg(k);
  const bool unnamed = title.isEmpty() || title == plain || title == Str::Name(Str::kChannelSection).arg(k);
  return unnamed ? plain : Str::T(Str::kChannelWithName).arg(k).arg(title);
}

QString CRecordListModel::TooFastTip(int row) const {
  const MoveMarks m = LineMarks(row);
  QStringList text;
  if (m.tooFast) {
    text << Str::T(Str::kTooFastHead).arg(row + 1);
    for (int k = 1; k <= 16; ++k) {
      if (!(m.tooFast & (1u << (k - 1)))) continue;
      // The starting value has to match what LineMarks compared against: the shown line before, or
      // kFirstRowFrom on every channel for the first row.
      const int from = row == 0 ? kFirstRowFrom : ShownLine(row - 1)[size_t(k)];
      text << Str::T(Str::kTooFastChannel).arg(ChannelTitle(k)).arg(from).arg(ShownLine(row)[size_t(k)]).arg(
                  m.rates[size_t(k - 1)]);
    }
    text << Str::T(Str::kTooFastShortest).arg(m.shortestStepTime).arg(m_lines[size_t(row)][0]);
  }
  if (m.outOfRange || m.stepTimeOutOfRange) {
    text << Str::T(Str::kOutOfRangeHead).arg(row + 1);
    if (m.stepTimeOutOfRange) text << OutOfRangeStepText(m_lines[size_t(row)][0]);
    for (int k = 1; k <= 16; ++k) {
      if (!(m.outOfRange & (1u << (k - 1)))) continue;
      const int value = ShownLine(row)[size_t(k)];
      text << Str::T(Str::kOutOfRangeChannel).arg(ChannelTitle(k)).arg(value).arg(WirePosition(value));
    }
  }
  return text.join(u'\n');
}

void CRecordListModel::SetSpeedLimits(const SpeedLimit::Limits& limits) {
  if (limits == m_limits) return;
  m_limits = limits;
  // Must follow the new limits at once: it decides whether LimitedLateMs computes anything and how
  // far SetLine refreshes.
  m_anyLimit = SpeedLimit::AnyLimit(limits);
  m_limited.clear();
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int CRecordListModel::LimitedLateMs(int n, int k) const {
  // The limits are board 1's: another board shown has none of them.
  if (!m_anyLimit || !m_shown.empty() || k < 1 || k > 16 || n < 0 || size_t(n) >= m_lines.size()) return 0;
  // An emptied cache differs in size from the lines, which triggers one computation for all rows;
  // later cells read the result. It runs from the const data path, which is why the member is
  // mutable. The start pose is kFirstRowFrom on every channel, as for the too-fast marks.
  if (m_limited.size() != m_lines.size()) {
    std::vector<BoardPath::Row> rows;
    rows.reserve(m_lines.size());
    for (const RecordLine& line : m_lines) rows.push_back({line[0], PoseOf(line)});
    Pose before;
    before.fill(kFirstRowFrom);
    m_limited = SpeedLimit::LimitedRows(before, rows, m_limits);
  }
  return m_limited[size_t(n)].lateByChannel[size_t(k - 1)];
}

QString CRecordListModel::LimitedTip(int row) const {
  QStringList text;
  for (int k = 1; k <= 16; ++k) {
    const int late = LimitedLateMs(row, k);
    if (late <= 0) continue;
    if (text.isEmpty()) text << Str::T(Str::kLimitedHead).arg(row + 1);
    // Reading the limit needs one to be set on channel k; the lateness test above is what this
    // relies on. The heading goes in with the first late channel, so a line without any gives an
    // empty string.
    text << Str::T(Str::kLimitedChannel).arg(ChannelTitle(k)).arg(*m_limits[size_t(k - 1)]).arg(late);
  }
  return text.join(u'\n');
}

namespace {
// A too-fast cell keeps its mark on the selected line too. The line under the
// pointer is highlighted (not selected) in a tint of the selection's colour.
class CMarkDelegate : public QStyledItemDelegate {
 public:
  explicit CMarkDelegate(CRecordList* list) : QStyledItemDelegate(list), m_list(list) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const bool tooFast = index.data(CRecordListModel::kTooFastRole).toBool() ||
                         index.data(CRecordListModel::kLimitedRole).toBool();
    // A selected cell would be painted in the highlight colour over the model's background, hiding
    // the mark.
    if (tooFast) option->state &= ~QStyle::State_Selected;
    // The tint replaces the background brush, so marked cells are left out as well as selected
    // ones.
    if (!tooFast && index.row() == m_list->HoverRow() && !(option->state & QStyle::State_Selected)) {
      QColor tint = option->palette.color(QPalette::Highlight);
      tint.setAlpha(60);
      option->backgroundBrush = tint;
    }
  }

 private:
  CRecordList* m_list;
};
}  // namespace

CRecordList::CRecordList(QWidget* parent)
    : QTableView(parent), m_model(new CRecordListModel(this)), m_hover(new QTimer(this)) {
  // Also creates the selection model that the mark and the selected lines are read from.
  setModel(m_model);
  setItemDelegate(new CMarkDelegate(this));
  setSelectionMode(QAbstractItemView::ExtendedSelection);  // Shift and Ctrl select several
  setSelectionBehavior(QAbstractItemView::SelectRows);  // whole-line selection
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(true);
  setWordWrap(false);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  horizontalHeader()->setSectionsMovable(true);  // headers may be dragged into another order
  horizontalHeader()->setHighlightSections(false);
  // Without tracking, Qt sends move events only while a button is held, and the hover line would
  // not follow the pointer.
  setMouseTracking(true);
  // With track-select, a pointer resting on a line for the system's hover time selects it.
  m_hover->setSingleShot(true);
  m_hover->setInterval(400);
  connect(m_hover, &QTimer::timeout, this, [this] {
    // The row is checked again because lines may have been removed while the timer ran.
    if (m_hoverRow >= 0 && m_hoverRow < GetItemCount()) SetSelectionMark(m_hoverRow);
  });
}

void CRecordList::InsertColumns(const QStringList& titles, const QList<int>& widths) {
  // Titles go first: they create the columns, and a width set on a column that does not exist is
  // ignored.
  m_model->SetColumnTitles(titles);
  for (int i = 0; i < widths.size(); ++i) setColumnWidth(i, widths[i]);
}

void CRecordList::SetColumnTitle(int column, const QString& title) { m_model->SetColumnTitle(column, title); }

int CRecordList::GetItemCount() const { return m_model->rowCount(); }

void CRecordList::AppendLine(const RecordLine& line) { m_model->AppendLine(line); }

void CRecordList::AppendLines(const std::vector<RecordLine>& lines) { m_model->AppendLines(lines); }

void CRecordList::SetLines(std::vector<RecordLine> lines) {
  m_model->SetLines(std::move(lines));
  // A mark from the old lines would name an unrelated new one, so none is left.
  setCurrentIndex({});
}

void CRecordList::InsertLines(int at, const std::vector<RecordLine>& lines) { m_model->InsertLines(at, lines); }

void CRecordList::RemoveLines(int at, int count) { m_model->RemoveLines(at, count); }

void CRecordList::SetLine(int n, const RecordLine& line) { m_model->SetLine(n, line); }

void CRecordList::DeleteAllItems() {
  m_model->Clear();
  setCurrentIndex({});
}

QString CRecordList::ItemText(int line, int column) const {
  // A line or column outside the table yields an invalid index and so an empty string.
  return m_model->data(m_model->index(line, column), Qt::DisplayRole).toString();
}

// The mark is the line last selected. Qt also makes a line current without
// selecting it (the first line, when the list takes the focus with nothing
// selected); such a line is not marked, so no command acts on a line the
// operator cannot see chosen.
int CRecordList::GetSelectionMark() const {
  const QModelIndex cur = currentIndex();
  if (!cur.isValid() || !selectionModel()->isRowSelected(cur.row(), {})) return -1;
  return cur.row();
}

void CRecordList::SetSelectionMark(int n) {
  // Any n outside the list, -1 for instance, removes both the mark and the selection.
  if (n < 0 || n >= GetItemCount()) {
    setCurrentIndex({});
    clearSelection();
    return;
  }
  const QModelIndex idx = m_model->index(n, 0);
  // The flags are given explicitly so that a Shift or Ctrl key held at the time cannot turn this
  // into an extended selection.
  selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  scrollTo(idx);
}

std::vector<int> CRecordList::SelectedLines() const {
  std::vector<int> lines;
  for (const QModelIndex& i : selectionModel()->selectedRows()) lines.push_back(i.row());
  // Qt returns the rows in the order of the selection's ranges, not by row number.
  std::sort(lines.begin(), lines.end());
  return lines;
}

void CRecordList::SelectLines(const std::vector<int>& lines, int mark) {
  QItemSelection selection;
  for (int n : lines)
    if (n >= 0 && n < GetItemCount()) selection.select(m_model->index(n, 0), m_model->index(n, m_model->columnCount() - 1));
  if (mark >= 0 && mark < GetItemCount()) {
    selectionModel()->setCurrentIndex(m_model->index(mark, 0), QItemSelectionModel::NoUpdate);
    scrollTo(m_model->index(mark, 0));
  }
  selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CRecordList::SetTrackSelect(bool on) {
  m_trackSelect = on;
  // A timer already running would otherwise still select its line after track-select is turned
  // off.
  if (!on) m_hover->stop();
}

void CRecordList::Hover(int row) {
  // Moving within one line does not restart the timer, so the 400 ms count from entering the line.
  if (row == m_hoverRow) return;
  m_hoverRow = row;
  // Both the line left and the line entered change, and the delegate reads m_hoverRow, which is
  // already updated.
  viewport()->update();
  if (row >= 0 && m_trackSelect) m_hover->start(); else m_hover->stop();
}

void CRecordList::mouseReleaseEvent(QMouseEvent* e) {
  // The table finishes its own selection first, so a ClickNotify slot that reads the mark sees the
  // result of this click.
  QTableView::mouseReleaseEvent(e);
  if (e->button() == Qt::LeftButton) emit ClickNotify();
}

void CRecordList::mouseMoveEvent(QMouseEvent* e) {
  QTableView::mouseMoveEvent(e);
  // Below the last line rowAt gives -1, which clears the hover line and stops the timer.
  Hover(rowAt(int(e->position().y())));
}

void CRecordList::leaveEvent(QEvent* e) {
  Hover(-1);
  QTableView::leaveEvent(e);
}

// The lines scroll under a still pointer: the one under it now is highlighted
// (and, with track-select, selected once the pointer rests on it).
void CRecordList::wheelEvent(QWheelEvent* e) {
  // Scrolling comes first; rowAt would otherwise name the line that has just moved away.
  QTableView::wheelEvent(e);
  Hover(rowAt(int(e->position().y())));
}

void CRecordList::keyPressEvent(QKeyEvent* e) {
  // Sent before the table acts on the key, so a slot called directly sees the mark as it was
  // before any movement.
  emit KeyDownNotify(e->key());
  // Ctrl would only move the focus line, selecting nothing: Ctrl+Home is Home.
  if ((e->key() == Qt::Key_Home || e->key() == Qt::Key_End) && e->modifiers().testFlag(Qt::ControlModifier)) {
    QKeyEvent plain(e->type(), e->key(), e->modifiers() & ~Qt::ControlModifier, e->text(), e->isAutoRepeat(),
                    e->count());
    QTableView::keyPressEvent(&plain);
    // The table judged the copy, so its verdict is carried to the real event, which decides
    // whether Qt offers the key to the parent widget.
    e->setAccepted(plain.isAccepted());
    return;
  }
  QTableView::keyPressEvent(e);
}

QModelIndex CRecordList::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  // A table's own Home and End move along the row to its first or last column; here they move
  // between lines.
  if (action != MoveHome && action != MoveEnd) return QTableView::moveCursor(action, modifiers);
  const int n = GetItemCount();
  if (n == 0) return {};
  const int column = currentIndex().isValid() ? currentIndex().column() : 0;  // the view keeps its column
  return m_model->index(action == MoveHome ? 0 : n - 1, column);
}
