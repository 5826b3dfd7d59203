#pragma once

#include <QLayout>
#include <QList>

namespace hy {

// A layout that keeps its items in a plain list and owns them; the layouts of the main window
// derive from it and only say how the items are placed.
class ItemListLayout : public QLayout {
 public:
  using QLayout::QLayout;
  ~ItemListLayout() override {
    while (QLayoutItem* item = takeAt(0)) delete item;
  }
  void addItem(QLayoutItem* item) override { items_.append(item); }
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int index) const override { return items_.value(index); }
  QLayoutItem* takeAt(int index) override {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
  }

 protected:
  QList<QLayoutItem*> items_;
};

}  // namespace hy
