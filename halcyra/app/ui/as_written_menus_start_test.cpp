// The menus as a user opens them on a fresh home with one chart: every item of the main window's
// menu bar and of the chart view's Chart Options pop-up with its caption, key, enabled state and
// place; the display and dynamic switches whose captions end in " On" or " Off" wherever they were
// switched; the menu state of an empty list; and the windows those menus lead to.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "halcyra/foundation/file_services.h"
#include "platform/folders.h"
#include "halcyra/app/ui/about_help.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/main_bars.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/unsaved_charts_dialog.h"
#include "halcyra/aspects/ui/aspect_set_chooser.h"
#include "halcyra/aspects/ui/aspect_set_editor.h"
#include "halcyra/aspects/ui/extra_point_editor.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/chartwindows/ui/aspect_highlight_dialog.h"
#include "halcyra/chartwindows/ui/animation_window.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/reports/ui/report_view.h"
#include "halcyra/subsidiary/ui/subsidiary_dialog.h"
#include "halcyra/userfiles/ui/file_manager_dialog.h"
#include "halcyra/userfiles/ui/new_file_dialog.h"
#include "halcyra/wheel/display_options.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/glyph_set.h"

namespace hy {
namespace {

// One visible menu item: its depth below the menu (submenu items are one deeper), caption, first
// key and whether it is enabled.
struct Item {
  // Menus of a menu bar stand at 0 and their items at 1; the items of a pop-up menu start at 1
  // too, so both kinds of list are written with the same depths.
  int depth;
  std::string caption;
  // Kept in Qt's portable text form, such as "Ctrl+Shift+F4", and empty when the item has no key.
  std::string key;
  bool enabled;
  // All four fields count, so an item with the right caption but another key or enabled state is a
  // mismatch. ExpectSameItems uses this both to report a difference and to decide when to stop.
  bool operator==(const Item& o) const {
    return depth == o.depth && caption == o.caption && key == o.key && enabled == o.enabled;
  }
};

// GoogleTest finds this through the namespace of Item and prints failed comparisons with it. An
// item {2, "&Edit Chart...", "Ctrl+E", true} comes out as four spaces, then "&Edit Chart..."
// [Ctrl+E] on, so a failure reads like a line of the menu.
std::ostream& operator<<(std::ostream& out, const Item& i) {
  return out << std::string(static_cast<std::size_t>(i.depth) * 2, ' ') << '"' << i.caption << "\" [" << i.key
             << "] " << (i.enabled ? "on" : "off");
}

// The visible items of `actions` and of their submenus, from `depth` down.
void Walk(const QList<QAction*>& actions, int depth, std::vector<Item>& out) {
  // The items are taken in the order the menu holds them, since the wanted lists are compared by
  // position.
  for (QAction* a : actions) {
    // A hidden item is passed over before its submenu is looked at, so nothing below a hidden
    // submenu gets into the list either.
    if (a->isSeparator() || !a->isVisible()) continue;
    // The user's own programs in Utilities depend on what the desktop has installed.
    if (a->objectName().startsWith("Utility") && a->objectName() != "Utility1") continue;
    // The caption keeps its ampersands: a single one marks the letter underlined in the menu, a
    // doubled one stands for a real "&". The portable key text is the same whatever language the
    // desktop uses, which the native text is not.
    out.push_back({depth, a->text().toStdString(), a->shortcut().toString(QKeySequence::PortableText).toStdString(),
                   a->isEnabled()});
    // A submenu's own entry is already in the list at this point and its items follow one deeper,
    // which gives the flat order of the wanted lists. A disabled submenu is walked as well.
    if (a->menu()) Walk(a->menu()->actions(), depth + 1, out);
  }
}

// The items of a menu bar (its menus at depth 0) or of a pop-up menu (at depth 1) as a user finds
// them on opening each menu: the menus are brought up to date first, as opening them does.
std::vector<Item> ItemsAsOpened(QWidget* bar_or_menu) {
  // The cast gives null for a menu bar, and that alone decides which way the menus are brought up
  // to date and at which depth the walk begins.
  auto* popup = qobject_cast<QMenu*>(bar_or_menu);
  if (popup) {
    // The signal is sent without showing the menu, so whatever is connected to it runs but no
    // pop-up waits for a click.
    emit popup->aboutToShow();
  } else {
    // A menu bar has no such signal of its own, so each of its menus gets one. Submenus further
    // down are not signalled, so their state must come from the menu above them or be current
    // already.
    for (QAction* top : bar_or_menu->actions()) {
      if (top->menu()) emit top->menu()->aboutToShow();
    }
  }
  // Collecting starts only after every signal has gone out, because a refresh may change the
  // captions, enabled states and visibility that are read here.
  std::vector<Item> out;
  Walk(bar_or_menu->actions(), popup ? 1 : 0, out);
  return out;
}

// Compares two flat lists place by place. It uses non-fatal checks, so a test goes on to its next
// window or menu after a difference.
void ExpectSameItems(const std::vector<Item>& seen, const std::vector<Item>& wanted) {
  // The longer list sets the count, so surplus or lacking items at the end are reported too. With
  // 3 items seen and 5 wanted, places 3 and 4 are both reported as missing.
  const std::size_t n = std::max(seen.size(), wanted.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (i >= seen.size()) {
      ADD_FAILURE() << "missing at " << i << ": " << wanted[i];
    } else if (i >= wanted.size()) {
      ADD_FAILURE() << "not wanted at " << i << ": " << seen[i];
    } else {
      EXPECT_EQ(seen[i], wanted[i]) << "at " << i;
    }
    // Stops only at a difference between two existing items, where one item left out would make
    // each later one look wrong as well. Past the end of the shorter list the loop runs on and
    // names each remaining item.
    if (i < seen.size() && i < wanted.size() && !(seen[i] == wanted[i])) return;  // the rest is shifted
  }
}

// The main window's menu bar with one chart in the list, from the menu Parts: the Chart, View,
// Reports, Interps, Dynamic, Chart Options, Preferences, Appointments, Utilities and Help menus.
// The keys of old stand (Copy & Edit Ctrl+Ins, Edit Chart Events Ctrl+N, Toggle Chart Zodiac
// Ctrl+Z, Clone Ctrl+O, Save Settings Ctrl+S) but for the desktop's Close key: QuadriWheel is
// Ctrl+Shift+F4.
std::vector<Item> WantedMainMenus() {
  // The list is built in three pieces that must stay in this order: the menus up to
  // "Interpretation &Files", the submenu of that item, and the rest. The first piece has to end
  // with that item, because depth alone ties the next entries to it.
  std::vector<Item> m = {
      {0, "&Chart", "", true},
      {1, "&New...", "F2", true},
      {1, "&Open...", "F3", true},
      {1, "&Tran/Prog/Dirn...", "F4", true},
      {1, "&Return && Ingress...", "F5", true},
      {1, "&Harmonic/Transform...", "F6", true},
      {1, "&Combined...", "F7", true},
      {1, "Pren&atal...", "F8", true},
      {1, "Risin&g/Setting...", "F9", true},
      {1, "&Lunar Phase...", "F11", true},
      {1, "Local&ity...", "Shift+F12", true},
      {1, "&Vedic...", "", true},
      {1, "&Save to File...", "F12", true},
      {1, "&Edit", "", true},
      {2, "C&opy && Edit Chart...", "Ctrl+Ins", true},
      {2, "&Edit Chart...", "Ctrl+E", true},
      {2, "Edit Chart Eve&nts...", "Ctrl+N", true},
      {2, "Edit Chart &Comments...", "Shift+Ins", true},
      {2, "Toggle Chart &Zodiac", "Ctrl+Z", true},
      {2, "Toggle &Lunar Node", "Ctrl+L", true},
      {2, "&Toggle Coordinates", "Ctrl+K", true},
      {1, "&Delete...", "Del", true},
      {1, "Re&tained Charts", "", true},
      {2, "Retain Chart/s...", "", true},
      {2, "Clear Retained...", "", true},
      {1, "&Chart Search...", "", true},
      {1, "Send Charts by E&mail...", "", true},
      {1, "&Export Charts as Text...", "", true},
      {1, "Export Charts as Fixed-Column Text", "", true},
      {1, "Add to &Birthday Reminders...", "", true},
      {1, "Vie&w Birthday Reminders...", "", true},
      {1, "Bac&kup && Restore", "", true},
      {2, "&Backup Files...", "", true},
      {2, "Backup &Charts...", "", true},
      {2, "&Restore Charts...", "", true},
      {1, "Cl&one", "Ctrl+O", true},
      {1, "&Print Chart...", "Ctrl+P", true},
      {1, "P&rint Grid...", "", true},
      {1, "Page &Margins...", "", true},
      {1, "Print &Queue", "", true},
      {2, "Start Print &Queue...", "", false},
      {2, "Clear Print Q&ueue...", "", false},
      {1, "E&xit", "Ctrl+Q", true},

      {0, "&View", "", true},
      {1, "&Last Image", "Ctrl+V", true},
      {1, "Current &Chart", "Ctrl+C", true},
      {1, "Current C&hart+Grid", "Ctrl+H", true},
      {1, "Current &Grid", "Ctrl+G", true},
      {1, "&Dual Wheels...", "Ctrl+F1", true},
      {1, "&BiWheel...", "Ctrl+F2", true},
      {1, "&TriWheel...", "Ctrl+F3", true},
      {1, "&QuadriWheel...", "Ctrl+Shift+F4", true},
      {1, "Q&uinquiWheel...", "", true},
      {1, "&Synastry Grid...", "Ctrl+F5", true},
      {1, "&Page Topic Index...", "Ctrl+F6", true},
      {1, "Cl&ear Images...", "", false},  // until a chart page has been drawn
      {1, "&Domeris...", "Ctrl+F7", true},
      {1, "St&ellarium...", "", true},
      {1, "Sabian &Oracle", "", true},

      {0, "&Reports", "", true},
      {1, "&Current Chart", "Shift+F1", true},
      {1, "&Synastry...", "Shift+F2", true},
      {1, "&Ashtkoot Compatibility...", "", true},
      {1, "&Parans to Use", "", true},
      {2, "&Rise", "", true},
      {2, "&Upper", "", true},
      {2, "&Set", "", true},
      {2, "&Lower", "", true},

      {0, "&Interps", "", true},
      {1, "&View...", "", true},
      {1, "Interpretation &Files", "", true},
  };
  // These twelve entries differ in nothing but their captions: none has a key or an underlined
  // letter, and all are enabled.
  for (const char* kind : {"Natal...", "Progressed...", "Return...", "Combined...", "Pre-Natal...", "Synastry...",
                           "Transits to Natal...", "Progressions to Natal...", "Directions to Natal...",
                           "Transits to Natal (Calendar)...", "Firdaria...", "Midpoints..."}) {
    // Depth 2 right after an item of depth 1 makes these the submenu of "Interpretation &Files".
    m.push_back({2, kind, "", true});
  }
  // One entry here is worked out as the list is built: "&Assign to Menu..." is wanted enabled only
  // if the named file exists in the program's folder, so the list holds on machines with and
  // without it.
  const std::vector<Item> rest = {
      {1, "&Full Report...", "", true},
      {1, "&Synastry Report...", "", true},
      {1, "&Firdaria Report", "", true},
      {2, "Interps for &current period...", "", true},
      {2, "Interps for &prev/cur/next...", "", true},
      {2, "&Lifetime interps...", "", true},
      {2, "&Normal", "", true},
      {2, "Nodal &Variation", "", true},
      {1, "&Midpoints Report", "", true},
      {2, "&Planets to Midpoints Report...", "", true},
      {2, "&General Midpoints Report...", "", true},
      {1, "&Word Processor Options...", "", true},
      // "&Quillon" is shown only where the report writer is installed.

      {0, "&Dynamic", "", true},
      {1, "&Transits && Progressions...", "Shift+F3", true},
      {1, "&Graphic Ephemeris...", "Shift+F4", true},
      {1, "&Eclipse Search...", "Shift+F5", true},
      {1, "E&lectional Search...", "Shift+F6", true},
      {1, "E&phemeris Generator...", "", true},
      {1, "&Calendar...", "", true},
      {1, "Real Time &Clock...", "", true},
      {1, "&Animate Chart...", "", true},
      {1, "Animate &BiWheel...", "", true},
      {1, "Animate &TriWheel...", "", true},
      {1, "Animate &QuadriWheel...", "", true},
      {1, "Animate &Page...", "", true},
      {1, "&Full Transit Header Off", "", true},
      {1, "&Maximum Accuracy Off", "", true},

      {0, "Chart &Options", "", true},
      {1, "&Displayed Points...", "Ctrl+D", true},
      {1, "Displayed &User-Defined Points...", "", true},
      {1, "&Displayed Transiting Points...", "", true},
      {1, "&Current Chart's Points...", "", true},
      {1, "&Extra Ring Points...", "", true},
      {1, "&Aspect Set", "", true},
      {2, "&Planets...", "", true},
      {2, "&Fixed Stars...", "", true},
      {2, "&Arabic Parts...", "", true},
      {2, "A&steroids/Others...", "", true},
      {1, "Aspec&ted Points...", "Ctrl+T", true},
      {1, "&Files", "", true},
      {2, "&Fixed Stars File...", "", true},
      {2, "Ara&bic Parts File...", "", true},
      {2, "&Asteroids File...", "", true},
      {2, "&Extra Bodies File...", "", true},
      {1, "&Wheel Styles", "", true},
      {2, "&UniWheel...", "", true},
      {2, "&BiWheel...", "", true},
      {2, "&TriWheel...", "", true},
      {2, "&QuadriWheel...", "", true},
      {2, "Q&uinquiWheel...", "", true},
      {2, "&Small Wheels...", "", true},
      {2, "&Preview Wheels...", "", true},
      {1, "Dia&l Styles", "", true},
      {2, "&UniDial...", "", true},
      {2, "&BiDial...", "", true},
      {2, "&TriDial...", "", true},
      {2, "&QuadriDial...", "", true},
      {2, "Q&uinquiDial...", "", true},
      {2, "&Small Dials...", "", true},
      {1, "D&isplay Options", "", true},
      {2, "&Proportional Houses On", "", true},
      {2, "House &Expansion On", "", true},
      {2, "&Aspect Lines On", "", true},
      {2, "Aspect &Glyphs On", "", true},
      {2, "&Nodal Opposition Off", "", true},
      {1, "Aspect &Highlighting && Filtering...", "", true},
      {1, "Multiwheel &Superimposition...", "", true},
      {1, "Color Scheme...", "", true},
      {1, "&Fonts...", "", true},

      {0, "&Preferences", "", true},
      {1, "&Edit Settings...", "", true},
      {1, "&Save Settings...", "Ctrl+S", true},
      {1, "&Restore Settings...", "Ctrl+R", true},
      {1, "Save Settings on &Exit", "", true},
      {1, "Edit &Toolbar...", "", true},
      {1, "View Toolbar", "", true},
      {1, "View Date && Place", "", true},
      {1, "View Current Settings", "", true},
      {1, "View Planet Bar", "", true},
      {1, "View Vantor Latest", "", true},

      {0, "&Appointments", "", true},
      {1, "Appointment Manager", "", true},
      {1, "Client List", "", true},
      {1, "Receipt Settings", "", true},

      {0, "&Utilities", "", true},
      {1, "&Vavuravezu'v Arivavade...", "", true},
      {1, "Birth&day Reminders...", "", true},
      {1, "&Import Charts and Settings...", "", true},
      {1, "&Backup Chart Files...", "", true},
      {1, "Backup All &User Files...", "", true},
      {1, "&Open User Files Folder...", "", true},
      {1, "Open &SwissEph Files Folder...", "", true},
      {1, "&Load Teacher Settings...", "", true},
      {1, "&User settings are being used", "", false},
      {1, "Re&move Teacher Settings...", "", false},
      {1, "&Assign to Menu...", "", FileExists(JoinPath(ProgramFileDir(), "listorel"))},  // with the menu editor beside it

      {0, "&Help", "", true},
      {1, "&Halcyra User Guide...", "F1", true},
      {1, "&Search User Guide for Help On...", "", true},
      {1, "&Encyclopedia...", "", true},
      {1, "Search E&ncyclopedia for...", "", true},
      {1, "&Vantor...", "", true},
      {1, "Vantor &Options...", "", true},
      {1, "&Visit Program Updates Webpage...", "", true},
      {1, "Check for &Updates on Web...", "", true},
      {1, "&Get Technical Support by Email....", "", true},
      {1, "&Submit Suggestions by Email...", "", true},
      {1, "Visit &Twitter Site...", "", true},
      {1, "Visit Face&book Group...", "", true},
      {1, "&Visit Website...", "", true},
      {1, "&Other Orvane...", "", true},
      {1, "Astrology Schools...", "", true},
      {1, "&About Halcyra", "", true},
  };
  // Appended after the loop, so that "&Full Report..." follows the last of the interpretation
  // files, as it does in the menu.
  m.insert(m.end(), rest.begin(), rest.end());
  return m;
}

// The chart view's Chart Options pop-up, in the order its Part gives, for the list's chart `id`.
std::vector<Item> WantedChartViewOptions(int id) {
  // The same items in the same order as the main window's Chart Options menu, with two
  // differences: no item has a key, and the current chart is named by its number. An id of 1 gives
  // "&Chart 1's Points...". An item added to one list will usually belong in the other.
  std::vector<Item> m = {
      {1, "&Displayed Points...", "", true},
      {1, "Displayed &User-Defined Points...", "", true},
      {1, "&Displayed Transiting Points...", "", true},
      {1, "&Chart " + std::to_string(id) + "'s Points...", "", true},
      {1, "&Extra Ring Points...", "", true},
      {1, "&Aspect Set", "", true},
      {2, "&Planets...", "", true},
      {2, "&Fixed Stars...", "", true},
      {2, "&Arabic Parts...", "", true},
      {2, "A&steroids/Others...", "", true},
      {1, "Aspec&ted Points...", "", true},
      {1, "&Files", "", true},
      {2, "&Fixed Stars File...", "", true},
      {2, "Ara&bic Parts File...", "", true},
      {2, "&Asteroids File...", "", true},
      {2, "&Extra Bodies File...", "", true},
      {1, "&Wheel Styles", "", true},
      {2, "&UniWheel...", "", true},
      {2, "&BiWheel...", "", true},
      {2, "&TriWheel...", "", true},
      {2, "&QuadriWheel...", "", true},
      {2, "Q&uinquiWheel...", "", true},
      {2, "&Small Wheels...", "", true},
      {2, "&Preview Wheels...", "", true},
      {1, "Dia&l Styles", "", true},
      {2, "&UniDial...", "", true},
      {2, "&BiDial...", "", true},
      {2, "&TriDial...", "", true},
      {2, "&QuadriDial...", "", true},
      {2, "Q&uinquiDial...", "", true},
      {2, "&Small Dials...", "", true},
      {1, "D&isplay Options", "", true},
      {2, "&Proportional Houses On", "", true},
      {2, "House &Expansion On", "", true},
      {2, "&Aspect Lines On", "", true},
      {2, "Aspect &Glyphs On", "", true},
      {2, "&Nodal Opposition Off", "", true},
      {1, "Aspect &Highlighting && Filtering...", "", true},
      {1, "Multiwheel &Superimposition...", "", true},
      {1, "Color Scheme...", "", true},
      {1, "&Fonts...", "", true},
  };
  return m;
}

// The report window's Chart Options pop-up: no user-defined points, the current chart's points by
// that name, no five-chart wheel or dial style, four display switches.
std::vector<Item> WantedReportOptions() {
  // The display switch left out, compared with the other two lists, is "&Nodal Opposition Off". As
  // in the chart view's list, no item has a key.
  return {
      {1, "&Displayed Points...", "", true},
      {1, "&Displayed Transiting Points...", "", true},
      {1, "&Current Chart's Points...", "", true},
      {1, "&Extra Ring Points...", "", true},
      {1, "&Aspect Set", "", true},
      {2, "&Planets...", "", true},
      {2, "&Fixed Stars...", "", true},
      {2, "&Arabic Parts...", "", true},
      {2, "A&steroids/Others...", "", true},
      {1, "Aspec&ted Points...", "", true},
      {1, "&Files", "", true},
      {2, "&Fixed Stars File...", "", true},
      {2, "Ara&bic Parts File...", "", true},
      {2, "&Asteroids File...", "", true},
      {2, "&Extra Bodies File...", "", true},
      {1, "&Wheel Styles", "", true},
      {2, "&UniWheel...", "", true},
      {2, "&BiWheel...", "", true},
      {2, "&TriWheel...", "", true},
      {2, "&QuadriWheel...", "", true},
      {2, "&Small Wheels...", "", true},
      {2, "&Preview Wheels...", "", true},
      {1, "Dia&l Styles", "", true},
      {2, "&UniDial...", "", true},
      {2, "&BiDial...", "", true},
      {2, "&TriDial...", "", true},
      {2, "&QuadriDial...", "", true},
      {2, "&Small Dials...", "", true},
      {1, "D&isplay Options", "", true},
      {2, "&Proportional Houses On", "", true},
      {2, "House &Expansion On", "", true},
      {2, "&Aspect Lines On", "", true},
      {2, "Aspect &Glyphs On", "", true},
      {1, "Aspect &Highlighting && Filtering...", "", true},
      {1, "Multiwheel &Superimposition...", "", true},
      {1, "Color Scheme...", "", true},
      {1, "&Fonts...", "", true},
  };
}

// Each test starts the program itself, through Start or, for a first start, directly. The window
// is kept in window_ and message boxes are recorded in boxes_, both of which come from the base
// fixture.
class AsWrittenMenusStartTest : public test::ProgramRunTest {
 protected:
  // Undoes what the tests put in place outside the fixture, so that one test's windows and
  // callbacks do not reach the next.
  void TearDown() override {
    // The chart view goes first, while the main window is still there, and only if the test opened
    // one.
    if (ChartViewExists()) DestroyChartView();
    // The runners set by a test capture its local variables by reference. They are emptied here
    // because a call after the test body has ended would reach variables that no longer exist.
    SetAspectEditorRunner({});
    SetExtraPointEditorRunner({});
    ProgramRunTest::TearDown();
    // The installed commands are reached through a free function and outlive the fixture object,
    // so they are put back to an empty value for the next test to install afresh.
    InstalledMainWindowCommands() = {};
  }
  // Starts the program as on any start but the first and, if asked, casts one chart through the
  // New command. The reference returned is to the window held by window_.
  MainWindow& Start(bool with_chart) {
    // The features are installed before the program starts, the same order the first-start test
    // follows.
    InstallFeatures();
    std::string stop;
    // The last argument is what tells the two kinds of start apart: false here, true in the test
    // of the first start. If no window comes back, the text in stop is shown as the reason.
    window_ = StartMainProgram("", nullptr, &stop, false);
    // A fatal assertion cannot be used here, because GoogleTest's ASSERT macros return without a
    // value and this function returns a reference.
    EXPECT_TRUE(window_) << stop;
    if (with_chart) {
      test::CastThroughChartNew(*window_, {"Ada Lovelace", "10 Dec 1815", "12:00", "0:00"});
      // Tests that count charts rely on beginning with exactly one.
      EXPECT_EQ(window_->GetChartCount(), 1);
    }
    return *window_;
  }
  static void RunLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  }
};

TEST_F(AsWrittenMenusStartTest, EveryMenuItemOfTheMainWindowAndTheChartViewIsAsItsPartGivesIt) {
  MainWindow& w = Start(true);
  // This comparison has to come before the chart view is opened: the wanted list has "Cl&ear
  // Images..." disabled, and drawing a page enables it.
  ExpectSameItems(ItemsAsOpened(w.menuBar()), WantedMainMenus());

  int id = 0;
  // The number is needed for the caption of the chart's points item, so the test ends here if no
  // chart is current.
  ASSERT_TRUE(w.GetChartIndex(id));
  w.Action("ViewChart")->trigger();
  ASSERT_TRUE(ChartViewExists());
  // Found by its object name among the view's children; the menu is read without ever being popped
  // up on the screen.
  auto* options = ChartViewWindow().findChild<QMenu*>("ChartOptions");
  ASSERT_NE(options, nullptr);
  ExpectSameItems(ItemsAsOpened(options), WantedChartViewOptions(id));
  // Once a page is drawn, its images can be cleared and the last one shown again.
  EXPECT_TRUE(w.Action("ClearImages")->isEnabled());
  EXPECT_TRUE(w.Action("LastImage")->isEnabled());
}

// Every other window that pops up Chart Options shows its own list: the animation the chart view's,
// the report window its shorter one (the chart view's is checked above).
TEST_F(AsWrittenMenusStartTest, EachWindowsChartOptionsPopUpIsItsOwnList) {
  // One chart is needed, since the ways to the animation and the report window both start from the
  // current chart.
  MainWindow& w = Start(true);
  int id = 0;
  ASSERT_TRUE(w.GetChartIndex(id));
  struct Case {
    const char* window;
    // A function and not a menu pointer, because the window is opened only when its case comes up;
    // the table is built before either window has been opened.
    std::function<QMenu*()> open;
    std::vector<Item> wanted;
  };
  const Case cases[] = {
      {"animation",
       [&w] {
         // The animation is reached as a user reaches it, from the button on the chart view, so
         // the view has to be opened first.
         w.Action("ViewChart")->trigger();
         ChartViewWindow().findChild<QPushButton*>("animPage")->click();
         // Lets events already waiting be handled before the animation is stopped and its menu
         // taken.
         QApplication::processEvents();
         // The animation is stopped so that it does not go on redrawing while the menu is read and
         // the next case runs.
         AnimationWindowInstance().StopAnimation();
         return AnimationWindowInstance().ChartOptionsMenu();
       },
       WantedChartViewOptions(id)},
      {"report window",
       [&w] {
         w.Action("ReportCurrent")->trigger();
         return TheReportView().findChild<QMenu*>("ChartOptions");
       },
       WantedReportOptions()},
  };
  for (const Case& c : cases) {
    // ExpectSameItems reports only places and items, so the trace is what tells which window a
    // failure belongs to.
    SCOPED_TRACE(c.window);
    QMenu* options = c.open();
    ASSERT_NE(options, nullptr);
    ExpectSameItems(ItemsAsOpened(options), c.wanted);
  }
  // TearDown above takes down the chart view but not this window, so the test does it itself.
  DestroyAnimationWindow();
}

TEST_F(AsWrittenMenusStartTest, ASwitchShowsOnAndOffInEveryWindowWhereverItWasSwitched) {
  MainWindow& w = Start(true);
  w.Action("ViewChart")->trigger();
  // The test follows one setting through two menu items, this view's and the main window's. Both
  // show the same stored option, but each has its own caption and mark that must be brought up to
  // date.
  auto* view_options = ChartViewWindow().findChild<QMenu*>("ChartOptions");
  QAction* view_lines = view_options->findChild<QAction*>("AspLines");
  QAction* main_lines = w.Action("AspLines");
  ASSERT_TRUE(view_lines && main_lines);
  // Parameter 3 is the one the Aspect Lines items switch. It must be on at the start, as each
  // expected caption below is counted from there.
  ASSERT_TRUE(DisplayOptions().GetParam(3));
  emit view_options->aboutToShow();
  EXPECT_EQ(view_lines->text().toStdString(), "&Aspect Lines On");

  // Switched off in the chart view: that item says so at once, the main window's when it is
  // active again, and the main window's first click switches the lines back on.
  view_lines->trigger();
  // The setting, the caption and the mark are checked one by one, since each could be changed
  // without the others.
  EXPECT_FALSE(DisplayOptions().GetParam(3));
  EXPECT_EQ(view_lines->text().toStdString(), "&Aspect Lines Off");
  EXPECT_FALSE(view_lines->isChecked());
  // The activation is made by hand, so the test does not depend on the desktop really giving the
  // window the focus.
  QEvent activate(QEvent::WindowActivate);
  // sendEvent delivers the event before it returns, so the main window's item can be checked on
  // the next line.
  QApplication::sendEvent(&w, &activate);
  EXPECT_EQ(main_lines->text().toStdString(), "&Aspect Lines Off");
  EXPECT_FALSE(main_lines->isChecked());
  // One click has to be enough. Had the item kept its old mark, the click could have switched the
  // lines off again instead of on.
  main_lines->trigger();
  EXPECT_TRUE(DisplayOptions().GetParam(3));
  EXPECT_EQ(main_lines->text().toStdString(), "&Aspect Lines On");
  EXPECT_TRUE(main_lines->isChecked());
  // The chart view's item learns of the main window's change when its menu is opened again, so the
  // signal comes before the caption is read.
  emit view_options->aboutToShow();
  EXPECT_EQ(view_lines->text().toStdString(), "&Aspect Lines On");

  // Even a main-window item left stale (not refreshed) switches on its first click.
  main_lines->setChecked(false);
  main_lines->trigger();
  EXPECT_FALSE(DisplayOptions().GetParam(3));
  EXPECT_EQ(main_lines->text().toStdString(), "&Aspect Lines Off");

  // The dynamic switches go through the same caption routine, and keep their setting.
  struct DynamicSwitch {
    const char* name;
    // Points at the live setting, so each read after a click sees the value the click left behind.
    bool* setting;
    const char* on;
    const char* off;
  } dynamic[] = {{"DynFullHead", &MainSettings().DynFullHeaderOn, "&Full Transit Header On", "&Full Transit Header Off"},
                 {"DynMaxAccuracy", &MainSettings().DynFullAccuracyOn, "&Maximum Accuracy On", "&Maximum Accuracy Off"}};
  // Each switch is clicked twice, which checks both directions and leaves the setting as it was
  // found.
  for (const DynamicSwitch& s : dynamic) {
    QAction* item = w.Action(s.name);
    // Read at run time, so the checks hold from either state. If it was false, the first click
    // must give true and the caption ending in On, and the second must give false and the caption
    // ending in Off.
    const bool before = *s.setting;
    item->trigger();
    EXPECT_EQ(*s.setting, !before) << s.name;
    EXPECT_EQ(item->text().toStdString(), before ? s.off : s.on);
    item->trigger();
    EXPECT_EQ(*s.setting, before) << s.name;
    EXPECT_EQ(item->text().toStdString(), before ? s.on : s.off);
  }
  // "Save Settings on Exit" has no On or Off: only its mark changes.
  QAction* save = w.Action("SaveSettings");
  // The caption is compared between the two clicks, when the switch is in the other state; the
  // second click puts it back.
  save->trigger();
  EXPECT_EQ(save->text().toStdString(), "Save Settings on &Exit");
  save->trigger();
}

TEST_F(AsWrittenMenusStartTest, WithAnEmptyListTheChartItemsWaitAndLastImageSaysThereIsNone) {
  // The only difference from the other tests' start is that no chart is cast, so the states below
  // are those of an empty list.
  MainWindow& w = Start(false);
  ASSERT_EQ(w.GetChartCount(), 0);
  // Pairs an item's name with the state wanted for it. Items that work on the current chart are
  // off, while those that make a chart, choose one for themselves or need none stay on.
  struct State {
    const char* name;
    bool enabled;
  } states[] = {{"ChartEditx", false},     {"ChartEdit", false},   {"ChartProgressed", false},
                {"ChartPhase", true},      {"mnuFirdar", false},   {"ViewChart", false},
                {"Domeris", false},        {"Domeris_Stell", false}, {"SelectPointsCur", false},
                {"mnuMidpoints0", true},   {"ChartCreate", true},  {"LastImage", true},
                {"mnuSabianOracle", true}, {"HelpInterp", true}};
  for (const State& s : states) {
    // Checked first and by name, because the next line reads the item's state through the pointer.
    ASSERT_NE(w.Action(s.name), nullptr) << s.name;
    EXPECT_EQ(w.Action(s.name)->isEnabled(), s.enabled) << s.name;
  }
  // The record is emptied first, so the count that follows covers only the boxes this one command
  // shows.
  boxes_->shown.clear();
  w.Action("LastImage")->trigger();
  ASSERT_EQ(boxes_->shown.size(), 1u);
  EXPECT_EQ(boxes_->shown[0].prompt, "There are no existing images to display.");
  // Passes both when there is no chart view and when there is one that is hidden. The first half
  // is tested first, so the view is asked about only if it exists.
  EXPECT_FALSE(ChartViewExists() && ChartViewWindow().isVisible());

  // A chart makes them ready; deleting it asks with OK and Cancel, and Cancel keeps it.
  test::CastThroughChartNew(w, {"Ada Lovelace", "10 Dec 1815", "12:00", "0:00"});
  EXPECT_TRUE(w.Action("ChartEditx")->isEnabled());
  EXPECT_TRUE(w.Action("mnuFirdar")->isEnabled());
  boxes_->shown.clear();
  // Queues a single answer, which the first deletion uses up. The second deletion below finds
  // nothing queued and is expected to go ahead.
  boxes_->answers.push_back({kIdCancel, false});
  w.Action("ChartDelete")->trigger();
  ASSERT_EQ(boxes_->shown.size(), 1u);
  EXPECT_EQ(boxes_->shown[0].title, "Confirm Deletion");
  // The low four bits of the style hold the set of buttons, as in the Win32 message box styles.
  // Masking them out keeps an icon or default button flag from upsetting the comparison.
  EXPECT_EQ(boxes_->shown[0].style & 0xF, kMbOkCancel);
  EXPECT_EQ(w.GetChartCount(), 1);
  // The same command again, now not cancelled, so the list is empty once more and the items go
  // back to the states in the table.
  w.Action("ChartDelete")->trigger();
  EXPECT_EQ(w.GetChartCount(), 0);
  EXPECT_FALSE(w.Action("ChartEditx")->isEnabled());
  EXPECT_TRUE(w.Action("ChartPhase")->isEnabled());
}

TEST_F(AsWrittenMenusStartTest, TheBarsShowPositionsWithoutALeadingZeroAndWithTheSignsGlyph) {
  // The position texts are asked for directly by longitude or by moment, so no chart is needed.
  Start(false);
  // Each sign covers 30 degrees. 218.2 is 210 + 8.2, so 8 degrees of the eighth sign, and 0.2 of a
  // degree is 12 minutes. 264.19 leaves 24.19 after 240, and 0.19 of a degree is 11.4 minutes,
  // shown as 11. 29.99 has to stay in the first sign at 59 minutes and not turn into 30 degrees.
  // Minutes have two digits, degrees do not.
  struct Case {
    double longitude;
    const char* text;
  } cases[] = {{218.2, "8°♏12'"}, {264.19, "24°♐11'"}, {0.0, "0°♈00'"}, {29.99, "29°♈59'"}};
  for (const Case& c : cases) EXPECT_EQ(BarPosition(c.longitude), c.text) << c.longitude;
  const MomentAngles angles = MomentAngleTexts(1, 1, 2000, 12, 0, 0, 51.5, 0.0, 0.0f, 1);
  // Searching backwards from place 0 can match only at the very start, so this asks whether the
  // text begins with "Asc ".
  EXPECT_EQ(angles.ascendant.rfind("Asc ", 0), 0u);
  // Place 4 is the first character after "Asc ", the first digit of the degrees. The check needs a
  // moment whose ascendant is not in the first degree of a sign, where a single 0 would be right.
  EXPECT_NE(angles.ascendant.substr(4, 1), "0") << angles.ascendant;
}

TEST_F(AsWrittenMenusStartTest, AdvancedReturnsAskForTheirOptionsInAWindowThatStaysBesideTheOthers) {
  MainWindow& w = Start(true);
  // The later counts are compared with this one, to show at which step charts are cast.
  const int before = w.GetChartCount();
  w.Action("ChartReturn")->trigger();
  SubsidiaryDialog& dialog = SubsidEntry();
  // The command has returned with the dialog still open, so from here the test works it directly,
  // without a timer.
  ASSERT_TRUE(dialog.isVisible());
  auto* methods = dialog.findChild<QListWidget*>("MethodList");
  auto* ok = dialog.findChild<QPushButton*>("OKButton");
  // An ordinary method first, to show that the button's caption follows the selected row and is
  // not fixed.
  methods->setCurrentRow(0);
  EXPECT_EQ(ok->text().toStdString(), "&OK");
  methods->setCurrentRow(4);
  // Makes sure row 4 still is the advanced method before anything is concluded from it. The single
  // "&" is a real one here, as list items do not underline letters.
  ASSERT_EQ(methods->currentItem()->text().toStdString(), "Advanced & Ingress...");
  EXPECT_EQ(ok->text().toStdString(), "&Options...");
  ok->click();
  QDialog* options = nullptr;
  // The options window is found by its title among the visible top-level windows, since nothing
  // hands the test a pointer to it.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->windowTitle() == "Advanced Return Selections" && top->isVisible()) options = qobject_cast<QDialog*>(top);
  }
  ASSERT_NE(options, nullptr);
  // Both this and the next check are needed: the first covers the options window itself, the
  // second any other window that might be blocking the rest of the program.
  EXPECT_FALSE(options->isModal());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // The first dialog steps aside while the options are open, and no chart has been cast at this
  // point.
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(w.GetChartCount(), before);
  options->findChild<QPushButton*>("OKButton")->click();
  // Only OK in the options window casts. The check asks for at least one new chart, not for a
  // fixed number.
  EXPECT_GT(w.GetChartCount(), before);
}

