#include "halcyra/app/ui/main_bars.h"

#include <QAction>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolBar>

#include <cmath>
#include <map>

#include "halcyra/app/main_settings.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/aspects/aspect_manager.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_angles.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/planet_positions.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/stations.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/calc/zodiac.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/search/eclipse_files.h"

namespace hy {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// One colour per group of commands, so that the bar reads at a glance.
const QColor kInk(40, 48, 72);
const QColor kChart(44, 110, 180);
const QColor kWarn(190, 50, 40);
const QColor kGold(214, 160, 40);

void DrawWheel(QPainter& p, QRectF r, const QColor& colour, int spokes) {
  p.setPen(QPen(colour, 2.2));
  p.setBrush(Qt::white);
  p.drawEllipse(r);
  const QPointF c = r.center();
  const double radius = r.width() / 2;
  p.setPen(QPen(colour, 1.2));
  for (int i = 0; i < spokes; ++i) {
    const double a = i * 2 * M_PI / spokes;
    p.drawLine(QPointF(c.x() + radius * 0.45 * std::cos(a), c.y() + radius * 0.45 * std::sin(a)),
               QPointF(c.x() + radius * std::cos(a), c.y() + radius * std::sin(a)));
  }
  p.drawEllipse(c, radius * 0.45, radius * 0.45);
}

void DrawSheet(QPainter& p, QRectF r) {
  QPainterPath path;
  path.moveTo(r.left(), r.top());
  path.lineTo(r.right() - 8, r.top());
  path.lineTo(r.right(), r.top() + 8);
  path.lineTo(r.right(), r.bottom());
  path.lineTo(r.left(), r.bottom());
  path.closeSubpath();
  p.setPen(QPen(kInk, 2));
  p.setBrush(Qt::white);
  p.drawPath(path);
}

void DrawBadge(QPainter& p, const QColor& colour, const QString& sign) {
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawEllipse(QRectF(26, 26, 20, 20));
  p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
  if (sign == "+") {
    p.drawLine(QPointF(36, 30), QPointF(36, 42));
    p.drawLine(QPointF(30, 36), QPointF(42, 36));
  } else if (sign == "x") {
    p.drawLine(QPointF(31, 31), QPointF(41, 41));
    p.drawLine(QPointF(41, 31), QPointF(31, 41));
  }
}

}  // namespace

