#include "sequence/RecordList.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

int CRecordListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_lines.size());
}

int CRecordListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_titles.size());
}

QVariant CRecordListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || size_t(index.row()) >= m_lines.size()) return {};
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
  if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
  const int col = index.column();
  if (col == 0) return QString::number(index.row() + 1);  // the line's number
  if (col - 1 < 17) return QString::number(m_lines[size_t(index.row())][size_t(col - 1)]);
  return {};
}

QVariant CRecordListModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal) return {};
  if (role == Qt::DisplayRole && section < m_titles.size()) return m_titles[section];
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
  return {};
}

void CRecordListModel::SetColumnTitles(const QStringList& titles) {
  beginResetModel();
  m_titles = titles;
  endResetModel();
}

void CRecordListModel::AppendLine(const RecordLine& line) {
  const int n = int(m_lines.size());
  beginInsertRows({}, n, n);
  m_lines.push_back(line);
  endInsertRows();
}

void CRecordListModel::AppendLines(const std::vector<RecordLine>& lines) {
  if (lines.empty()) return;
  const int n = int(m_lines.size());
  beginInsertRows({}, n, n + int(lines.size()) - 1);
  m_lines.insert(m_lines.end(), lines.begin(), lines.end());
  endInsertRows();
}

void CRecordListModel::SetLines(std::vector<RecordLine> lines) {
  beginResetModel();
  m_lines = std::move(lines);
  endResetModel();
}

void CRecordListModel::Clear() { SetLines({}); }

CRecordList::CRecordList(QWidget* parent)
    : QTableView(parent), m_model(new CRecordListModel(this)), m_hover(new QTimer(this)) {
  setModel(m_model);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);  // whole-line selection
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(true);
  setWordWrap(false);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  horizontalHeader()->setSectionsMovable(true);  // headers may be dragged into another order
  horizontalHeader()->setHighlightSections(false);
  setMouseTracking(true);
  // A pointer resting on a line for the system's hover time selects it.
  m_hover->setSingleShot(true);
  m_hover->setInterval(400);
  connect(m_hover, &QTimer::timeout, this, [this] {
    if (m_hoverRow >= 0 && m_hoverRow < GetItemCount()) SetSelectionMark(m_hoverRow);
  });
}

void CRecordList::InsertColumns(const QStringList& titles, const QList<int>& widths) {
  m_model->SetColumnTitles(titles);
  for (int i = 0; i < widths.size(); ++i) setColumnWidth(i, widths[i]);
}

int CRecordList::GetItemCount() const { return m_model->rowCount(); }

void CRecordList::AppendLine(const RecordLine& line) { m_model->AppendLine(line); }

void CRecordList::AppendLines(const std::vector<RecordLine>& lines) { m_model->AppendLines(lines); }

void CRecordList::SetLines(std::vector<RecordLine> lines) {
  m_model->SetLines(std::move(lines));
  setCurrentIndex({});
}

void CRecordList::DeleteAllItems() {
  m_model->Clear();
  setCurrentIndex({});
}

QString CRecordList::ItemText(int line, int column) const {
  return m_model->data(m_model->index(line, column), Qt::DisplayRole).toString();
}

int CRecordList::GetSelectionMark() const {
  const QModelIndex cur = currentIndex();
  return cur.isValid() ? cur.row() : -1;
}

void CRecordList::SetSelectionMark(int n) {
  if (n < 0 || n >= GetItemCount()) {
    setCurrentIndex({});
    clearSelection();
    return;
  }
  const QModelIndex idx = m_model->index(n, 0);
  selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  scrollTo(idx);
}

void CRecordList::mouseReleaseEvent(QMouseEvent* e) {
  QTableView::mouseReleaseEvent(e);
  if (e->button() == Qt::LeftButton) emit ClickNotify();
}

void CRecordList::mouseMoveEvent(QMouseEvent* e) {
  QTableView::mouseMoveEvent(e);
  const int row = rowAt(int(e->position().y()));
  if (row != m_hoverRow) {
    m_hoverRow = row;
    if (row >= 0) m_hover->start(); else m_hover->stop();
  }
}

void CRecordList::leaveEvent(QEvent* e) {
  m_hover->stop();
  m_hoverRow = -1;
  QTableView::leaveEvent(e);
}

void CRecordList::keyPressEvent(QKeyEvent* e) {
  emit KeyDownNotify(e->key());
  QTableView::keyPressEvent(e);
}
