// The chart commands of the command line and the registration of the chart database's windows
// with the windows built before it.
#include <QFileInfo>

#include <cmath>

#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/chartfiles/chart_email.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/chartfiles/ui/comment_editor.h"
#include "halcyra/chartfiles/ui/life_events_editor.h"
#include "halcyra/entry/ui/chart_entry_dialog.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/folders.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace hy {

void ProcessChartCommandLine(const std::string& line) {
  std::vector<std::string> items(20);
  std::int16_t count = 0;
  ParseQuotedList(line, items, count, " ,");
  items.resize(static_cast<std::size_t>(std::max<int>(0, count)));
  ChartDatabase().ListCommandGiven = false;
  int keyword = 0;  // 1-based position of the keyword, 0 none
  bool list = false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string word = AsciiUpper(TrimBlanks(items[i]));
    if (word == "LOAD") {
      keyword = static_cast<int>(i) + 1;
      list = false;
    } else if (word == "LIST") {
      keyword = static_cast<int>(i) + 1;
      list = true;
      ChartDatabase().ListCommandGiven = true;
    }
  }
  // The view switch is an item holding "/V". The file's own item is a path, whose folders may well
  // begin with a V ("/home/vera/..."): it is the switch only when it is "/V" and nothing else.
  bool view = false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string word = AsciiUpper(TrimBlanks(items[i]));
    if (static_cast<int>(i) == keyword ? word == "/V" : word.find("/V") != std::string::npos) view = true;
  }
  std::string file = keyword < static_cast<int>(items.size()) ? TrimBlanks(items[static_cast<std::size_t>(keyword)]) : "";
  if (AsciiUpper(file) == "/V") file.clear();
  int number = 0;
  if (keyword + 1 < static_cast<int>(items.size())) {
    number = static_cast<int>(std::lround(ParseNumber(items[static_cast<std::size_t>(keyword + 1)])));
  }
  // A name typed in another letter case still finds its file.
  if (!file.empty()) file = MatchFileNameNoCase(file);
  const QFileInfo info(QString::fromStdString(file));
  if (file.empty() || !info.isFile()) return;
  const std::string path = info.absoluteFilePath().toStdString();
  if (list) {
    ChartSaving().ChartFileExt = info.suffix().isEmpty() ? "" : "." + info.suffix().toStdString();
    ChartSaving().ChartFileName = info.completeBaseName().toStdString();
    SetFolderPath(kFolderCharts, info.absolutePath().toStdString() + "/");
    ChartDatabase().IsZarvexFile = AsciiLower(ChartSaving().ChartFileExt) == ".zvx";
    if (ChartDatabaseWindowHooks().current_file_changed) ChartDatabaseWindowHooks().current_file_changed();
    ChartSaving().ChartListChanged = true;
    ChartDatabaseDialog& db = ChartDB();
    db.SetListedFile(path, true);
    db.Launch(0, 0);
    db.LoadChartFileList(0);
    db.SelectionChanged();
    return;
  }
  std::vector<int> records;
  if (number > 0) {
    records.push_back(number);
  } else {
    int charts = 0;
    int handle = OpenChartFile(path, charts);
    if (handle < 1) return;
    CloseChartFile(CurrentFileFormat(), handle);
    for (int n = 1; n <= std::min(charts, 100); ++n) records.push_back(n);
  }
  int last = 0;
  const int before = ChartList().NumListCharts();
  OpenChartsFromFile(path, records, last);
  if (!view || ChartList().NumListCharts() <= before) return;
  // The chart shown is the one loaded (the file's first when all were), selected alone: whatever
  // the list had selected before is not what the command asked to see.
  const int row = number > 0 ? ChartList().NumListCharts() : before + 1;
  const ChartDatabaseHooks& hooks = ChartDatabaseWindowHooks();
  if (hooks.show_row_on_page) hooks.show_row_on_page(row);
  else if (hooks.show_selected_on_page) hooks.show_selected_on_page();
}

void RegisterChartDatabase() {
  ChartEntryHooks& entry = ChartEntryWindowHooks();
  entry.edit_events = [](const std::string& chart_name) {
    EventList events = EventsExchange();
    if (EditLifeEvents(ChartEntryWindow().isVisible() ? &ChartEntryWindow() : nullptr, chart_name, events)) {
      EventsExchange() = events;
      DialogCancelled() = false;
    }
  };
  entry.edit_comments = [](ChartEntryDialog& dialog) {
    auto* box = dialog.findChild<QPlainTextEdit*>("txtComment");
    auto* name = dialog.findChild<QLineEdit*>("ChartName");
    if (!box) return;
    std::string text = box->toPlainText().toStdString();
    if (EditCommentText(&dialog, name ? name->text().toStdString() : std::string(), text)) {
      box->setPlainText(QString::fromStdString(text));
    }
  };
  entry.hide_chart_database = [] {
    if (ChartDBLoaded()) ChartDB().hide();
  };
  if (!ChartDatabaseWindowHooks().current_file_changed) {
    ChartDatabaseWindowHooks().current_file_changed = [] {};
  }
  ReadEmailSettings();
  // Mail leaves through the user's own mail program.
  SetSendMailFunction(SendMailWithMailProgram);
}

}  // namespace hy