QIcon CommandIcon(const std::string& command) {
  // Drawn at 48 pixels; Qt scales it down for the bar and keeps it sharp at high DPI.
  QPixmap pixmap(48, 48);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF wheel(4, 4, 36, 36);
  if (command == "ChartCreate") {
    DrawWheel(p, wheel, kChart, 12);
    DrawBadge(p, QColor(40, 150, 70), "+");
  } else if (command == "ChartOpen") {
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(240, 200, 90));
    QPainterPath folder;
    folder.moveTo(4, 12);
    folder.lineTo(18, 12);
    folder.lineTo(22, 16);
    folder.lineTo(42, 16);
    folder.lineTo(42, 40);
    folder.lineTo(4, 40);
    folder.closeSubpath();
    p.drawPath(folder);
    p.setBrush(QColor(250, 220, 130));
    p.drawPolygon(QPolygonF({QPointF(8, 22), QPointF(46, 22), QPointF(42, 40), QPointF(4, 40)}));
  } else if (command == "ChartSave") {
    p.setPen(QPen(kInk, 2));
    p.setBrush(kChart);
    p.drawRoundedRect(QRectF(6, 6, 36, 36), 4, 4);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(13, 6, 22, 13));
    p.setBrush(QColor(220, 228, 240));
    p.drawRect(QRectF(12, 26, 24, 16));
  } else if (command == "ChartEdit" || command == "ChartCopy") {
    if (command == "ChartCopy") DrawSheet(p, QRectF(4, 2, 26, 32));
    DrawSheet(p, QRectF(12, 10, 28, 34));
    p.setPen(QPen(kGold.darker(130), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(22, 38), QPointF(42, 16));
    p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 40), QPointF(22, 38));
  } else if (command == "ChartDelete") {
    DrawWheel(p, wheel, kChart, 12);
    DrawBadge(p, kWarn, "x");
  } else if (command == "mnuEmail") {
    p.setPen(QPen(kInk, 2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 11, 40, 27));
    p.drawPolyline(QPolygonF({QPointF(4, 11), QPointF(24, 27), QPointF(44, 11)}));
  } else if (command == "mnuBirthdays") {
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(236, 120, 150));
    p.drawRect(QRectF(8, 24, 32, 18));
    p.setBrush(QColor(250, 240, 220));
    p.drawRect(QRectF(8, 20, 32, 6));
    p.setPen(QPen(kChart, 3));
    for (double x : {16.0, 24.0, 32.0}) p.drawLine(QPointF(x, 9), QPointF(x, 19));
    p.setPen(Qt::NoPen);
    p.setBrush(kGold);
    for (double x : {16.0, 24.0, 32.0}) p.drawEllipse(QPointF(x, 6), 2.5, 3.5);
  } else if (command == "DynEclipses") {
    p.setPen(Qt::NoPen);
    p.setBrush(kGold);
    p.drawEllipse(QRectF(4, 6, 34, 34));
    p.setBrush(kInk);
    p.drawEllipse(QRectF(12, 10, 32, 32));
  } else if (command == "ViewPage") {
    DrawSheet(p, QRectF(8, 4, 32, 40));
    DrawWheel(p, QRectF(13, 12, 22, 22), kChart, 12);
  } else if (command == "HelpIndex") {
    p.setPen(Qt::NoPen);
    p.setBrush(kChart);
    p.drawEllipse(QRectF(4, 4, 40, 40));
    QFont font("Noto Sans");
    font.setPixelSize(30);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(4, 4, 40, 40), Qt::AlignCenter, "?");
  } else if (command == "ChartToggleZodiac") {
    DrawWheel(p, wheel, QColor(120, 60, 150), 12);
    p.setPen(QPen(kGold, 3));
    p.drawArc(QRectF(0, 0, 48, 48), 30 * 16, 100 * 16);
  } else if (command == "ChartToggleCoords") {
    p.setPen(Qt::NoPen);
    p.setBrush(kGold);
    p.drawEllipse(QRectF(16, 16, 16, 16));
    p.setPen(QPen(kChart, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(4, 10, 40, 28));
    p.setBrush(kChart);
    p.drawEllipse(QRectF(39, 18, 8, 8));
  } else if (command == "ChartToggleNode") {
    p.setPen(QPen(kInk, 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(8, 20, 10, 10));
    p.drawEllipse(QRectF(30, 20, 10, 10));
    p.drawArc(QRectF(12, 6, 24, 28), 0, 180 * 16);
  } else if (command == "About") {
    p.setPen(Qt::NoPen);
    p.setBrush(kGold);
    p.drawEllipse(QRectF(4, 4, 40, 40));
    QFont font("Noto Serif");
    font.setPixelSize(28);
    font.setItalic(true);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(4, 4, 40, 40), Qt::AlignCenter, "i");
  } else {
    DrawWheel(p, wheel, kInk, 8);
  }
  p.end();
  return QIcon(pixmap);
}

const std::vector<std::string>& DefaultToolbarCommands() {
  static const std::vector<std::string> commands = {
      "ChartCreate", "ChartOpen",   "ChartSave",  "ChartEdit",         "ChartCopy",         "ChartDelete", "|",
      "mnuEmail",    "mnuBirthdays", "|",         "ChartToggleZodiac", "ChartToggleCoords", "ChartToggleNode",
      "|",           "DynEclipses", "ViewPage",   "|",                 "HelpIndex",         "About"};
  return commands;
}

