#include "halcyra/reports/ui/report_view.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPrintDialog>
#include <QPointer>
#include <QPrinter>
#include <QScrollBar>

#include "halcyra/app/main_settings.h"
#include "halcyra/app/rulerships.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/wheel/display_options.h"
#include "halcyra/reports/page_report_list.h"
#include "halcyra/reports/report_buffer.h"
#include "halcyra/reports/report_output.h"
#include "halcyra/reports/report_run.h"
#include "halcyra/reports/ui/report_box.h"
#include "ui_report_view.h"

namespace hy {

namespace {

// Owned by the main window when it has one, so that it closes with the program.
QPointer<ReportView>& Instance() {
  static QPointer<ReportView> view;
  return view;
}
ReportPrintDialog& PrintDialogHook() {
  static ReportPrintDialog hook;
  return hook;
}
std::function<void(QWidget*)>& SchemeOpenerHook() {
  static std::function<void(QWidget*)> hook;
  return hook;
}
ReportSaveChooser& SaveChooserHook() {
  static ReportSaveChooser hook;
  return hook;
}

void LoadStyleFromSettings() {
  const MainSettingsRecord& m = MainSettings();
  ReportStyle& s = ReportStyleSwitches();
  s.GlyphsOn = m.RepGlyphsOn;
  s.ColorsOn = m.RepColorsOn;
  s.BoldOn = m.RepBoldOn;
  s.HeaderOn = m.RepHeaderOn;
}

}  // namespace

void SetReportPrintDialog(ReportPrintDialog dialog) { PrintDialogHook() = std::move(dialog); }
void SetReportSaveChooser(ReportSaveChooser chooser) { SaveChooserHook() = std::move(chooser); }
void SetReportColourSchemeOpener(std::function<void(QWidget* parent)> opener) {
  SchemeOpenerHook() = std::move(opener);
}

ReportView& TheReportView(QWidget* owner) {
  if (!Instance()) Instance() = new ReportView(owner);
  return *Instance();
}
bool ReportViewExists() { return !Instance().isNull(); }
void DestroyReportView() {
  SetReportEndedHook({});
  delete Instance().data();
  Instance() = nullptr;
}

ReportView::ReportView(QWidget* parent) : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::ReportView>()) {
  ui_->setupUi(this);
  setObjectName("ReportView");
  setAttribute(Qt::WA_QuitOnClose, false);
  LoadStyleFromSettings();
  // The reports that have a writer; the others join the list as they are written.
  for (int n = 1; n <= kReportCount; ++n) {
    if (!HasReportWriter(n)) continue;
    auto* item = new QListWidgetItem(QString::fromStdString(ReportName(n)), ui_->Reports);
    item->setData(Qt::UserRole, n);
  }
  BuildPageReportList();
  for (std::size_t i = 0; i < PageReportList().size(); ++i) {
    auto* item = new QListWidgetItem(QString::fromStdString(PageReportList()[i].ShortName), ui_->lstPageObjects);
    item->setData(Qt::UserRole, static_cast<int>(i) + 1);
    item->setToolTip(QString::fromStdString(PageReportList()[i].LongName));
  }
  // Tabulations are pages of chart-page report boxes; the tab opens once those are drawn.
  ui_->TabStrip1->setTabEnabled(1, false);
  ui_->btnPatterns->setEnabled(false);
  ui_->btnFirdaria->setEnabled(false);  // "&Interps..." waits for the interpretation reports
  const ReportStyle& s = ReportStyleSwitches();
  ui_->CheckHeader->setChecked(s.HeaderOn);
  ui_->CheckBold->setChecked(s.BoldOn);
  ui_->CheckGlyphs->setChecked(s.GlyphsOn);
  ui_->CheckColors->setChecked(s.ColorsOn);
  for (const RulershipSet& set : RulershipTables().Sets) ui_->Rulers->addItem(QString::fromStdString(set.Name));
  if (ui_->Rulers->count() == 0) ui_->Rulers->addItem("Modern");
  ui_->Rulers->setCurrentIndex(std::clamp(MainSettings().RulershipLevel - 1, 0, ui_->Rulers->count() - 1));
  for (const char* m : {"360", "180", "90", "45", "30", "22.5"}) ui_->ModAng->addItem(m);
  ui_->ModAng->setCurrentText(QString::number(MainSettings().RepModulus));
  ui_->OrbAng->setText(QString::number(MainSettings().RepOrb, 'f', 1));

  for (QCheckBox* box : {ui_->CheckHeader, ui_->CheckBold, ui_->CheckGlyphs, ui_->CheckColors})
    connect(box, &QCheckBox::toggled, this, [this] { StyleChanged(); });
  connect(ui_->Rulers, &QComboBox::currentIndexChanged, this, [](int i) { MainSettings().RulershipLevel = i + 1; });
  connect(ui_->ModAng->lineEdit(), &QLineEdit::editingFinished, this, [this] { CheckModulus(); });
  connect(ui_->ModAng, &QComboBox::activated, this, [this] { CheckModulus(); });
  connect(ui_->OrbAng, &QLineEdit::editingFinished, this, [this] { CheckOrb(); });
  connect(ui_->Reports, &QListWidget::currentRowChanged, this, [this](int) {
    if (controls_ready_) RunChosen();
  });
  connect(ui_->RepScroll, &QScrollBar::valueChanged, this, [this](int v) { ui_->ReportBox->SetFirstRow(v + 1); });
  ui_->ReportBox->WheelScrolled = [this](int steps) { ui_->RepScroll->setValue(ui_->RepScroll->value() + steps); };
  connect(ui_->btnCharts, &QPushButton::clicked, this, [this] { ChooseCharts(); });
  connect(ui_->CopyButton, &QPushButton::clicked, this, [this] { CopyReport(); });
  connect(ui_->SaveButton, &QPushButton::clicked, this, [this] { SaveReport(); });
  connect(ui_->PrintButton, &QPushButton::clicked, this, [this] { PrintWithDialog(); });
  connect(ui_->Command1, &QPushButton::clicked, this, &QWidget::hide);
  SetReportEndedHook([this](int) { UpdateScrollRange(); });
  BuildChartOptions();
  ui_->ReportBox->ContextMenuAsked = [this](const QPoint& at) { chart_options_->popup(at); };
  // Display switches and colour changes elsewhere redraw the report while it is shown.
  DisplayOptions().SetRefresher(4, [this] {
    if (isVisible()) DisplayOptionRefresh();
  });
  resize(1000, 680);
  RestoreWindowPlacement(this, "ReportView", 0);
  controls_ready_ = true;
}

