#include "halcyra/dynamic/ui/dynamic_events_window.h"

#include <QApplication>
#include <QDate>
#include <QFont>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/dynamic/dynamic_extra_points.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/foundation/message_box.h"

namespace hy {

namespace {
DynamicEventsWindow*& Instance() {
  static DynamicEventsWindow* window = nullptr;
  return window;
}
bool IsEmpty(const PointSelection& s) {
  for (int p = 1; p <= kMaxPoints; ++p)
    if (s.Flags[static_cast<std::size_t>(p)][1] || s.Flags[static_cast<std::size_t>(p)][2]) return false;
  return true;
}
}  // namespace

DynamicEventsWindow* DynamicEventsWindowInstance() { return Instance(); }

DynamicEventsWindow::DynamicEventsWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Dynamic Events Report");
  setObjectName("DynamicView");
  auto* layout = new QVBoxLayout(this);
  header_ = new QPlainTextEdit(this);
  header_->setObjectName("Rep");
  header_->setReadOnly(true);
  header_->setMaximumHeight(140);
  layout->addWidget(header_);
  list_ = new QListWidget(this);
  list_->setObjectName("ReportBox");
  list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  list_->setUniformItemSizes(true);
  layout->addWidget(list_, 1);
  auto* row = new QHBoxLayout;
  status_ = new QLabel(this);
  status_->setObjectName("CalcDate");
  progress_ = new QProgressBar(this);
  progress_->setObjectName("PanelFlood");
  progress_->setRange(0, 100);
  cancel_ = new QPushButton("Cancel", this);
  cancel_->setObjectName("CancelButton");
  close_ = new QPushButton("&Close", this);
  close_->setObjectName("QuitButton");
  row->addWidget(status_, 1);
  row->addWidget(progress_, 1);
  row->addWidget(cancel_);
  row->addWidget(close_);
  layout->addLayout(row);
  connect(cancel_, &QPushButton::clicked, this, [] { CancelRequested() = true; });
  connect(close_, &QPushButton::clicked, this, &QDialog::close);
  resize(760, 560);
}

bool DynamicEventsWindow::Run() {
  list_->clear();
  header_->clear();
  cancel_->setEnabled(true);
  close_->setEnabled(false);
  progress_->setValue(0);
  progress_->setVisible(true);
  DynamicServices& hooks = DynamicHooks();
  auto previous = hooks.ShowProgress;
  std::string shown_date;
  hooks.ShowProgress = [this, &shown_date](const std::string& pass, const std::string& date, double fraction) {
    // The date box changes once a day of the period at most; the bar once a percent.
    if (date != shown_date) {
      shown_date = date;
      status_->setText(QString::fromStdString(pass + ": " + date + "  (" +
                                              std::to_string(DynamicReport(0).TranEvents()) + " events)"));
    }
    const int percent = static_cast<int>(fraction * 100 + 0.5);
    if (percent != progress_->value()) progress_->setValue(percent);
  };
  DynamicRunMode() = 0;
  const bool ran = CalcDynamic(0, 0, 0, false);
  hooks.ShowProgress = previous;
  cancel_->setEnabled(false);
  close_->setEnabled(true);
  progress_->setVisible(false);
  if (ran) ShowLines();
  return ran;
}

void DynamicEventsWindow::ShowLines() {
  DynamicReportClass& report = DynamicReport(0);
  QString header = QString::fromStdString(DynamicHeaderText());
  header.replace("\r\n", "\n");
  header_->setPlainText(header);
  list_->clear();
  QStringList lines;
  lines.reserve(report.TranLines());
  for (int line = 1; line <= report.TranLines(); ++line) {
    const int event = report.TrIndex(line);
    if (event > 0) lines << QString::fromStdString(DynamicEventText(report, event));
  }
  list_->addItems(lines);
  status_->setText(QString("%1 events%2")
                       .arg(report.TranEvents())
                       .arg(DynamicRunStopped() ? " (stopped)" : ""));
}

void PrepareDefaultDynamicRequest() {
  DynamicRequestRecord& r = DynamicRequest(0);
  r = DynamicRequestRecord{};
  const QDate today = QDate::currentDate();
  r.StartDate.Year = static_cast<std::int16_t>(today.year());
  r.StartDate.Month = static_cast<std::uint8_t>(today.month());
  r.StartDate.Day = 1;
  r.Period = 1;
  r.OptDMY = JoinNibbles(2, 1);
  r.EventFlags[0] = -1;  // transits to radix
  r.EventFlags[8] = -1;  // sign ingresses
  r.EventFlags[11] = -1; // stations
  r.EventFlags[12] = 1;  // eclipses
  r.SettingsDesc = "Default Transits";
  r.ModAng = 360;
  DynamicPointTables& tables = DynamicPointSelections();
  const PointSelectionState& program = PointSelections();
  if (IsEmpty(tables.Radix)) tables.Radix = program.AspectedPoints;
  if (IsEmpty(tables.Transiting)) tables.Transiting = program.TransitingPoints;
  // A fresh tree may have no selections yet: the ten bodies, and the angles of the radix.
  const int bodies[] = {1, 3, 5, 6, 7, 8, 9, 10, 11, 12};
  if (IsEmpty(tables.Radix)) {
    for (int p : bodies) tables.Radix.Set(p, 1, true);
    tables.Radix.Set(22, 1, true);
    tables.Radix.Set(23, 1, true);
  }
  if (IsEmpty(tables.Transiting))
    for (int p : bodies) tables.Transiting.Set(p, 1, true);
  // Transits of the angles would step every quarter hour: the default leaves them out.
  for (int p : {22, 23, 24, 25, 26, 37, 38, 39, 40, 41, 42, 43, 44, 53})
    for (int c : {1, 2}) tables.Transiting.Set(p, c, false);
}

void ShowDynamicTransits(QWidget* parent) {
  if (!IsValidSlot(CurrentChart()) || ChartTable(CurrentChart()).ChartId == 0) {
    ShowMessage("Please calculate or open a chart first.", 48, "Dynamic Report");
    return;
  }
  if (!Instance()) {
    Instance() = new DynamicEventsWindow(parent);
    QObject::connect(Instance(), &QObject::destroyed, [] { Instance() = nullptr; });
  }
  PrepareDefaultDynamicRequest();
  Instance()->show();
  Instance()->raise();
  Instance()->Run();
}

}  // namespace hy
