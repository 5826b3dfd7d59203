/*
 * Links menu items to the file-management window by name. AddChartOptionFileChoices builds the
 * items, and most of them pass their own object name to ChooseChartOptionFile, which finds it in
 * kFileChoices or reads it as an aspect type, opens the list on the file in force and then has
 * ShowChosenFile redisplay. Wheel and dial items skip the names and call ChooseStyleDesign with a
 * style number. The file in force is looked up when an item is chosen, so the menus keep no copy
 * of it.
 */
#include "halcyra/program/ui/chart_option_files.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <functional>
#include <string>

#include "halcyra/program/main_settings.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/aspects/aspect_manager.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/wheel/display_options.h"
#include "halcyra/wheel/wheel_design.h"

namespace hy {

namespace {

// `current` is a function, not a string, so the file name is read from the settings at each
// choice; a stored string would keep the value from program start.
struct FileChoice {
  const char* name;
  int kind;
  int sub_kind;
  std::string (*current)();
};

// Names must match exactly, including case. The three kFileKindPoints rows differ only in sub_kind
// (0, 8, 1) and in the setting they read.
const FileChoice kFileChoices[] = {
    {"SelectPoints", kFileKindPoints, 0, [] { return PointSelections().PointFileName; }},
    {"SelectPointTran", kFileKindPoints, 8, [] { return PointSelections().WheelTransitFileName; }},
    {"AspectPoints", kFileKindPoints, 1, [] { return PointSelections().AspPntFileName; }},
    {"SelectStars", kFileKindFixedStars, 0, [] { return MainSettings().StarFileName; }},
    {"SelectParts", kFileKindArabicParts, 0, [] { return MainSettings().PartsFileName; }},
    {"SelectAst", kFileKindAsteroids, 0, [] { return MainSettings().AstFileName; }},
    {"SelectExtra", kFileKindExtraBodies, 0, [] { return MainSettings().ElemFileName; }},
    {"ExtraPoints", kFileKindExtraRing, 0, [] { return MainSettings().ExtraFileName; }},
    {"SelectUserDefined", kFileKindUserPoints, 0, [] { return MainSettings().UDPFileName; }},
    {"UserDefinedPoints", kFileKindUserPoints, 0, [] { return MainSettings().UDPFileName; }},
};

// Everything that shows a chosen file shows it again. A point selection or user-defined points
// file changes what the current chart's preview holds, so the preview is drawn again at once.
void ShowChosenFile(int kind) {
  const bool points = kind == kFileKindPoints;
  // Loaded before the forms and the panel are told to redisplay, so that they draw from the new
  // point files.
  if (points) LoadStandardPointFiles();
  DisplayOptions().UpdateForms();
  if (MainWindowBase* main = MainMenu()) {
    main->RefreshSettingsPanel();
    if (points || kind == kFileKindUserPoints) main->RefreshCurrentChart();
  }
}

}  // namespace

bool ChooseChartOptionFile(const std::string& choice) {
  for (const FileChoice& c : kFileChoices) {
    if (choice != c.name) continue;
    // True tells the caller that the name was known, not that a file was picked: the redisplay
    // follows however the list was left.
    SetupFileList(c.kind, c.current(), c.sub_kind, "");
    ShowChosenFile(c.kind);
    return true;
  }
  // The length test comes first, so choice[7] exists when it is read. "Aspects3" passes;
  // "Aspects", "Aspects5" and "Aspects12" fall through to false.
  if (choice.size() == 8 && choice.rfind("Aspects", 0) == 0 && choice[7] >= '1' && choice[7] <= '4') {
    const int type = choice[7] - '0';
    AspectManagerClass& manager = AspectManager();
    // The type is set before AspectFile() is read. Types count from 1 but the list's sub-kinds
    // from 0, so "Aspects3" sets type 3 and opens sub-kind 2.
    manager.SetCurrentFileType(type, false);
    SetupFileList(kFileKindAspects, manager.AspectFile(), type - 1, "");
    manager.ResetAspectFile(false);
    ShowChosenFile(kFileKindAspects);
    return true;
  }
  return false;
}

void AddChartOptionFileChoices(QMenu* options, QWidget* owner, ChartOptionsFlavour flavour) {
  const bool chart_window = flavour == ChartOptionsFlavour::kChartWindow;
  // The object name doubles as the lookup key, so renaming an item here means renaming it in
  // ChooseChartOptionFile too; captions can change freely.
  auto choice = [owner](QMenu* menu, const char* name, const char* caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    // Copied because the aspect loop passes the c_str() of a string that is gone after its
    // iteration, long before the item is clicked.
    const std::string choice_name = name;
    QObject::connect(a, &QAction::triggered, owner, [choice_name] { ChooseChartOptionFile(choice_name); });
  };
  choice(options, "SelectPoints", "&Displayed Points...");
  if (chart_window) choice(options, "SelectUserDefined", "Displayed &User-Defined Points...");
  choice(options, "SelectPointTran", "&Displayed Transiting Points...");
  // The current chart's own points: the main window's command, which keeps the chart's choice.
  QAction* current_points = options->addAction("&Current Chart's Points...");
  current_points->setObjectName("SelectPointsCur");
  QObject::connect(current_points, &QAction::triggered, owner, [] {
    if (MainWindowBase* main = MainMenu()) {
      if (QAction* a = main->Action("SelectPointsCur"); a && a->isEnabled()) a->trigger();
    }
  });
  // In a chart window the item names the chart it works on: the list's current chart.
  if (chart_window) {
    // The text is set anew each time the menu opens. With current_points as the context object,
    // the connection ends with the action, so the captured pointer is not used after it.
    QObject::connect(options, &QMenu::aboutToShow, current_points, [current_points] {
      int id = 0;
      MainWindowBase* main = MainMenu();
      // GetChartIndex fills id before arg(id) reads it: chart 3 gives "&Chart 3's Points...",
      // while no window or no current chart gives the general caption.
      current_points->setText(main && main->GetChartIndex(id) ? QString("&Chart %1's Points...").arg(id)
                                                              : QString("&Current Chart's Points..."));
    });
  }
  choice(options, "ExtraPoints", "&Extra Ring Points...");
  QMenu* aspects = options->addMenu("&Aspect Set");
  aspects->setObjectName("AspectSet");
  const char* const aspect_captions[] = {"&Planets...", "&Fixed Stars...", "&Arabic Parts...", "A&steroids/Others..."};
  for (int i = 1; i <= 4; ++i) {
    const std::string name = "Aspects" + std::to_string(i);
    choice(aspects, name.c_str(), aspect_captions[i - 1]);
  }
  choice(options, "AspectPoints", "Aspec&ted Points...");
  QMenu* files = options->addMenu("&Files");
  files->setObjectName("Files");
  choice(files, "SelectStars", "&Fixed Stars File...");
  choice(files, "SelectParts", "Ara&bic Parts File...");
  choice(files, "SelectAst", "&Asteroids File...");
  choice(files, "SelectExtra", "&Extra Bodies File...");
  const char* const wheel_captions[] = {"&UniWheel...", "&BiWheel...", "&TriWheel...", "&QuadriWheel...",
                                        "Q&uinquiWheel...", "&Small Wheels...", "&Preview Wheels..."};
  const char* const dial_captions[] = {"&UniDial...", "&BiDial...", "&TriDial...", "&QuadriDial...",
                                       "Q&uinquiDial...", "&Small Dials..."};
  QMenu* wheels = options->addMenu("&Wheel Styles");
  wheels->setObjectName("WheelStyles");
  QMenu* dials = options->addMenu("Dia&l Styles");
  dials->setObjectName("DialStyles");
  // The report window has no five-chart style (style 5); its other styles keep their numbers.
  for (int dial = 0; dial <= 1; ++dial) {
    // The limits match the caption arrays, seven wheels and six dials, and must change with them.
    for (int i = 1; i <= (dial ? 6 : 7); ++i) {
      if (!chart_window && i == 5) continue;
      QAction* a = (dial ? dials : wheels)->addAction((dial ? dial_captions : wheel_captions)[i - 1]);
      a->setObjectName(QString(dial ? "DialStyle%1" : "WheelStyle%1").arg(i));
      QObject::connect(a, &QAction::triggered, owner, [dial, i] { ChooseStyleDesign(dial == 1, i, std::string()); });
    }
  }
}

void ChooseStyleDesign(bool dial, int style, const std::string& offered) {
  // Out-of-range styles are pulled in, not refused: 0 uses index 0 and 9 uses index 6.
  const std::size_t index = static_cast<std::size_t>(std::clamp(style, 1, 7) - 1);
  std::string file = offered;
  if (file.empty()) {
    const DesignDefaults& d = CurrentDesignDefaults();
    file = FileNamePart((dial ? d.DialFile : d.WheelFile)[index]);
    // Cuts at the last dot only, so "a.b.c" becomes "a.b"; a name without a dot stays whole. An
    // offered name is not trimmed.
    file = file.substr(0, file.rfind('.'));
  }
  SetupFileList(dial ? kFileKindDial : kFileKindWheel, file, std::clamp(style, 1, 7), "");
  DisplayOptions().UpdateForms();
}

}  // namespace hy