void ReportView::hideEvent(QHideEvent* event) {
  // The window keeps its place and size from one opening to the next.
  SaveWindowPlacement(this, "ReportView");
  QWidget::hideEvent(event);
}

ReportView::~ReportView() {
  DisplayOptions().SetRefresher(4, {});
  SetReportEndedHook({});
}

void ReportView::BuildChartOptions() {
  chart_options_ = new QMenu("Chart &Options", this);
  chart_options_->setObjectName("ChartOptions");
  // Choices whose dialogs belong to windows still to come are shown disabled.
  for (const char* caption : {"&Displayed Points...", "&Displayed Transiting Points...", "&Current Chart's Points...",
                              "&Extra Ring Points...", "Aspec&ted Points..."})
    chart_options_->addAction(caption)->setEnabled(false);
  chart_options_->addMenu("&Aspect Set")->setEnabled(false);
  chart_options_->addMenu("&Files")->setEnabled(false);
  chart_options_->addMenu("&Wheel Styles")->setEnabled(false);
  chart_options_->addMenu("Dia&l Styles")->setEnabled(false);
  QMenu* display = chart_options_->addMenu("D&isplay Options");
  display->setObjectName("DisplayOpt");
  const char* names[] = {"PutPropOn", "PutHExpandOn", "AspLines", "AspGlyphs"};
  const char* captions[] = {"&Proportional Houses", "House &Expansion", "&Aspect Lines", "Aspect &Glyphs"};
  for (int n = 1; n <= 4; ++n) {
    QAction* item = display->addAction(QString());
    item->setObjectName(names[n - 1]);
    item->setCheckable(true);
    auto refresh = [item, n, caption = std::string(captions[n - 1])] {
      const bool on = DisplayOptions().GetParam(n);
      item->setChecked(on);
      item->setText(QString::fromStdString(DisplayOptionsClass::SetOnOffCaption(caption, on)));
    };
    refresh();
    connect(display, &QMenu::aboutToShow, item, refresh);
    connect(item, &QAction::triggered, this, [n, refresh] {
      DisplayOptions().SetParam(n, !DisplayOptions().GetParam(n));
      refresh();
    });
  }
  for (const char* caption : {"Aspect &Highlighting && Filtering...", "Multiwheel &Superimposition..."})
    chart_options_->addAction(caption)->setEnabled(false);
  QAction* scheme = chart_options_->addAction("Color Scheme...");
  scheme->setObjectName("ColorsScheme");
  scheme->setEnabled(static_cast<bool>(SchemeOpenerHook()));
  connect(scheme, &QAction::triggered, this, [this] {
    if (!SchemeOpenerHook()) return;
    SchemeOpenerHook()(this);
    ReDisplay();
  });
  chart_options_->addAction("&Fonts...")->setEnabled(false);
}

