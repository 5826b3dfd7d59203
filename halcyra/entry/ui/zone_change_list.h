#pragma once
// "Time Zone Table": the zone changes of the looked-up place, one line each (date, time, zone).
#include <QDialog>

class QListWidget;

namespace hy {

class ZoneChangeList : public QDialog {
  Q_OBJECT
 public:
  explicit ZoneChangeList(QWidget* parent = nullptr);
  QListWidget* list() const { return list_; }

 private:
  QListWidget* list_ = nullptr;
};

}  // namespace hy
