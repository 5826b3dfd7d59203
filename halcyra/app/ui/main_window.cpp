#include "halcyra/app/ui/main_window.h"

#include "halcyra/program/ui/chart_option_files.h"
#include "halcyra/subsidiary/ui/subsidiary_dialog.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QPrinter>
#include <QDate>
#include <QLocale>
#include <QPalette>

#include "halcyra/practice/ui/practice_windows.h"
#include "halcyra/program/chart_commands.h"
#include "halcyra/program/instance_handover.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/outside_programs.h"
#include "halcyra/userfiles/ui/export_window.h"
#include "halcyra/userfiles/ui/launch_app.h"
#include "halcyra/userfiles/report_writer.h"
#include "halcyra/userfiles/teacher_package.h"
#include "halcyra/userfiles/ui/import_dialog.h"
#include "halcyra/userfiles/ui/teacher_windows.h"
#include "halcyra/userfiles/ui/user_details_dialog.h"
#include "halcyra/program/startup.h"
#include "halcyra/app/ui/about_help.h"
#include "halcyra/app/ui/main_background.h"
#include "halcyra/app/ui/item_list_layout.h"
#include "halcyra/app/ui/main_bars.h"
#include "halcyra/app/ui/news_links.h"
#include "halcyra/app/ui/window_help.h"
#include "halcyra/app/ui/toolbar_editor.h"
#include "halcyra/tasks/task_list.h"
#include "halcyra/tasks/ui/task_recorder_window.h"
#include "halcyra/calendar/ui/ephemeris_windows.h"
#include "halcyra/app/ui/update_check.h"
#include "halcyra/app/ui/birthday_window.h"
#include "halcyra/app/ui/chart_list_view.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/chartwindows/ui/aspect_highlight_dialog.h"
#include "halcyra/chartwindows/ui/font_select_dialog.h"
#include "halcyra/chartwindows/ui/multi_wheel_window.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/chartwindows/ui/chart_option_items.h"
#include "halcyra/app/ui/unsaved_charts_dialog.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/aspects/ui/selection_file_chooser.h"
#include "halcyra/userfiles/apply_user_file.h"
#include "halcyra/calc/asteroids.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_order.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/work_slot_calc.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/chartfiles/chart_text_export.h"
#include "halcyra/chartfiles/birthday_reminders.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/chartfiles/ui/chart_listing_print.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/chartfiles/chart_email.h"
#include "halcyra/chartfiles/ui/comment_editor.h"
#include "halcyra/chartfiles/ui/email_options_dialog.h"
#include "halcyra/chartfiles/ui/life_events_editor.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/entry/ui/chart_entry_dialog.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/request_scope.h"
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/message_help_box.h"
#include "halcyra/foundation/resource_strings.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/foundation/ui/user_input_request.h"
#include "halcyra/foundation/system_services.h"
#include "platform/cp1252.h"
#include "platform/profile.h"
#include "platform/ui/window_message_owner.h"
#include "platform/ui/screen_fit.h"
#include "platform/ui/modal_kept_shown.h"
#include "platform/ui/window_remap.h"
#include "halcyra/app/ui/developer_test_window.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/display_options.h"
#include "halcyra/wheel/grid_settings.h"
#include "platform/folders.h"
#include "halcyra/foundation/ui/print_queue.h"
#include "halcyra/foundation/ui/print_wait.h"
#include "halcyra/foundation/ui/program_end.h"
#include "halcyra/app/ui/program_run.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/pages/page_render.h"
#include "halcyra/pagedraw/wheel_preview.h"
#include "halcyra/wheel/zodiac_ring.h"
#include "halcyra/wheel/wheel_design.h"
#include "halcyra/tasks/task_recording.h"
#include "halcyra/wheel/ui/control_font.h"
#include "halcyra/interps/interp_files.h"

namespace hy {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The preview's picture: the wheel drawn for its size, redrawn when the size changes.
// The largest square in a picture of `size` whose inscribed circle (the wheel) stays clear of the
// boxes (the caption lines and such), as near the picture's middle as it can stand.
QRect WheelSquareClearOf(const QSize& size, const std::vector<QRect>& boxes) {
  const int w = size.width(), h = size.height();
  auto clear = [&](double cx, double cy, double r) {
    for (const QRect& box : boxes) {
      if (box.isEmpty()) continue;
      const double dx = std::max({box.left() - cx, 0.0, cx - (box.right() + 1)});
      const double dy = std::max({box.top() - cy, 0.0, cy - (box.bottom() + 1)});
      if (std::hypot(dx, dy) < r) return false;
    }
    return true;
  };
  for (int r = std::min(w, h) / 2; r >= 4; --r) {
    // Where a circle of this radius may stand: the middle, the sides and the corners of the room.
    std::vector<QPointF> places;
    for (const double cx : {w / 2.0, static_cast<double>(r), static_cast<double>(w - r)})
      for (const double cy : {h / 2.0, static_cast<double>(r), static_cast<double>(h - r)}) places.emplace_back(cx, cy);
    std::stable_sort(places.begin(), places.end(), [&](const QPointF& a, const QPointF& b) {
      return std::hypot(a.x() - w / 2.0, a.y() - h / 2.0) < std::hypot(b.x() - w / 2.0, b.y() - h / 2.0);
    });
    for (const QPointF& c : places) {
      if (clear(c.x(), c.y(), r)) return QRect(qRound(c.x() - r), qRound(c.y() - r), 2 * r, 2 * r);
    }
  }
  return QRect(0, 0, 0, 0);
}

// The chart panels keep their designed sizes: the preview on the left, the chart list on its right,
// the pair centred with three sevenths of the free width on each side and one seventh between them,
// the Current Settings panel above them. The pair is 800 pixels wide, the width of the smallest
// screen the program is used on.
class ChartPanelsLayout : public ItemListLayout {
 public:
  static constexpr QSize kPreviewSize{380, 400};
  static constexpr QSize kListSize{420, 400};

  // The items in order: the preview, the list, then (when added) the Current Settings panel.
  explicit ChartPanelsLayout(QWidget* parent) : ItemListLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
    setSizeConstraint(QLayout::SetNoConstraint);
  }
  QSize sizeHint() const override {
    return {kPreviewSize.width() + kListSize.width() + 2 * kSpacing, kPreviewSize.height() + InfoHeight() + 3 * kSpacing};
  }
  // The window may be made smaller than the panels: they keep their sizes and are cut.
  QSize minimumSize() const override { return {0, 0}; }
  void setGeometry(const QRect& area) override {
    QLayout::setGeometry(area);
    if (items_.size() < 2) return;
    // The panels keep their designed sizes, never stretched nor shrunk. The free height is shared
    // equally above the settings panel (when shown), above the chart panels and below them; the
    // free width three sevenths on each side of the pair and one seventh between them. A window
    // smaller than the panels has no gaps or margins, and the panels run under the bars.
    const int info_height = InfoHeight();
    const int gaps = info_height > 0 ? 3 : 2;
    const int gap = std::max(0, (area.height() - (kPreviewSize.height() + info_height)) / gaps);
    const int free = std::max(0, area.width() - kPreviewSize.width() - kListSize.width());
    const int margin = free * 3 / 7;
    const int spacing = free / 7;
    int top = area.top();
    if (info_height > 0) {
      // As wide as the two chart panels and the space between them, centred.
      const int info_width = kPreviewSize.width() + kListSize.width() + spacing;
      const int left = std::max(0, (area.width() - info_width) / 2);
      items_[2]->setGeometry(QRect(area.left() + left, top + gap, info_width, info_height));
      top += gap;
    }
    const int chart_top = top + info_height + gap;
    items_[0]->setGeometry(QRect(area.left() + margin, chart_top, kPreviewSize.width(), kPreviewSize.height()));
    items_[1]->setGeometry(QRect(area.left() + margin + kPreviewSize.width() + spacing, chart_top, kListSize.width(),
                                 kPreviewSize.height()));
  }

 private:
  // The settings panel's height while it is shown, else 0.
  int InfoHeight() const {
    if (items_.size() < 3 || items_[2]->isEmpty()) return 0;
    return items_[2]->sizeHint().height();
  }
  static constexpr int kSpacing = 6;
};

// A panel's caption: bold, in the platform's caption font (larger when the fonts are forced to
// TrueType).
void StyleCaption(QLabel* caption) {
  if (!caption) return;
  QFont font = caption->font();
  font.setBold(true);
  if (FontManager().ForceTruetype()) font.setPointSizeF(11);
  caption->setFont(font);
}
QLabel* PanelCaption(const QString& text, const char* name, QWidget* panel) {
  auto* caption = new QLabel(text, panel);
  caption->setObjectName(name);
  StyleCaption(caption);
  return caption;
}

class PreviewPicture : public QWidget {
 public:
  explicit PreviewPicture(QWidget* parent) : QWidget(parent) {
    setObjectName("PreviewWheel");
    setMinimumSize(120, 120);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }
  void SetImage(const QImage& image) {
    image_ = image;
    update();
  }
  const QImage& Image() const { return image_; }
  std::function<void()> Resized;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), image_.isNull() ? palette().window().color() : QColor(image_.pixel(0, 0)));
    if (!image_.isNull()) painter.drawImage((width() - image_.width()) / 2, (height() - image_.height()) / 2, image_);
  }
  void resizeEvent(QResizeEvent*) override {
    if (Resized && !image_.isNull() && image_.size() != size()) QTimer::singleShot(0, this, [this] {
        if (Resized && image_.size() != size()) Resized();
      });
  }

 private:
  QImage image_;
};

// The design of the preview wheels, as a page object names it.
std::string PreviewDesignName() {
  std::string file = FileNamePart(CurrentDesignDefaults().WheelFile[6]);
  return file.substr(0, file.rfind('.'));
}

MainWindowCommands& Commands() { return InstalledMainWindowCommands(); }
NewChartCommand& NewChart() { return Commands().NewChart; }
EclipseSearchCommand& EclipseSearch() { return Commands().EclipseSearch; }
DynamicTransitsCommand& DynamicTransits() { return Commands().DynamicTransits; }
SearchDialogCommand& SearchDialogCmd() { return Commands().SearchDialog; }
UnsavedChartsPrompt& UnsavedPrompt() { return Commands().UnsavedCharts; }
ViewPageCommand& ViewPage() { return Commands().ViewPage; }
ReportCommand& ReportsCommand() { return Commands().Report; }
PreferencesCommand& PrefsCommand() { return Commands().Preferences; }
SabianOracleCommand& OracleCommand() { return Commands().SabianOracle; }
ColourSchemeCommand& SchemeCommand() { return Commands().ColourScheme; }
InterpsCommand& InterpsCmd() { return Commands().Interps; }
AshtkootCommand& AshtkootCmd() { return Commands().Ashtkoot; }
ViewChartCommand& ViewChartCmd() { return Commands().ViewChart; }
AnimateCommand& AnimateCmd() { return Commands().Animate; }
CalendarCommand& CalendarCmd() { return Commands().Calendar; }

// The commands that need a calculated chart, in the order the menu state sets them.
const char* const kChartItems[] = {
    "ChartProgressed",  "ChartReturn",      "ChartHarmonic",    "ChartCombine",      "ChartPreNatal",
    "ChartLocality",    "ChartVedic",       "ChartSave",        "ChartEditx",        "ChartEdit",
    "ChartCopy",        "ChartEditComment", "ChartEditEvents",  "ChartDelete",       "ChartRetain",
    "mnuEmail",         "ReportExport",     "ChartExportFixed", "PrintChart",        "PrintGrid",
    "mnuChartBirthday", "ViewChart",        "ViewChGr",         "ViewGrid",          "ChartDualWheel",
    "ChartBiWheel",     "ChartTriWheel",    "ChartQuadriWheel", "ChartQuinquiWheel", "ChartSynastry",
    "ViewPage",         "mnuViewUser1",     "mnuViewUser2",     "mnuViewUser3",      "mnuViewUser4",
    "mnuViewUser5",     "mnuViewUser6",     "mnuViewUser7",     "mnuViewUser8",      "Domeris",
    "Domeris_Stell",    "mnuDistributorCharts", "mnuDistributorReports", "mnuOutsideChartProgram", "Maps",
    "MapsLite",         "ReportCurrent",    "ReportSynastry",   "InterpsFull",       "InterpsSyn",
    "mnuAshtkoot",      "mnuFirdar",        "mnuQuillon",       "DynTransits",       "DynEphemeris",
    "mnuCalendar",      "Animate1",         "Animate2",         "Animate3",          "Animate4",
    "AnimatePage",      "SelectPointsCur"};

// The teacher entries of Utilities and the settings commands of Preferences, in line with the
// teacher folder and the switch; `refresh` also shows or hides the teacher's own entry.
void RefreshTeacherMenu(MainWindow& w, bool refresh) {
  const TeacherMenuState m = ApplyTeacherMenu(MainSettings().IsTeacher);
  if (refresh) {
    for (const char* name : {"UtilCreateTSettings", "UtilCreateTSep"}) {
      if (QAction* a = w.Action(name)) a->setVisible(m.show_create);
    }
  }
  if (QAction* a = w.Action("UtilUseTSettings")) {
    a->setEnabled(m.switch_enabled);
    a->setChecked(m.switch_checked);
    a->setText(TeacherSwitchCaption(m.switch_checked));
  }
  if (QAction* a = w.Action("UtilRemoveTSettings")) a->setEnabled(m.remove_enabled);
  if (QAction* a = w.Action("UtilLoadTSettings")) a->setEnabled(m.load_enabled);
  for (const char* name : {"SaveDefaults", "RestoreDefaults", "SaveSettings"}) {
    if (QAction* a = w.Action(name)) a->setEnabled(m.settings_commands_enabled);
  }
  if (QAction* a = w.Action("SaveSettings")) a->setChecked(m.settings_commands_enabled && MainSettings().SaveOnExit);
}

