#pragma once
// "Object Properties": the options of one page object drawn on a shown chart page (its wheel design,
// the point selection of each chart place, the aspect set, its data file, frame, rulership set,
// weighting, zodiac, modulus and orb), edited on a copy that only Save hands back.
#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

#include "halcyra/pages/displayed_pages.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace hy {

class PageObjectClass;

class ObjectPropertiesDialog : public QDialog {
  Q_OBJECT

 public:
  ObjectPropertiesDialog(const DrawnObject& object, QWidget* parent = nullptr);
  ~ObjectPropertiesDialog() override;

  // The edited copy (what Save hands back).
  const DrawnObject& Edited() const { return edited_; }
  // Rows shown, as "caption|value", for tests and the look.
  std::vector<std::string> RowTexts() const;
  // Selects the row with this caption and puts a typed value or a choice (its list text) into its
  // editor, as the user does; false when there is no such row or choice.
  bool SetRowValue(const std::string& caption, const std::string& value);

 protected:
  // Getting the focus selects the editor's whole text, by a click too.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Row {
    std::int32_t Flag = 0;
    std::string Caption;
    int Place = 0;  // points-file rows: the chart place 1..4
  };
  void FillPropertyList(int select_row);
  // The height of one list line (the text height of "X" and a pixel) and the list fitted to its rows.
  int ListLineHeight() const;
  void FitListToRows();
  void SelectRow(int row);
  void ChoiceMade(int index);
  void CommitTyped();
  void Browse();
  std::string ValueText(const Row& row) const;
  std::string& FileField(const Row& row);
  std::vector<std::string> Choices(const Row& row) const;
  int ChoiceIndex(const Row& row) const;

  DrawnObject edited_;
  const PageObjectClass* type_ = nullptr;
  std::vector<Row> rows_;
  int current_ = 0;
  bool list_ready_ = false;
  QLabel* object_label_ = nullptr;
  QLabel* select_label_ = nullptr;
  QTreeWidget* list_ = nullptr;
  QComboBox* editor_ = nullptr;
  QPushButton* more_ = nullptr;
};

// Opens the properties of object `object` (1-based) of page entry `page_entry`, centred over the
// object as the picture shows it and kept on the screen; on Save the edits go into the drawn
// record and the page layout file (a failure is reported). True when saved.
bool ShowPageObjectInfo(QWidget* picture, int page_entry, int object, double device_pixel_ratio);

}  // namespace hy
