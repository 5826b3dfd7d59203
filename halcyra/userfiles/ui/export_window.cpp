#include "halcyra/userfiles/ui/export_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

#include "halcyra/foundation/ui/file_dialogs.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/work_slot_calc.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/resource_strings.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/userfiles/chart_export.h"

namespace hy {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

ExportFileAsker& FileAsker() {
  static ExportFileAsker asker;
  return asker;
}

constexpr const char* kSection = "Export";

// The first export goes to "hyexport.txt" in the Reports & Graphics folder: there is no drive root
// here that a user may write to, and that folder is where the other outputs go.
std::string DefaultOutFile() { return FolderPath(kFolderReports) + "hyexport.txt"; }

std::string SelectionText(const QListWidget* list) {
  std::string text;
  for (int i = 0; i < list->count(); ++i) text += list->item(i)->isSelected() ? '1' : '0';
  return text;
}

void RestoreSelection(QListWidget* list, const std::string& text) {
  for (int i = 0; i < static_cast<int>(text.size()) && i < list->count(); ++i) list->item(i)->setSelected(text[static_cast<std::size_t>(i)] == '1');
}

// The layouts editor: one "title = layout" a line.
class LayoutsEditor : public QDialog {
 public:
  // Opens on the layout numbered `number` (from 1).
  LayoutsEditor(QWidget* parent, int number) : QDialog(parent) {
    setObjectName("ChartLayouts");
    setWindowTitle("Chart Details Layouts");
    auto* layout = new QVBoxLayout(this);
    auto* help = new QLabel(
        "One layout a line: its title, \"=\", then the line to write. These stand for the chart's values:\n"
        "{Name} {Type} {Date} {Time} {Zone} {ZoneAbbr} {Latitude} {Longitude} {Place} {Country} {Source} {Rating}",
        this);
    help->setWordWrap(true);
    layout->addWidget(help);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName("LayoutText");
    std::string lines;
    for (const ChartTextLayout& l : ReadChartTextLayouts()) lines += l.title + " = " + l.layout + "\n";
    text_->setPlainText(Q(lines));
    const QTextBlock chosen = text_->document()->findBlockByNumber(number - 1);
    if (number >= 1 && chosen.isValid()) text_->setTextCursor(QTextCursor(chosen));
    layout->addWidget(text_, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
      std::vector<ChartTextLayout> layouts;
      const QStringList lines = text_->toPlainText().split('\n');
      for (int n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        if (line.trimmed().isEmpty()) continue;
        const int eq = line.indexOf('=');
        // A line that is no layout would be lost on saving: the user mends it first.
        if (eq < 0 || line.left(eq).trimmed().isEmpty()) {
          ShowMessage("Line " + std::to_string(n + 1) + " (\"" + line.trimmed().toStdString() + "\") " +
                          (eq < 0 ? "has no \"=\" between the title and the layout."
                                  : "has no title before the \"=\".") +
                          "\n\nNothing has been saved yet.",
                      kMbIconExclamation, "Halcyra");
          text_->setTextCursor(QTextCursor(text_->document()->findBlockByNumber(n)));
          text_->setFocus();
          return;
        }
        layouts.push_back({line.left(eq).trimmed().toStdString(), line.mid(eq + 1).trimmed().toStdString()});
      }
      std::string error;
      if (!WriteChartTextLayouts(layouts, error)) {
        ShowMessage("The layouts could not be saved: " + error, kMbIconExclamation, "Halcyra");
        return;
      }
      accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(560, 320);
  }

 private:
  QPlainTextEdit* text_ = nullptr;
};

// Restores a work slot however the export ends.
struct TempSlot {
  int slot = -1;
  ~TempSlot() {
    if (slot > 0) FreeTempChartSlot(slot);
  }
};

}  // namespace

ExportWindow::ExportWindow(bool from_chart_file, bool selected_only, QWidget* parent)
    : QDialog(parent), from_chart_file_(from_chart_file), selected_only_(selected_only) {
  setObjectName("Export");
  setProperty("tag", 1);
  auto* outer = new QVBoxLayout(this);
  auto* lists = new QHBoxLayout;
  auto* type_column = new QVBoxLayout;
  auto* type_label = new QLabel("Select types of points:-", this);
  type_label->setObjectName("lblType");
  type_label->setProperty("tag", 3);
  type_column->addWidget(type_label);
  types_ = new QListWidget(this);
  types_->setObjectName("lstType");
  types_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  type_column->addWidget(types_, 1);
  lists->addLayout(type_column, 1);
  auto* item_column = new QVBoxLayout;
  auto* item_label = new QLabel("Select types of data:-", this);
  item_label->setObjectName("lblItem");
  item_label->setProperty("tag", 4);
  item_column->addWidget(item_label);
  items_ = new QListWidget(this);
  items_->setObjectName("lstItem");
  items_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  item_column->addWidget(items_, 1);
  auto* hint = new QLabel("Use Ctrl+Mouse for multiple selections", this);
  hint->setObjectName("lblMultiple");
  hint->setProperty("tag", 5);
  item_column->addWidget(hint);
  lists->addLayout(item_column, 1);
  outer->addLayout(lists, 1);

  auto* options = new QGridLayout;
  auto* headers = new QGroupBox("Header Lines to Include", this);
  headers->setObjectName("frmHeaders");
  headers->setProperty("tag", 12);
  auto* headers_layout = new QGridLayout(headers);
  details_ = new QCheckBox("Chart &Details", headers);
  details_->setObjectName("chkDetails");
  details_->setProperty("tag", 14);
  details_->setToolTip("Include line with chart name, date etc..");
  titles_ = new QCheckBox("Column T&itles", headers);
  titles_->setObjectName("chkTitles");
  titles_->setProperty("tag", 13);
  titles_->setToolTip("Include line with column names");
  layouts_ = new QComboBox(headers);
  layouts_->setObjectName("cmbASCII");
  edit_layouts_ = new QPushButton("&Edit ASCII...", headers);
  edit_layouts_->setObjectName("btnASCII");
  edit_layouts_->setProperty("tag", 22);
  edit_layouts_->setToolTip("Edit ASCII data record format definition");
  edit_layouts_->setAutoDefault(false);
  headers_layout->addWidget(details_, 0, 0);
  headers_layout->addWidget(titles_, 0, 1);
  headers_layout->addWidget(layouts_, 1, 0);
  headers_layout->addWidget(edit_layouts_, 1, 1);
  options->addWidget(headers, 0, 0, 1, 2);

  auto* delimiters = new QGroupBox("Field Delimiters", this);
  delimiters->setObjectName("frmDelim");
  delimiters->setProperty("tag", 9);
  auto* delim_layout = new QVBoxLayout(delimiters);
  comma_ = new QRadioButton("Comma &Quote (CQD)", delimiters);
  comma_->setObjectName("optDelim0");
  comma_->setProperty("tag", 10);
  tabs_ = new QRadioButton("&Tabs", delimiters);
  tabs_->setObjectName("optDelim1");
  tabs_->setProperty("tag", 11);
  delim_layout->addWidget(comma_);
  delim_layout->addWidget(tabs_);
  options->addWidget(delimiters, 1, 0);

  auto* destination = new QGroupBox("Destination", this);
  destination->setObjectName("frmDest");
  destination->setProperty("tag", 6);
  auto* dest_layout = new QGridLayout(destination);
  clipboard_ = new QRadioButton("Export to &Clipboard", destination);
  clipboard_->setObjectName("optDest0");
  clipboard_->setProperty("tag", 7);
  to_file_ = new QRadioButton("Export to &File", destination);
  to_file_->setObjectName("optDest1");
  to_file_->setProperty("tag", 8);
  file_name_ = new QLineEdit(destination);
  file_name_->setObjectName("txtFileName");
  browse_ = new QPushButton("&Browse...", destination);
  browse_->setObjectName("btnBrowse");
  browse_->setToolTip("Show file search dialog");
  browse_->setAutoDefault(false);
  dest_layout->addWidget(clipboard_, 0, 0, 1, 2);
  dest_layout->addWidget(to_file_, 1, 0, 1, 2);
  dest_layout->addWidget(file_name_, 2, 0);
  dest_layout->addWidget(browse_, 2, 1);
  options->addWidget(destination, 1, 1);
  outer->addLayout(options);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  export_ = new QPushButton("&Export", this);
  export_->setObjectName("btnExport");
  export_->setProperty("tag", 2);
  export_->setToolTip("Start data export");
  export_->setDefault(true);
  quit_ = new QPushButton("&Quit", this);
  quit_->setObjectName("btnQuit");
  quit_->setToolTip("Exit");
  quit_->setAutoDefault(false);
  buttons->addWidget(export_);
  buttons->addWidget(quit_);
  outer->addLayout(buttons);
  status_ = new QStatusBar(this);
  status_->setObjectName("StatusBar1");
  status_->setSizeGripEnabled(false);
  outer->addWidget(status_);

  connect(types_, &QListWidget::itemSelectionChanged, this, &ExportWindow::UpdateControls);
  connect(details_, &QCheckBox::toggled, this, &ExportWindow::UpdateControls);
  connect(to_file_, &QRadioButton::toggled, this, &ExportWindow::UpdateControls);
  connect(edit_layouts_, &QPushButton::clicked, this, &ExportWindow::EditLayouts);
  connect(export_, &QPushButton::clicked, this, &ExportWindow::RunExport);
  connect(quit_, &QPushButton::clicked, this, &ExportWindow::QuitOrStop);
  connect(browse_, &QPushButton::clicked, this, [this] {
    const std::string current = TrimBlanks(file_name_->text().toStdString());
    std::string chosen;
    if (FileAsker()) {
      chosen = FileAsker()(this, GetResString(1200, 17), current);
    } else {
      QString picked = Q(AskSaveFileName(this, GetResString(1200, 17), FolderPath(kFolderReports), current, ""));
      if (!picked.isEmpty() && QFileInfo(picked).suffix().isEmpty()) picked += ".txt";
      chosen = picked.toStdString();
    }
    if (!chosen.empty()) file_name_->setText(Q(chosen));
  });

  LocalizeForm(this, 1200);
  SetCaptionFromRes(quit_, 100, 2);
  SetCaptionFromRes(browse_, 100, 4);
  setWindowTitle(Q(GetResString(1200, selected_only ? 21 : 18)));

  InitExportLists();
  RefreshASCII();
  UpdateControls();
  ShowStatus("Ready");
  resize(640, 520);
}

void ExportWindow::InitExportLists() {
  const MainSettingsRecord& m = MainSettings();
  auto suffix = [](const std::string& name, const char* extension) {
    return " (" + TrimBlanks(name) + extension + ")";
  };
  const std::string suffixes[kExportKindCount] = {
      suffix(m.PointFileName, ".pts"), suffix(m.PointFileName, ".pts"), suffix(m.AstFileName, ".ast"),
      suffix(m.PartsFileName, ".arp"), suffix(m.StarFileName, ".fst"),  suffix(m.ElemFileName, ".dat"), ""};
  for (int k = 0; k < kExportKindCount; ++k) types_->addItem(Q(TrimBlanks(ExportKindText(k) + suffixes[k])));
  for (int i = 0; i < kExportItemCount; ++i) items_->addItem(Q(ExportItemTitle(i)));
  file_name_->setText(Q(ReadIniString(kSection, "OutFile", DefaultOutFile())));
  RestoreSelection(types_, ReadIniString(kSection, "TypeSel", "1"));
  RestoreSelection(items_, ReadIniString(kSection, "ItemSel", "1"));
  (ReadIniNumber(kSection, "DestType", 0.0) != 0 ? to_file_ : clipboard_)->setChecked(true);
  (ReadIniNumber(kSection, "DelimType", 0.0) != 0 ? tabs_ : comma_)->setChecked(true);
  titles_->setChecked(ReadIniNumber(kSection, "Titles", 1.0) != 0);
  details_->setChecked(ReadIniNumber(kSection, "Details", 0.0) != 0);
}

void ExportWindow::SaveChoices() {
  WriteIniString(kSection, "OutFile", TrimBlanks(file_name_->text().toStdString()));
  WriteIniString(kSection, "TypeSel", SelectionText(types_));
  WriteIniString(kSection, "ItemSel", SelectionText(items_));
  WriteIniNumber(kSection, "DestType", clipboard_->isChecked() ? 0 : 1);
  WriteIniNumber(kSection, "DelimType", comma_->isChecked() ? 0 : 1);
  WriteIniNumber(kSection, "Titles", titles_->isChecked() ? 1 : 0);
  WriteIniNumber(kSection, "Details", details_->isChecked() ? 1 : 0);
}

void ExportWindow::UpdateControls() {
  items_->setEnabled(!types_->selectedItems().isEmpty());
  layouts_->setEnabled(details_->isChecked());
  edit_layouts_->setEnabled(details_->isChecked());
  file_name_->setEnabled(to_file_->isChecked());
  browse_->setEnabled(to_file_->isChecked());
}

void ExportWindow::SetDestinationFile(bool to_file) { (to_file ? to_file_ : clipboard_)->setChecked(true); }
void ExportWindow::SetTabs(bool tabs) { (tabs ? tabs_ : comma_)->setChecked(true); }
std::string ExportWindow::StatusText() const { return status_->currentMessage().toStdString(); }
void ExportWindow::ShowStatus(const std::string& text) { status_->showMessage(Q(text)); }

void ExportWindow::RefreshASCII() {
  const int keep = layouts_->currentIndex();
  layouts_->clear();
  const std::vector<ChartTextLayout> layouts = ReadChartTextLayouts();
  for (std::size_t i = 0; i < layouts.size(); ++i) layouts_->addItem(Q(layouts[i].title), static_cast<int>(i + 1));
  if (layouts_->count() == 0) layouts_->addItem(Q(GetResString(1200, 23)));
  layouts_->setCurrentIndex(keep >= 0 && keep < layouts_->count() ? keep : 0);
}

void ExportWindow::EditLayouts() {
  LayoutsEditor editor(this, layouts_->currentIndex() + 1);
  editor.exec();
  RefreshASCII();
}

void ExportWindow::QuitOrStop() {
  if (busy_) {
    cancel_ = true;
    return;
  }
  done(QDialog::Rejected);
}

void ExportWindow::done(int result) {
  // Closing while an export runs stops it first; the choices are kept for the next opening.
  if (busy_) {
    cancel_ = true;
    return;
  }
  SaveChoices();
  QDialog::done(result);
}

void ExportWindow::RunExport() {
  if (busy_) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int delimiter = tabs_->isChecked() ? kDelimTab : kDelimCommaQuote;
  std::vector<int> items;
  for (int i = 0; i < items_->count(); ++i) {
    if (items_->item(i)->isSelected()) items.push_back(i);
  }
  const int layout = layouts_->currentIndex() + 1;
  ExportOutput out = OpenExportFile(to_file_->isChecked() ? TrimBlanks(file_name_->text().toStdString()) : "");
  if (to_file_->isChecked() && !out.to_file) {
    QApplication::restoreOverrideCursor();
    ShowMessage("Please type the name of the file to export to.", kMbIconExclamation, "Data Export");
    return;
  }

  // The charts to export: slots already calculated, or records read from the chart file.
  std::vector<int> slots;
  std::vector<ChartRecord> records;
  if (from_chart_file_) {
    ChartDatabaseDialog& db = ChartDB();
    const std::string path = db.ListFilePath();
    int count = 0;
    int handle = OpenChartFile(path, count);
    if (handle < 1) {
      QApplication::restoreOverrideCursor();
      ShowMessage("The chart file " + path + " could not be opened.", kMbIconExclamation, "Data Export");
      return;
    }
    const int format = CurrentFileFormat();
    const std::vector<int> selected = db.SelectedPositions();
    for (int p = 1; p <= db.List().Count(); ++p) {
      if (selected_only_ && std::find(selected.begin(), selected.end(), p) == selected.end()) continue;
      ChartRecord record;
      if (!ReadChartRecord(format, handle, db.List().RecordAt(p), record)) continue;
      ApplyChartReadOverrides(record);
      records.push_back(record);
    }
    CloseChartFile(format, handle);
  } else if (MainWindowBase* main = MainMenu()) {
    const auto& ids = ChartList().ListChartIds;
    for (int row = 1; row <= static_cast<int>(ids.size()); ++row) {
      if (!main->ChartItemIsSelected(row)) continue;
      const int slot = GetChartSlot(ids[static_cast<std::size_t>(row - 1)]);
      if (IsValidSlot(slot)) slots.push_back(slot);
    }
  }
  const std::size_t chart_count = from_chart_file_ ? records.size() : slots.size();
  if (chart_count == 0) {
    QApplication::restoreOverrideCursor();
    ShowStatus("Ready");
    ShowMessage("No charts were selected, so nothing was exported.", kMbIconExclamation, "Data Export");
    return;
  }

  auto selected = [&](int kind) { return types_->item(kind)->isSelected(); };
  if (selected(kExportAsteroids)) {
    ShowStatus("Reading Asteroid List");
    if (!PrepareExportKind(kExportAsteroids)) {
      QApplication::restoreOverrideCursor();
      ShowStatus("Ready");
      return;
    }
  }
  if (selected(kExportExtraBodies)) {
    ShowStatus("Reading Extra Bodies Elements");
    PrepareExportKind(kExportExtraBodies);
  }

  TempSlot work;
  if (from_chart_file_) work.slot = AllocTempChartSlot();
  busy_ = true;
  cancel_ = false;
  SetCaptionFromRes(quit_, 100, 5);
  static const char* const kKindStatus[kExportKindCount] = {": Chart Points", ": Midpoints",  ": Reading Asteroids",
                                                            ": Arabic Parts", ": Fixed Stars", ": Extra Bodies",
                                                            ": House Cusps"};
  for (std::size_t n = 0; n < chart_count && !cancel_; ++n) {
    QApplication::processEvents();
    if (cancel_) break;
    int slot = 0;
    if (from_chart_file_) {
      const ChartRecord& record = records[n];
      slot = work.slot;
      if (IsMomentChart(record.ChartType, record.Method)) {
        CalcChartForListing(record, slot);
      } else if (!CalcChartFromDetails(record, "", {}, "", 0, slot)) {
        continue;
      }
    } else {
      slot = slots[n];
    }
    const ChartSlot& chart = ChartTable(slot);
    const std::string chart_status = "Exporting data for " + TrimBlanks(chart.Record.Details.Name.substr(0, chart.Record.Details.Name.find('\0')));
    ShowStatus(chart_status);
    if (details_->isChecked()) WriteChartDetailsLine(chart, layout, delimiter, out);
    if (titles_->isChecked() && !items.empty()) WriteColumnTitles(delimiter, out, items);
    for (int kind = 0; kind < kExportKindCount && !cancel_; ++kind) {
      if (!selected(kind)) continue;
      ShowStatus(chart_status + kKindStatus[kind]);
      QApplication::processEvents();
      if (cancel_) break;
      WriteKindRecords(kind, slot, delimiter, out, items, chart_status,
                       [this](const std::string& text) { ShowStatus(text); });
    }
  }
  std::string error;
  const bool written = FinishExport(out, [](const std::string& text) {
    if (QClipboard* clipboard = QApplication::clipboard()) clipboard->setText(Q(text));
  }, error);
  const bool stopped = cancel_;
  busy_ = false;
  cancel_ = false;
  SetCaptionFromRes(quit_, 100, 2);
  QApplication::restoreOverrideCursor();
  ShowStatus("Ready");
  if (!written) {
    ShowMessage("The export could not be written to " + out.path + ":\r\n\r\n" + error, kMbIconExclamation,
                "Data Export");
    return;
  }
  if (!stopped) ShowMessage(GetResString(1200, 19), kMbIconInformation, GetResString(1200, 20));
}

void ShowExportWindow(QWidget* parent, bool from_chart_file, bool selected_only) {
  ExportWindow window(from_chart_file, selected_only, parent);
  window.exec();
}

void SetExportFileAsker(ExportFileAsker asker) { FileAsker() = std::move(asker); }

}  // namespace hy
