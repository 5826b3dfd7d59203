#pragma once
// The main window's bars: the command toolbar (icons painted here), the date-and-place bar with
// the ascendant and midheaven of the moment, and the planet bar whose tooltips carry the stations,
// the nearest lunar phases and the nearest eclipses.
#include <QIcon>
#include <QObject>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "halcyra/app/ui/toolbar_layout.h"

class QAction;
class QColor;
class QGridLayout;
class QLabel;
class QMainWindow;
class QStyle;
class QToolBar;
class QGroupBox;

namespace hy {

class BalloonTip;
class MainWindow;

// The icon of a toolbar command ("ChartCreate", ...), drawn for this program; a plain disc for an
// unknown name.
QIcon CommandIcon(const std::string& command);

// The program's widget style: the platform's own, except that the bars' extension arrows are made
// when first shown. The standard style makes them from image files, for every bar and the menu bar
// as each is built, which made the main window wait for the image readers to be found and loaded.
QStyle* MakeProgramStyle();

// The colour of a label's text, set in its palette: a style sheet would give the label a style of
// its own, parsed and polished at every change.
void SetLabelColour(QLabel* label, const QColor& colour);

// The tick counter's next value: counts up and, from 30000, goes on at 151 so that the values 30
// and 150 do not come back.
int NextMainTimerTicks(int ticks);

// "Asc 16°Ar25'" / "MC 3°Cp10'" of a moment at the default place (longitude west positive).
struct MomentAngles {
  std::string ascendant;
  std::string midheaven;
};
// A zodiacal position as the bars show it: "8°♏12'" (no leading zero, the sign's glyph).
std::string BarPosition(double longitude);
// The angles of the moment to its second: only the time text drops the seconds.
MomentAngles MomentAngleTexts(int day, int month, int year, int hour, int minute, int second, double latitude,
                              double longitude, float zone_hours, int zodiac);

// "Sunday, 13 Dec 2026" or, month first, "Sunday, Dec 13 2026".
std::string NowDateText(int day, int month, int year, bool month_first);

// The tooltip lines of a planet's stations around `jd` (universal time): "Went Direct ...",
// "Goes Retro ..."; empty when the station data has none.
std::string StationNotice(int point, int zodiac, double jd_ut, double speed, float zone_hours);
// The Sun's or Moon's entry into its present sign and into the next one ("Entered ...", "Enters ...").
std::string IngressNotice(int point, double longitude, double jd, double latitude, double longitude_west,
                          float zone_hours);
// The nearest eclipses before and after `jd_ut`, one line each.
std::string EclipseNotice(double jd_ut, float zone_hours);

class MainBars : public QObject {
  Q_OBJECT

 public:
  explicit MainBars(MainWindow* window);

  // The panels of the moment, written only where a text changed; the planet bar every 30 ticks
  // (the Moon) and every 150 (all planets, phases and eclipses).
  void Tick(int ticks);
  void RefreshPlanets(bool all);
  // The fourteen rows of the Current Settings panel, written where a value changed.
  void RefreshSettingsPanel();
  QLabel* SettingValue(int row) const { return settings_[static_cast<std::size_t>(row)]; }
  // Shows or hides the bars: 0 toolbar, 1 date-and-place bar, 2 current settings, 3 planet bar,
  // 4 news line.
  void ShowBar(int bar, bool visible);

  // Rebuilds the command toolbar from a layout string; "" gives the built-in layout for the
  // screen's width.
  void LoadButtonImages(const std::string& layout);
  // Marks a button as runnable (true) or as needing a calculated chart (false): such a button
  // stays clickable and says why it cannot run.
  void SetButtonStatus(int id, bool available);
  // The toolbar's positions in order (buttons and separators with their visibility).
  std::vector<ToolbarEntry> ToolbarEntriesNow() const;
  QAction* Button(int id) const;
  // A button's click: the message when it needs a chart, else its menu command.
  void RunButton(int id);

  // The panels' clicks: the date and time (1, 2) open the system's date and time settings, the
  // zone (5) the time-zone list for the default zone; a double-click on a planet redoes the bar.
  void PanelNowClick(int index);
  void PanelPlanetDblClick(int point);

  // The news line's text and colour from the latest news item.
  void RefreshNewsLine();
  QLabel* NewsLine() const { return news_line_; }

  QToolBar* Commands() const { return commands_; }
  // The Current Settings panel, which the main window places above its chart panels.
  QGroupBox* SettingsPanel() const { return settings_panel_; }
  QLabel* PanelNow(int index) const { return now_[static_cast<std::size_t>(index)]; }
  QLabel* PanelPlanet(int point) const { return planets_[static_cast<std::size_t>(point)]; }
  QLabel* Eclipses() const { return eclipses_; }
  QLabel* Phases() const { return phases_; }
  // The balloon tip over a planet, phases or eclipses panel (null for any other control).
  BalloonTip* TipOf(const QLabel* panel) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetIfChanged(int index, const QString& text);
  void RefreshButtonEnabled(int id);
  void FitSettingTexts();

  MainWindow* window_;
  QToolBar* commands_ = nullptr;
  QToolBar* now_bar_ = nullptr;
  QToolBar* planet_bar_ = nullptr;
  QGroupBox* settings_panel_ = nullptr;
  std::array<QLabel*, 15> settings_{};
  std::array<QLabel*, 15> setting_captions_{};
  // The full value of each settings row; the file and scheme names are shown shortened to their cell.
  std::array<std::string, 15> setting_texts_{};
  std::string points_count_text_;
  std::array<QLabel*, 8> now_{};
  std::array<QLabel*, 13> planets_{};
  // The planets' places on the bar: a planet the ephemeris could not compute is taken off it.
  QLabel* eclipses_ = nullptr;
  QLabel* phases_ = nullptr;
  std::map<const QLabel*, BalloonTip*> tips_;
  std::array<QAction*, kToolbarButtonCount + 1> buttons_{};
  // The toolbar's positions as loaded, hidden ones included: a hidden button is kept as its action
  // only, outside the bar, which would make a tool button for it.
  std::vector<ToolbarEntry> entries_;
  QToolBar* news_bar_ = nullptr;
  QLabel* news_line_ = nullptr;
};

}  // namespace hy
