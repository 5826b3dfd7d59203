#pragma once
// For tests of printing windows: a printout made through the program's one print dialog, as a
// user makes it, into a PDF file.
#include <QPrinter>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <functional>
#include <string>

#include "halcyra/foundation/print_routines.h"
#include "halcyra/foundation/ui/print_wait.h"

namespace hy::test {

// Runs `ask` (a window's print command) with the program's printer set to print into `pdf`, and
// presses the print dialog's "&Print" as soon as the dialog is shown. True when the dialog was
// shown. The printer prints to no file afterwards.
inline bool PrintThroughDialog(const std::string& pdf, const std::function<void()>& ask) {
  ProgramPrinter().setOutputFormat(QPrinter::PdfFormat);
  ProgramPrinter().setOutputFileName(QString::fromStdString(pdf));
  bool shown = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!PrintWaitExists() || !ThePrintWait().isVisible()) return;
    poll.stop();
    shown = true;
    ThePrintWait().findChild<QPushButton*>("OKButton")->click();
  });
  poll.start(10);
  ask();
  poll.stop();
  ProgramPrinter().setOutputFileName(QString());
  return shown;
}

}  // namespace hy::test
