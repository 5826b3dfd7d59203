#include "halcyra/calendar/ui/calendar_install.h"

#include <QApplication>
#include <QPointer>

#include "halcyra/calendar/calendar_views.h"
#include "halcyra/calendar/ui/calendar_progress_panel.h"
#include "halcyra/calendar/ui/calendar_window.h"
#include "halcyra/program/ui/main_window_base.h"

namespace hy {

namespace {
QPointer<CalendarProgressPanel>& Panel() {
  static QPointer<CalendarProgressPanel> panel;
  return panel;
}
}  // namespace

CalendarProgressPanel* CalendarProgressPanelInstance() { return Panel().data(); }

void InstallCalendarWindows() {
  SetCalendarCommand([](QWidget* parent) { OpenCalendarWindow(parent); });
  CalendarProgressHooks hooks;
  hooks.Begin = [] {
    if (!Panel()) Panel() = new CalendarProgressPanel(CalendarWindowInstance());
    Panel()->SetFraction(0);
    Panel()->show();
  };
  // Each step shows the fraction and then lets the panel's Cancel be pressed: only a request made
  // since the last step counts.
  hooks.Step = [](double fraction) {
    if (Panel()) Panel()->SetFraction(fraction);
  };
  hooks.End = [] {
    if (Panel()) {
      Panel()->hide();
      Panel()->deleteLater();
      Panel() = nullptr;
    }
  };
  SetCalendarProgressHooks(std::move(hooks));
}

}  // namespace hy
