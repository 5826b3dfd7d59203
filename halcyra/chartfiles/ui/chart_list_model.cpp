/*
 * Answers a Qt view's questions about a chart list straight from the list's own rows, holding only
 * the column titles itself. Replacing the titles resets the model because the column count may
 * change with them, while renaming one title only announces that header.
 */
#include "halcyra/chartfiles/ui/chart_list_model.h"

#include "halcyra/chartfiles/chart_database.h"

namespace hy {

ChartListModel::ChartListModel(const ChartFileList& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list) {}

void ChartListModel::SetTitles(const QStringList& titles) {
  beginResetModel();
  // An empty title list still leaves one column, so the rows stay visible.
  titles_ = titles.isEmpty() ? QStringList{QStringLiteral("Name")} : titles;
  endResetModel();
}

void ChartListModel::SetTitle(int column, const QString& title) {
  if (column < 0 || column >= titles_.size() || titles_[column] == title) return;
  titles_[column] = title;
  Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

int ChartListModel::rowCount(const QModelIndex& parent) const {
  // A cell has no children in a table, so a valid parent gets 0.
  return parent.isValid() ? 0 : static_cast<int>(list_.Rows.size());
}

int ChartListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(titles_.size());
}

QVariant ChartListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(list_.Rows.size())) return {};
  if (role == Qt::DisplayRole) {
    const auto& cells = list_.Rows[static_cast<std::size_t>(index.row())];
    // A row may hold fewer cells than there are titles; the columns past its end show blank.
    if (index.column() >= static_cast<int>(cells.size())) return {};
    const std::string& text = cells[static_cast<std::size_t>(index.column())];
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  }
  // RecordAt counts from 1, so view row 0 asks for position 1.
  if (role == Qt::UserRole && index.column() == 0) return list_.RecordAt(index.row() + 1);
  return {};
}

QVariant ChartListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < titles_.size()) {
    return titles_[section];
  }
  return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace hy
