/*
 * Writes the dynamic interpretations report to disk and shows it, and fills the hooks through
 * which other windows reach this and the related dialogs. InstallDynamicWindows only stores
 * callbacks, so it has to run before those hooks are used; the windows themselves are looked up
 * when a callback runs. The report passes through its file: it is written first, then read back
 * for display.
 */
#include "halcyra/dynamicviews/ui/dynamicviews_install.h"

#include <QApplication>
#include <QPlainTextEdit>

#include <string>

#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamicviews/dynamic_interps_report.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/dynamicviews/ui/time_map_window.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/interps/rich_text.h"
#include "halcyra/interps/ui/interp_document_window.h"
#include "halcyra/interps/ui/word_processor.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/program/main_settings.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"

namespace hy {

void RunDynamicInterpsReport(QWidget* parent) {
  // The header as the list shows it, with whatever the user typed into it.
  std::string header = DynamicHeaderText();
  // Qt's plain text separates lines with "\n" alone, so "A\nB" becomes "A\r\nB" here.
  if (DynamicEventsWindow* events = DynamicEventsWindowInstance())
    header = events->Header()->toPlainText().replace("\n", "\r\n").toStdString();
  const std::string folder = FolderPath(kFolderReports);
  const std::string path = folder + "dynamic" + ReportFileExt();
  std::string error, problem;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool written = MakeFolderPath(folder);
  if (!written) error = "The folder could not be made.";
  else written = WriteDynamicInterpretations(path, false, header, error, problem);
  // Override cursors stack, so this undoes the one set above, and does it before a message box can
  // appear under the wait cursor.
  QApplication::restoreOverrideCursor();
  // Shown whether or not the write succeeded, so a report can open after this message.
  if (!problem.empty()) ShowMessage(problem, kMbIconExclamation, "Dynamic Interpretations");
  if (!written) {
    ShowMessage("Error encountered whilst generating report file:\r\n\r\n" + path + "\r\n" + error,
                kMbOk | kMbIconStop, "Report Error");
    return;
  }
  // A failed read gives an empty document, which is still passed on.
  const std::string document = Cp1252ToUtf8(ReadWholeFile(path).value_or(std::string()));
  OpenDocumentOrShowIt(path, "Dynamic Interpretations", document, MainSettings().RTFOn, parent);
}

void InstallDynamicWindows() {
  TimeMapOpener() = [](QWidget* parent) { ShowTimeMap(parent); };
  DynamicSelectionOpener() = [](QWidget* parent) { ShowDynamicEntry(parent); };
  SetGraphicEphemerisCommand([](QWidget* parent) { ShowGraphicEphemerisEntry(parent); });
  // The dialog may not exist yet, hence the null test.
  DynamicSelectionHider() = [] {
    if (DynamicEntryInstance()) DynamicEntryInstance()->hide();
  };
  DynamicInterpsReporter() = [](QWidget* parent) { RunDynamicInterpsReport(parent); };
}

}  // namespace hy
