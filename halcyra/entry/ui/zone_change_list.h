#pragma once
// "Time Zone Table": the zone changes of the looked-up place, one row each in three columns
// (date, time, zone).
#include <QDialog>

#include <string>

class QTreeWidget;

namespace hy {

class ZoneChangeList : public QDialog {
  Q_OBJECT
 public:
  explicit ZoneChangeList(QWidget* parent = nullptr);
  QTreeWidget* list() const { return list_; }
  void AddChange(const std::string& date, const std::string& time, const std::string& zone);
  // Fits the date and time columns to what they hold once the list is filled.
  void FitColumns();

 private:
  QTreeWidget* list_ = nullptr;
};

}  // namespace hy