int NextMainTimerTicks(int ticks) {
  if (ticks < 0) return ticks;
  ++ticks;
  return ticks >= 30000 ? 151 : ticks;
}

MomentAngles MomentAngleTexts(int day, int month, int year, int hour, int minute, double latitude,
                              double longitude, float zone_hours, int zodiac) {
  double offset = 0.0;
  if (zodiac != 1) {
    const double jd = JulianDayAtTime(day, month, year, hour + minute / 60.0 + zone_hours);
    offset = CalcZodiacOffset(zodiac, jd + GetDeltaT(jd), false);
  }
  double asc = 0.0, mc = 0.0;
  CalcAnglesAtTime(day, month, year, hour, minute, 0, latitude, longitude, zone_hours, offset, asc, mc);
  return {"Asc " + FormatZodiacPos(asc), "MC " + FormatZodiacPos(mc)};
}

std::string NowDateText(int day, int month, int year, bool month_first) {
  const QDate date(year, month, day);
  const QLocale c = QLocale::c();
  const QString weekday = c.dayName(date.dayOfWeek(), QLocale::LongFormat);
  const QString mon = c.monthName(month, QLocale::ShortFormat);
  return (month_first ? QString("%1, %2 %3 %4").arg(weekday, mon).arg(day).arg(year)
                      : QString("%1, %2 %3 %4").arg(weekday).arg(day).arg(mon).arg(year))
      .toStdString();
}

namespace {

// "+3 days 2 hours = 16 Dec 2026 10:15 (CET)": the span from now, the local date and time.
std::string EventText(double event_jd, double now_jd, float zone_hours, bool remove_delta_t) {
  DateTimeRecord local;
  JulianDayToLocalDateTime(event_jd, zone_hours, local, remove_delta_t);
  const double span = event_jd - now_jd;
  return std::string(span < 0 ? "-" : "+") + DurationText(span, 0) + " = " + DateText(local, 0) + " " +
         TimeText(local);
}

}  // namespace

std::string StationNotice(int point, int zodiac, double jd_ut, double speed, float zone_hours) {
  const double jd = jd_ut + GetDeltaT(jd_ut);
  double before_jd = 0, after_jd = 0, before_lon = 0, after_lon = 0;
  FindStationInFile(point, zodiac, jd, before_jd, after_jd, before_lon, after_lon);
  std::string text;
  if (before_jd != 0) {
    text += std::string("Went ") + (speed > 0 ? "Direct " : "Retro ") + EventText(before_jd, jd, zone_hours, true);
    text.insert(text.find(" = "), " at " + FormatZodiacPosSecs(before_lon));
  }
  if (after_jd != 0) {
    std::string line = std::string("Goes ") + (speed > 0 ? "Retro " : "Direct ") + EventText(after_jd, jd, zone_hours, true);
    line.insert(line.find(" = "), " at " + FormatZodiacPosSecs(after_lon));
    text += (text.empty() ? "" : "\n") + line;
  }
  return text;
}

std::string IngressNotice(int point, double longitude, double jd, double latitude, double longitude_west,
                          float zone_hours) {
  const int sign = SignOfLongitude(longitude);  // 1..12
  const int next = sign % 12 + 1;
  std::string text;
  double found = 0;
  if (SearchPointLongitudeTime(point, jd, (sign - 1) * 30.0, -1, 0, false, latitude, longitude_west, found, -1) &&
      found != 0) {
    text = "Entered " + SignNames()[static_cast<std::size_t>(sign - 1)] + " " + EventText(found, jd, zone_hours, true);
  }
  if (SearchPointLongitudeTime(point, jd, (sign % 12) * 30.0, 1, 0, false, latitude, longitude_west, found, -1) &&
      found != 0) {
    if (!text.empty()) text += "\n";
    text += "Enters " + SignNames()[static_cast<std::size_t>(next - 1)] + " " + EventText(found, jd, zone_hours, true);
  }
  return text;
}