// The charts a report of the report writer needs: the current chart, or the two charts selected in
// the chart list for a two-chart report (empty when they are not there, after saying why).
std::vector<const ChartRecord*> ReportWriterCharts(MainWindow& w, const ReportEntry& report) {
  const int chart_count = report.ChartCount;
  std::vector<const ChartRecord*> charts;
  if (chart_count == 1) {
    int id = 0;
    const int slot = w.GetChartIndex(id) ? GetChartSlot(id) : 0;
    if (IsValidSlot(slot)) charts.push_back(&ChartTable(slot).Record);
    return charts;
  }
  for (int row = 1; row <= w.GetChartCount() && row <= hy::ChartList().NumListCharts(); ++row) {
    if (!w.ChartItemIsSelected(row)) continue;
    const int slot = GetChartSlot(hy::ChartList().ListChartIds[static_cast<std::size_t>(row - 1)]);
    if (IsValidSlot(slot)) charts.push_back(&ChartTable(slot).Record);
  }
  if (charts.size() == 2) return charts;
  // Other than two charts selected: the user chooses the pair in the multi-wheel selection.
  charts.clear();
  const std::vector<int> ids = MultiWheel().ChooseHandOverCharts(TrimBlanks(report.DisplayText), 2);
  if (ids.size() != 2) return charts;
  // Both slots first: looking up the second chart may reuse a slot the first one had.
  const int first = GetChartSlot(ids[0]);
  const int second = GetChartSlot(ids[1]);
  const int current = second == first ? GetChartSlot(ids[0]) : first;
  if (!IsValidSlot(current) || !IsValidSlot(second)) return charts;
  charts = {&ChartTable(current).Record, &ChartTable(second).Record};
  return charts;
}

}  // namespace

MainWindow* TheMainWindow() { return qobject_cast<MainWindow*>(MainMenu()); }

void MainWindow::RefreshSettingsPanel() {
  if (bars_) bars_->RefreshSettingsPanel();
}

void MainWindow::SettingsCellClick(int cell) {
  // Each cell opens what the menus open for the setting it shows.
  static const char* const kCellItems[] = {"SelectPoints", "Aspects1", "AspectPoints", "SelectParts", "Aspects3",
                                           "SelectStars",  "Aspects2", "",             "",            "ChartOpen",
                                           "",             "",         "",             "PrintQueue"};
  if (cell < 0 || cell > 13) return;
  switch (cell) {
    case 7: ShowPreferences(2); break;
    case 8: ShowPreferences(1); break;
    case 10: ShowPreferences(10); break;
    case 11:
    case 12:
      if (SchemeCommand()) SchemeCommand()(this, cell - 11);
      break;
    case 13: StartPrintQueue(); break;
    default:
      if (QAction* item = Action(kCellItems[cell])) item->trigger();
      break;
  }
  update();
  if (bars_) bars_->RefreshSettingsPanel();
  ReselectCurrentChart();
}

void MainWindow::ShowPreferences(int tab) {
  if (!PrefsCommand()) return;
  PrefsCommand()(this, tab);
  MainTimerTicks = 150;
  if (bars_) bars_->RefreshSettingsPanel();
  RefreshCurrentChart();
  update();
}

MainWindow::MainWindow(QWidget* parent) : MainWindowBase(parent) {
  setObjectName("MainMenu");
  setWindowTitle(Q("Halcyra " + Startup().VersionText));
  SetMainMenu(this);

  // The menus and most of the bars are made first: they measure no text, while the panels' first
  // text waits for the font list, which another thread may still be reading at this point.
  BuildMenus();
  InstallWindowHelp();
  // Every window the program opens comes up within the screen, small screens included; a window
  // that closes leaves the windows opened from it open, in front.
  InstallWindowFit();
  InstallWindowHandOver();
  // A window shown again after it was hidden comes up mapped, however soon after.
  InstallWindowRemap();
  // A message box or dialog that blocks the program is never left minimised.
  InstallModalKeptShown();
  // Each change of the recent pages shows in the View menu and is kept at once, so that the list
  // survives a run that does not end normally.
  SetRecentPageMenuFunction([this](int item, const std::string& caption) {
    if (QAction* action = Action("mnuViewUser" + std::to_string(item))) {
      action->setText(Q(caption));
      action->setVisible(true);
    }
    if (item >= 1 && item <= RecentPages().count) {
      WriteIniString(kSecProduct, "UserPage" + std::to_string(item), RecentPages().entries[static_cast<std::size_t>(item)]);
    }
  });
  AddRecentPage("");
  InitNewsCheck();
  bars_ = new MainBars(this);

  auto* central = new QWidget(this);
  auto* layout = new ChartPanelsLayout(central);

  auto* preview_panel = new QGroupBox(central);
  preview_panel->setObjectName("PanelCurChart");
  preview_panel->setAccessibleName("Current Chart Preview");
  auto* preview_layout = new QVBoxLayout(preview_panel);
  preview_layout->addWidget(PanelCaption("Current Chart Preview", "Label2", preview_panel));
  // The wheel, or the chart's details (its points, and its comments below them).
  preview_stack_ = new QStackedWidget(preview_panel);
  preview_stack_->setObjectName("PreviewStack");
  auto* wheel = new PreviewPicture(preview_stack_);
  wheel->Resized = [this] { ReselectCurrentChart(); };
  preview_wheel_ = wheel;
  preview_stack_->addWidget(wheel);
  auto* details = new QWidget(preview_stack_);
  // The details page takes the height the panel has: its lists scroll rather than make the main
  // window taller than the wheel lets it be.
  details->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
  auto* details_layout = new QVBoxLayout(details);
  details_layout->setContentsMargins(0, 0, 0, 0);
  // The details text scrolls in its place: in large type its lines would otherwise push the
  // points table out of the panel.
  auto* details_scroll = new QScrollArea(details);
  details_scroll->setObjectName("PreviewDetailsScroll");
  details_scroll->setFrameShape(QFrame::NoFrame);
  details_scroll->setWidgetResizable(true);
  details_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  preview_details_ = new QLabel(details_scroll);
  preview_details_->setObjectName("PreviewDetails");
  preview_details_->setWordWrap(true);
  preview_details_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  details_scroll->setWidget(preview_details_);
  details_layout->addWidget(details_scroll, 1);
  preview_ = new QTreeWidget(details);
  preview_->setObjectName("Window1");
  preview_->setRootIsDecorated(false);
  preview_->setHeaderLabels({"Point", "Position", "House"});
  ApplyControlFont(preview_);
  preview_->header()->setStretchLastSection(false);
  // The table fills its panel: the positions take the room the point names and houses leave.
  preview_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  preview_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
  preview_->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  details_layout->addWidget(preview_, 1);
  preview_comments_ = new QPlainTextEdit(details);
  preview_comments_->setObjectName("PreviewComments");
  preview_comments_->setReadOnly(true);
  preview_comments_->setMaximumHeight(120);
  details_layout->addWidget(preview_comments_);
  preview_stack_->addWidget(details);
  preview_layout->addWidget(preview_stack_, 1);
  // A right click on the preview offers its own menu, never the window background's.
  popup2_ = new QMenu(this);
  popup2_->setObjectName("Popup2");
  const char* const preview_captions[] = {"Chart &Wheel", "Chart &Details", "Chart Details && &Comments"};
  for (int i = 0; i <= 2; ++i) {
    QAction* item = popup2_->addAction(preview_captions[i]);
    item->setObjectName(QString("Popup2Preview%1").arg(i));
    item->setCheckable(true);
    connect(item, &QAction::triggered, this, [this, i] { SetPreviewOption(i); });
  }
  popup2_->addSeparator();
  QAction* wheel_style = popup2_->addAction("Preview Wheel Style...");
  wheel_style->setObjectName("Popup2WheelStyle");
  connect(wheel_style, &QAction::triggered, this, [this] {
    if (QAction* item = Action("WheelStyle7")) item->trigger();
  });
  for (QWidget* w : {static_cast<QWidget*>(preview_wheel_), static_cast<QWidget*>(preview_),
                     static_cast<QWidget*>(preview_details_), static_cast<QWidget*>(preview_comments_)}) {
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(w, &QWidget::customContextMenuRequested, this, [this, w](const QPoint& pos) {
      QWidget* origin = w == preview_ ? preview_->viewport() : w;
      popup2_->popup(origin->mapToGlobal(pos));
    });
  }
  lbl_saved_ = new QLabel(preview_panel);
  lbl_saved_->setObjectName("lblSaved");
  lbl_events_ = new QLabel(preview_panel);
  lbl_events_->setObjectName("lblEvents");
  lbl_comments_ = new QLabel(preview_panel);
  lbl_comments_->setObjectName("lblComments");
  auto* labels = new QHBoxLayout();
  labels->addWidget(lbl_saved_);
  labels->addWidget(lbl_events_);
  labels->addWidget(lbl_comments_);
  // The state labels open what they tell of: the chart's file, its events, its comments.
  for (QLabel* label : {lbl_saved_, lbl_events_, lbl_comments_}) label->installEventFilter(this);
  preview_layout->addLayout(labels);
  layout->addWidget(preview_panel);

  auto* list_panel = new QGroupBox(central);
  list_panel->setObjectName("PanelCharts");
  list_panel->setAccessibleName("Calculated Charts");
  auto* list_layout = new QVBoxLayout(list_panel);
  list_layout->addWidget(PanelCaption("Calculated Charts", "Label1", list_panel));
  list_ = new ChartListView(list_panel);
  list_layout->addWidget(list_);
  layout->addWidget(list_panel);
  // The Current Settings panel, above the two.
  bars_->SettingsPanel()->setParent(central);
  bars_->SettingsPanel()->show();
  layout->addWidget(bars_->SettingsPanel());
  // The background's menu belongs to the background alone: a right click on a panel opens none.
  for (QWidget* panel : {static_cast<QWidget*>(preview_panel), static_cast<QWidget*>(list_panel),
                         static_cast<QWidget*>(bars_->SettingsPanel())}) {
    panel->setContextMenuPolicy(Qt::PreventContextMenu);
  }
  StyleCaption(bars_->SettingsPanel()->findChild<QLabel*>("Label3"));
  setCentralWidget(central);
  // The background colour and picture behind the panels, with its right-click menu.
  background_ = new MainBackground(central);
  background_->SetMainColors();

  InstallSelectionEditorHooks();
  list_->Attach();
  connect(list_, &ChartListView::RowMenuRequested, this, &MainWindow::ChartListRightClick);
  connect(list_, &ChartListView::CurrentChartAsked, this, [this] {
    int id = 0;
    if (GetChartIndex(id)) OnChartClick(id);
  });
  // A double-click views the chart: on the single-chart page drawn last when the settings say so,
  // else as View > Current Chart does.
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] {
    int id = 0;
    if (!GetChartIndex(id) || !ViewChartCmd()) return;
    if (MainSettings().LastPageAsDefault) {
      ViewChartCmd()(this, "LastUniPage");
      OnChartClick(id);
    } else {
      ViewChartCmd()(this, "ViewChart");
    }
  });
  connect(list_->model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int) {
    // Chart rows are appended one at a time: the new one becomes the only selection.
    SelectSingleChart(first + 1);
  });

  MainWindowHooks hooks;
  hooks.OnChartClick = [this](int id) { OnChartClick(id); };
  hooks.ApplyMenuState = [this](bool enabled) { ApplyMenuState(enabled); };
  hooks.SelectRow = [this](int row) { list_->SelectRow(row); };
  SetMainWindowHooks(std::move(hooks));
  // The chart view's Save runs here too: the file chooser belongs to the window the save came from.
  ChartSavingHooks().choose_file = [this](const std::string& name, const std::string& extension) {
    QWidget* from = OpeningWindow();
    const std::string folder = FolderPath(kFolderCharts);
    // A chart file this program could not read is not proposed as the place to save the chart.
    const std::string proposed = ChartFileRefused(folder + name + extension) ? std::string() : name + extension;
    return ChooseChartFile(from ? from : this, folder, proposed);
  };

  timer_ = new QTimer(this);
  timer_->setInterval(2000);
  connect(timer_, &QTimer::timeout, this, &MainWindow::TimerTick);
  timer_->start();

  AddSettingsListener([] {
    if (MainWindow* main = TheMainWindow()) main->ApplyLoadedSettings();
  });
  ApplyLoadedSettings();
  SetPreviewOption(MainSettings().PreviewOption);
  ApplyMenuState(LastMenuState());
  resize(1040, 760);  // room for the bars and the settings panel
  RestoreWindowPlacement(this, "MainMenu", 2);
  for (int i = 0; i < 5; ++i) {
    if (QAction* item = Action("mnuPrefView" + std::to_string(i))) {
      item->setChecked(ReadFormNumber("MainMenu", "ViewItem" + std::to_string(i), "", -1) != 0);
    }
  }
  ApplyBarVisibility();
  main_window_ready_ = true;
}

MainWindow::~MainWindow() {
  timer_->stop();
  SetRecentPageMenuFunction(nullptr);
  SetMainWindowHooks({});
  SetAsteroidEditorHooks({});
  ChartSavingHooks().choose_file = nullptr;
  list_->Detach();
  if (MainMenu() == this) SetMainMenu(nullptr);
}

void MainWindow::RegisterSubmenu(const std::string& name, QMenu* menu) {
  actions_[name] = menu->menuAction();
  built_[menu->menuAction()] = true;
}

QAction* MainWindow::AddItem(QMenu* menu, const std::string& name, const QString& caption, bool built,
                             const QKeySequence& shortcut) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(Q(name));
  // Connected before the item's own command, so that the windows the command shows know their page.
  connect(action, &QAction::triggered, this, [action] { NoteMenuItemRunning(*action); });
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  // A command whose feature is not built yet is shown, disabled.
  action->setEnabled(built);
  built_[action] = built;
  actions_[name] = action;
  return action;
}