TEST_F(AsWrittenMenusStartTest, TheChartViewHidesItsPageSizesAndTheHighlightDialogBoldsTheChosenOption) {
  MainWindow& w = Start(true);
  w.Action("ViewChart")->trigger();
  ChartView& view = ChartViewWindow();
  for (const QSize size : {QSize(1000, 700), QSize(700, 500)}) {  // full and compact layouts
    // The layout is chosen by the view's size, so each case resizes the same view and lets the
    // waiting events run before looking at the box.
    view.resize(size);
    QApplication::processEvents();
    EXPECT_FALSE(view.findChild<QComboBox*>("cmbPageSize")->isVisible()) << size.height();
  }
  w.Action("mnuAspectHighlighting")->trigger();
  // The dialog itself: the main window it belongs to holds its options too, among its children.
  AspectHighlightDialog* dialog = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    // Selected by type and visibility; the cast gives null for the other top-level windows, which
    // are then passed over.
    if (auto* d = qobject_cast<AspectHighlightDialog*>(top); d && d->isVisible()) dialog = d;
  }
  ASSERT_NE(dialog, nullptr);
  for (const char* group : {"optType", "optFilter"}) {
    // The option buttons are named by group and number, so this finds "optType2" and then
    // "optFilter2".
    auto* second = dialog->findChild<QRadioButton*>(QString(group) + "2");
    second->click();
    // The search returns the radio buttons of both groups, so those of the other group have to be
    // sorted out by name.
    for (QRadioButton* option : dialog->findChildren<QRadioButton*>()) {
      // A member's name is the group's name and one more character. "optType" has 7 characters, so
      // "optType2" with 8 is taken and a longer name with the same beginning is not.
      if (!option->objectName().startsWith(group) || option->objectName().size() != static_cast<int>(strlen(group)) + 1)
        continue;
      // Checks both sides at once: the clicked option must be bold and each other option of its
      // group must not be.
      EXPECT_EQ(option->font().bold(), option == second) << option->objectName().toStdString();
    }
  }
  dialog->close();
}