std::string EclipseNotice(double jd_ut, float zone_hours) {
  std::string text;
  for (bool before : {true, false}) {
    double found = 0;
    std::int32_t kind = 0, number = 0;
    SolarEclipseRecord solar;
    LunarEclipseRecord lunar;
    bool failed = false;
    FindNearestEclipse(jd_ut, found, kind, solar, lunar, number, failed, before);
    if (failed || found == 0) continue;
    const double jd = EclipseRecordJD(kind, solar, lunar);
    if (!text.empty()) text += "\n";
    // Eclipse moments are universal time already.
    text += EclipseDescription(kind, solar, lunar, true) + " " + EventText(jd, jd_ut, zone_hours, false);
  }
  return text;
}

MainBars::MainBars(MainWindow* window) : QObject(window), window_(window) {
  commands_ = new QToolBar("Toolbar", window);
  commands_->setObjectName("Toolbar1");
  commands_->setIconSize(QSize(24, 24));
  for (const std::string& name : DefaultToolbarCommands()) {
    if (name == "|") {
      commands_->addSeparator();
      continue;
    }
    QAction* action = window->Action(name);
    if (!action) continue;
    // The button runs the menu item itself, so both enable and disable together.
    action->setIcon(CommandIcon(name));
    commands_->addAction(action);
  }
  window->addToolBar(Qt::TopToolBarArea, commands_);
  window->addToolBarBreak();

  now_bar_ = new QToolBar("Date and Place", window);
  now_bar_->setObjectName("Toolbar2");
  const char* const tips[] = {"", "Today's date", "Time", "Ascendant of the moment", "Midheaven of the moment",
                              "Time zone of the default place", "Default place", "Coordinates of the default place"};
  for (int i = 1; i <= 7; ++i) {
    auto* label = new QLabel(now_bar_);
    label->setObjectName(QString("PanelNow%1").arg(i));
    label->setToolTip(tips[i]);
    label->setFrameShape(QFrame::StyledPanel);
    label->setMargin(2);
    now_[static_cast<std::size_t>(i)] = label;
    now_bar_->addWidget(label);
  }
  window->addToolBar(Qt::TopToolBarArea, now_bar_);

  // The Current Settings panel: which files and options the next chart, report or page uses.
  settings_bar_ = new QToolBar("Current Settings", window);
  settings_bar_->setObjectName("PanelInfo");
  auto* box = new QGroupBox("Current Settings", settings_bar_);
  box->setObjectName("Info");
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(6, 2, 6, 2);
  grid->setVerticalSpacing(1);
  const char* const labels[] = {"",
                                "Displayed Points:", "Aspect Set:", "Aspected Points:", "Arabic Parts:",
                                "Arabic Aspects:", "Fixed Stars:", "Star Aspects:", "Zodiac:",
                                "Angle Progressions:", "Chart Database:", "Atlas:", "Screen Colors:",
                                "Printer Colors:", "Print Queue Items:"};
  for (int row = 1; row <= 14; ++row) {
    const int column = row <= 7 ? 0 : 2;
    const int line = (row - 1) % 7;
    grid->addWidget(new QLabel(labels[row], box), line, column);
    auto* value = new QLabel(box);
    value->setObjectName(QString("Info%1").arg(row));
    const char* colour = row <= 3 || row == 12 || row == 13 ? "rgb(0,0,128)" : row == 14 ? "rgb(128,0,128)" : "rgb(128,0,0)";
    value->setStyleSheet(QString("color: %1").arg(colour));
    grid->addWidget(value, line, column + 1);
    settings_[static_cast<std::size_t>(row)] = value;
  }
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  settings_bar_->addWidget(box);
  RefreshSettingsPanel();

  planet_bar_ = new QToolBar("Planets", window);
  planet_bar_->setObjectName("Toolbar3");
  for (int p : {3, 1, 5, 6, 7, 8, 9, 10, 11, 12}) {
    auto* label = new QLabel(planet_bar_);
    label->setObjectName(QString("PanelPlanet%1").arg(p));
    label->setFrameShape(QFrame::StyledPanel);
    label->setMargin(2);
    planets_[static_cast<std::size_t>(p)] = label;
    planet_bar_->addWidget(label);
  }
  phases_ = new QLabel("Phases", planet_bar_);
  phases_->setObjectName("picPhases");
  eclipses_ = new QLabel("Eclipses", planet_bar_);
  eclipses_->setObjectName("picEclipses");
  for (QLabel* label : {phases_, eclipses_}) {
    label->setFrameShape(QFrame::StyledPanel);
    label->setMargin(2);
    planet_bar_->addWidget(label);
  }
  // The planet bar along the bottom edge, the settings panel above it.
  window->addToolBar(Qt::BottomToolBarArea, planet_bar_);
  window->addToolBarBreak(Qt::BottomToolBarArea);
  window->addToolBar(Qt::BottomToolBarArea, settings_bar_);
}

