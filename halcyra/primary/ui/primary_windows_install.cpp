/*
 * Hooks the two dialogs into the chart and report windows by registering opener functions, which
 * those windows call later. The superimposition opener copies the stored settings into a local
 * choice, lets the dialog edit it, then writes it back to the settings records and the calculation
 * options.
 */
#include "halcyra/primary/ui/primary_windows_install.h"

#include "halcyra/program/main_settings.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/primary/ui/rectify_dialog.h"
#include "halcyra/primary/ui/superimposition_dialog.h"
#include "halcyra/reports/report_window_hooks.h"

namespace hy {

void InstallPrimaryWindows() {
  SetRectifyOpener([](QWidget* parent, int chart_id, std::function<void(int)> applied) {
    return OpenRectifyDialog(parent, chart_id, std::move(applied));
  });
  const auto superimposition = [](QWidget* parent) {
    MainSettingsRecord& m = MainSettings();
    SuperimposeSettings& s = Superimposition();
    SuperimpositionChoice choice{s.Mode, s.FirstPoint, s.SecondPoint, m.ShowImposed != 0, m.UseRadixPoint != 0};
    SuperimpositionDialog dialog(choice, parent);
    dialog.exec();
    // The result of exec is not looked at: the dialog edits the choice as the user clicks, so
    // closing it in whatever way stores what was set.
    s.Mode = choice.Type;
    s.FirstPoint = choice.Point;
    s.SecondPoint = choice.Point2;
    m.SuperType = choice.Type;
    m.SuperPoint = choice.Point;
    m.SuperPoint2 = choice.Point2;
    m.ShowImposed = choice.ShowImposed;
    m.UseRadixPoint = choice.UseRadixPoint;
    // The wheels and reports take the radix-point choice from the calculation options.
    DriverOptions().UseRadixPoint = choice.UseRadixPoint;
  };
  SetSuperimpositionOpener(superimposition);
  SetReportSuperimpositionOpener(superimposition);
}

}  // namespace hy