TEST_F(AsWrittenMenusStartTest, TheChartDatabaseDeletesOnlyWithASelectionAndItsCancelClosesThePreview) {
  MainWindow& w = Start(true);
  // Stands in for the file dialog, which would otherwise wait for a user. It accepts the proposed
  // name in the proposed folder; the two are joined as they come, so the folder has to end with
  // its separator.
  SetChartFileChooser([](QWidget*, const std::string& folder, const std::string& proposed) {
    return folder + proposed;
  });
  w.Action("ChartSave")->trigger();
  // Emptied as soon as the chart is saved, so the replacement does not serve later commands or
  // tests.
  SetChartFileChooser({});
  w.Action("ChartOpen")->trigger();
  ASSERT_TRUE(ChartDBLoaded());
  ChartDatabaseDialog& db = ChartDB();
  auto* list = db.findChild<QTreeView*>("lstPrimary");
  auto* purge = db.findChild<QPushButton*>("PurgeButton");
  // The one row is the chart just saved. The test ends here if it is not there, since row 0 is
  // selected below.
  ASSERT_EQ(list->model()->rowCount(), 1);
  list->selectionModel()->clearSelection();
  // Called by hand after each change of the selection, so the button has certainly been updated
  // before it is checked.
  db.SelectionChanged();
  EXPECT_FALSE(purge->isEnabled());
  // The Rows flag selects the whole row and not only its first cell.
  list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  db.SelectionChanged();
  EXPECT_TRUE(purge->isEnabled());

  // Asks afresh at each call and counts only a visible window, so a preview that exists but is
  // hidden is reported as not shown.
  auto preview_shown = [] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->objectName() == "frmPreview" && top->isVisible()) return true;
    }
    return false;
  };
  db.findChild<QCheckBox*>("chkPreview")->setChecked(true);
  ASSERT_TRUE(preview_shown());
  // Cancel has two windows to put away. The preview is a top-level window of its own, so it is
  // checked apart from the dialog.
  db.findChild<QPushButton*>("CancelButton")->click();
  EXPECT_FALSE(db.isVisible());
  EXPECT_FALSE(preview_shown());
}