void MainBars::ShowBar(int bar, bool visible) {
  if (bar == 0) commands_->setVisible(visible);
  if (bar == 1) now_bar_->setVisible(visible);
  if (bar == 2) settings_bar_->setVisible(visible);
  if (bar == 3) planet_bar_->setVisible(visible);
}

void MainBars::RefreshSettingsPanel() {
  const MainSettingsRecord& m = MainSettings();
  const PointSelectionState& points = PointSelections();
  static const char* const kProgressions[] = {"", "SA in Long", "SA in RA", "Naibod in Long", "Naibod in RA",
                                              "Mean Quotidian"};
  const std::string values[] = {
      "",
      points.PointFileName + "  (" + std::to_string(points.DisplayedPoints.GeoCount) + " Points)",
      AspectManager().BaseAspectFile(),
      points.AspPntFileName,
      m.PartsFileName,
      AspectManager().PartFile(),
      m.StarFileName,
      AspectManager().StarFile(),
      std::string(ZodiacName(CalcOptions().Ayanamsa)),
      m.ProgAngles >= 1 && m.ProgAngles <= 5 ? kProgressions[m.ProgAngles] : "",
      m.ChartFileName,
      m.UseAtlas ? "Halcyra atlas (GeoNames)" : "Halcyra place files",
      ColourSchemes()[0].Name,
      ColourSchemes()[1].Name,
      "0"};
  for (int row = 1; row <= 14; ++row) {
    QLabel* label = settings_[static_cast<std::size_t>(row)];
    const QString text = Q(values[row]);
    if (label->text() != text) label->setText(text);
  }
}

void MainBars::SetIfChanged(int index, const QString& text) {
  // The bar is rewritten every two seconds: only a changed text is set, so nothing flickers.
  if (now_[static_cast<std::size_t>(index)]->text() != text) now_[static_cast<std::size_t>(index)]->setText(text);
}

void MainBars::Tick(int ticks) {
  const PlaceRecord& place = DefaultPlace();
  const float zone = place.Zone.ZoneHours;
  const DateTimeRecord now = NowAsChartTime(zone);
  const MomentAngles angles = MomentAngleTexts(now.Day, now.Month, now.Year, now.Hour, now.Minute, place.Latitude,
                                               place.Longitude, zone, CalcOptions().Ayanamsa);
  SetIfChanged(3, Q(angles.ascendant));
  SetIfChanged(4, Q(angles.midheaven));
  const QDateTime local = QDateTime::currentDateTime();
  QString time = Q(FormatTime(local.time().hour(), local.time().minute(), 0, false, false, false));
  const float own_zone = GetLocalZoneOffset();
  if (std::fabs(own_zone - zone) > 1e-4) time += "  " + Q(FormatZoneOffset(own_zone));
  SetIfChanged(2, time);
  const bool month_first = QLocale().dateFormat(QLocale::ShortFormat).indexOf('M') <
                           QLocale().dateFormat(QLocale::ShortFormat).indexOf('d');
  SetIfChanged(1, Q(NowDateText(local.date().day(), local.date().month(), local.date().year(), month_first)));
  SetIfChanged(5, Q(ZoneText(place.Zone)));
  SetIfChanged(6, Q(place.Place + (place.Country.empty() ? "" : ", " + place.Country)));
  SetIfChanged(7, Q(FormatLatitude(place.Latitude) + "  " + FormatLongitude(place.Longitude)));
  RefreshSettingsPanel();
  if (ticks % 30 == 0) RefreshPlanets(ticks % 150 == 0);
}

