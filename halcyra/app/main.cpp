// Halcyra's entry point: hands the command line to a running instance, or starts the program.
#include <QApplication>
#include <QMessageBox>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

#include "halcyra/program/instance_handover.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/chartwindows/ui/multi_wheel_window.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/dynamicviews/ui/dynamicviews_install.h"
#include "halcyra/interps/ui/interps_install.h"
#include "halcyra/pagedraw/pagedraw_install.h"
#include "halcyra/pages/ui/pages_install.h"
#include "halcyra/reports/ui/report_view.h"
#include "halcyra/reportboxes/report_boxes.h"
#include "halcyra/reports/ui/reports_install.h"
#include "halcyra/reports/ui/sabian_oracle_window.h"
#include "halcyra/primary/ui/primary_windows_install.h"
#include "halcyra/userfiles/ui/file_manager_dialog.h"
#include "halcyra/prefs/ui/colour_scheme_dialog.h"
#include "halcyra/userfiles/ui/point_selection_editor.h"
#include "halcyra/prefs/ui/preferences_dialog.h"
#include "platform/ui/qt_message_backend.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Halcyra");
  QApplication::setApplicationVersion(HALCYRA_VERSION);
  hy::SetMessageBackend(std::make_unique<hy::QtMessageBackend>());

  // Each argument stays one item of the command line, however many blanks its path holds.
  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  std::vector<std::string> items;
  for (const QString& argument : arguments) items.push_back(argument.toStdString());
  const std::string command_line = hy::CommandLineFromArguments(items);

  // One instance works at a time: a later one passes its command line on and ends.
  if (hy::InstanceHandover::HandToRunningInstance(command_line)) return 0;
  hy::InstallChartPages();
  hy::InstallPageDrawing();
  hy::InstallReportBoxes();
  hy::InstallPrimaryWindows();
  hy::InstallChartWindows();
  hy::InstallReports();
  hy::InstallDynamicWindows();
  hy::InstallInterpretations();
  hy::InstallUserFiles();
  hy::InstallPointSelectionEditor();
  hy::InstallColourSchemeDialog();
  hy::InstallPreferences();
  // The dynamic report's View Chart shows the event's charts in the chart view.
  hy::EventChartPageOpener() = [](int page, const std::vector<int>& ids) {
    hy::ChartViewWindow().ShowChartsOnPage(hy::ViewPageFiles()[static_cast<std::size_t>(page)], ids);
  };
  // Reports > Synastry needs two selected charts; with any other number the pair is chosen in the
  // multi-wheel selection (View shows the synastry grid page, Reports the report window).
  hy::SetReportCommand([](hy::MainWindowBase* window, bool synastry) {
    if (synastry && window && window->GetChartSelCount() != 2) {
      hy::OpenMultiWheelForPair(hy::ViewMenuPage(9), "Synastry Grid / Reports", "Chart Across", "Chart Down");
      return;
    }
    hy::RunReportsCommand(window, synastry);
  });
  // The multi-wheel selection's Reports opens the report window on its first report for the pair.
  hy::SetReportWindowOpener([](int, int second_slot) {
    hy::ReportView& view = hy::TheReportView(nullptr);
    view.show();
    view.raise();
    view.activateWindow();
    view.ShowReport(1, second_slot);
  });
  hy::InstanceHandover handover;
  handover.Listen();

  std::string stop_message;
  std::unique_ptr<hy::MainWindow> window = hy::StartMainProgram(command_line, &handover, &stop_message);
  if (!window) {
    QMessageBox::warning(nullptr, "Halcyra", QString::fromStdString(stop_message));
    return 1;
  }
  hy::MaybePopupSabianOracle(window.get());  // the daily oracle, when the user asked for it
  return QApplication::exec();
}