TEST_F(AsWrittenMenusStartTest, AWindowWithNoStoredPlacementIsCentredOnTheScreenAtItsLaidOutSize) {
  Start(false);
  // The dialog lives on the stack with the main window as its parent. It is destroyed at the end
  // of the test, before window_ is released, and takes itself off its parent's list of children.
  QDialog dialog(window_.get());
  auto* layout = new QVBoxLayout(&dialog);
  // Six lines give the dialog a real laid-out size. The layout hands the labels to the dialog,
  // which deletes them.
  for (int i = 0; i < 6; ++i) layout->addWidget(new QLabel(QString("A line of the dialog, number %1").arg(i)));
  // The name is one under which nothing has been stored, so the default placement is what gets
  // tested.
  RestoreWindowPlacement(&dialog, "NeverPlaced", 0);
  // The available area leaves out desktop panels and taskbars, so its centre can differ from that
  // of the whole screen.
  const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect placed = dialog.geometry();
  // The hint is raised to the minimum where that is larger, in width and height separately.
  EXPECT_EQ(placed.size(), dialog.sizeHint().expandedTo(dialog.minimumSizeHint()));
  // One pixel of difference is allowed, because QRect keeps whole numbers and the centre of an
  // even width is rounded.
  EXPECT_LE(std::abs(placed.center().x() - free.center().x()), 1) << placed.x() << " of " << free.width();
  EXPECT_LE(std::abs(placed.center().y() - free.center().y()), 1) << placed.y() << " of " << free.height();
}