void MainBars::RefreshPlanets(bool all) {
  const PlaceRecord& place = DefaultPlace();
  const float zone = place.Zone.ZoneHours;
  const int zodiac = CalcOptions().Ayanamsa;
  const DateTimeRecord now = NowAsChartTime(zone);
  const double jd_ut = JulianDayAtTime(now.Day, now.Month, now.Year, now.Hour + now.Minute / 60.0 + zone);
  const double jd = jd_ut + GetDeltaT(jd_ut);
  const double offset = zodiac == 1 ? 0.0 : CalcZodiacOffset(zodiac, jd, false);
  int slot = AllocTempChartSlot();
  if (slot <= 0) return;
  ChartSlot& work = ChartTable(slot);
  work.Record.Zodiac = static_cast<std::uint8_t>(zodiac);
  work.Record.Coordinates = CoordinateCode::kGeocentric;
  const int last = all ? 12 : 1;
  CalcPlanetPositions(work, 1, last, JulianCenturies1900(jd), offset);
  if (CalcOptions().ParallaxMoonFlag) {
    ApplyMoonParallax(work, JulianCenturies1900(jd), offset, place.Latitude, place.Longitude);
  }
  for (int p = 1; p <= last; ++p) {
    QLabel* label = planets_[static_cast<std::size_t>(p)];
    if (!label) continue;
    const double lon = work.Longitude[static_cast<std::size_t>(p)];
    const double speed = work.LongitudeSpeed[static_cast<std::size_t>(p)];
    const std::string& name = PointName(p);
    label->setText(Q((name.size() >= 2 ? name.substr(0, 2) : name) + " " + FormatZodiacPos(lon)));
    // Retrograde planets stand out in dark red.
    label->setStyleSheet(speed < 0 ? "color: rgb(128,0,0)" : "color: black");
    const std::string title = name + " in " + SignNames()[static_cast<std::size_t>(SignOfLongitude(lon) - 1)];
    std::string body;
    if (p >= 5) body = StationNotice(p, zodiac, jd_ut, speed, zone);
    if (p == 1 || p == 3) body = IngressNotice(p, lon, jd, place.Latitude, place.Longitude, zone);
    label->setToolTip(Q("<b>" + title + "</b>" + (body.empty() ? "" : "<br>")) +
                      Q(body).toHtmlEscaped().replace("\n", "<br>"));
  }
  if (all) {
    std::string phases;
    for (bool backward : {true, false}) {
      double found = 0, moon = 0, sun = 0;
      if (!FindLunarPhase(jd, place.Latitude, place.Longitude, -1, 0, backward, 0, 0, true, found, moon, sun)) continue;
      if (found == 0) continue;
      const bool new_moon = std::fabs(std::remainder(moon - sun, 360.0)) < 1.0;
      if (!phases.empty()) phases += "\n";
      phases += std::string(new_moon ? "New Moon " : "Full Moon ") + EventText(found, jd, zone, true);
    }
    phases_->setToolTip("<b>Nearest Lunar Phases</b><br>" + Q(phases).toHtmlEscaped().replace("\n", "<br>"));
    const std::string eclipses = EclipseNotice(jd_ut, zone);
    eclipses_->setToolTip("<b>Nearest Eclipses</b><br>" + Q(eclipses).toHtmlEscaped().replace("\n", "<br>"));
  }
  FreeTempChartSlot(slot);
}

}  // namespace hy
