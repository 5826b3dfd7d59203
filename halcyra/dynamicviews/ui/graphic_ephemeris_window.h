#pragma once
// "Graphic Ephemeris": the window that shows the page of the graphic ephemeris. The calculation
// draws into it while it runs; afterwards resizing redraws the page from the stored tracks. The
// mouse reads the date and value under the pointer (a crosshair while the left button is held),
// "<<" and ">>" move the period by one period, and the page is printed or copied (clipboard,
// BMP, JPEG, GIF, SVG, PDF, e-mail).
#include <QImage>
#include <QWidget>

#include <string>

#include "halcyra/chartwindows/page_image_output.h"

class QLabel;
class QPushButton;

namespace hy {

class GraphicEphemerisMap;

class GraphicEphemerisWindow : public QWidget {
 public:
  explicit GraphicEphemerisWindow(QWidget* parent = nullptr);
  ~GraphicEphemerisWindow() override;

  // Calculates the request of kind 1 for the charts in two slots and draws it. False when the
  // request was refused (message shown).
  bool Run(int radix_slot, int pos_slot);
  bool Running() const;
  // The page drawn again at the picture's size from the stored state.
  void Redraw();
  const QImage& Picture() const;
  QWidget* Map() const;

  // The read-out at a point of the picture: "date ;  value", empty outside the plot.
  QString ReadoutAt(QPoint at) const;
  // "<<" (-1) and ">>" (+1): the start of the request one period away, then a new calculation.
  void StepPeriod(int direction);
  // Writes a copy in a picture format; false (with `error`) when the file was not written.
  bool SaveCopy(const std::string& path, PageImageFormat format, bool monochrome, bool captions, int jpeg_quality,
                std::string& error);
  // "&Copy": the copy dialog, then the clipboard, a file or an e-mail.
  void CopyPicture();
  void PrintPicture();
  // "&Quit" ("&Cancel" while a run goes on: the run stops, the window closes after it).
  void Quit();

  QPushButton* PrintButton() const { return print_; }
  QPushButton* CopyButton() const { return copy_; }
  QPushButton* QuitButton() const { return quit_; }
  QPushButton* StepButton(int index) const { return index == 0 ? back_ : forward_; }
  QLabel* Popup() const { return popup_; }
  QLabel* TypeLabel() const { return type_; }
  QLabel* HeaderLabel() const { return header_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  friend class GraphicEphemerisMap;
  void Layout();
  void ShowTitles();
  void Finish();
  QLabel* header_ = nullptr;
  QLabel* type_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* copy_ = nullptr;
  QPushButton* quit_ = nullptr;
  GraphicEphemerisMap* map_ = nullptr;
  QPushButton* back_ = nullptr;
  QPushButton* forward_ = nullptr;
  QLabel* popup_ = nullptr;
  int radix_slot_ = 0, pos_slot_ = 0;
  bool close_after_run_ = false;
};

GraphicEphemerisWindow* GraphicEphemerisWindowInstance();
// Opens (or reuses) the window and runs the graphic ephemeris for the charts in two slots.
bool RunGraphicEphemeris(QWidget* parent, int radix_slot, int pos_slot);

}  // namespace hy