void ReportView::EnableFields(int number) {
  ui_->ModAng->setEnabled(number == 7 || number == 9 || number == 10 || number == 11 || number == 20);
  ui_->OrbAng->setEnabled(number == 5 || number == 10 || number == 11 || number == 15);
  ui_->Rulers->setEnabled(number == 2 || number == 13);
  ui_->btnPatterns->setVisible(number == 6);
}

void ReportView::CheckModulus() {
  bool failed = false;
  double v = 0;
  ParseAngle(ui_->ModAng->currentText().toStdString(), v, failed);
  if (failed) {
    ui_->ModAng->setCurrentText(QString::number(MainSettings().RepModulus));
    return;
  }
  if (v < 0.1666) v = 0.16667;
  if (v > 360) v = std::fmod(v, 360.0);
  ui_->ModAng->setCurrentText(QString::fromStdString(FormatPosition(v, 0, 1, true, false, false, false, false, false)));
  if (static_cast<float>(v) != static_cast<float>(MainSettings().RepModulus)) {
    MainSettings().RepModulus = v;
    ReDisplay();
  }
}

void ReportView::CheckOrb() {
  bool failed = false;
  double v = 0;
  ParseAngle(ui_->OrbAng->text().toStdString(), v, failed);
  if (failed) {
    ui_->OrbAng->setText(QString::number(MainSettings().RepOrb, 'f', 1));
    return;
  }
  v = std::min(v, 10.0);
  ui_->OrbAng->setText(QString::fromStdString(FormatPosition(v, 0, 1, true, false, false, false, false, false)));
  if (v != MainSettings().RepOrb) {
    MainSettings().RepOrb = v;
    ReDisplay();
  }
}

ReportBox* ReportView::Box() const { return ui_->ReportBox; }

void ReportView::ShowReport(int number, int second_chart) {
  Reports().SecondChart = second_chart;
  controls_ready_ = false;
  for (int i = 0; i < ui_->Reports->count(); ++i)
    if (ui_->Reports->item(i)->data(Qt::UserRole).toInt() == number) ui_->Reports->setCurrentRow(i);
  controls_ready_ = true;
  RunChosen();
}

void ReportView::RunChosen() {
  QListWidgetItem* item = ui_->Reports->currentItem();
  if (!item || !IsValidSlot(CurrentChart()) || ChartTable(CurrentChart()).ChartId == 0) {
    if (!IsValidSlot(CurrentChart()) || ChartTable(CurrentChart()).ChartId == 0)
      ShowMessage("Cast or open a chart first: reports are written for the current chart.", kMbOk | kMbIconExclamation,
                  "Report Error");
    return;
  }
  const int number = item->data(Qt::UserRole).toInt();
  EnableFields(number);
  const bool same = number == shown_report_ && shown_chart1_ == CurrentChart() && shown_chart2_ == Reports().SecondChart;
  bool failed = false;
  RunReport(number, failed);
  shown_report_ = number;
  shown_chart1_ = CurrentChart();
  shown_chart2_ = Reports().SecondChart;
  QString title = "Chart Reports & Tabulations - " + item->text();
  setWindowTitle(title);
  UpdateScrollRange();
  if (!same) ui_->RepScroll->setValue(0);
  ui_->ReportBox->update();
}

