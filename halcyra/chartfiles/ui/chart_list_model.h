#pragma once
// The rows of a chart file's list as the Chart Database window shows them. The texts stay in the
// list (already in display order); a row's texts become display strings only when the view asks
// for them, that is for the rows it paints, so a file of many charts opens as quickly as a few.
#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace hy {

struct ChartFileList;

class ChartListModel : public QAbstractTableModel {
 public:
  // `list` outlives the model; every change of it goes between BeginListChange and EndListChange.
  ChartListModel(const ChartFileList& list, QObject* parent);

  // The column titles (one column per title, at least one).
  void SetTitles(const QStringList& titles);
  void SetTitle(int column, const QString& title);

  void BeginListChange() { beginResetModel(); }
  void EndListChange() { endResetModel(); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  // The cell's text; Qt::UserRole of column 0 gives the row's record number in the file.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  const ChartFileList& list_;
  QStringList titles_{QStringLiteral("Name")};
};

}  // namespace hy