// Watches the splash come up and notes whether the first start's wait window was still shown then.
class SplashWatch : public QObject {
 public:
  // Stays false if no splash appears. The test has to check it, because the other flag would then
  // be false as well and prove nothing.
  bool splash_shown = false;
  bool wait_shown_with_splash = false;

 protected:
  // Installed on the application object, this sees the events of its widgets before they do, and
  // so catches the splash at the moment it is shown, inside the start of the program.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->objectName() == "Initial") {
      splash_shown = true;
      // The windows are looked at during the event itself. After the start has returned, both
      // windows could be gone and their order could no longer be told.
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowTitle() == "Wait..." && top->isVisible()) wait_shown_with_splash = true;
      }
    }
    // False passes each event on to its receiver, so watching does not change how the program
    // starts.
    return false;
  }
};

TEST_F(AsWrittenMenusStartTest, OnAFirstStartTheWaitWindowIsGoneBeforeTheSplashComesUp) {
  // Start is not used here, because it asks for an ordinary start and leaves no place for a watch
  // between the installing and the starting.
  InstallFeatures();
  SplashWatch watch;
  // Has to be in place before the program starts, since the splash comes up during that call.
  qApp->installEventFilter(&watch);
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, true);
  // Taken off at once, so windows shown later cannot change the two flags.
  qApp->removeEventFilter(&watch);
  ASSERT_TRUE(window_) << stop;
  EXPECT_TRUE(watch.splash_shown);
  EXPECT_FALSE(watch.wait_shown_with_splash);
  // The About window: the title line with its shadow and the version line.
  EXPECT_EQ(AboutWindow::TitleText(), "     Halcyra v9");
  // Only the beginning is fixed, so the test need not change with each version number.
  EXPECT_TRUE(AboutWindow::VersionLine().startsWith("v ")) << AboutWindow::VersionLine().toStdString();
}