void ReportView::ReDisplay() {
  if (shown_report_ != 0) RunChosen();
}

void ReportView::UpdateScrollRange() {
  const int rows = ReportLineBuffer().RowCount;
  const int page = ui_->ReportBox->PageLines();
  ui_->RepScroll->setMaximum(std::max(0, rows - page));
  ui_->RepScroll->setPageStep(page);
  ui_->RepScroll->setSingleStep(1);
}

void ReportView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  UpdateScrollRange();
}

void ReportView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    hide();
    return;
  }
  QWidget::keyPressEvent(event);
}

void ReportView::StyleChanged() {
  if (!controls_ready_) return;
  MainSettingsRecord& m = MainSettings();
  m.RepHeaderOn = ui_->CheckHeader->isChecked();
  m.RepBoldOn = ui_->CheckBold->isChecked();
  m.RepGlyphsOn = ui_->CheckGlyphs->isChecked();
  m.RepColorsOn = ui_->CheckColors->isChecked();
  LoadStyleFromSettings();
  ReDisplay();
  ui_->ReportBox->update();
}

void ReportView::ChooseCharts() {
  QDialog dialog(this);
  dialog.setWindowTitle("Report Charts");
  auto* form = new QFormLayout(&dialog);
  auto* a = new QComboBox(&dialog);
  auto* b = new QComboBox(&dialog);
  a->setObjectName("cmbChartA");
  b->setObjectName("cmbChartB");
  b->addItem("(none)", 0);
  for (int id : ChartList().ListChartIds) {
    const int slot = GetChartSlot(id);
    if (slot <= 0) continue;
    const QString name = QString::fromStdString(ChartNameText(slot));
    a->addItem(name, slot);
    b->addItem(name, slot);
    if (slot == CurrentChart()) a->setCurrentIndex(a->count() - 1);
    if (slot == Reports().SecondChart) b->setCurrentIndex(b->count() - 1);
  }
  form->addRow("Chart A", a);
  form->addRow("Chart B", b);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  if (dialog.exec() != QDialog::Accepted || a->currentIndex() < 0) return;
  CurrentChart() = a->currentData().toInt();
  const int second = b->currentData().toInt();
  Reports().SecondChart = second == CurrentChart() ? 0 : second;
  ReDisplay();
}

bool ReportView::PrintReport(QPrinter& printer, int* pages) {
  if (!ReportLineBuffer().Ended) {
    ShowMessage("The report is incomplete and is not printed.", kMbOk | kMbIconExclamation, "Report Error");
    return false;
  }
  return PrintTextReport(printer, kReportPrintPointSize, pages);
}

void ReportView::PrintWithDialog() {
  if (shown_report_ == 0) return;
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QString::fromStdString(ReportName(shown_report_)));
  int pages = 0, last = 0;
  if (!ReportPageCount(ReportLineBuffer().RowCount, ReportLinesPerPage(printer, kReportPrintPointSize), pages, last))
    return;
  const std::string prompt = "Send " + std::to_string(pages) + " pages to printer? (Last page has " +
                             std::to_string(last) + " lines)";
  if (ShowMessage(prompt, kMbOkCancel | kMbIconQuestion, "Print Current Report") != kIdOk) return;
  bool go = false;
  if (PrintDialogHook()) {
    go = PrintDialogHook()(printer, this);
  } else {
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle("Print Current Report");
    go = dialog.exec() == QDialog::Accepted;
  }
  if (go) PrintReport(printer);
}

void ReportView::CopyReport() {
  if (shown_report_ != 0) CopyReportToClipboard(-1);
}

void ReportView::SaveReport() {
  if (shown_report_ == 0) return;
  std::string path;
  if (SaveChooserHook()) {
    path = SaveChooserHook()(this);
  } else {
    path = QFileDialog::getSaveFileName(this, "Save Report", QString::fromStdString(ReportName(shown_report_)),
                                        "Text (*.txt);;Rich Text (*.rtf);;PDF (*.pdf)")
               .toStdString();
  }
  if (!path.empty()) SaveReportFile(path);
}

}  // namespace hy
