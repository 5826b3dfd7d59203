#pragma once
// The main window's bars: the command toolbar (icons painted here), the date-and-place bar with
// the ascendant and midheaven of the moment, and the planet bar whose tooltips carry the stations,
// the nearest lunar phases and the nearest eclipses.
#include <QIcon>
#include <QObject>

#include <array>
#include <string>
#include <vector>

class QLabel;
class QMainWindow;
class QToolBar;

namespace hy {

class MainWindow;

// The icon of a toolbar command ("ChartCreate", ...), drawn for this program; a plain disc for an
// unknown name.
QIcon CommandIcon(const std::string& command);

// The default layout of the command toolbar: menu control names, "|" for a separator.
const std::vector<std::string>& DefaultToolbarCommands();

// The tick counter's next value: counts up and, from 30000, goes on at 151 so that the values 30
// and 150 do not come back.
int NextMainTimerTicks(int ticks);

// "Asc 16°Ar25'" / "MC 3°Cp10'" of a moment at the default place (longitude west positive).
struct MomentAngles {
  std::string ascendant;
  std::string midheaven;
};
MomentAngles MomentAngleTexts(int day, int month, int year, int hour, int minute, double latitude,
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
  // Shows or hides the bars: 0 toolbar, 1 date-and-place bar, 2 current settings, 3 planet bar.
  void ShowBar(int bar, bool visible);

  QToolBar* Commands() const { return commands_; }
  QLabel* PanelNow(int index) const { return now_[static_cast<std::size_t>(index)]; }
  QLabel* PanelPlanet(int point) const { return planets_[static_cast<std::size_t>(point)]; }
  QLabel* Eclipses() const { return eclipses_; }
  QLabel* Phases() const { return phases_; }

 private:
  void SetIfChanged(int index, const QString& text);

  MainWindow* window_;
  QToolBar* commands_ = nullptr;
  QToolBar* now_bar_ = nullptr;
  QToolBar* planet_bar_ = nullptr;
  QToolBar* settings_bar_ = nullptr;
  std::array<QLabel*, 15> settings_{};
  std::array<QLabel*, 8> now_{};
  std::array<QLabel*, 13> planets_{};
  QLabel* eclipses_ = nullptr;
  QLabel* phases_ = nullptr;
};

}  // namespace hy
