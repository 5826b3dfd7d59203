#pragma once
// The program's print dialog: the one place where a printout is confirmed. The user picks the
// number of copies and black-only or colour printing, may choose another printer ("&Setup...",
// the only printer-choice dialog of the program), and prints now, puts the job on the print
// queue or cancels. It is also the progress window of the print queue.
//
// How a window prints (the one entry point, callable from any window):
//
//   PrintRequest request("TimeMap",             // the window's tag (PrintCaller)
//                        "Print Time Map",      // the dialog's title
//                        "Send map to printer?");  // its question: the one question asked
//   request.document_kind = "Time Map";         // document "Halcyra - Time Map"
//   request.orientation = 2;                    // 1 portrait, 2 landscape, 0 as the printer is
//   request.print = [this](QPrinter& printer, int copy) { return PrintMap(printer); };
//   request.queue = ...;                        // optional: adds the job to PrintQueue()
//   ShowPrintDialog(this, request);
//
// "&Print" calls `print` once per copy, each copy its own document on the prepared printer;
// returning false stops the remaining copies. Errors are reported by `print` itself.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <QDialog>

class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace hy {

class TypedNumberBox;

// The question of a printing window whose own words give none.
inline constexpr const char* kPrintPrompt = "Send output to printer?";

struct PrintRequest {
  // Every printing window gives its tag, the dialog's caption and the dialog's question ("Send
  // listing for 3 charts to printer?"): the dialog is the one place a printout is confirmed, so a
  // caller asks nothing before it.
  PrintRequest(std::string caller_tag, std::string caption_text, std::string prompt_text)
      : caller(std::move(caller_tag)), caption(std::move(caption_text)), prompt(std::move(prompt_text)) {}
  std::string caller;
  std::string caption;
  std::string prompt;
  std::string document_kind;
  int orientation = 0;
  std::function<bool(QPrinter& printer, int copy)> print;
  // Adds the printout to the print queue with the copies chosen; unset, "&Queue..." is off.
  std::function<void(int copies)> queue;
};

// Shows the print dialog modally for one printout. True when "&Print" was pressed and every copy
// printed.
bool ShowPrintDialog(QWidget* parent, const PrintRequest& request);

// The tag of the window the print dialog serves at present.
std::string& PrintCaller();

// With no printer set up, "&Print" offers a PDF file instead: this asks for its path (empty when
// the user cancels). Tests replace it; by default it is the desktop's save dialog.
using PdfPathAsker = std::function<std::string(QWidget* parent, const std::string& suggested)>;
void SetPdfPathAsker(PdfPathAsker asker);
// Asks for the PDF file of one printout of `kind` (the Reports & Graphics folder and the document's
// name offered); empty when cancelled. The print queue uses it too when there is no printer.
std::string AskPdfPath(QWidget* parent, const std::string& kind);
// Set once the user has been told that no printer is installed (the first time a printout goes
// to a PDF file in a run); tests clear it.
bool& NoPrinterNoticeGiven();

class PrintWait : public QDialog {
  Q_OBJECT
 public:
  explicit PrintWait(QWidget* parent = nullptr);
  ~PrintWait() override;

  void SetRequest(const PrintRequest& request);
  int Copies() const;
  void SetCopies(int copies);
  // PrintColourDepth from the printer and the option chosen; `from_printer` picks the option that
  // suits the printer.
  void SelectColourMode(bool from_printer);
  void ShowStatus(const std::string& text);
  void SetMessage(const std::string& text);
  std::string Message() const;
  bool Printed() const { return printed_; }

  // Queue mode: the dialog shows the queue's progress and only "&Cancel" works.
  void EnterQueueMode();
  void LeaveQueueMode();
  bool InQueueMode() const;
  // Set by "&Cancel" (or Escape) while the queue prints.
  bool QueueCancelRequested() const { return cancel_requested_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void PrintNow();
  void QueueJob();
  void Setup();
  void CancelPressed();
  void EnableButtons(bool on);

  PrintRequest request_{"", "Print", kPrintPrompt};
  bool printed_ = false;
  bool cancel_requested_ = false;
  TypedNumberBox* copies_ = nullptr;
  QRadioButton* colour_ = nullptr;
  QRadioButton* black_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* queue_ = nullptr;
  QPushButton* setup_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QLabel* status_ = nullptr;
  QLineEdit* message_ = nullptr;
};

// The print dialog's chime ("sparkle.wav" of the program's data) when the Sound option is on; the
// dialog plays it each time it is shown.
void PlayPrintDialogSound();

// The one print dialog of the run, created on first use.
PrintWait& ThePrintWait();
bool PrintWaitExists();
void DestroyPrintWait();

}  // namespace hy
