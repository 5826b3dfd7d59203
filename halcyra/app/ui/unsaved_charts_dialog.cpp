#include "halcyra/app/ui/unsaved_charts_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "halcyra/program/chart_commands.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/chart_destination.h"
#include "halcyra/foundation/file_manager_presence.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"

namespace hy {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

ChartFileChooser& Chooser() {
  static ChartFileChooser chooser;
  return chooser;
}

}  // namespace

void SetChartFileChooser(ChartFileChooser chooser) { Chooser() = std::move(chooser); }

std::string WithChartFileExtension(const std::string& chosen) {
  if (chosen.empty()) return chosen;
  // A blank after the dot ("Mr. Smith") marks a name, not an extension.
  const std::string extension = ExtensionPart(FileNamePart(chosen));
  if (!extension.empty() && extension.find(' ') == std::string::npos) return chosen;
  if (QFileInfo(Q(chosen)).isFile()) return chosen;
  return chosen + ".HYcht";
}

std::string ChooseChartFile(QWidget* parent, const std::string& folder, const std::string& proposed_name) {
  std::string chosen;
  if (Chooser()) {
    chosen = Chooser()(parent, folder, proposed_name);
  } else if (HasFileManagerWindow()) {
    // File Management lists the chart files of any folder; Create makes a new one there.
    chosen = ChooseChartDestination(0, proposed_name);
  } else {
    // Saving appends to a chart file, so choosing an existing one is no overwrite.
    chosen = QFileDialog::getSaveFileName(parent, "Save Chart/s To...", Q(folder + proposed_name),
                                          "Chart files (*.HYcht *.hycht);;All files (*)", nullptr,
                                          QFileDialog::DontConfirmOverwrite)
                 .toStdString();
  }
  // Without the extension the file would be written, but never offered again as a chart file.
  return WithChartFileExtension(chosen);
}

UnsavedChartsDialog::UnsavedChartsDialog(const std::vector<int>& chart_ids, QWidget* parent) : QDialog(parent) {
  setObjectName("frmUnsaved");
  setWindowTitle("Unsaved Charts");
  setMinimumSize(500, 250);
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel("Highlight charts to save  -  Use Ctrl or Shift + Mouse for multiple selections.", this);
  label->setObjectName("Label1");
  layout->addWidget(label);
  list_ = new QTreeWidget(this);
  list_->setObjectName("ListView1");
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setHeaderLabels({"Type", "ID", "Name", "Date", "Time"});
  layout->addWidget(list_, 1);

  auto* bottom = new QHBoxLayout();
  frame_ = new QGroupBox(" Save Location ", this);
  frame_->setObjectName("FrameSave");
  auto* frame_layout = new QHBoxLayout(frame_);
  btn_save_ = new QPushButton("Save", frame_);
  btn_save_->setObjectName("btnSave");
  auto* btn_file = new QPushButton("File...", frame_);
  btn_file->setObjectName("btnFile");
  lbl_file_ = new QLabel(frame_);
  lbl_file_->setObjectName("lblFile");
  frame_layout->addWidget(btn_save_);
  frame_layout->addWidget(btn_file);
  frame_layout->addWidget(lbl_file_, 1);
  bottom->addWidget(frame_, 1);
  btn_discard_ = new QPushButton(this);
  btn_discard_->setObjectName("btnDiscardAll");
  auto* btn_cancel = new QPushButton("&Cancel", this);
  btn_cancel->setObjectName("btnCancel");
  bottom->addWidget(btn_discard_);
  bottom->addWidget(btn_cancel);
  layout->addLayout(bottom);

  const MainSettingsRecord& s = MainSettings();
  target_name_ = s.ChartFileName + s.ChartFileExt;
  target_ext_ = s.ChartFileExt;
  target_folder_ = FolderPath(kFolderCharts);
  lbl_file_->setText(Q(target_name_));

  for (int id : chart_ids) {
    const int slot = GetChartSlot(id);
    const ChartSlot& chart = ChartTable(slot);
    const ChartDetails& d = chart.Record.Details;
    auto* item = new QTreeWidgetItem(list_);
    item->setText(0, Q(ChartKindName(chart.Record.ChartType, chart.Record.Method, chart.Record.EventType)));
    item->setText(1, QString::number(id));
    item->setText(2, Q(ChartNameText(slot)));
    item->setText(3, Q(DateText(d.Moment, d.CalendarFlag)));
    item->setText(4, Q(TimeText(d.Moment)));
    item->setData(1, Qt::UserRole, id);
  }
  list_->selectAll();
  UpdateSaveFrame();

  connect(list_, &QTreeWidget::itemSelectionChanged, this, &UnsavedChartsDialog::UpdateSaveFrame);
  connect(btn_save_, &QPushButton::clicked, this, &UnsavedChartsDialog::OnSave);
  connect(btn_file, &QPushButton::clicked, this, &UnsavedChartsDialog::OnFile);
  connect(btn_discard_, &QPushButton::clicked, this, &UnsavedChartsDialog::OnDiscardAll);
  connect(btn_cancel, &QPushButton::clicked, this, &UnsavedChartsDialog::OnCancel);
}

