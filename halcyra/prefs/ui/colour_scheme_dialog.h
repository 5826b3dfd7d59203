#pragma once
// The colour scheme window: the screen and printer schemes (six colour files each, and for the
// screen a background colour and picture), shown with a sample of their colours, loaded, saved under
// a name and deleted in the colour-scheme file, and the two schemes chart art uses on light and on
// dark backgrounds. Every scheme shown is the program's current one while the window is open.
#include <QDialog>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "halcyra/wheel/colour_files.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace hy {

class ColourSchemeDialog;

// The sample beside the colour-file rows: one row of glyphs or swatches in the shown colours.
class ColourSchemeSample : public QWidget {
 public:
  explicit ColourSchemeSample(ColourSchemeDialog* dialog);
  // Wide enough for a row of the 27 lunar mansions; on a small screen it narrows and shows the
  // start of each row.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ColourSchemeDialog* dialog_;
};

class ColourSchemeDialog : public QDialog {
 public:
  // `device`: 0 the screen scheme, 1 the printer scheme.
  explicit ColourSchemeDialog(int device, QWidget* parent = nullptr);

  int Device() const { return device_; }
  const ColourScheme& EditScheme(int device) const { return edit_[static_cast<std::size_t>(device & 1)]; }
  const std::string& ArtSchemeName(int kind) const { return art_names_[static_cast<std::size_t>(kind == 3)]; }
  QLabel* FileLabel(int row) const { return file_labels_[static_cast<std::size_t>(row)]; }

  void ChooseDevice(int device);
  // Loads the saved scheme of that name as the shown one.
  void ChooseScheme(const std::string& name);
  // A click on a row's file label: the colour-file rows choose a file, row 4 the background
  // colour, row 5 the background picture. A disabled row does nothing.
  void ClickRow(int row);
  void SaveAs();
  void DeleteShown();
  void ChoosePalette(int palette);
  void Ok();
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  friend class ColourSchemeSample;
  // Shows the edited scheme of the device: labels, enabled rows, sample; makes it current.
  void ShowScheme();
  void FillSchemeList();
  void FillArtSchemeLists();

  int device_ = 0;
  std::array<ColourScheme, 2> edit_{};
  std::array<ColourScheme, 2> loaded_{};
  std::array<std::string, 2> art_names_{};  // light, dark backgrounds
  std::array<QRadioButton*, 2> device_options_{};
  QComboBox* scheme_ = nullptr;
  std::array<QLabel*, 8> type_labels_{};
  std::array<QLabel*, 8> file_labels_{};
  ColourSchemeSample* sample_ = nullptr;
  std::array<QRadioButton*, 2> graphic_options_{};
  QPushButton* clear_ = nullptr;
  QGroupBox* palette_frame_ = nullptr;
  std::array<QRadioButton*, 3> palette_options_{};
  std::array<QComboBox*, 2> art_lists_{};
  bool filling_ = false;
};

// Where the background colour and picture are chosen (tests answer them): the colour picker returns
// false for Cancel; the picture picker returns the chosen file, or the current one for Cancel.
using SchemeColourPicker = std::function<bool(std::uint32_t& colour, QWidget* parent)>;
using SchemePicturePicker = std::function<std::string(const std::string& current, QWidget* parent)>;
void SetSchemeColourPickers(SchemeColourPicker colour, SchemePicturePicker picture);

using ColourSchemeRunner = std::function<int(ColourSchemeDialog&)>;
ColourSchemeRunner SetColourSchemeRunner(ColourSchemeRunner runner);

// Opens the window modally on a device and, when it closes, lets the program's windows redraw with
// the scheme now in force and keeps the scheme names and colour files for the settings file.
void ShowColourSchemeDialog(QWidget* parent, int device);

// Installs the window behind the main window's and the chart view's "Color Scheme..." items.
void InstallColourSchemeDialog();

}  // namespace hy