void MainWindow::BuildMenus() {
  QMenu* chart = menuBar()->addMenu("&Chart");
  chart->setObjectName("Chartx");
  // Where two items share an access letter, pressing it moves between them, as on every desktop.
  // The desktop's own keys Save As, Quit and Help do here what they do in every program, beside the
  // function keys of old; Ctrl+O and Ctrl+S are the keys of Clone and Save Settings, and Ctrl+N opens
  // the chart's events, as of old: a new chart is F2.
  QAction* create = AddItem(chart, "ChartCreate", "&New...", true);
  create->setShortcut(QKeySequence(Qt::Key_F2));
  connect(create, &QAction::triggered, this, &MainWindow::ChartCreate);
  QAction* open = AddItem(chart, "ChartOpen", "&Open...", true);
  open->setShortcut(QKeySequence(Qt::Key_F3));
  connect(open, &QAction::triggered, this, [this] { ChartDB(this).Launch(0, 0); });
  connect(AddItem(chart, "ChartProgressed", "&Tran/Prog/Dirn...", true, Qt::Key_F4), &QAction::triggered, this,
          [this] { ShowSubsidiaryDialog(ChartType::kSecondaryProgressed, this); });
  connect(AddItem(chart, "ChartReturn", "&Return && Ingress...", true, Qt::Key_F5), &QAction::triggered, this,
          [this] { ShowSubsidiaryDialog(ChartType::kReturn, this); });
  connect(AddItem(chart, "ChartHarmonic", "&Harmonic/Transform...", true, Qt::Key_F6), &QAction::triggered, this,
          [this] { ShowSubsidiaryDialog(ChartType::kHarmonic, this); });
  connect(AddItem(chart, "ChartCombine", "&Combined...", true, Qt::Key_F7), &QAction::triggered, this,
          [this] { ShowSubsidiaryDialog(ChartType::kCombined, this); });
  connect(AddItem(chart, "ChartPreNatal", "Pren&atal...", true, Qt::Key_F8), &QAction::triggered, this,
          [this] { ShowSubsidiaryDialog(ChartType::kPreNatal, this); });
  connect(AddItem(chart, "ChartRise", "Risin&g/Setting...", true, Qt::Key_F9), &QAction::triggered, this,
          [this] { ShowSubsidiaryDialog(ChartType::kRiseSet, this); });
  connect(AddItem(chart, "ChartPhase", "&Lunar Phase...", true, Qt::Key_F11), &QAction::triggered, this,
          [this] { ShowSubsidiaryDialog(ChartType::kLunarPhase, this); });
  connect(AddItem(chart, "ChartLocality", "Local&ity...", true, QKeySequence(Qt::SHIFT | Qt::Key_F12)),
          &QAction::triggered, this, [this] { ShowSubsidiaryDialog(ChartType::kLocality, this); });
  connect(AddItem(chart, "ChartVedic", "&Vedic...", true), &QAction::triggered, this,
          [this] { ShowSubsidiaryDialog(ChartType::kVedic, this); });
  actions_["SepBar"] = chart->addSeparator();
  QAction* save = AddItem(chart, "ChartSave", "&Save to File...", true);
  // Ctrl+Shift+S spelled out: some desktops bind no Save As key.
  save->setShortcuts({QKeySequence(Qt::Key_F12), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
  connect(save, &QAction::triggered, this, &MainWindow::ChartSave);
  QMenu* edit = chart->addMenu("&Edit");
  edit->setObjectName("ChartEditx");
  RegisterSubmenu("ChartEditx", edit);
  // The keys of old: Ctrl+Ins, Ctrl+N and Ctrl+Z. A text field with the focus takes its own Copy and
  // Undo keys first (Qt gives it the shortcut override), so they still copy and undo in every field.
  connect(AddItem(edit, "ChartCopy", "C&opy && Edit Chart...", true, QKeySequence(Qt::CTRL | Qt::Key_Insert)),
          &QAction::triggered, this, &MainWindow::ChartCopy);
  connect(AddItem(edit, "ChartEdit", "&Edit Chart...", true, QKeySequence(Qt::CTRL | Qt::Key_E)),
          &QAction::triggered, this, &MainWindow::ChartEdit);
  connect(AddItem(edit, "ChartEditEvents", "Edit Chart Eve&nts...", true, QKeySequence(Qt::CTRL | Qt::Key_N)),
          &QAction::triggered, this, &MainWindow::ChartEditEvents);
  connect(AddItem(edit, "ChartEditComment", "Edit Chart &Comments...", true, QKeySequence(Qt::SHIFT | Qt::Key_Insert)),
          &QAction::triggered, this, &MainWindow::ChartEditComment);
  // The toggles work on the selection (nothing selected, nothing happens): the menu state leaves them alone.
  connect(AddItem(edit, "ChartToggleZodiac", "Toggle Chart &Zodiac", true, QKeySequence(Qt::CTRL | Qt::Key_Z)),
          &QAction::triggered, this, [this] { ToggleSelectedCharts(&ToggleChartZodiac); });
  connect(AddItem(edit, "ChartToggleNode", "Toggle &Lunar Node", true, QKeySequence(Qt::CTRL | Qt::Key_L)),
          &QAction::triggered, this, [this] { ToggleSelectedCharts(&ToggleChartNode); });
  connect(AddItem(edit, "ChartToggleCoords", "&Toggle Coordinates", true, QKeySequence(Qt::CTRL | Qt::Key_K)),
          &QAction::triggered, this, &MainWindow::ToggleSelectedCoords);
  connect(AddItem(chart, "ChartDelete", "&Delete...", true, Qt::Key_Delete), &QAction::triggered, this,
          &MainWindow::ChartDelete);
  QMenu* retained = chart->addMenu("Re&tained Charts");
  connect(AddItem(retained, "ChartRetain", "Retain Chart/s...", true), &QAction::triggered, this,
          &MainWindow::ChartRetain);
  connect(AddItem(retained, "ChartClear", "Clear Retained...", true), &QAction::triggered, this,
          &MainWindow::ChartClear);
  connect(AddItem(chart, "mnuChartSearch", "&Chart Search...", static_cast<bool>(SearchDialogCmd())),
          &QAction::triggered, this, [this] {
            if (SearchDialogCmd()) SearchDialogCmd()(this, 0);
          });
  connect(AddItem(chart, "mnuEmail", "Send Charts by E&mail...", true), &QAction::triggered, this,
          &MainWindow::ChartEmail);
  // The selected charts of the list, as delimited text for spreadsheets.
  connect(AddItem(chart, "ReportExport", "&Export Charts as Text...", true), &QAction::triggered, this,
          [this] { ShowExportWindow(this, false, true); });
  // The same charts as fixed-column lines, the form other astrology programs read.
  connect(AddItem(chart, "ChartExportFixed", "Export Charts as Fixed-Column Text", true), &QAction::triggered,
          this, &MainWindow::ChartExportFixedText);
  connect(AddItem(chart, "mnuChartBirthday", "Add to &Birthday Reminders...", true), &QAction::triggered, this,
          &MainWindow::ChartAddBirthdays);
  connect(AddItem(chart, "mnuBirthdays", "Vie&w Birthday Reminders...", true), &QAction::triggered, this,
          [this] { ShowBirthdayReminders(this, false); });
  QMenu* backup = chart->addMenu("Bac&kup && Restore");
  backup->setObjectName("mnuBackupx");
  actions_["mnuBackupx"] = backup->menuAction();
  connect(AddItem(backup, "mnuBackup", "&Backup Files...", true), &QAction::triggered, this,
          [this] { RunBackupChartFiles(this, false); });
  connect(AddItem(backup, "mnuBackupCharts", "Backup &Charts...", true), &QAction::triggered, this,
          [this] { RunBackupChartFiles(this, true); });
  connect(AddItem(backup, "mnuRestore", "&Restore Charts...", true), &QAction::triggered, this,
          [this] { RunRestoreChartFiles(this); });
  // A preview window of the current chart that stays open beside the others.
  connect(AddItem(chart, "mnuChartClone", "Cl&one", static_cast<bool>(ViewChartCmd()), QKeySequence(Qt::CTRL | Qt::Key_O)),
          &QAction::triggered, this, [this] {
            if (ViewChartCmd()) ViewChartCmd()(this, "mnuChartClone");
          });
  actions_["SepBar1"] = chart->addSeparator();
  connect(AddItem(chart, "PrintChart", "&Print Chart...", true, QKeySequence(Qt::CTRL | Qt::Key_P)),
          &QAction::triggered, this, [this] { PrintChartPages(false); });
  connect(AddItem(chart, "PrintGrid", "P&rint Grid...", true), &QAction::triggered, this,
          [this] { PrintChartPages(true); });
  connect(AddItem(chart, "Margins", "Page &Margins...", true), &QAction::triggered, this, &MainWindow::PageMargins);
  QMenu* queue = chart->addMenu("Print &Queue");
  queue->setObjectName("mnuQueue");
  actions_["mnuQueue"] = queue->menuAction();
  QAction* start_queue = AddItem(queue, "PrintQueue", "Start Print &Queue...", true);
  QAction* clear_queue = AddItem(queue, "PrintClear", "Clear Print Q&ueue...", true);
  connect(start_queue, &QAction::triggered, this, &MainWindow::StartPrintQueue);
  connect(clear_queue, &QAction::triggered, this, &MainWindow::ClearPrintQueue);
  // The queue enables both entries when a job is added and disables them when it is emptied.
  start_queue->setEnabled(PrintQueue().QueueSize() > 0);
  clear_queue->setEnabled(PrintQueue().QueueSize() > 0);
  actions_["SepBar13"] = chart->addSeparator();
  connect(AddItem(chart, "ExitSystem", "E&xit", true, QKeySequence(Qt::CTRL | Qt::Key_Q)), &QAction::triggered, this, &QWidget::close);

  QMenu* view = menuBar()->addMenu("&View");
  // Last Image and Current Chart have Ctrl+V and Ctrl+C as of old: a focused text field takes those
  // keys first (Qt gives it the shortcut override), so Copy and Paste still work in every field.
  {
    QAction* last = AddItem(view, "LastImage", "&Last Image", static_cast<bool>(ViewChartCmd()),
                            QKeySequence(Qt::CTRL | Qt::Key_V));
    connect(last, &QAction::triggered, this, [this] {
      if (ViewChartCmd()) ViewChartCmd()(this, "LastImage");
    });
  }
  struct ViewItem {
    const char* name;
    const char* caption;
    QKeySequence key;
  };
  // Ctrl+F4 closes a window on this desktop, so the QuadriWheel page takes Ctrl+Shift+F4.
  const ViewItem view_items[] = {{"ViewChart", "Current &Chart", QKeySequence(Qt::CTRL | Qt::Key_C)},
                                 {"ViewChGr", "Current C&hart+Grid", QKeySequence(Qt::CTRL | Qt::Key_H)},
                                 {"ViewGrid", "Current &Grid", QKeySequence(Qt::CTRL | Qt::Key_G)},
                                 {"ChartDualWheel", "&Dual Wheels...", QKeySequence(Qt::CTRL | Qt::Key_F1)},
                                 {"ChartBiWheel", "&BiWheel...", QKeySequence(Qt::CTRL | Qt::Key_F2)},
                                 {"ChartTriWheel", "&TriWheel...", QKeySequence(Qt::CTRL | Qt::Key_F3)},
                                 {"ChartQuadriWheel", "&QuadriWheel...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F4)},
                                 {"ChartQuinquiWheel", "Q&uinquiWheel...", QKeySequence()},
                                 {"ChartSynastry", "&Synastry Grid...", QKeySequence(Qt::CTRL | Qt::Key_F5)}};
  for (const ViewItem& entry : view_items) {
    const std::string item = entry.name;
    connect(AddItem(view, item, entry.caption, static_cast<bool>(ViewChartCmd()), entry.key), &QAction::triggered,
            this, [this, item] {
              if (ViewChartCmd()) ViewChartCmd()(this, item);
            });
  }
  connect(AddItem(view, "ViewPage", "&Page Topic Index...", static_cast<bool>(ViewPage()),
                  QKeySequence(Qt::CTRL | Qt::Key_F6)),
          &QAction::triggered, this,
          [this] {
            if (ViewPage()) ViewPage()(this);
          });
  QAction* clear_images = AddItem(view, "ClearImages", "Cl&ear Images...", static_cast<bool>(ViewChartCmd()));
  clear_images->setEnabled(false);  // the chart view enables it once it holds a page
  connect(clear_images, &QAction::triggered, this, [this] {
    if (ViewChartCmd()) ViewChartCmd()(this, "ClearImages");
  });

  BuildOutsideProgramItems(view);

  // The user's own recently viewed pages, filled in as pages are viewed (hidden until then).
  view->addSeparator();
  for (int i = 1; i <= kMaxRecentPages; ++i) {
    const std::string item = "mnuViewUser" + std::to_string(i);
    QAction* action = AddItem(view, item, QString(), static_cast<bool>(ViewChartCmd()));
    action->setVisible(false);
    connect(action, &QAction::triggered, this, [this, item] {
      if (ViewChartCmd()) ViewChartCmd()(this, item);
    });
  }
  connect(AddItem(view, "mnuSabianOracle", "Sabian &Oracle", static_cast<bool>(OracleCommand())),
          &QAction::triggered, this, [this] {
            if (OracleCommand()) OracleCommand()(this);
          });

  QMenu* reports = menuBar()->addMenu("&Reports");
  connect(AddItem(reports, "ReportCurrent", "&Current Chart", static_cast<bool>(ReportsCommand()),
                  QKeySequence(Qt::SHIFT | Qt::Key_F1)),
          &QAction::triggered, this, [this] {
            if (ReportsCommand()) ReportsCommand()(this, false);
          });
  connect(AddItem(reports, "ReportSynastry", "&Synastry...", static_cast<bool>(ReportsCommand()),
                  QKeySequence(Qt::SHIFT | Qt::Key_F2)),
          &QAction::triggered, this, [this] {
            if (ReportsCommand()) ReportsCommand()(this, true);
          });
  connect(AddItem(reports, "mnuAshtkoot", "&Ashtkoot Compatibility...", static_cast<bool>(AshtkootCmd())),
          &QAction::triggered, this, [this] {
            if (AshtkootCmd()) AshtkootCmd()(this);
          });
  // The paran kinds the tables of parans list (bits of one setting).
  QMenu* parans = reports->addMenu("&Parans to Use");
  parans->setObjectName("mnuParans");
  const char* const paran_captions[] = {"&Rise", "&Upper", "&Set", "&Lower"};
  for (int i = 0; i <= 3; ++i) {
    QAction* item = AddItem(parans, "Parans" + std::to_string(i), paran_captions[i], true);
    item->setCheckable(true);
    item->setChecked((MainSettings().ParanFlag & (1 << i)) != 0);
    connect(item, &QAction::triggered, this, [i](bool on) {
      int& flag = MainSettings().ParanFlag;
      flag = on ? (flag | (1 << i)) : (flag & ~(1 << i));
    });
  }

  BuildInterpsMenu();

  QMenu* dynamic = menuBar()->addMenu("&Dynamic");
  connect(AddItem(dynamic, "DynTransits", "&Transits && Progressions...", static_cast<bool>(DynamicTransits()),
                  QKeySequence(Qt::SHIFT | Qt::Key_F3)),
          &QAction::triggered, this, [this] {
            // The chart view's Transits runs this item too: the dialog then belongs to the chart view.
            QWidget* view = dynamic_cast<ChartView*>(OpeningWindow());
            if (DynamicTransits()) DynamicTransits()(view ? view : this);
          });
  connect(AddItem(dynamic, "DynEphemeris", "&Graphic Ephemeris...", static_cast<bool>(Commands().GraphicEphemeris),
                  QKeySequence(Qt::SHIFT | Qt::Key_F4)),
          &QAction::triggered, this, [this] {
            if (Commands().GraphicEphemeris) Commands().GraphicEphemeris(this);
          });
  connect(AddItem(dynamic, "DynEclipses", "&Eclipse Search...", static_cast<bool>(EclipseSearch()),
                  QKeySequence(Qt::SHIFT | Qt::Key_F5)),
          &QAction::triggered, this, [this] {
            if (EclipseSearch()) EclipseSearch()(this);
          });
  connect(AddItem(dynamic, "mnuElectionalSearch", "E&lectional Search...", static_cast<bool>(SearchDialogCmd()),
                  QKeySequence(Qt::SHIFT | Qt::Key_F6)),
          &QAction::triggered, this, [this] {
            if (SearchDialogCmd()) SearchDialogCmd()(this, 1);
          });
  connect(AddItem(dynamic, "UtilEGen", "E&phemeris Generator...", true), &QAction::triggered, this,
          [this] { ShowEphemerisGenerator(this); });
  connect(AddItem(dynamic, "mnuCalendar", "&Calendar...", static_cast<bool>(CalendarCmd())), &QAction::triggered, this,
          [this] {
            if (CalendarCmd()) CalendarCmd()(this);
          });
  for (const auto& [name, caption] : {std::pair<const char*, const char*>{"AstroClock", "Real Time &Clock..."},
                                      {"Animate1", "&Animate Chart..."},
                                      {"Animate2", "Animate &BiWheel..."},
                                      {"Animate3", "Animate &TriWheel..."},
                                      {"Animate4", "Animate &QuadriWheel..."}}) {
    const std::string item = name;
    connect(AddItem(dynamic, item, caption, static_cast<bool>(AnimateCmd())), &QAction::triggered, this,
            [this, item] {
              if (AnimateCmd()) AnimateCmd()(this, item);
            });
  }
  connect(AddItem(dynamic, "AnimatePage", "Animate &Page...", static_cast<bool>(AnimateCmd())), &QAction::triggered,
          this, [this] {
            if (AnimateCmd()) AnimateCmd()(this, "AnimatePage");
          });
  dynamic->addSeparator();
  QAction* full_head = AddItem(dynamic, "DynFullHead", "&Full Transit Header Off", true);
  full_head->setCheckable(true);
  connect(full_head, &QAction::triggered, this,
          [this, full_head] { ToggleMenuCheck(full_head, MainSettings().DynFullHeaderOn, true); });
  QAction* accuracy = AddItem(dynamic, "DynMaxAccuracy", "&Maximum Accuracy Off", true);
  accuracy->setCheckable(true);
  connect(accuracy, &QAction::triggered, this, [this, accuracy] {
    bool& on = MainSettings().DynFullAccuracyOn;
    ToggleMenuCheck(accuracy, on, true);
    ShowMessage("With Maximum Accuracy switched ON, all event hits in dynamic reports and calendars are calculated "
                "to maximum possible accuracy ie. to the nearest second of time.\r\n\r\nWith Maximum Accuracy "
                "switched OFF, event times are slightly less accurate - typically still accurate to within several "
                "seconds of time, but the calculation is much quicker.\r\n\r\nThis option is now switched: " +
                    std::string(on ? "ON" : "OFF"),
                kMbIconInformation, "Halcyra");
  });

  QMenu* options = menuBar()->addMenu("Chart &Options");
  options->setObjectName("ChartOptions");
  // Every file choice goes through the file-management window, which applies the file and records
  // the choice while a task list is being recorded.
  auto choose = [this](QMenu* menu, const std::string& name, const char* caption, QKeySequence keys = {}) {
    connect(AddItem(menu, name, caption, true, keys), &QAction::triggered, this,
            [name] { ChooseChartOptionFile(name); });
  };
  choose(options, "SelectPoints", "&Displayed Points...", QKeySequence(Qt::CTRL | Qt::Key_D));
  choose(options, "UserDefinedPoints", "Displayed &User-Defined Points...");
  choose(options, "SelectPointTran", "&Displayed Transiting Points...");
  connect(AddItem(options, "SelectPointsCur", "&Current Chart's Points...", true), &QAction::triggered, this,
          &MainWindow::SelectPointsCur);
  choose(options, "ExtraPoints", "&Extra Ring Points...");
  QMenu* aspects = options->addMenu("&Aspect Set");
  const char* const aspect_captions[] = {"&Planets...", "&Fixed Stars...", "&Arabic Parts...", "A&steroids/Others..."};
  for (int kind = 1; kind <= 4; ++kind) choose(aspects, "Aspects" + std::to_string(kind), aspect_captions[kind - 1]);
  choose(options, "AspectPoints", "Aspec&ted Points...", QKeySequence(Qt::CTRL | Qt::Key_T));
  QMenu* files = options->addMenu("&Files");
  files->setObjectName("Files");
  choose(files, "SelectStars", "&Fixed Stars File...");
  choose(files, "SelectParts", "Ara&bic Parts File...");
  choose(files, "SelectAst", "&Asteroids File...");
  choose(files, "SelectExtra", "&Extra Bodies File...");
  // The design each wheel and dial style draws with.
  auto choose_design = [](bool dial, int style) { ChooseStyleDesign(dial, style, std::string()); };
  QMenu* wheels = options->addMenu("&Wheel Styles");
  wheels->setObjectName("WheelStyles");
  const char* const wheel_captions[] = {"&UniWheel...", "&BiWheel...", "&TriWheel...", "&QuadriWheel...",
                                        "Q&uinquiWheel...", "&Small Wheels...", "&Preview Wheels..."};
  for (int i = 1; i <= 7; ++i) {
    connect(AddItem(wheels, "WheelStyle" + std::to_string(i), wheel_captions[i - 1], true), &QAction::triggered,
            this, [choose_design, i] { choose_design(false, i); });
  }
  QMenu* dials = options->addMenu("Dia&l Styles");
  const char* const dial_captions[] = {"&UniDial...", "&BiDial...", "&TriDial...",
                                       "&QuadriDial...", "Q&uinquiDial...", "&Small Dials..."};
  for (int i = 1; i <= 6; ++i) {
    connect(AddItem(dials, "DialStyle" + std::to_string(i), dial_captions[i - 1], true), &QAction::triggered, this,
            [choose_design, i] { choose_design(true, i); });
  }
  QMenu* display = options->addMenu("D&isplay Options");
  // The five wheel display switches; their captions end in " On" or " Off" with the switch.
  const std::pair<const char*, const char*> switches[] = {{"PutPropOn", "&Proportional Houses Off"},
                                                          {"PutHExpandOn", "House &Expansion Off"},
                                                          {"AspLines", "&Aspect Lines Off"},
                                                          {"AspGlyphs", "Aspect &Glyphs Off"},
                                                          {"mnuNodalOpposition", "&Nodal Opposition Off"}};
  for (int n = 1; n <= 5; ++n) {
    QAction* item = AddItem(display, switches[n - 1].first, switches[n - 1].second, true);
    item->setCheckable(true);
    connect(item, &QAction::triggered, this, [item, n] { ToggleDisplaySwitchItem(item, n); });
  }
  connect(display, &QMenu::aboutToShow, this, &MainWindow::RefreshSwitchItems);
  // The aspect highlighting, the fonts and the superimposition act on every chart window; each
  // window redraws what it shows.
  connect(AddItem(options, "mnuAspectHighlighting", "Aspect &Highlighting && Filtering...", true), &QAction::triggered,
          this, [this] {
            ShowAspectHighlightDialog(this);
            DisplayOptions().UpdateForms();
          });
  connect(AddItem(options, "Super", "Multiwheel &Superimposition...",
                  static_cast<bool>(ChartWindowOpenerHooks().Superimposition)),
          &QAction::triggered, this, [this] {
            if (ChartWindowOpenerHooks().Superimposition) ChartWindowOpenerHooks().Superimposition(this);
            DisplayOptions().UpdateForms();
          });
  connect(AddItem(options, "ColorsScheme", "Color Scheme...", static_cast<bool>(SchemeCommand())),
          &QAction::triggered, this, [this] {
            if (SchemeCommand()) SchemeCommand()(this, 0);
          });
  connect(AddItem(options, "Fonts", "&Fonts...", true), &QAction::triggered, this, [this] {
    ShowFontSelectionDialog(this);
    DisplayOptions().UpdateForms();
  });

  QMenu* prefs = menuBar()->addMenu("&Preferences");
  connect(AddItem(prefs, "mnuPrefs", "&Edit Settings...", static_cast<bool>(PrefsCommand())), &QAction::triggered,
          this, [this] {
            ShowPreferences(-1);
            RefreshTeacherMenu(*this, true);
          });
  connect(AddItem(prefs, "SaveDefaults", "&Save Settings...", true, QKeySequence(Qt::CTRL | Qt::Key_S)),
          &QAction::triggered, this, [] {
            if (ShowMessage("Overwrite existing defaults file with current selections?", kMbOkCancel | kMbIconQuestion,
                            "Save Defaults") == kIdOk) {
              WriteSettings();
              RecordSettingsStep(true);
            }
          });
  connect(AddItem(prefs, "RestoreDefaults", "&Restore Settings...", true, QKeySequence(Qt::CTRL | Qt::Key_R)),
          &QAction::triggered, this, [this] {
            if (ShowMessage("Overwrite existing selections with defaults from file?", kMbOkCancel | kMbIconQuestion,
                            "Restore Defaults") != kIdOk) {
              return;
            }
            // The settings' listeners bring the menus and options up to date.
            ReadSettings();
            RecordSettingsStep(false);
            MainTimerTicks = 150;
            if (bars_) bars_->RefreshSettingsPanel();
            RefreshCurrentChart();
          });
  QAction* save_settings = AddItem(prefs, "SaveSettings", "Save Settings on &Exit", true);
  save_settings->setCheckable(true);
  connect(save_settings, &QAction::triggered, this, [this, save_settings] {
    ToggleMenuCheck(save_settings, MainSettings().SaveOnExit, true);
    // Kept at once, so that the choice holds even when the program is not closed normally.
    WriteIniNumber("Halcyra", "SaveOnExit", MainSettings().SaveOnExit ? -1 : 0);
  });
  connect(AddItem(prefs, "mnuToolbar", "Edit &Toolbar...", true), &QAction::triggered, this,
          &MainWindow::ShowToolbarEditor);
  prefs->addSeparator();
  // The bars the user shows or hides; kept with the window's placement.
  const char* const bar_captions[] = {"View Toolbar", "View Date && Place", "View Current Settings", "View Planet Bar",
                                      "View Vantor Latest"};
  for (int bar = 0; bar <= 4; ++bar) {
    QAction* item = AddItem(prefs, "mnuPrefView" + std::to_string(bar), bar_captions[bar], true);
    item->setCheckable(true);
    item->setChecked(true);
    connect(item, &QAction::toggled, this, [this, bar](bool on) {
      if (bars_) bars_->ShowBar(bar, on);
    });
  }

  QMenu* appointments = menuBar()->addMenu("&Appointments");
  appointments->setObjectName("mnuAppointmentsManager");
  connect(AddItem(appointments, "mnuAppointments", "Appointment Manager", true), &QAction::triggered, this,
          [this] { ShowAppointmentsManager(this); });
  connect(AddItem(appointments, "mnuClients", "Client List", true), &QAction::triggered, this,
          [this] { ShowClientList(this); });
  connect(AddItem(appointments, "mnuInvoice", "Receipt Settings", true), &QAction::triggered, this,
          [this] { ShowInvoicePrefs(this); });

  BuildUtilitiesMenu();
  QMenu* help = menuBar()->addMenu("&Help");
  help->setObjectName("HelpMenu");
  // The guide's access key is on the product's name: U belongs to Check for Updates.
  connect(AddItem(help, "HelpIndex", "&Halcyra User Guide...", true, Qt::Key_F1), &QAction::triggered, this,
          [] { OpenHelpPage("index.html"); });
  connect(AddItem(help, "HelpSearch", "&Search User Guide for Help On...", true), &QAction::triggered, this,
          [] { OpenHelpPage("index.html"); });
  connect(AddItem(help, "HelpEncylopedia", "&Encyclopedia...", true), &QAction::triggered, this,
          [] { OpenHelpPage("encyclopedia.html"); });
  connect(AddItem(help, "HelpEncylopediaSearch", "Search E&ncyclopedia for...", true), &QAction::triggered, this,
          [] { OpenHelpPage("encyclopedia.html"); });
  // The news service is named once in its items' tips, for a user who meets the name first here.
  const QString news_tip = "Vantor is Halcyra's news service: astrology news, events and articles";
  QAction* news = AddItem(help, "mnuVantor", "&Vantor...", true);
  news->setStatusTip(news_tip);
  news->setToolTip(news_tip);
  connect(news, &QAction::triggered, this, [this] {
    ShowNewsLinks(this, false, true);
    if (bars_) bars_->RefreshNewsLine();
  });
  QAction* news_options = AddItem(help, "mnuVantorOptions", "Vantor &Options...", true);
  news_options->setStatusTip(news_tip);
  connect(news_options, &QAction::triggered, this, [this] {
    NewsOptionsDialog options(this);
    options.exec();
  });
  help->addSeparator();
  connect(AddItem(help, "HelpUpdate", "&Visit Program Updates Webpage...", true), &QAction::triggered, this,
          [] { OpenWebsitePage("updates/"); });
  connect(AddItem(help, "HelpCheckUpdate", "Check for &Updates on Web...", true), &QAction::triggered, this, [this] {
    CheckForUpdates(this, [this] {
      // Taking an update closes the program without the unsaved-charts question.
      SkipUnsavedCheck = true;
      close();
    });
  });
  connect(AddItem(help, "HelpSupport", "&Get Technical Support by Email....", true), &QAction::triggered, this, [this] {
    if (ShowMessage("If you have a technical problem, then it is advisable to ensure that you have the latest "
                    "available program version.\r\n\r\nWould you like to run an automatic check to see if an "
                    "update is available? (An internet connection is required for this.)\r\n\r\nChoose YES to "
                    "check for updates now.\r\n\r\nChoose NO to proceed with obtaining technical support by email.",
                    kMbYesNo | kMbIconQuestion, "Halcyra") == kIdYes) {
      Action("HelpCheckUpdate")->trigger();
      return;
    }
    // The details that let the support team answer are confirmed first.
    if (!ConfirmUserDetails(this)) return;
    SendMail("Tech Support", SupportMailBody(), "", MainSettings().SupportAddress);
  });
  connect(AddItem(help, "HelpSuggest", "&Submit Suggestions by Email...", true), &QAction::triggered, this, [this] {
    if (ShowMessage("Please note that although we cannot respond personally to suggestions, they will be read and "
                    "noted by our development team.",
                    kMbOkCancel | kMbIconInformation, "Halcyra") != kIdOk) {
      return;
    }
    if (!ConfirmUserDetails(this)) return;
    SendMail("Suggestion", "Dear Halcyra Team,\r\n\r\nMy suggestion is...\r\n\r\n\r\n\r\n", "",
             MainSettings().SuggestAddress);
  });
  connect(AddItem(help, "HelpTwitterSite", "Visit &Twitter Site...", true), &QAction::triggered, this,
          [] { OpenWebsitePage("twitter/"); });
  connect(AddItem(help, "HelpFacebookSite", "Visit Face&book Group...", true), &QAction::triggered, this,
          [] { OpenWebsitePage("facebook/"); });
  connect(AddItem(help, "HelpKVWebsite", "&Visit Website...", true), &QAction::triggered, this,
          [] { OpenWebsitePage(""); });
  connect(AddItem(help, "mnuHelpOtherProducts", "&Other Orvane...", true), &QAction::triggered, this,
          [] { OpenWebsitePage("products/"); });
  connect(AddItem(help, "mnuHelpAstroSchools", "Astrology Schools...", true), &QAction::triggered, this,
          [] { OpenWebsitePage("teachers/astrologyschools.html"); });
  help->addSeparator();
  connect(AddItem(help, "About", "&About Halcyra", true), &QAction::triggered, this, [this] {
    AboutWindow about(this);
    about.exec();
  });

  // B: D is the Dynamic menu's letter.
  QMenu* debug = menuBar()->addMenu("De&bug");
  debug->setObjectName("mnuDebug");
  connect(AddItem(debug, "TesslarTestFormLaunch", "&Tesslar Test Form", true), &QAction::triggered, this, [this] {
    auto* form = new TesslarTestForm(this, [this] { RefreshCurrentChart(); });
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
  });
  debug->menuAction()->setVisible(Startup().DebugMode);

  for (const char* name : kChartItems) {
    if (QAction* a = Action(name)) chart_items_.push_back(a);
  }
}

void MainWindow::BuildInterpsMenu() {
  QMenu* interps_menu = menuBar()->addMenu("&Interps");
  interps_menu->setObjectName("mnuInterps");
  {
    const bool interps = static_cast<bool>(InterpsCmd());
    auto command = [this](const std::string& item) {
      return [this, item] {
        if (InterpsCmd()) InterpsCmd()(this, item);
      };
    };
    connect(AddItem(interps_menu, "HelpInterp", "&View...", interps), &QAction::triggered, this,
            command("HelpInterp"));
    // The interpretation file of each kind, chosen in the file-management window.
    QMenu* interp_files = interps_menu->addMenu("Interpretation &Files");
    interp_files->setObjectName("mnuInterpFiles");
    const char* const interp_captions[] = {"Natal...",
                                           "Progressed...",
                                           "Return...",
                                           "Combined...",
                                           "Pre-Natal...",
                                           "Synastry...",
                                           "Transits to Natal...",
                                           "Progressions to Natal...",
                                           "Directions to Natal...",
                                           "Transits to Natal (Calendar)...",
                                           "Firdaria...",
                                           "Midpoints..."};
    for (int kind = 1; kind <= 12; ++kind) {
      connect(AddItem(interp_files, "HelpInterpFile" + std::to_string(kind), interp_captions[kind - 1], true),
              &QAction::triggered, this, [kind] {
                CloseInterpFile();
                InterpFiles().CurrentInterpKind = kind;
                SetupFileList(kFileKindInterpretations, InterpFileBaseName(kind), kind, "");
              });
    }
    connect(AddItem(interps_menu, "InterpsFull", "&Full Report...", interps), &QAction::triggered, this,
            command("InterpsFull"));
    connect(AddItem(interps_menu, "InterpsSyn", "&Synastry Report...", interps), &QAction::triggered, this,
            command("InterpsSyn"));
    QMenu* firdaria = interps_menu->addMenu("&Firdaria Report");
    firdaria->setObjectName("mnuFirdar");
    RegisterSubmenu("mnuFirdar", firdaria);
    int n = 0;
    for (const char* caption : {"Interps for &current period...", "Interps for &prev/cur/next...", "&Lifetime interps..."}) {
      const std::string item = "mnuFirdaria" + std::to_string(n++);
      connect(AddItem(firdaria, item, caption, interps), &QAction::triggered, this, command(item));
    }
    firdaria->addSeparator();
    // The sequence the firdaria reports use (a stored setting).
    auto* types = new QActionGroup(firdaria);
    n = 0;
    for (const char* caption : {"&Normal", "Nodal &Variation"}) {
      const int variant = n;
      QAction* type = AddItem(firdaria, "mnuFirdariaType" + std::to_string(n++), caption, true);
      type->setCheckable(true);
      type->setChecked(MainSettings().FirdariaVariant == (variant == 1));
      types->addAction(type);
      connect(type, &QAction::triggered, this, [variant] { MainSettings().FirdariaVariant = variant == 1; });
    }
    QMenu* midpoints = interps_menu->addMenu("&Midpoints Report");
    n = 0;
    for (const char* caption : {"&Planets to Midpoints Report...", "&General Midpoints Report..."}) {
      const std::string item = "mnuMidpoints" + std::to_string(n++);
      connect(AddItem(midpoints, item, caption, interps), &QAction::triggered, this, command(item));
    }
  }
  // The preferences on their word-processor tab.
  connect(AddItem(interps_menu, "InterpsWP", "&Word Processor Options...", static_cast<bool>(PrefsCommand())),
          &QAction::triggered, this, [this] { ShowPreferences(9); });
  BuildQuillonMenu(interps_menu);
}

void MainWindow::BuildQuillonMenu(QMenu* interps) {
  // The report writer's reports, when one is registered; none ships with the program.
  ReadReportWriterInfo();
  QAction* separator = interps->addSeparator();
  QMenu* writer = interps->addMenu("&Quillon");
  writer->setObjectName("mnuQuillon");
  RegisterSubmenu("mnuQuillon", writer);
  int position = 0;
  for (const ReportEntry& report : ReportWriter().Reports) {
    ++position;
    connect(AddItem(writer, "mnuReportWriter" + std::to_string(position), QString::fromStdString(report.DisplayText), true),
            &QAction::triggered, this, [this, position, report] {
              int major = 0, minor = 0, third = 0, fourth = 0;
              GetFileVersion(ReportWriter().Program, major, minor, third, fourth);
              if (major * 1000000 + minor * 1000 + third < 1005003) {
                // The writer's own update page, under the program's website.
                if (ShowMessage("Your Quillon program must be updated before your can access it from within "
                                "Halcyra.\r\n\r\nPlease update your Quillon program to version 1.5.3 or higher.\r\n\r\n"
                                "Click OK to find the free Quillon patch update on the internet.",
                                kMbOkCancel | kMbIconExclamation, "Halcyra") == kIdOk)
                  OpenWebsitePage("quillon/");
                return;
              }
              const std::vector<const ChartRecord*> charts = ReportWriterCharts(*this, report);
              if (charts.empty()) return;
              const ReportWriterCommand command = StartReportWriter(position, charts);
              if (command.program.empty()) {
                ShowMessage("The charts could not be handed to the report writer.", kMbIconExclamation, "Halcyra");
                return;
              }
              LaunchProgram({command.program, command.arguments});
            });
  }
  // The submenu and the line above it show together.
  writer->menuAction()->setVisible(!ReportWriter().Reports.empty());
  separator->setVisible(writer->menuAction()->isVisible());
}

void MainWindow::BuildOutsideProgramItems(QMenu* view) {
  view->addSeparator();
  // The maker's sky-viewing program, always offered: the star and points files and the chart id.
  connect(AddItem(view, "Domeris", "&Domeris...", true, QKeySequence(Qt::CTRL | Qt::Key_F7)), &QAction::triggered,
          this, [this] {
            int id = 0;
            GetChartIndex(id);  // without a chart the id stays 0
            const MainSettingsRecord& s = MainSettings();
            const ProgramLaunch launch{JoinPath(ProgramFileDir(), "domeris"),
                                       {TrimBlanks(s.StarFileName) + ".fst", TrimBlanks(s.PointFileName) + ".pts",
                                        std::to_string(id)}};
            StartTaskProgram(launch);
          });
  // The current chart's moment and place in the free planetarium program.
  connect(AddItem(view, "Domeris_Stell", "St&ellarium...", true), &QAction::triggered, this, [this] {
    int id = 0;
    const int slot = GetChartIndex(id) ? GetChartSlot(id) : 0;
    LaunchStellarium(this, IsValidSlot(slot) ? &ChartTable(slot).Record : nullptr);
  });
  // The sibling map program, shown when it is installed beside this one.
  const std::string map_program = JoinPath(ProgramFileDir(), "ambrel");
  QAction* maps = AddItem(view, "Maps", "&Ambrel...", true, QKeySequence(Qt::CTRL | Qt::Key_F8));
  maps->setVisible(FileExists(map_program));
  connect(maps, &QAction::triggered, this, [this, map_program] {
    const MainSettingsRecord& s = MainSettings();
    const std::string points = TrimBlanks(s.PointFileName), colours = TrimBlanks(s.ColPntFileName);
    if (points.find(' ') != std::string::npos || colours.find(' ') != std::string::npos) {
      ShowMessage("The name of the points file: " + points + ".pts" + " and the name of the points color file : " +
                      colours + ".cpt" + " should not have space, please rename them.",
                  kMbIconExclamation, "Halcyra");
      return;
    }
    int id = 0;
    if (!GetChartIndex(id)) return;
    int major = 0, minor = 0, third = 0, fourth = 0;
    GetFileVersion(map_program, major, minor, third, fourth);
    if (major == 3 && minor == 0 && fourth <= 12) {
      ShowMessage("You need to download the latest patch update for Ambrel before it will correctly display this "
                  "chart from Halcyra v9",
                  kMbIconExclamation, "Halcyra");
    }
    LaunchProgram({map_program, {std::to_string(id), points + ".pts", colours + ".cpt", "9"}});
  });
  // Its light edition is offered only when a command line names it; this one never does.
  QAction* lite = AddItem(view, "MapsLite", "Ambrel &Lite...", true);
  lite->setVisible(false);
  // The outside chart programs of other firms, each offered where it is installed.
  FindSiblingProgramPaths();
  const SiblingPrograms& sibling = SiblingProgramPaths();
  QAction* outside = AddItem(view, "mnuOutsideChartProgram", "Outs&ide Chart Program...", true,
                             QKeySequence(Qt::CTRL | Qt::Key_F9));
  outside->setVisible(!sibling.OutsideChartProgram.empty());
  connect(outside, &QAction::triggered, this, [this] {
    int id = 0;
    if (!GetChartIndex(id)) return;
    const int slot = GetChartSlot(id);
    if (!IsValidSlot(slot)) return;
    const ReportWriterCommand command = StartOutsideChartProgram(ChartTable(slot).Record);
    if (!command.program.empty()) LaunchProgram({command.program, command.arguments});
  });
  const std::pair<const char*, const char*> distributor[] = {{"mnuDistributorCharts", "Distributor Cha&rts..."},
                                                            {"mnuDistributorReports", "Distributor Reports..."}};
  for (int i = 0; i < 2; ++i) {
    const bool reports = i == 1;
    QAction* item = AddItem(view, distributor[i].first, distributor[i].second, true,
                            reports ? QKeySequence() : QKeySequence(Qt::CTRL | Qt::Key_F11));
    item->setVisible(!(reports ? sibling.DistributorReports : sibling.DistributorCharts).empty());
    connect(item, &QAction::triggered, this, [this, reports] {
      // The first selected chart in list order.
      const std::vector<int> rows = list_->SelectedRows();
      if (rows.empty()) return;
      const int slot = SlotOfRow(rows.front());
      if (!IsValidSlot(slot)) return;
      const ReportWriterCommand command = StartDistributorProgram(reports, ChartTable(slot).Record);
      if (!command.program.empty()) LaunchProgram({command.program, command.arguments});
    });
  }
}

void MainWindow::BuildUtilitiesMenu() {
  QMenu* utilities = menuBar()->addMenu("&Utilities");
  utilities->setObjectName("Utilities");
  QAction* recorder = AddItem(utilities, "UtilAssist", "&Vavuravezu'v Arivavade...", true);
  // The name says nothing to a new user: the tip says what it does.
  recorder->setStatusTip("Records the commands you give as a task list, to run again later or at each start");
  recorder->setToolTip(recorder->statusTip());
  connect(recorder, &QAction::triggered, this, [this] { ShowTaskRecorder(this); });
  connect(AddItem(utilities, "UtilBirthdays", "Birth&day Reminders...", true), &QAction::triggered, this,
          [this] { ShowBirthdayReminders(this, false); });
  connect(AddItem(utilities, "UtilImport", "&Import Charts and Settings...", true), &QAction::triggered, this,
          [this] {
            ShowImportDialog(this);
            if (bars_) bars_->RefreshSettingsPanel();
          });
  connect(AddItem(utilities, "UtilBackupCharts", "&Backup Chart Files...", true), &QAction::triggered, this,
          [this] { RunBackupChartFiles(this, true); });
  connect(AddItem(utilities, "UtilBackup", "Backup All &User Files...", true), &QAction::triggered, this,
          [this] { RunBackupChartFiles(this, false); });
  connect(AddItem(utilities, "UtilFolder", "&Open User Files Folder...", true), &QAction::triggered, this,
          [] { OpenUrl(QUrl::fromLocalFile(QString::fromStdString(FolderPath(kFolderUserFiles)))); });
  connect(AddItem(utilities, "UtilSwissFolder", "Open &SwissEph Files Folder...", true), &QAction::triggered, this,
          [] { OpenUrl(QUrl::fromLocalFile(QString::fromStdString(FolderPath(kFolderSwissEph)))); });
  utilities->addSeparator();
  connect(AddItem(utilities, "UtilLoadTSettings", "&Load Teacher Settings...", true), &QAction::triggered, this,
          [this] {
            LoadTeacherSettingsCommand(this);
            RefreshTeacherMenu(*this, false);
            RefreshCurrentChart();
          });
  QAction* use_teacher = AddItem(utilities, "UtilUseTSettings", TeacherSwitchCaption(false), true);
  use_teacher->setCheckable(true);
  connect(use_teacher, &QAction::triggered, this, [this] {
    SwitchTeacherSettings(!UseTeacherSettings());
    RefreshTeacherMenu(*this, false);
    RefreshCurrentChart();
  });
  connect(AddItem(utilities, "UtilRemoveTSettings", "Re&move Teacher Settings...", true), &QAction::triggered, this,
          [this] {
            RemoveTeacherSettingsCommand(this);
            RefreshTeacherMenu(*this, false);
            RefreshCurrentChart();
          });
  QAction* teacher_separator = utilities->addSeparator();
  actions_["UtilCreateTSep"] = teacher_separator;
  connect(AddItem(utilities, "UtilCreateTSettings", "Teacher - &Create Settings...", true), &QAction::triggered,
          this, [this] { CreateTeacherSettingsCommand(this); });
  // Every run starts with the user's own files.
  UseTeacherSettings() = false;
  RefreshTeacherMenu(*this, true);
  utilities->addSeparator();
  // The menu editor is a program of its own; the item works once it is installed beside this one
  // (beside the program file, not in the shipped data folder).
  const std::string editor = JoinPath(ProgramFileDir(), "listorel");
  connect(AddItem(utilities, "Utility1", "&Assign to Menu...", FileExists(editor)), &QAction::triggered, this,
          [editor] { LaunchProgram({editor, {}}); });
  int index = 1;
  // Every entry of the file is listed; its program is looked for when the entry is chosen.
  for (const UtilityMenuEntry& entry : LoadUtilitiesMenu()) {
    ++index;
    connect(AddItem(utilities, "Utility" + std::to_string(index), QString::fromStdString(entry.Caption), true),
            &QAction::triggered, this, [entry] { StartUtilityEntry(entry, ProgramFileDir()); });
  }
}

QAction* MainWindow::Action(const std::string& name) const {
  auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

void MainWindow::ApplyMenuState(bool enabled) {
  for (QAction* a : chart_items_) a->setEnabled(enabled && built_[a]);
  if (bars_) {
    for (int id : ChartToolbarButtons()) bars_->SetButtonStatus(id, enabled);
  }
}

bool MainWindow::IsBuilt(const std::string& name) const {
  QAction* item = Action(name);
  if (!item) return false;
  auto it = built_.find(item);
  return it != built_.end() && it->second;
}

void MainWindow::ApplyBarVisibility() {
  bool all = true;
  for (int i = 0; i < 5; ++i) {
    const QAction* item = Action("mnuPrefView" + std::to_string(i));
    all = all && item && item->isChecked();
  }
  // A low window (below 10455 twips) never shows all five bars: the settings panel goes, and its
  // menu item loses its check mark.
  const int height_pixels = isMaximized() && screen() ? screen()->geometry().height() : height();
  if (all && height_pixels * 15 < 10455) Action("mnuPrefView2")->setChecked(false);
  for (int i = 0; i < 5; ++i) {
    if (bars_) bars_->ShowBar(i, Action("mnuPrefView" + std::to_string(i))->isChecked());
  }
}

void MainWindow::SelectPointsCur() {
  int id = 0;
  if (!GetChartIndex(id)) return;
  const int slot = GetChartSlot(id);
  if (!IsValidSlot(slot)) return;
  const std::string general = PointSelections().PointFileName;
  const std::string& own = ChartTable(slot).SelectionName;
  const std::string own_name = TrimBlanks(own.substr(0, own.find('\0')));
  // A negative sub-kind tells the window the choice is for this one chart; the window gives the
  // chart the chosen name and records the step. The general selection never changes here.
  // The general selection chosen there makes the chart follow it again.
  SetupFileList(kFileKindPoints, own_name.empty() ? general : own_name, -id, "");
  // The open chart windows, the preview and the list's reselection all draw the chart again for
  // this one choice: what they meet in the chosen file is told once, and this window stays in front.
  const RequestScope request(MessageOwnerOf(this));
  DisplayOptions().UpdateForms();
  ReselectCurrentChart();
}

void MainWindow::SelectedFileChanged() {
  if (bars_) bars_->RefreshSettingsPanel();
  DisplayOptions().UpdateForms();
}

void MainWindow::ShowToolbarEditor() {
  if (!bars_) return;
  ToolbarEditor editor(bars_, this);
  editor.exec();
}

void MainWindow::ToggleMenuCheck(QAction* item, bool& state, bool toggle) {
  if (toggle) {
    state = item->isChecked();
  } else {
    item->setChecked(state);
  }
  item->setText(QString::fromStdString(DisplayOptionsClass::SetOnOffCaption(item->text().toStdString(), state)));
}

void MainWindow::RefreshSwitchItems() {
  const char* const switches[] = {"PutPropOn", "PutHExpandOn", "AspLines", "AspGlyphs", "mnuNodalOpposition"};
  for (int n = 1; n <= 5; ++n) RefreshDisplaySwitchItem(Action(switches[n - 1]), n);
}

bool MainWindow::event(QEvent* e) {
  // A switch changed in a chart window shows here as soon as this window is back in front.
  if (e->type() == QEvent::WindowActivate && Action("PutPropOn")) RefreshSwitchItems();
  return QMainWindow::event(e);
}

void MainWindow::ApplyLoadedSettings() {
  MainSettingsRecord& s = MainSettings();
  if (background_) background_->SetMainColors();
  ToggleMenuCheck(Action("DynFullHead"), s.DynFullHeaderOn, false);
  ToggleMenuCheck(Action("DynMaxAccuracy"), s.DynFullAccuracyOn, false);
  ToggleMenuCheck(Action("SaveSettings"), s.SaveOnExit, false);
  Action(s.FirdariaVariant ? "mnuFirdariaType1" : "mnuFirdariaType0")->setChecked(true);
  for (int i = 0; i <= 3; ++i) Action("Parans" + std::to_string(i))->setChecked((s.ParanFlag & (1 << i)) != 0);
  if (preview_stack_) SetPreviewOption(s.PreviewOption);
  RefreshSwitchItems();
}

// ---- List operations ----

int MainWindow::GetChartCount() const { return list_->GetChartCount(); }
int MainWindow::GetChartSelCount() const { return list_->GetChartSelCount(); }
bool MainWindow::ChartItemIsSelected(int row) const { return list_->ChartItemIsSelected(row); }
int MainWindow::GetChartListIndex() const { return list_->GetChartListIndex(); }
bool MainWindow::GetChartIndex(int& chart_id) const { return list_->GetChartIndex(chart_id); }
void MainWindow::ClearChartSelection() { list_->ClearChartSelection(); }

void MainWindow::SelectSingleChart(int row) {
  list_->SelectRow(row);
  int id = 0;
  if (GetChartIndex(id)) OnChartClick(id);
}

void MainWindow::ReselectCurrentChart() {
  int id = 0;
  if (GetChartIndex(id)) OnChartClick(id);
  // The last chart gone (deleted here or by a task's step): nothing of it stays in the preview.
  else if (hy::ChartList().NumListCharts() == 0) ClearPreview();
}

void MainWindow::DisplayOptionRefresh() {
  // The preview of the list's current chart is drawn again with the new switches or colours; the
  // current chart itself stays as it is (a chart window may have made another one current).
  int id = 0;
  if (!GetChartIndex(id)) return;
  for (int s = kFirstListSlot; s <= kLastListSlot; ++s) {
    if (ChartTable(s).ChartId == id) {
      DrawPreviewOf(s);
      break;
    }
  }
  update();
}

void MainWindow::RefreshCurrentChart() {
  ReselectCurrentChart();
  update();
}

void MainWindow::OnChartClick(int chart_id) {
  int found = 0;
  for (int s = kFirstListSlot; s <= kLastListSlot; ++s) {
    if (ChartTable(s).ChartId == chart_id) found = s;
  }
  bool temporary = false;
  if (found == 0) {
    // A chart whose list slot was reused is previewed from its disk copy in a work slot.
    found = AllocTempChartSlot();
    CallLoadChartSlot(chart_id, found);
    temporary = true;
  }
  CurrentChart() = found;
  // A chart made current elsewhere (a selection window, task replay) takes the list's highlight
  // with it, so that the list, the status bar and the preview name one chart.
  int highlighted = 0;
  if (!list_->GetChartIndex(highlighted) || highlighted != chart_id) {
    const auto& ids = hy::ChartList().ListChartIds;
    for (std::size_t i = 0; i < ids.size(); ++i)
      if (ids[i] == chart_id) {
        const QSignalBlocker quiet(list_);
        list_->SelectRow(static_cast<int>(i) + 1);
        break;
      }
  }
  const bool can_save = CanSaveChart(found, false);
  for (const char* name : {"ChartSave", "ChartEdit", "ChartEditComment"}) {
    if (QAction* a = Action(name)) a->setEnabled(can_save && LastMenuState() && built_[a]);
  }
  const ChartRecord& record = ChartTable(found).Record;
  if (QAction* a = Action("ChartEditEvents")) {
    a->setEnabled(IsMomentChart(record.ChartType, record.Method) && LastMenuState() && built_[a]);
  }
  ShowCurrentChartPreview(chart_id);
  if (temporary) FreeTempChartSlot(CurrentChart());
}

void MainWindow::ClearPreview() {
  preview_->clear();
  static_cast<PreviewPicture*>(preview_wheel_)->SetImage(QImage());
  preview_details_->clear();
  preview_comments_->clear();
  for (QLabel* label : {lbl_saved_, lbl_events_, lbl_comments_}) {
    label->clear();
    label->setToolTip(QString());
  }
  previewed_chart_id_ = 0;
}

void MainWindow::ShowCurrentChartPreview(int chart_id) {
  preview_->clear();
  const int slot = CurrentChart();
  if (!IsValidSlot(slot) || ChartTable(slot).ChartId != chart_id) {
    ClearPreview();
    return;
  }
  ChartSlot& chart = ChartTable(slot);
  // The preview shows what a wheel of the chart shows: the displayed points, in zodiacal order.
  BuildDisplayedPoints(chart, false);
  for (int i = 1; i <= chart.DisplayedCount; ++i) {
    const int p = chart.DisplayList[static_cast<std::size_t>(i)];
    const double lon = chart.Longitude[static_cast<std::size_t>(p)];
    const std::string& name = PointName(p);
    if (name.empty()) continue;
    auto* item = new QTreeWidgetItem(preview_);
    item->setText(0, Q(name));
    item->setText(1, Q(FormatZodiacPosSecs(lon)) + (chart.RetroFlag[static_cast<std::size_t>(p)] ? " R" : ""));
    const int house = chart.House[static_cast<std::size_t>(p)];
    item->setText(2, house > 0 ? QString::number(house) : QString());
  }
  for (int h = 1; h <= 12; ++h) {
    auto* item = new QTreeWidgetItem(preview_);
    item->setText(0, QString("Cusp %1").arg(h));
    item->setText(1, Q(FormatZodiacPosSecs(chart.Cusps[static_cast<std::size_t>(h)])));
  }
  preview_->resizeColumnToContents(0);
  preview_->resizeColumnToContents(1);
  // A newly current chart is shown from its top (Sun and Moon first); a redraw of the same chart
  // keeps the place the user scrolled to.
  if (chart_id != previewed_chart_id_) preview_->scrollToTop();
  previewed_chart_id_ = chart_id;

  // The state labels.
  const bool from_file = chart.Saved;
  if (chart.Retained) {
    lbl_saved_->setText("Is Retained");
    SetLabelColour(lbl_saved_, QColor(0, 0, 255));
  } else if (CanSaveChart(slot, false)) {
    // A chart never saved reads "Not Saved" however it was changed. A saved chart changed here (its
    // zodiac toggled, say) keeps its saved mark while its file still holds the chart as it was:
    // "Is Saved" would report a save that did not happen, so it reads "Changed, Not Saved".
    const bool changed = from_file && changed_chart_ids_.count(chart.ChartId) != 0;
    lbl_saved_->setText(changed ? "Changed, Not Saved" : from_file ? "Is Saved" : "Not Saved");
    SetLabelColour(lbl_saved_, from_file && !changed ? QColor(0, 0, 255) : QColor(128, 0, 0));
  } else {
    lbl_saved_->setText("Cannot Be Saved");
    SetLabelColour(lbl_saved_, QColor(128, 0, 0));
  }
  if (!from_file) {
    lbl_saved_->setToolTip(QString());
  } else if (!TrimBlanks(chart.FileName).empty() && chart.RecordNumber >= 1) {
    lbl_saved_->setToolTip(Q(TrimBlanks(chart.FileName) + " - Record " + std::to_string(chart.RecordNumber)));
  } else {
    lbl_saved_->setToolTip("Saved file location not found - chart re-save is recommended");
  }
  const std::size_t comment_length = SlotComments(slot).size();
  lbl_comments_->setText(comment_length == 0 ? "Comments: None"
                                             : QString("Comments: %1 Chars").arg(comment_length));
  SetLabelColour(lbl_comments_, QColor(0, 128, 0));
  if (IsMomentChart(chart.Record.ChartType, chart.Record.Method)) {
    const std::size_t events = SlotEvents(slot).size();
    lbl_events_->setText(events == 0 ? "Events: None" : QString("Events: %1").arg(events));
    SetLabelColour(lbl_events_, QColor(0, 128, 0));
  } else {
    lbl_events_->setText("Cannot Have Events");
    SetLabelColour(lbl_events_, QColor(128, 0, 0));
  }
  lbl_saved_->setCursor(lbl_saved_->toolTip().isEmpty() || !from_file ? Qt::ArrowCursor : Qt::PointingHandCursor);
  DrawPreviewOf(slot);
  if (bars_) bars_->RefreshSettingsPanel();
}

namespace {

QString Html(const std::string& text) { return QString::fromStdString(text).toHtmlEscaped(); }

}  // namespace

// The chart details of the preview: names (the base chart's, then the chart's own when it differs)
// large and bold, the chart type bold, the date with its weekday, the time and zone, the place and
// coordinates; then the calculation settings in italics, dimmed where they are the program's
// defaults, and the rating and source.
std::string ChartDetailsBoxHtml(int slot, const std::string& own_points, double font_size) {
  if (!IsValidSlot(slot)) return {};
  const ChartSlot& chart = ChartTable(slot);
  const ChartRecord& r = chart.Record;
  const ChartDetails& d = r.Details;
  QStringList rows;
  auto cut = [](const std::string& text) { return TrimBlanks(text.substr(0, text.find('\0'))); };
  const QString big = QString("font-size:%1pt").arg(font_size * 11.25 / 9, 0, 'f', 1);
  const std::string base_name = cut(r.BaseDetails.Name), name = cut(d.Name);
  if (!base_name.empty()) rows << "<b style=\"" + big + "\">" + Html(base_name) + "</b>";
  if (!name.empty() && name != base_name) rows << "<b style=\"" + big + "\">" + Html(name) + "</b>";
  rows << "<b>" + Html(ChartTypeText(r)) + "</b>";
  if (IsConverse(r) || IsPrecessionCorrected(r)) {
    rows << "<b>" + Html(std::string(IsConverse(r) ? "Converse " : "") +
                         (IsPrecessionCorrected(r) ? "Precession Corrected" : "")) +
                "</b>";
  }
  if (!(r.ChartType == 5 && r.Method != 15)) {
    const QDate date(d.Moment.Year, d.Moment.Month, d.Moment.Day);
    const QString weekday = date.isValid() ? QLocale().dayName(date.dayOfWeek(), QLocale::ShortFormat) : QString();
    rows << Html(DateText(d.Moment, d.CalendarFlag)) + (weekday.isEmpty() ? QString() : ", " + weekday);
    rows << Html(TimeText(d.Moment) + "  " + ZoneText(d.Zone));
  }
  if (!(r.ChartType == 5 && r.Method == 2)) {
    const std::string place = cut(d.Place), country = cut(d.Country);
    const std::string joined = country.empty() ? place : place + ", " + country;
    if (Utf8Length(joined) > 16) {
      rows << Html(TrimBlanks(Utf8Left(place, 16)));
      if (!country.empty()) rows << Html(TrimBlanks(Utf8Left(country, 16)));
    } else {
      rows << Html(joined);
    }
    rows << Html(ChartLatitudeText(d.Latitude, chart.GeocentricLat));
    rows << Html(FormatLongitude(d.Longitude));
  }
  const QColor text_colour = QApplication::palette().color(QPalette::WindowText);
  const QString dim = text_colour.lightness() <= 128 ? "#c0c0c0" : "#808080";
  auto setting = [&](const std::string& text, bool is_default) {
    rows << "<i" + (is_default ? " style=\"color:" + dim + "\"" : QString()) + ">" + Html(text) + "</i>";
  };
  const ProgramTablesRecord& tables = ProgramTables();
  const std::size_t coords = r.Coordinates == 2 ? 1 : 0;
  setting(coords < tables.CoordinateNames.size() && !tables.CoordinateNames[coords].empty()
              ? tables.CoordinateNames[coords]
              : std::string(coords == 1 ? "Heliocentric" : "Geocentric"),
          r.Coordinates == MainSettings().Coords);
  setting(r.Zodiac < tables.ZodiacNames.size() && !tables.ZodiacNames[r.Zodiac].empty()
              ? tables.ZodiacNames[r.Zodiac]
              : std::string(ZodiacName(r.Zodiac)),
          r.Zodiac == CalcOptions().Ayanamsa);
  setting(r.HouseSystem < tables.HouseSystemNames.size() && !tables.HouseSystemNames[r.HouseSystem].empty()
              ? tables.HouseSystemNames[r.HouseSystem]
              : std::string(HouseSystemName(r.HouseSystem)),
          r.HouseSystem == DefaultHouseSystem(CalcOptions().Ayanamsa));
  setting(chart.TrueNode ? "True Node" : "Mean Node", chart.TrueNode == CalcOptions().TrueNodeFlag);
  if (chart.ParallaxMoon) setting("Parallax Moon", CalcOptions().ParallaxMoonFlag);
  const std::string rating = cut(r.Rating), source = cut(r.Source);
  if (!rating.empty()) rows << Html("Rating: " + rating);
  if (!source.empty()) rows << Html(source);
  if (!own_points.empty()) rows << "Displayed Points: " + Html(own_points).toUpper();
  return rows.join("<br>").toStdString();
}

void MainWindow::DrawPreviewOf(int slot) {
  ChartSlot& chart = ChartTable(slot);
  const int option = std::clamp(MainSettings().PreviewOption, 0, 2);
  const double font_size = option == 0 ? 8.25 : MainSettings().PreviewCaptionFontSize;
  const ChartDetails& d = chart.Record.Details;
  const std::string when = DateText(d.Moment, d.CalendarFlag) + "  " + TimeText(d.Moment);
  const std::string where = d.Place + (d.Country.empty() ? "" : ", " + d.Country);
  // The chart's own displayed-points file, when it has one, is named in the corner.
  std::string& own = chart.SelectionName;
  own = TrimBlanks(own.substr(0, own.find('\0')));
  if (option == 0) {
    const QSize size = preview_wheel_->size().expandedTo(QSize(120, 120));
    // A screen picture: the whole of it takes the screen page background, whatever output was
    // opened last, and the caption the colour black is drawn in on it (white on a dark one).
    const std::uint32_t background = BackgroundColour() & 0xFFFFFFu;
    QImage image(size, QImage::Format_RGB32);
    image.fill(ToQColor(background));
    QFont font = preview_->font();
    font.setPointSizeF(font_size);
    const QFontMetrics metrics(font);
    // The caption lines in the top left corner, the chart's own points file in the bottom right;
    // the wheel takes the largest place clear of both.
    const std::string caption[] = {ChartNameText(slot), ChartTypeText(chart.Record), when, where};
    int caption_width = 0;
    for (const std::string& line : caption) caption_width = std::max(caption_width, metrics.horizontalAdvance(Q(line)));
    const QRect caption_rect(0, 0, caption_width + 8, 2 + 4 * metrics.height() + 2);
    const QString points_lines[] = {"Displayed Points", Q(own).toUpper()};
    QRect points_rect;
    if (!own.empty()) {
      const int wide = std::max(metrics.horizontalAdvance(points_lines[0]), metrics.horizontalAdvance(points_lines[1]));
      points_rect = QRect(size.width() - wide - 8, size.height() - 2 * metrics.height() - 6, wide + 8,
                          2 * metrics.height() + 6);
    }
    const QRect square = WheelSquareClearOf(size, {caption_rect, points_rect});
    preview_caption_rect_ = caption_rect;
    preview_wheel_square_ = square;
    QPainter painter(&image);
    // A chart whose moment could not be calculated has no wheel to show: its caption alone. One
    // whose planets the ephemeris could not give still has its houses, as in the chart view.
    if (ChartHasHouses(chart) && square.width() >= 8) {
      painter.drawImage(square.topLeft(),
                        DrawPagePreviewForFile(square.width(), square.height(), {slot}, PreviewDesignName()));
    }
    painter.setFont(font);
    painter.setPen(ToQColor(OutputDeviceColor(0, background)));
    int y = metrics.ascent() + 2;
    for (const std::string& line : caption) {
      painter.drawText(4, y, Q(line));
      y += metrics.height();
    }
    if (!own.empty()) {
      painter.setPen(QColor(0, 128, 0));
      const int bottom = image.height() - 4 - metrics.descent();
      painter.drawText(image.width() - 4 - metrics.horizontalAdvance(points_lines[0]), bottom, points_lines[0]);
      painter.drawText(image.width() - 4 - metrics.horizontalAdvance(points_lines[1]), bottom - metrics.height(),
                       points_lines[1]);
    }
    painter.end();
    static_cast<PreviewPicture*>(preview_wheel_)->SetImage(image);
    return;
  }
  preview_details_->setTextFormat(Qt::RichText);
  preview_details_->setText(Q(ChartDetailsBoxHtml(slot, own, font_size)));
  QFont font = preview_details_->font();
  font.setPointSizeF(font_size);
  preview_details_->setFont(font);
  QFont comments_font = font;
  comments_font.setPointSizeF(std::max(1.0, font_size * 9 / 11.25));
  preview_comments_->setFont(comments_font);
  // An empty comment box says so, in the dim colour of the settings that are the program's own.
  preview_comments_->setPlaceholderText("No comments");
  preview_comments_->setPlainText(Q(SlotComments(slot)));
}

void MainWindow::SetPreviewOption(int option) {
  // A stored value outside 0..2 is kept as it is and checks none of the three items; the preview
  // then shows the nearest of its three forms.
  MainSettings().PreviewOption = option;
  for (int i = 0; i <= 2; ++i) {
    if (QAction* item = popup2_->findChild<QAction*>(QString("Popup2Preview%1").arg(i))) item->setChecked(i == option);
  }
  const int shown = std::clamp(option, 0, 2);
  preview_stack_->setCurrentIndex(shown == 0 ? 0 : 1);
  preview_comments_->setVisible(shown == 2);
  ReselectCurrentChart();
}

void MainWindow::ShowFullChartMenu(bool visible) {
  for (const char* name : {"ChartCreate", "ChartOpen", "ChartProgressed", "ChartReturn", "ChartHarmonic",
                           "ChartCombine", "ChartPreNatal", "ChartRise", "ChartPhase", "ChartLocality", "ChartVedic",
                           "SepBar", "mnuChartSearch", "SepBar1", "SepBar14", "PrintChart", "PrintGrid", "Margins",
                           "mnuQueue", "SepBar13", "ExitSystem", "mnuBirthdays", "mnuBackupx"}) {
    if (QAction* item = Action(name)) item->setVisible(visible);
  }
}

void MainWindow::ChartListRightClick(int row, const QPoint& global) {
  if (row < 1 || row > GetChartCount()) return;
  ShowFullChartMenu(false);
  auto* menu = menuBar()->findChild<QMenu*>("Chartx");
  if (!menu) return;
  // The hidden items come back once the pop-up has gone, whichever way it went.
  connect(menu, &QMenu::aboutToHide, this, [this] { ShowFullChartMenu(true); }, Qt::SingleShotConnection);
  menu->popup(global);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (watched == lbl_comments_) {
      ChartEditComment();
      return true;
    }
    if (watched == lbl_events_) {
      if (QAction* item = Action("ChartEditEvents"); item && item->isEnabled()) ChartEditEvents();
      return true;
    }
    if (watched == lbl_saved_) {
      SavedLabelClick();
      return true;
    }
  }
  return MainWindowBase::eventFilter(watched, event);
}

void MainWindow::SavedLabelClick() {
  int id = 0;
  if (!GetChartIndex(id)) return;
  const int slot = GetChartSlot(id);
  if (!IsValidSlot(slot)) return;
  const ChartSlot& chart = ChartTable(slot);
  const std::string path = TrimBlanks(chart.FileName);
  if (!chart.Saved || path.empty() || chart.RecordNumber < 1) return;
  if (!FileExists(path)) {
    ShowMessage("This chart no longer exists in its original location.", kMbIconExclamation, "Halcyra");
    return;
  }
  const int record = chart.RecordNumber;
  ChartDatabaseDialog& db = ChartDB(this);
  db.SetListedFile(path, false);
  db.LoadChartFileList(-1);
  const int position = db.List().PositionOf(record);
  if (position > 0) db.LoadChartFileList(position);
  db.Launch(0, 0);
  ReselectCurrentChart();
}

// ---- Commands ----

void MainWindow::PageMargins() {
  MainSettingsRecord& m = MainSettings();
  // The settings hold the margins the pages print with; the input edits them through its own copy.
  hy::PageMargins& margins = PrinterMargins();
  margins = {static_cast<float>(m.LMargin), static_cast<float>(m.RMargin), static_cast<float>(m.TMargin),
             static_cast<float>(m.BMargin)};
  UserInputRequest request;
  request.caption = "Page Margins";
  request.prompt = "Enter the Left, Right, Top and Bottom margins, as a proportion of page size, separated by spaces.";
  // Each in its shortest plain form (0.01, not the float's 0.0099999998).
  auto text = [](float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
  };
  request.text = text(margins.left) + "  " + text(margins.right) + "  " + text(margins.top) + "  " + text(margins.bottom);
  request.mode = kInputMargins;
  RunUserInput(this, request);
  m.LMargin = ParseProfileNumber(text(margins.left)).value_or(m.LMargin);
  m.RMargin = ParseProfileNumber(text(margins.right)).value_or(m.RMargin);
  m.TMargin = ParseProfileNumber(text(margins.top)).value_or(m.TMargin);
  m.BMargin = ParseProfileNumber(text(margins.bottom)).value_or(m.BMargin);
  update();
}

void MainWindow::ChartCreate() {
  if (NewChart()) {
    NewChart()(this);
    return;
  }
  ChartEntryDialog& entry = ChartEntryWindow();
  // A copied chart's comment, type or a finished edit's disabled OK More must not carry over.
  if (auto* comment = entry.findChild<QPlainTextEdit*>("txtComment")) comment->clear();
  if (auto* type = entry.findChild<QComboBox*>("cmbChartType")) type->setCurrentIndex(0);
  entry.ResetEventType();
  if (auto* apply = entry.findChild<QPushButton*>("btnApply")) apply->setEnabled(true);
  EditedChart() = 0;
  EntryEvents().clear();
  entry.SetCaptionNew();
  entry.LaunchAndThenShowForm(1, this);
}

void MainWindow::ChartEdit() {
  int id = 0;
  if (!GetChartIndex(id)) return;
  const int slot = GetChartSlot(id);
  if (!IsListSlot(slot)) return;
  ChartEntryDialog& entry = ChartEntryWindow();
  EditedChart() = slot;
  entry.FillChartEntryForm(ChartTable(slot).Record, SlotComments(slot), SlotEvents(slot));
  auto* apply = entry.findChild<QPushButton*>("btnApply");
  if (apply) apply->setEnabled(false);  // OK More would cast further charts over the edited one
  entry.SetCaptionEdit();
  entry.LaunchAndThenShowForm(1, this);
  if (!entry.isVisible()) {
    // However the window went away, the edit is over: the next use of the window must not write
    // into this slot.
    EditedChart() = 0;
    if (apply) apply->setEnabled(true);
  }
  ReselectCurrentChart();
}

void MainWindow::ChartCopy() {
  int id = 0;
  if (!GetChartIndex(id)) return;
  int found = 0;
  for (int s = kFirstListSlot; s <= kLastListSlot; ++s) {
    if (ChartTable(s).ChartId == id) found = s;
  }
  bool temporary = false;
  if (found == 0) {
    // The chart left the list slots: fill the window from its disk copy, in a work slot.
    found = AllocTempChartSlot();
    CallLoadChartSlot(id, found);
    temporary = true;
  }
  CurrentChart() = found;
  ChartEntryDialog& entry = ChartEntryWindow();
  EditedChart() = 0;  // the window makes a new chart
  entry.FillChartEntryForm(ChartTable(found).Record, SlotComments(found), SlotEvents(found));
  if (temporary) FreeTempChartSlot(CurrentChart());
  if (auto* apply = entry.findChild<QPushButton*>("btnApply")) apply->setEnabled(true);
  entry.SetCaptionNew();
  entry.LaunchAndThenShowForm(1, this);
}

// The current chart's life events and comments; a chart saved in a file has them written there too.
void MainWindow::ChartEditEvents() {
  int id = 0;
  if (!GetChartIndex(id)) return;
  const int slot = GetChartSlot(id);
  if (!IsListSlot(slot)) return;
  EventList events = SlotEvents(slot);
  if (!EditLifeEvents(this, ChartTable(slot).Record.Details.Name, events)) return;
  SlotEvents(slot) = events;
  StoreEditedChart(slot, false, true);
}

void MainWindow::ChartEditComment() {
  int id = 0;
  if (!GetChartIndex(id)) return;
  const int slot = GetChartSlot(id);
  if (!IsListSlot(slot)) return;
  std::string text = SlotComments(slot);
  const std::string title = ChartNameText(slot) + " - " + ChartTypeText(ChartTable(slot).Record);
  if (!EditCommentText(this, title, text)) return;
  SlotComments(slot) = text;
  StoreEditedChart(slot, true, false);
}

void MainWindow::StoreEditedChart(int slot, bool comments, bool events) {
  const bool was_saved = ChartTable(slot).Saved;
  if (was_saved) SaveChartCommentsEvents(slot, comments, events);
  if (was_saved && !ChartTable(slot).Saved) {
    ShowMessage("The chart's file could not be updated; the chart now counts as unsaved.", kMbIconExclamation,
                "Halcyra");
  }
  SaveChartSlot(slot, 1, 1);
  if (ChartTable(slot).Retained) SaveRetainedCharts();
  CurrentChart() = slot;
  ReselectCurrentChart();
}

// The selected calculated charts, with their comments and life events, by e-mail.
void MainWindow::ChartEmail() {
  std::vector<ChartListEntry> charts;
  for (int row : list_->SelectedRows()) {
    const int slot = SlotOfRow(row);
    if (slot == 0) continue;
    charts.push_back({ChartTable(slot).Record, SlotEvents(slot), SlotComments(slot)});
  }
  if (charts.empty()) return;
  EmailOptionsRecord options = EmailOptions();
  if (!ShowEmailOptionsDialog(this, options)) return;
  EmailOptions() = options;
  if (ChartDatabaseWindowHooks().email_options_changed) ChartDatabaseWindowHooks().email_options_changed();
  EmailCharts(charts, options);
}

void MainWindow::ChartAddBirthdays() {
  int count = 0;
  for (int row : list_->SelectedRows()) {
    const int slot = SlotOfRow(row);
    if (slot == 0) continue;
    const ChartSlot& s = ChartTable(slot);
    if (!IsMomentChart(s.Record.ChartType, s.Record.Method)) continue;
    AddBirthdayReminder(MakeBirthdayEntry(s.Record.Details.Name, s.Record.Details.Moment,
                                          s.Saved ? s.FileName : std::string(), s.Saved ? s.RecordNumber : 0),
                        true);
    ++count;
  }
  ReportBirthdaysAdded(count);
}

void MainWindow::ChartExportFixedText() {
  std::vector<int> slots;
  for (int row : list_->SelectedRows())
    if (const int slot = SlotOfRow(row); slot != 0) slots.push_back(slot);
  if (slots.empty()) {
    ShowMessage("There are no selected charts to export.", kMbIconStop, "No Charts Selected");
    return;
  }
  // Each export starts a new file: the lines of an earlier one are not kept.
  const std::string path = FolderPath(kFolderReports) + "ChartExport.txt";
  std::string error;
  if (!DeleteFileIfExists(path, error)) {
    ShowMessage("The old export file " + path + " could not be replaced: " + error, kMbIconExclamation, "Halcyra");
    return;
  }
  for (int slot : slots)
    if (!ExportChartsAsText(ChartTable(slot).Record, path)) return;  // the writer has said why
  ShowMessage(std::to_string(slots.size()) + (slots.size() == 1 ? " chart was" : " charts were") + " exported to " +
                  path + ".",
              kMbIconInformation, "Halcyra");
}

void MainWindow::ToggleSelectedCoords() { ToggleSelectedCharts(&ToggleChartCoords); }

void MainWindow::ToggleSelectedCharts(void (*toggle)(int slot, bool& done)) {
  const std::vector<int> rows = list_->SelectedRows();
  bool any_changed = false;
  bool retained_changed = false;
  for (int row : rows) {
    const int slot = SlotOfRow(row);
    if (slot == 0) continue;
    CurrentChart() = slot;
    bool done = false;
    toggle(slot, done);
    if (!done) continue;
    SaveChartSlot(slot, 1, 1);
    changed_chart_ids_.insert(ChartTable(slot).ChartId);
    any_changed = true;
    retained_changed = retained_changed || ChartTable(slot).Retained;
  }
  if (retained_changed) SaveRetainedCharts();
  if (any_changed) {
    ReselectCurrentChart();
    if (bars_) bars_->RefreshSettingsPanel();
  }
}

void MainWindow::ChartSave() {
  const std::vector<int> rows = list_->SelectedRows();
  if (rows.empty()) return;
  ChartSaveState& saving = ChartSaving();
  saving.SavingSeveralCharts = rows.size() >= 2;
  // The file chosen for the first chart takes the others; a cancelled choice ends the command.
  saving.MultiSaveFile.clear();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0 && saving.MultiSaveFile.empty()) break;
    const int slot = SlotOfRow(rows[i]);
    if (slot == 0) continue;
    CurrentChart() = slot;
    if (SaveChartToFile(i == 0, false)) {
      changed_chart_ids_.erase(ChartTable(slot).ChartId);
      if (ChartTable(slot).Retained) SaveRetainedCharts();
      AddChartToList(slot, true);
    }
  }
  saving.SavingSeveralCharts = false;
  ReselectCurrentChart();
}

void MainWindow::ChartDelete() {
  const int n = GetChartSelCount();
  if (n == 0) return;
  if (ShowMessage(std::to_string(n) +
                      " charts are currently selected. Do you wish to remove them from the list of Calculated Charts?",
                  kMbOkCancel | kMbIconQuestion, "Confirm Deletion") != kIdOk) {
    return;
  }
  for (int i = 1; i <= GetChartCount();) {
    if (ChartItemIsSelected(i)) {
      RemoveChartFromList(i);
    } else {
      ++i;
    }
  }
  if (hy::ChartList().NumListCharts() == 0) {
    SetMenuState(false, false);
    ClearPreview();
    return;
  }
  // A current chart left in the list stays current; when it went, the first row becomes current.
  // Either way the preview shows the current chart, never a deleted one.
  if (GetChartListIndex() == -1) list_->SelectRow(1);
  ReselectCurrentChart();
}

void MainWindow::ChartRetain() {
  const std::vector<int> rows = list_->SelectedRows();
  if (rows.empty()) return;
  std::vector<int> ids;
  bool any_retained = false;
  for (int row : rows) {
    const int slot = SlotOfRow(row);
    ids.push_back(ChartTable(slot).ChartId);
    any_retained = any_retained || ChartTable(slot).Retained;
  }
  const std::string n = std::to_string(rows.size());
  if (!any_retained) {
    RetainCharts(false, ids);
    ShowMessage(n + " new charts have been added to your list of retained charts.", kMbIconInformation,
                "Charts Retained");
  } else if (ShowMessage(n + " charts are currently selected. Do you wish to replace your current list of retained "
                             "charts with these ones?",
                         kMbOkCancel | kMbIconQuestion, "Confirm Replacement") == kIdOk) {
    RetainCharts(true, ids);
    ShowMessage(n + " charts have been retained.", kMbIconInformation, "Charts Retained");
  }
  ReselectCurrentChart();
}

void MainWindow::ChartClear() {
  if (ShowMessage("Do you wish to clear any retained charts? (Note that there is no effect on the list of calculated "
                  "charts now. It only takes effect when Halcyra is next started up.)",
                  kMbOkCancel | kMbIconQuestion, "Confirm Clear") == kIdOk) {
    ClearRetainedCharts();
    // The preview's state label stops saying "Is Retained" at once.
    ReselectCurrentChart();
  }
}

// ---- Timer, activation and shut-down ----

void MainWindow::SetHandover(InstanceHandover* handover) {
  handover_ = handover;
  if (!handover_) return;
  connect(handover_, &InstanceHandover::ActivationRequested, this, [this] {
    // Restored to the state it had before it was minimised (a maximised window stays maximised).
    if (isMinimized()) setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
  });
}

void MainWindow::ShowDefaultPlaceAgain() {
  // A new default place changes the planet bar too: its tool tips give their times in the zone of
  // that place, so the whole bar is redone now (or at the next tick the window takes).
  if (bars_ && main_window_ready_) bars_->Tick(0);
  else MainTimerTicks = 150;
}

bool MainWindow::MainWindowReady() const {
  if (!main_window_ready_) return false;
  // Another window of the program is in front, or the program itself is not the active one.
  const QWidget* active = QApplication::activeWindow();
  if (active && active != this) return false;
  return !isVisible() || QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void MainWindow::TimerTick() {
  // While the main window is not the one in use, the tick only counts: the bars stay as they are,
  // and a news check whose moment passes this way is not made in this run.
  if (!MainWindowReady()) {
    MainTimerTicks = NextMainTimerTicks(MainTimerTicks);
    return;
  }
  ++tick_count_;
  // The bars of the moment; the planet bar every minute (the Moon) and every five minutes (all).
  const int ticks = MainTimerTicks;
  if (bars_) bars_->Tick(ticks);
  MainTimerTicks = NextMainTimerTicks(MainTimerTicks);
  // The planetarium's start script goes once the program started on it has ended.
  CheckStartedProcess();
  if (handover_) {
    for (const std::string& line : handover_->TakePendingLines()) ProcessCommandLine(line);
  }
  // The news check of the run, one minute after start; a tick that is skipped then skips it.
  NewsState& news = News();
  if (ticks == 30 && news.NewsAutoCheck && !news.NewsCheckDoneThisRun) {
    CheckNewsItems(this);
    if (bars_) bars_->RefreshNewsLine();
  }
  // Once a day the due birthday reminders come up by themselves (unless the user switched that off).
  BirthdayOptions& birthdays = BirthdaySettings();
  if (!birthdays.BirthdaysChecked && birthdays.DoPopups && tick_count_ > 0 && tick_count_ % 2 == 0) {
    CheckBirthdaysDue([this] { ShowBirthdayReminders(this, true); });
  }
}

void MainWindow::PrintChartPages(bool grid) {
  const std::string page = ViewMenuPage(grid ? 3 : 0);
  const int selected = GetChartSelCount();
  std::string caption;
  if (selected == 1) caption = grid ? "Print Current Aspect Grid" : "Print Current Chart";
  else caption = "Print " + std::to_string(selected) + (grid ? " Selected Grids" : " Selected Charts");
  auto selected_ids = [this] {
    std::vector<int> ids;
    for (int row = 1; row <= GetChartCount(); ++row) {
      if (ChartItemIsSelected(row) && row <= hy::ChartList().NumListCharts())
        ids.push_back(hy::ChartList().ListChartIds[static_cast<std::size_t>(row - 1)]);
    }
    return ids;
  };
  PrintRequest request("MainMenu", caption, kPrintPrompt);
  request.document_kind = grid ? "Aspect Grid" : "Chart";
  request.print = [page, selected_ids](QPrinter& printer, int) {
    bool all = true;
    for (int id : selected_ids()) {
      std::string sizes;
      bool redraw = false, failed = false;
      const int current = CurrentChart();
      RenderChartPage(kOutputPrinter, &printer, 0, page, sizes, 0, {id}, redraw, true, failed);
      CurrentChart() = current;
      if (failed) all = false;
    }
    return all;
  };
  request.queue = [page, selected_ids](int copies) {
    for (int id : selected_ids()) {
      QueueCharts charts{};
      charts[1] = static_cast<std::int16_t>(id);
      PrintQueue().AddToQueue(page, charts, 0, 0, copies, false);
    }
  };
  ShowPrintDialog(this, request);
  if (bars_) bars_->RefreshSettingsPanel();
}

void MainWindow::StartPrintQueue() {
  if (PrintQueue().QueueSize() == 0) return;
  if (ShowMessage(PrintQueue().QueueDescription() + "  Do you wish to print them all now?",
                  kMbOkCancel | kMbIconQuestion, "Start Print Queue") != kIdOk)
    return;
  PrintQueue().PrintAll();
  if (bars_) bars_->RefreshSettingsPanel();
}

void MainWindow::ClearPrintQueue() {
  if (ShowMessage(PrintQueue().QueueDescription() +
                      " Clearing the queue will cause these jobs to be lost. Do you wish to clear the queue?",
                  kMbOkCancel | kMbIconQuestion, "Clear Print Queue") != kIdOk)
    return;
  PrintQueue().Clear(true);
  if (bars_) bars_->RefreshSettingsPanel();
  update();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // While the window closes, a question the start left to come (the default place) waits: the
  // user asked to end, and a close that is cancelled asks it after.
  struct Closing {
    Closing() { MainWindowClosing() = true; }
    ~Closing() { MainWindowClosing() = false; }
  } closing;
  QApplication::processEvents();
  int current_id = 0;
  const bool had_current = GetChartIndex(current_id);
  if (!SkipUnsavedCheck) {
    const std::vector<int> unsaved = UnsavedChartIds();
    if (!unsaved.empty()) {
      bool go_on = false;
      if (UnsavedPrompt()) {
        go_on = UnsavedPrompt()(this, unsaved);
      } else {
        UnsavedChartsDialog dialog(unsaved, this);
        dialog.exec();
        go_on = !dialog.Cancelled();
      }
      QApplication::processEvents();
      if (!go_on) {
        // The program goes on running with the chart that was current before the question.
        if (had_current) OnChartClick(current_id);
        event->ignore();
        return;
      }
    }
  }
  // Jobs still on the print queue are lost with the run: the user may stay to print them.
  if (!SkipUnsavedCheck && PrintQueue().QueueSize() > 0 &&
      ShowMessage(PrintQueue().QueueDescription() + "  Do you wish to exit and lose them?",
                  kMbOkCancel | kMbIconQuestion, "Print Queue") != kIdOk) {
    event->ignore();
    return;
  }
  PrintQueue().Clear(true);
  timer_->stop();
  // The planetarium has read its start script by now; nothing of it stays behind.
  DeleteTempFiles();
  // The chart database keeps its columns and placement when it unloads.
  UnloadChartDB();
  WriteShutdownFiles();
  WriteIniString(kSecProduct, "LastUniPage", LastSingleChartPage());
  // The saved task list in use is the one the recorder shows at the next start.
  if (const TaskFileHeader& tasks = TaskList().Header; tasks.StepCount >= 1 && tasks.Saved) {
    WriteIniString("Assistant", "LastFile", TrimNull(tasks.FileName));
  }
  SaveWindowPlacement(this, "MainMenu");
  for (int i = 0; i < 5; ++i) {
    const QAction* item = Action("mnuPrefView" + std::to_string(i));
    SaveFormNumber("MainMenu", "ViewItem" + std::to_string(i), !item || item->isChecked() ? -1 : 0);
  }
  FreeLanguageDLL();
  event->accept();
  MainWindowShutDown() = true;
  // The program ends with its main window: every other window of it goes too, the hidden ones
  // unloaded as well so that each writes what it keeps (none may keep the run alive, unseen, to
  // take the next start's hand-over), and every event loop is left.
  UnloadOtherWindows(this);
  // Once this close is done: quitting from inside it would ask this window to close again.
  QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

bool& MainWindowClosing() {
  static bool closing = false;
  return closing;
}

bool& MainWindowShutDown() {
  static bool shut_down = false;
  return shut_down;
}

}  // namespace hy