UnsavedChartsDialog::~UnsavedChartsDialog() = default;

int UnsavedChartsDialog::RowCount() const { return list_->topLevelItemCount(); }

void UnsavedChartsDialog::UpdateSaveFrame() {
  const int n = static_cast<int>(list_->selectedItems().size());
  btn_save_->setEnabled(n > 0);
  QString caption = " Save Location ";
  if (n > 0) caption += QString(" - ") + QString::number(n) + " Chart" + (n != 1 ? "s Selected " : " Selected ");
  frame_->setTitle(caption);
  QPalette palette = btn_discard_->palette();
  if (RowCount() > 0) {
    btn_discard_->setText("&Discard All");
    palette.setColor(QPalette::ButtonText, QColor(255, 0, 0));
  } else {
    btn_discard_->setText("E&xit");
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 255));
  }
  btn_discard_->setPalette(palette);
}

bool UnsavedChartsDialog::TargetExists() const {
  return !target_name_.empty() && QFileInfo(Q(TargetPath())).isFile();
}

bool UnsavedChartsDialog::TargetRefused() const { return !target_name_.empty() && ChartFileRefused(TargetPath()); }

bool UnsavedChartsDialog::ChooseTarget(bool new_current_file) {
  // A chart file this program could not read is never proposed.
  const std::string proposed =
      target_name_.empty() || TargetRefused() ? std::string() : StripExtension(target_name_) + target_ext_;
  const std::string chosen = ChooseChartFile(this, target_folder_, proposed);
  if (chosen.empty()) return false;
  target_name_ = FileNamePart(chosen);
  target_folder_ = JoinFolderPath(FolderPart(chosen), "/");
  target_ext_ = ExtensionPart(target_name_).empty() ? std::string() : "." + ExtensionPart(target_name_);
  if (new_current_file) {
    MainSettings().ChartFileName = StripExtension(target_name_);
    MainSettings().ChartFileExt = target_ext_;
    ChartSaving().ChartFileName = MainSettings().ChartFileName;
    ChartSaving().ChartFileExt = target_ext_;
  }
  lbl_file_->setText(Q(target_name_));
  return true;
}

void UnsavedChartsDialog::OnFile() {
  if (!TargetExists()) {
    // The family file is made at once, once; any other missing target is chosen by the user.
    if (StripExtension(target_name_) == "My Family" && !created_once_) {
      created_once_ = true;
      if (CreateChartFile(target_folder_ + "My Family.HYcht", ChartFileFormat::kCurrent, "My Family")) {
        target_name_ = "My Family.HYcht";
        target_ext_ = ".HYcht";
        lbl_file_->setText(Q(target_name_));
        OnSave();
      }
      return;
    }
    ChooseTarget(true);
    return;
  }
  target_ext_ = ExtensionPart(target_name_).empty() ? std::string() : "." + ExtensionPart(target_name_);
  ChooseTarget(false);
}

void UnsavedChartsDialog::OnSave() {
  if (!TargetExists()) {
    OnFile();
    return;
  }
  // A chart file this program could not read is no place for the charts: it stays named under Save
  // Location, and Save asks for another file (as File... does) rather than trying it again.
  if (TargetRefused()) {
    OnFile();
    return;
  }
  for (int i = 0; i < list_->topLevelItemCount();) {
    QTreeWidgetItem* item = list_->topLevelItem(i);
    if (!item->isSelected()) {
      ++i;
      continue;
    }
    const int id = item->data(1, Qt::UserRole).toInt();
    const int slot = GetChartSlot(id);
    if (SaveChartToChartFile(slot, TargetPath())) {
      delete list_->takeTopLevelItem(i);
    } else {
      ++i;  // a chart that could not be saved stays listed and selected
    }
  }
  UpdateSaveFrame();
}

void UnsavedChartsDialog::OnDiscardAll() {
  // Every chart listed was saved (the button reads Exit): nothing would be discarded, so there is
  // nothing to ask.
  if (list_->topLevelItemCount() == 0) {
    accept();
    return;
  }
  const std::string text =
      "Discarding the chart(s) above means they will be gone forever.\r\n\r\n"
      "Once discarded, to get a chart back you would have to create a new chart by entering in its time and "
      "place details.\r\n\r\nDiscard all Charts?";
  if (ShowMessage(text, kMbOkCancel | kMbIconQuestion, "Discarding unsaved Charts") == kIdOk) accept();
}

void UnsavedChartsDialog::OnCancel() { reject(); }

void UnsavedChartsDialog::reject() {
  // Escape and the close box cancel the exit too: leaving without a choice must not lose charts.
  cancelled_ = true;
  QDialog::reject();
}

}  // namespace hy