TEST_F(AsWrittenMenusStartTest, TheAspectEditorAndTheExtraRadixPointsListThePointsByTheirGlyphs) {
  MainWindow& w = Start(true);
  // Chart Options > Aspect Set > Planets > Edit: glyph, blank, name, then the ratio "0.00000".
  bool edited = false;
  // The runner takes the place of showing the editor: it gets the finished editor, reads its list
  // and returns 0 as the result, so nothing waits for a user.
  SetAspectEditorRunner([&](AspectSetEditor& editor) {
    // The checks inside the runner are silent if it is never called, so this flag is checked after
    // the command.
    edited = true;
    auto* points = editor.findChild<QTreeWidget*>("Points");
    const QString moon = points->topLevelItem(0)->text(0);
    EXPECT_EQ(moon, GlyphText(Glyphs().Point(1)) + " Moon");
    // Compares with a fixed character, U+263D, as the check above builds its wanted text with the
    // same glyph functions the program has at hand.
    EXPECT_EQ(moon.left(1), QString(QChar(0x263D)));
    // Seven characters are one digit, the point and five decimals, as in "0.00000".
    EXPECT_EQ(points->topLevelItem(0)->text(1).size(), 7) << points->topLevelItem(0)->text(1).toStdString();
    EXPECT_TRUE(points->topLevelItem(0)->text(1).contains('.'));
    return 0;
  });
  // Set up before the command is triggered, because the file manager opens while the command runs
  // and has to be answered then. Its Edit button leads to the runner above.
  test::AnswerFileManager("", nullptr,
                          [](FileManagerDialog& d) { d.findChild<QPushButton*>("EditButton")->click(); });
  w.Action("Aspects1")->trigger();
  EXPECT_TRUE(edited);

  // The dynamic selection's Extra radix row > Create: the points and the midpoints by their glyphs,
  // in the glyph font.
  bool extra = false;
  const QStringList glyph_families = GlyphFontFamilies();
  SetExtraPointEditorRunner([&](ExtraPointEditor& editor) {
    extra = true;
    auto* first = editor.findChild<QListWidget*>("List1_0");
    auto* second = editor.findChild<QListWidget*>("List1_1");
    // Rows 0 and 1 are read below. GoogleTest's fatal assertions cannot be used in a function that
    // returns an int, so the failure is added by hand and the runner returns.
    if (first->count() <= 2) {
      ADD_FAILURE() << "points missing";
      return 0;
    }
    EXPECT_EQ(first->item(0)->text(), GlyphText(Glyphs().Point(1)));
    // The row is not the point's number, which is kept in the item's user data: row 0 is point 1
    // and row 1 is point 3, as point 2 is skipped.
    EXPECT_EQ(first->item(1)->data(Qt::UserRole).toInt(), 3);  // the Earth is left out
    EXPECT_EQ(first->item(1)->text(), GlyphText(Glyphs().Point(3)));
    // The points can be drawn as glyphs only if the list has a font of its own, apart from the one
    // the editor uses for its words.
    EXPECT_NE(first->font().family(), editor.font().family());
    // Chooses point 1 in the first list and point 3, in row 1, in the second. The button then
    // makes the pair, which should read as the midpoint of 1 and 3.
    first->item(0)->setSelected(true);
    second->item(1)->setSelected(true);
    editor.findChild<QPushButton*>("btnOnOff_0")->click();
    auto* pairs = editor.findChild<QListWidget*>("MPSel");
    if (pairs->count() == 1) EXPECT_EQ(pairs->item(0)->text(), GlyphText(Glyphs().Midpoint(1, 3)));
    return 0;
  });
  // The timer fires once an event loop runs, which is while the file manager is open. The answers
  // are therefore queued before the click that opens it.
  QTimer::singleShot(0, [] {
    FileManagerDialog& d = FileManagerWindow();
    // Queued before Create is clicked, because that click opens the window for the new file's
    // name, and the name has to be filled in while the click is still being handled.
    QTimer::singleShot(0, [] {
      NewFileDialog& n = NewFileWindow();
      n.NameField()->setText("glyphs");
      n.findChild<QPushButton*>("OKButton")->click();
    });
    d.findChild<QPushButton*>("CreateButton")->click();
    // Reached once the click on Create has returned, that is, after the new file's name and the
    // editor have been dealt with; it closes the file manager.
    d.findChild<QPushButton*>("CancelButton")->click();
  });
  // Comes last, since the runner and the timer both have to be ready when this row opens the file
  // manager.
  test::ClickDynamicExtraRow(w, 7);
  // Shows that the editor was really reached through the new file, so the checks in the runner
  // were made.
  EXPECT_TRUE(extra);
}

}  // namespace
}  // namespace hy
