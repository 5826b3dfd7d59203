#pragma once
// Cyclorin's one window, "Wheel": the design's live preview on the left; on the right the list of
// the design's objects, the property grid of the chosen one and its value box. Its menus create,
// open, save and describe designs and add or delete circles and charts; on the preview a click
// picks a circle, a drag moves it, and the add and delete modes take their click.
#include <QMainWindow>

#include <functional>
#include <string>

#include "cyclorin/design/property_table.h"

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace hy {

class WheelPreviewWidget;
class WheelPropertyGrid;

// Where the open and save dialogs come from (tests answer them): `save` tells the save dialog,
// `proposed` the name offered; false when cancelled.
using WheelFileAsker = std::function<bool(bool save, const std::string& proposed, std::string& chosen)>;
void SetWheelFileAsker(WheelFileAsker asker);
// The colour dialog of the colour button and of "Set All Lines Colors" (tests answer it).
using WheelColourAsker = std::function<bool(std::uint32_t& colour)>;
void SetWheelColourAsker(WheelColourAsker asker);

class WheelWindow : public QMainWindow {
 public:
  // `argument`: the command line's design file (a full path, or a name in the wheels and dials
  // folder); empty or missing: a new design.
  explicit WheelWindow(const std::string& argument, QWidget* parent = nullptr);
  ~WheelWindow() override;

  // The File menu's work.
  void NewWheelDesign();
  // Reads `path`; on success it becomes the file being edited. False after its message.
  bool OpenWheelFile(const std::string& path);
  // Writes the design to the file being edited; false after its message (or with no file).
  bool SaveWheelFile();
  void NewCommand();
  void OpenCommand();
  void SaveCommand();
  void SaveAsCommand();
  // "Save Changes?" when the design differs from its saved copy; true when the caller must stop.
  bool QuerySaveWheelChanges();

  void UpdateWheelCaption();
  void FillWheelObjectList(bool keep_selection);

  // The object list and the property grid as the user works them.
  int ObjectCount() const;
  std::string ObjectText(int index) const;  // 0-based
  int FindObject(const std::string& text) const;
  void ChooseObject(int index);
  int FindPropertyRow(const std::string& name) const;
  void SelectPropertyRow(int row);
  void TypePropertyValue(const std::string& text);   // typed, then Enter
  void ChoosePropertyValue(const std::string& item);  // chosen from the list
  void PickRowColour();                               // the colour button
  const WheelPropertyTable& PropertyTable() const { return table_; }

  // The preview: redrawn now, or 250 ms after the last change.
  void RedrawPreview();
  QTimer* RedrawTimer() const { return timer_; }
  WheelPreviewWidget* Preview() const { return preview_; }
  int SelectedCircle() const { return selected_circle_; }

  QAction* Action(const char* name) const;
  bool SkipCloseQuestion = false;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void ShowObject(int index);
  void ShowValueChoices();
  void ApplyWheelProperty(int choice, std::string text);
  bool GetOpenWheelFileName(std::string& name);
  bool GetSaveWheelFileName(const std::string& proposed, std::string& name);
  void EditDescription();
  void AddCircleCommand();
  void DeleteCircleCommand();
  void AddChartCommand();
  void DeleteChartCommand();
  void SetAllLineColours();
  void ShowHelpContents();
  void ShowHelpOnHelp();
  void ShowAbout();
  void AfterStructureChange();
  void DeleteChosenObject();
  void PreviewPress(double x, double y);
  void PreviewDrag(double x, double y, bool release);
  void PreviewKey(int key);
  void HighlightCircle(int circle);
  double ClampedDragRadius(double r) const;
  void ReportSorted(bool sorted);

  WheelPreviewWidget* preview_ = nullptr;
  QComboBox* objects_ = nullptr;
  WheelPropertyGrid* grid_ = nullptr;
  QComboBox* value_ = nullptr;
  QPushButton* more_ = nullptr;
  QLabel* circles_ = nullptr;
  QLabel* charts_ = nullptr;
  QLabel* wheel_type_ = nullptr;
  QLabel* description_ = nullptr;
  QTimer* timer_ = nullptr;
  WheelPropertyTable table_;
  int object_code_ = 0;
  bool lists_ready_ = false;
  bool filling_value_ = false;
  bool add_circle_mode_ = false;
  bool add_chart_mode_ = false;
  bool delete_chart_mode_ = false;
  int selected_circle_ = 0;
  bool dragging_ = false;
};

}  // namespace hy
