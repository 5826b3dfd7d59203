#pragma once
// "Graphic Ephemeris": the window that shows the page of the graphic ephemeris. The calculation
// draws into it while it runs; afterwards resizing redraws the page from the stored tracks. The
// mouse reads the date and value under the pointer (a crosshair while the left button is held),
// "<<" and ">>" move the period by one period, and the page is printed or copied (clipboard,
// BMP, JPEG, GIF, SVG, PDF, e-mail).
#include <QImage>
#include <QWidget>

#include <functional>
#include <string>

#include "halcyra/chartwindows/page_image_output.h"
#include "halcyra/foundation/ui/one_run_at_a_time.h"

class QLabel;
class QPrinter;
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
  // The page drawn again as a vector picture: to the clipboard as SVG (destination 2), into the
  // SVG file `path` (4), or into the PDF file `path` inside the printer margins (9, 10). False
  // (with `error`) when nothing was made.
  bool CreateEphemWMF(int destination, const std::string& path, bool monochrome, bool captions,
                      std::string& error);
  // "&Print...": the print dialog; its Print draws the page (PrintGraphicEphemeris).
  void PrintPicture();
  // The titles and the page of the last run, drawn again (after a run made elsewhere).
  void ShowLastRun();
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
  // The steps of "<<" and ">>" not yet taken, then a run from the start they reach.
  void TakeWaitingSteps();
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
  // The stored page is that of a finished run: a resize draws it again. A window shown for a new
  // run draws nothing until the run has a page (it would draw the last run's page, then drop it).
  bool page_ready_ = false;
  // "<<" and ">>" pressed during a run: -1 and +1 each, taken when the run ends.
  int waiting_steps_ = 0;
  OneRunAtATime steps_;
};

GraphicEphemerisWindow* GraphicEphemerisWindowInstance();
// Opens (or reuses) the window and runs the graphic ephemeris for the charts in two slots. A newly
// opened window records a View step while tasks are recorded.
bool RunGraphicEphemeris(QWidget* parent, int radix_slot, int pos_slot);

// The page of the last run on a printer, in colour when the print dialog chose colour; records a
// Print step while tasks are recorded. False (nothing printed) when the printer cannot start.
bool PrintGraphicEphemeris(QPrinter& printer);

// What task recording keeps of the window: a graphic ephemeris step with the request in force,
// the run's two charts (by id) and where the page went (a TaskDestination: View, Print, a
// clipboard or a file kind); and, when the window is closed, that the last recorded step, when it
// is one of the graphic ephemeris, closes the window after it. Installed by task automation;
// unset, nothing is recorded.
struct GraphicEphemerisTaskHooks {
  std::function<void(int destination, int radix_id, int pos_id)> record_step;
  std::function<void()> close_after_last_step;
};
void SetGraphicEphemerisTaskHooks(GraphicEphemerisTaskHooks hooks);

}  // namespace hy
