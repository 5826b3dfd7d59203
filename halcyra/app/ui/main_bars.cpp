/*
 * Builds the main window's bars and its Current Settings panel and keeps their texts up to date.
 * Tick takes a running count: it rewrites the texts of the moment and the settings, and on some
 * counts has RefreshPlanets compute positions in a temporary chart slot. Clicks on the labels
 * arrive through one event filter, which finds the label and calls its handler, while toolbar
 * buttons go through RunButton to the menu item of the same command. The label arrays are indexed
 * from 1, and the same numbers select the texts and the click handlers.
 */
#include "halcyra/app/ui/main_bars.h"

#include <QAction>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QApplication>
#include <QIconEngine>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QStandardPaths>
#include <QGroupBox>
#include <QDateTime>
#include <QLabel>
#include <QMouseEvent>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "halcyra/program/main_settings.h"
#include "halcyra/program/outside_programs.h"
#include "halcyra/entry/ui/time_zone_dialog.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/app/ui/item_list_layout.h"
#include "halcyra/app/ui/news_links.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/aspects/aspect_manager.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/glyph_set.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_angles.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/planet_positions.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/stations.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/calc/zodiac.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/date_time_record.h"
#include "halcyra/search/eclipse_files.h"
#include "halcyra/foundation/ui/balloon_tip.h"
#include "halcyra/foundation/ui/print_queue.h"
#include "halcyra/wheel/ui/control_font.h"

namespace hy {
namespace {

// fromStdString reads the bytes as UTF-8, which keeps the degree signs and sign glyphs of the bar
// texts whole.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// One colour per group of commands, so that the bar reads at a glance.
const QColor kInk(40, 48, 72);
const QColor kChart(44, 110, 180);
const QColor kWarn(190, 50, 40);
const QColor kGold(214, 160, 40);

// The spokes run from an inner circle at 45 % of the radius to the rim; 12 of them stand 30
// degrees apart. The painter is left with this function's thin pen and white brush, so a caller
// sets its own again before it draws more.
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

// The top right corner is cut off by 8 pixels, so the rectangle has to be larger than that both
// ways.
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

// The disc has a fixed place, centred on (36, 36) in the bottom right of the 48-pixel picture, and
// is drawn after the main figure so as to cover it. A sign other than "+" or "x" leaves a plain
// disc.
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


// Concentric wheels for the multi-wheel views.
void DrawRings(QPainter& p, int rings, const QColor& colour) {
  p.setBrush(Qt::white);
  for (int i = 0; i < rings; ++i) {
    // The rings share 16 pixels of inset, the outermost first, so that each further white disc
    // covers the middle of the one before. Two rings have insets 3 and 11, which makes them 42 and
    // 26 pixels wide; five have 3, 6.2, 9.4, 12.6 and 15.8.
    const double inset = 3 + i * (16.0 / rings);
    p.setPen(QPen(i == 0 ? colour : colour.lighter(100 + 25 * i), 2.2));
    p.drawEllipse(QRectF(inset, inset, 48 - 2 * inset, 48 - 2 * inset));
  }
  // The cross comes last, or the white discs would cover it.
  p.setPen(QPen(colour, 1.2));
  p.drawLine(QPointF(3, 24), QPointF(45, 24));
  p.drawLine(QPointF(24, 3), QPointF(24, 45));
}

void DrawGrid(QPainter& p, QRectF r, const QColor& colour) {
  p.setPen(QPen(colour, 1.6));
  p.setBrush(Qt::white);
  p.drawRect(r);
  // Three lines each way make four cells by four; a grid 40 pixels wide from x = 4 has its upright
  // lines at 14, 24 and 34.
  for (int i = 1; i < 4; ++i) {
    p.drawLine(QPointF(r.left() + i * r.width() / 4, r.top()), QPointF(r.left() + i * r.width() / 4, r.bottom()));
    p.drawLine(QPointF(r.left(), r.top() + i * r.height() / 4), QPointF(r.right(), r.top() + i * r.height() / 4));
  }
}

// A letter on a coloured disc, for the commands that are best told by their initial.
void DrawLetterBadge(QPainter& p, QRectF r, const QColor& colour, const QString& letter) {
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawRoundedRect(r, 6, 6);
  QFont font("Noto Sans");
  // A size in pixels keeps the letter in proportion to its box whatever the screen's resolution: a
  // box 20 high gets a 14-pixel letter.
  font.setPixelSize(static_cast<int>(r.height() * 0.7));
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(r, Qt::AlignCenter, letter);
}

void DrawMagnifier(QPainter& p, const QColor& colour) {
  p.setPen(QPen(colour, 4, Qt::SolidLine, Qt::RoundCap));
  // The handle goes first, so that the lens drawn over it hides its inner end.
  p.drawLine(QPointF(30, 30), QPointF(44, 44));
  p.setPen(QPen(colour, 3));
  p.setBrush(QColor(230, 240, 250));
  p.drawEllipse(QRectF(10, 10, 24, 24));
}

void DrawTextLines(QPainter& p, QRectF r, const QColor& colour) {
  p.setPen(QPen(colour, 2));
  // The bottom edge is included: a box 24 high from y = 14 gets lines at 14, 20, 26, 32 and 38.
  // QRectF's bottom is the top plus the height, without the one-pixel difference that QRect has.
  for (double y = r.top(); y <= r.bottom(); y += 6) p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
}

// Drawn at 48 pixels; Qt scales it down for the bar and keeps it sharp at high DPI.
QPixmap DrawCommandPicture(const std::string& command) {
  QPixmap pixmap(48, 48);
  // A new pixmap's contents are undefined until it is filled.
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
    // The copy picture is the edit picture with a second sheet behind it, which therefore has to
    // be drawn first.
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
  } else if (command == "mnuBirthdays" || command == "UtilBirthdays") {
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
    // Qt's arcs and pies are given in sixteenths of a degree, counter-clockwise from three
    // o'clock: this one starts at 30 degrees and spans 100.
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
  } else if (command == "ChartProgressed" || command == "ChartReturn") {
    DrawWheel(p, wheel, kChart, 12);
    p.setPen(QPen(QColor(40, 150, 70), 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    if (command == "ChartProgressed") {
      p.drawLine(QPointF(26, 40), QPointF(44, 40));
      p.drawPolyline(QPolygonF({QPointF(38, 34), QPointF(44, 40), QPointF(38, 46)}));
    } else {
      p.drawArc(QRectF(26, 26, 18, 18), 90 * 16, 270 * 16);
      p.drawPolyline(QPolygonF({QPointF(35, 22), QPointF(35, 26), QPointF(39, 26)}));
    }
  } else if (command == "ChartHarmonic") {
    DrawWheel(p, wheel, kChart, 12);
    DrawLetterBadge(p, QRectF(26, 26, 20, 20), QColor(120, 60, 150), "H");
  } else if (command == "ChartCombine") {
    p.setPen(QPen(kChart, 2.2));
    p.setBrush(QColor(44, 110, 180, 50));
    p.drawEllipse(QRectF(2, 8, 30, 30));
    p.setPen(QPen(QColor(190, 80, 40), 2.2));
    p.setBrush(QColor(190, 80, 40, 50));
    p.drawEllipse(QRectF(16, 8, 30, 30));
  } else if (command == "ChartPreNatal") {
    DrawWheel(p, wheel, kChart, 12);
    DrawLetterBadge(p, QRectF(26, 26, 20, 20), QColor(200, 110, 150), "P");
  } else if (command == "ChartRise") {
    p.setPen(QPen(kInk, 2));
    p.drawLine(QPointF(2, 32), QPointF(46, 32));
    p.setPen(Qt::NoPen);
    p.setBrush(kGold);
    p.drawPie(QRectF(12, 20, 24, 24), 0, 180 * 16);
    p.setPen(QPen(kGold, 2.5, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 5; ++i) {
      // The five rays stand at 18, 54, 90, 126 and 162 degrees, from 15 to 21 pixels off the sun's
      // centre at (24, 32). The sine is subtracted because y grows downwards.
      const double a = M_PI * (0.1 + 0.2 * i);
      p.drawLine(QPointF(24 + 15 * std::cos(a), 32 - 15 * std::sin(a)), QPointF(24 + 21 * std::cos(a), 32 - 21 * std::sin(a)));
    }
  } else if (command == "ChartPhase") {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 232, 200));
    p.drawEllipse(QRectF(6, 6, 36, 36));
    p.setBrush(kInk);
    // From twelve o'clock, half a turn counter-clockwise darkens the left half of the disc.
    p.drawPie(QRectF(6, 6, 36, 36), 90 * 16, 180 * 16);
  } else if (command == "PrintChart") {
    p.setPen(QPen(kInk, 2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(12, 4, 24, 16));
    p.setBrush(QColor(170, 180, 195));
    p.drawRoundedRect(QRectF(4, 18, 40, 18), 3, 3);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(12, 30, 24, 14));
  } else if (command == "ReportCurrent") {
    DrawSheet(p, QRectF(8, 4, 32, 40));
    DrawTextLines(p, QRectF(13, 14, 22, 24), kChart);
  } else if (command == "InterpsFull" || command == "InterpsSyn") {
    DrawSheet(p, QRectF(8, 4, 32, 40));
    DrawTextLines(p, QRectF(13, 14, 22, 24), QColor(120, 60, 150));
    if (command == "InterpsSyn") DrawLetterBadge(p, QRectF(26, 26, 20, 20), QColor(190, 80, 40), "S");
  } else if (command == "DynTransits") {
    DrawSheet(p, QRectF(6, 4, 30, 40));
    DrawTextLines(p, QRectF(11, 12, 20, 26), kInk);
    p.setPen(QPen(QColor(40, 150, 70), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(30, 40), QPointF(46, 40));
    p.drawPolyline(QPolygonF({QPointF(40, 34), QPointF(46, 40), QPointF(40, 46)}));
  } else if (command == "DynEphemeris") {
    p.setPen(QPen(kInk, 2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 4, 40, 40));
    p.setPen(QPen(kChart, 2.5));
    p.drawLine(QPointF(4, 40), QPointF(44, 10));
    p.setPen(QPen(kWarn, 2.5));
    p.drawLine(QPointF(4, 14), QPointF(44, 34));
  } else if (command == "mnuPrefs") {
    p.setPen(QPen(kInk, 6, Qt::SolidLine, Qt::RoundCap));
    // The eight teeth, 45 degrees apart, are drawn before the disc, whose edge covers their inner
    // ends.
    for (int i = 0; i < 8; ++i) {
      const double a = i * M_PI / 4;
      p.drawLine(QPointF(24 + 14 * std::cos(a), 24 + 14 * std::sin(a)), QPointF(24 + 19 * std::cos(a), 24 + 19 * std::sin(a)));
    }
    p.setPen(QPen(kInk, 3));
    p.setBrush(QColor(170, 180, 195));
    p.drawEllipse(QRectF(10, 10, 28, 28));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(18, 18, 12, 12));
  } else if (command == "UtilAssist") {
    p.setPen(Qt::NoPen);
    p.setBrush(kWarn);
    p.drawEllipse(QRectF(8, 8, 32, 32));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(18, 18, 12, 12));
  } else if (command == "Animate1") {
    DrawWheel(p, wheel, kChart, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 150, 70));
    p.drawPolygon(QPolygonF({QPointF(28, 26), QPointF(46, 36), QPointF(28, 46)}));
  } else if (command == "AstroClock") {
    p.setPen(QPen(kInk, 3));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(4, 4, 40, 40));
    p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(24, 24), QPointF(24, 11));
    p.drawLine(QPointF(24, 24), QPointF(34, 29));
  } else if (command == "LastImage") {
    DrawSheet(p, QRectF(4, 8, 28, 34));
    DrawWheel(p, QRectF(9, 16, 18, 18), kChart, 8);
    p.setPen(QPen(QColor(40, 150, 70), 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(28, 6, 16, 16), 0, 270 * 16);
  } else if (command == "ViewChart") {
    DrawWheel(p, QRectF(3, 3, 42, 42), kChart, 12);
  } else if (command == "ViewChGr") {
    DrawWheel(p, QRectF(2, 2, 30, 30), kChart, 12);
    DrawGrid(p, QRectF(24, 24, 22, 22), kInk);
  } else if (command == "ViewGrid") {
    DrawGrid(p, QRectF(4, 4, 40, 40), kInk);
  } else if (command == "ChartDualWheel") {
    DrawWheel(p, QRectF(1, 12, 23, 23), kChart, 12);
    DrawWheel(p, QRectF(24, 12, 23, 23), QColor(190, 80, 40), 12);
  } else if (command == "ChartBiWheel") {
    DrawRings(p, 2, kChart);
  } else if (command == "ChartTriWheel") {
    DrawRings(p, 3, kChart);
  } else if (command == "ChartQuadriWheel") {
    DrawRings(p, 4, kChart);
  } else if (command == "ChartQuinquiWheel") {
    DrawRings(p, 5, kChart);
  } else if (command == "ChartSynastry") {
    DrawGrid(p, QRectF(4, 4, 40, 40), QColor(190, 80, 40));
  } else if (command == "Domeris") {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 30, 70));
    // The pie's rectangle reaches past the bottom of the picture, but only its upper half is
    // drawn, a dome standing on y = 38.
    p.drawPie(QRectF(2, 8, 44, 60), 0, 180 * 16);
    p.setBrush(Qt::white);
    for (const QPointF& star : {QPointF(14, 20), QPointF(26, 14), QPointF(34, 24), QPointF(20, 30)}) {
      p.drawEllipse(star, 1.8, 1.8);
    }
  } else if (command == "Maps") {
    p.setPen(QPen(kChart, 2));
    p.setBrush(QColor(200, 230, 245));
    p.drawEllipse(QRectF(4, 4, 40, 40));
    p.setBrush(QColor(90, 160, 90));
    p.drawEllipse(QRectF(12, 12, 14, 10));
    p.drawEllipse(QRectF(24, 24, 12, 14));
    p.setPen(QPen(kWarn, 2));
    p.drawLine(QPointF(30, 4), QPointF(30, 44));
  } else if (command == "ChartVedic") {
    p.setPen(QPen(QColor(190, 80, 40), 2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 4, 40, 40));
    p.drawLine(QPointF(4, 4), QPointF(44, 44));
    p.drawLine(QPointF(44, 4), QPointF(4, 44));
    p.drawPolygon(QPolygonF({QPointF(24, 4), QPointF(44, 24), QPointF(24, 44), QPointF(4, 24)}));
  } else if (command == "mnuChartSearch") {
    DrawWheel(p, QRectF(2, 2, 28, 28), kChart, 8);
    DrawMagnifier(p, kInk);
  } else if (command == "mnuElectionalSearch") {
    p.setPen(QPen(kInk, 2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2, 6, 30, 28));
    DrawMagnifier(p, QColor(40, 150, 70));
  } else if (command == "mnuAspectHighlighting") {
    p.setPen(QPen(kWarn, 3));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(QPolygonF({QPointF(24, 4), QPointF(44, 40), QPointF(4, 40)}));
    p.setPen(QPen(kChart, 3));
    p.drawLine(QPointF(4, 24), QPointF(44, 24));
  } else if (command == "HelpCheckUpdate") {
    p.setPen(QPen(QColor(40, 150, 70), 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(8, 8, 32, 32), 60 * 16, 280 * 16);
    p.drawPolyline(QPolygonF({QPointF(34, 4), QPointF(36, 12), QPointF(28, 14)}));
  } else if (command == "mnuCalendar") {
    p.setPen(QPen(kInk, 2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 8, 40, 36));
    p.setBrush(kWarn);
    p.drawRect(QRectF(4, 8, 40, 9));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 4; ++c) p.drawRect(QRectF(9 + c * 9, 21 + r * 7, 5, 4));
    }
  } else if (command == "UtilEGen") {
    p.setPen(QPen(kInk, 2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 4, 40, 40));
    DrawTextLines(p, QRectF(9, 10, 30, 30), kChart);
    p.setPen(QPen(kInk, 1.5));
    p.drawLine(QPointF(20, 4), QPointF(20, 44));
  } else if (command == "ColorsScheme") {
    const QColor colours[] = {kWarn, kGold, QColor(40, 150, 70), kChart};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
      p.setBrush(colours[i]);
      p.drawPie(QRectF(4, 4, 40, 40), i * 90 * 16, 90 * 16);
    }
  } else if (command == "HelpEncylopedia") {
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(120, 60, 150));
    p.drawRect(QRectF(10, 4, 28, 40));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(14, 10, 20, 8));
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
    // A command with no picture of its own gets a plain wheel of eight spokes, so that its button
    // isn't blank.
    DrawWheel(p, wheel, kInk, 8);
  }
  // The pixmap is returned before the painter's destructor would run, so the painting is ended
  // here first.
  p.end();
  return pixmap;
}

// An icon made when it is first shown, not when its button is made: the main window's bars hold
// over fifty buttons, and drawing them all held up its first showing.
class DeferredIconEngine : public QIconEngine {
 public:
  // Only the function is stored; nothing is drawn until a size, a pixmap or a painting is asked
  // for, each of which goes through Made. Whatever the function captures must still be usable at
  // that later time.
  explicit DeferredIconEngine(std::function<QIcon()> make) : make_(std::move(make)) {}

  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Made().actualSize(size, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Made().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return Made().pixmap(size, scale, mode, state);
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Made().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  // QIcon clones its engine when a shared icon is about to be changed. The copy takes along a
  // picture already made; before that, each copy makes its own when it is first shown.
  QIconEngine* clone() const override { return new DeferredIconEngine(*this); }
  QString key() const override { return QStringLiteral("HalcyraDeferred"); }
  // The answer is given without calling Made, since a mere test for an empty icon would otherwise
  // draw the picture. It stays false even where the function turns out to give an empty icon.
  bool isNull() override { return false; }

 private:
  // Qt's own icon of what was made, which gives the greyed and selected forms.
  const QIcon& Made() {
    // The function runs once and its result is kept. The optional tells "not made yet" from "made,
    // but empty", so an empty result isn't asked for again at each painting.
    if (!made_) made_ = make_();
    return *made_;
  }

  std::function<QIcon()> make_;
  std::optional<QIcon> made_;
};

// Puts off the making of two standard icons, those of the toolbar's horizontal and vertical
// extension buttons, and leaves the others to the style beneath.
class ProgramStyle : public QProxyStyle {
 public:
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
    if (which != SP_ToolBarHorizontalExtensionButton && which != SP_ToolBarVerticalExtensionButton) {
      return QProxyStyle::standardIcon(which, option, widget);
    }
    // The style under this one makes it when it is shown; a style replaced meanwhile gives none.
    const QPointer<QStyle> base = baseStyle();
    // The guarded pointer turns null if the base style is deleted before the icon is shown. The
    // option and the widget aren't captured, since nothing keeps them alive until then, so the
    // base style is asked without them.
    return QIcon(new DeferredIconEngine([base, which] { return base ? base->standardIcon(which) : QIcon(); }));
  }
};

}  // namespace

// The command is captured by value, because the drawing happens after this call has returned and
// the caller's string may be gone. The icon owns the engine.
QIcon CommandIcon(const std::string& command) {
  return QIcon(new DeferredIconEngine([command] { return QIcon(DrawCommandPicture(command)); }));
}

// The new style has no owner yet; QApplication::setStyle, for one, takes over the style it is
// given.
QStyle* MakeProgramStyle() { return new ProgramStyle; }

// Gives the count that follows. A negative count is returned unchanged, so counting stands still
// until a count of 0 or more is set. At the top it goes back to 151 and not to 0: 29999 is
// followed by 151, the value 30000 is never returned, and the next count that Tick treats as a
// full refresh is 300.
int NextMainTimerTicks(int ticks) {
  if (ticks < 0) return ticks;
  ++ticks;
  return ticks >= 30000 ? 151 : ticks;
}

// A position in the bars: degrees without a leading zero, the sign's glyph, the minutes ("8°♏12'").
std::string BarPosition(double longitude) {
  return FormatPosition(longitude, 2, 1, true, true, false, false, false, true);
}

// Gives the rising degree and the midheaven of a local date and time as bar texts. The zone is in
// hours to be added to local time to reach universal time, so zones east of Greenwich are
// negative: 12:00 at -10.5 is 1:30 universal time.
MomentAngles MomentAngleTexts(int day, int month, int year, int hour, int minute, int second, double latitude,
                              double longitude, float zone_hours, int zodiac) {
  // Zodiac 1 needs no offset; for the others the offset of that very moment is worked out and
  // handed to the angle calculation.
  double offset = 0.0;
  if (zodiac != 1) {
    const double jd = JulianDayAtTime(day, month, year, hour + minute / 60.0 + second / 3600.0 + zone_hours);
    // Delta T takes the universal time on to the ephemeris time in which the offset is asked for.
    offset = CalcZodiacOffset(zodiac, jd + GetDeltaT(jd), false);
  }
  double asc = 0.0, mc = 0.0;
  CalcAnglesAtTime(day, month, year, hour, minute, second, latitude, longitude, zone_hours, offset, asc, mc);
  return {"Asc " + BarPosition(asc), "MC " + BarPosition(mc)};
}

std::string NowDateText(int day, int month, int year, bool month_first) {
  const QDate date(year, month, day);
  // The C locale gives English names whatever language the desktop uses, matching the rest of the
  // program's texts. The order of day and month is the caller's choice: "Wednesday, 16 Dec 2026"
  // or "Wednesday, Dec 16 2026".
  const QLocale c = QLocale::c();
  const QString weekday = c.dayName(date.dayOfWeek(), QLocale::LongFormat);
  const QString mon = c.monthName(month, QLocale::ShortFormat);
  return (month_first ? QString("%1, %2 %3 %4").arg(weekday, mon).arg(day).arg(year)
                      : QString("%1, %2 %3 %4").arg(weekday).arg(day).arg(mon).arg(year))
      .toStdString();
}

namespace {

// "+3 days 2 hours = 16 Dec 2026 10:15 (CET)": the span from now, the local date and time in the
// zone in force at the default place on that day (summer time may change between now and then).
std::string EventText(double event_jd, double now_jd, float zone_hours, bool remove_delta_t) {
  // The event and the present moment must be on the same time scale, since the span is their plain
  // difference: ephemeris time with remove_delta_t set, as for stations, ingresses and phases, or
  // universal time without it, as for eclipses.
  const PlaceRecord& place = DefaultPlace();
  ZoneRecord fallback;
  fallback.ZoneHours = zone_hours;
  // The default place's abbreviation is borrowed only where its offset is the one passed in, so
  // that no abbreviation appears beside an offset it doesn't belong to. The offsets are floats,
  // hence the small tolerance in place of an exact comparison.
  if (std::fabs(place.Zone.ZoneHours - zone_hours) < 1e-4) fallback.ZoneAbbrev = place.Zone.ZoneAbbrev;
  const double event_ut = remove_delta_t ? event_jd - GetDeltaT(event_jd) : event_jd;
  // The zone is looked up by the event's local date. Universal time minus the zone gives it: with
  // a zone of -10.5 hours, 0.4375 of a day is added.
  ZoneRecord zone = GetZoneAtDate(event_ut - zone_hours / 24.0, place.FirstAtlasCode, place.SecondAtlasCode,
                                  GetNowDateTime().Year + 1, fallback, place.Longitude);
  DateTimeRecord local;
  // The untouched event_jd goes in together with the flag, not event_ut, or delta T would be taken
  // off twice.
  JulianDayToLocalDateTime(event_jd, zone.ZoneHours, local, remove_delta_t);
  const double span = event_jd - now_jd;
  const std::string abbreviation = ZoneAbbrevText(zone);
  // StationNotice looks for " = " to put the position in front of it, so this separator has to
  // stay, with the span before it and the date after it.
  return std::string(span < 0 ? "-" : "+") + DurationText(span, 0) + " = " + DateText(local, 0) + " " +
         TimeText(local) + (abbreviation.empty() ? "" : " (" + abbreviation + ")");
}

}  // namespace

// Tells a planet's last and next station. The direction it has now settles the wording of both:
// with a positive speed it last "Went Direct" and next "Goes Retro"; otherwise it "Went Retro" and
// "Goes Direct". The moment is passed in universal time, and delta T is added here.
std::string StationNotice(int point, int zodiac, double jd_ut, double speed, float zone_hours) {
  const double jd = jd_ut + GetDeltaT(jd_ut);
  double before_jd = 0, after_jd = 0, before_lon = 0, after_lon = 0;
  FindStationInFile(point, zodiac, jd, before_jd, after_jd, before_lon, after_lon);
  std::string text;
  // A Julian day of 0 marks a station that wasn't found; its line is left out and the other one
  // can still be shown.
  if (before_jd != 0) {
    text += std::string("Went ") + (speed > 0 ? "Direct " : "Retro ") + EventText(before_jd, jd, zone_hours, true);
    text.insert(text.find(" = "), " at " + FormatZodiacPosSecs(before_lon));
  }
  if (after_jd != 0) {
    // The second line is finished in a string of its own: the search for " = " stops at the first
    // match, which in the joined text would be in the line above.
    std::string line = std::string("Goes ") + (speed > 0 ? "Retro " : "Direct ") + EventText(after_jd, jd, zone_hours, true);
    line.insert(line.find(" = "), " at " + FormatZodiacPosSecs(after_lon));
    text += (text.empty() ? "" : "\n") + line;
  }
  return text;
}

std::string IngressNotice(int point, double longitude, double jd, double latitude, double longitude_west,
                          float zone_hours) {
  // The search goes back to the start of the sign and on to its end. Longitude 215 is in sign 8,
  // so the targets are 210 and 240 degrees; in sign 12 they are 330 and 0, as the remainder turns
  // 360 into 0. This wording suits points that only move forward, and RefreshPlanets asks for it
  // for points 1 and 3 alone.
  const int sign = SignOfLongitude(longitude);  // 1..12
  const int next = sign % 12 + 1;
  std::string text;
  double found = 0;
  // A search can fail or leave the found time at 0; either way that line is left out.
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
  // The eclipse before the moment comes first, then the one after it. The records and the failure
  // mark are made anew for each search, so nothing of the first result can show up in the second.
  for (bool before : {true, false}) {
    double found = 0;
    std::int32_t kind = 0, number = 0;
    SolarEclipseRecord solar;
    LunarEclipseRecord lunar;
    bool failed = false;
    FindNearestEclipse(jd_ut, found, kind, solar, lunar, number, failed, before);
    // A search that fails drops its own line only, so the tip may hold one eclipse, two or none.
    if (failed || found == 0) continue;
    // The date shown comes from the eclipse's record, solar or lunar according to its kind; the
    // found value only tells that there is one.
    const double jd = EclipseRecordJD(kind, solar, lunar);
    if (!text.empty()) text += "\n";
    // Eclipse moments are universal time already.
    text += EclipseDescription(kind, solar, lunar, true) + " " + EventText(jd, jd_ut, zone_hours, false);
  }
  return text;
}

namespace {
// A row of boxes at their own widths, a fixed spacing apart, centred in the frame; a frame narrower
// than the row cuts both ends rather than squeezing a box or hiding the row.
class CentredRowLayout : public ItemListLayout {
 public:
  CentredRowLayout(QWidget* parent, int gap) : ItemListLayout(parent), gap_(gap) {
    setContentsMargins(0, 0, 0, 0);
    // Without this constraint the layout doesn't force its minimum size on the frame, which
    // together with a minimum width of 0 lets the bar become narrower than its row.
    setSizeConstraint(QLayout::SetNoConstraint);
    parent->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  }
  // A hidden box counts as empty and takes neither width nor gap, so the row closes up and is
  // centred again when a planet leaves the bar. The gap stands only between boxes: widths 50, 60
  // and 40 with a gap of 8 make 166.
  QSize sizeHint() const override {
    int width = 0, height = 0;
    for (QLayoutItem* item : items_) {
      if (item->isEmpty()) continue;
      if (width > 0) width += gap_;
      width += item->sizeHint().width();
      height = std::max(height, item->sizeHint().height());
    }
    return {width, height};
  }
  QSize minimumSize() const override { return {0, sizeHint().height()}; }
  void setGeometry(const QRect& rect) override {
    // The base class stores the rectangle, which geometry() gives back later.
    QLayout::setGeometry(rect);
    const QSize row = sizeHint();
    // The difference may be negative: a row of 166 starts at 117 in a frame 400 wide, but at -33
    // in one of 100, so that both ends are cut alike.
    int left = rect.left() + (rect.width() - row.width()) / 2;
    for (QLayoutItem* item : items_) {
      if (item->isEmpty()) continue;
      const QSize hint = item->sizeHint();
      item->setGeometry(QRect(left, rect.top() + (rect.height() - hint.height()) / 2, hint.width(), hint.height()));
      left += hint.width() + gap_;
    }
  }

 private:
  int gap_;
};

// The Current Settings panel's rows: two columns of seven cells, each cell half the panel wide and
// a seventh of its height. The left column's captions start at 2 % of the panel's width and their
// values at 20 %; the right column's at 52 % and 75 %.
class SettingsPanelLayout : public ItemListLayout {
 public:
  static constexpr double kX1 = 0.02, kX2 = 0.20, kX3 = 0.52, kX4 = 0.75;
  using ItemListLayout::ItemListLayout;
  // Captions and values are added in row order: caption 1, value 1, caption 2, ...
  QSize sizeHint() const override {
    // Wide enough for every caption in its share of the width; seven lines of the tallest text.
    int width = 0, line = 0;
    for (int i = 0; i < count(); ++i) {
      const QSize hint = items_[i]->sizeHint();
      line = std::max(line, hint.height());
      if (i % 2 == 0) {
        // A caption must fit in its part of the panel, 18 % on the left and 23 % on the right, so
        // one 90 pixels wide on the left asks for a panel of about 500. The values don't count
        // here; long ones are shortened by FitSettingTexts.
        const double share = i / 2 < 7 ? kX2 - kX1 : kX4 - kX3;
        width = std::max(width, static_cast<int>(std::ceil(hint.width() / share)));
      }
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), 7 * (line + 1) + m.top() + m.bottom()};
  }
  QSize minimumSize() const override {
    // The panel may be made narrower than its captions would like, down to 240 pixels, but not
    // lower than its seven lines.
    const QSize hint = sizeHint();
    return {std::min(hint.width(), 240), hint.height()};
  }
  // The cells' area: the panel's full width, the lines' height.
  QRect Cells() const {
    // Both setGeometry and the panel's painting take the cells from here, so the raised lines stay
    // around the texts they belong to. A change to this area moves both together.
    const QWidget* box = parentWidget();
    const QRect r = geometry();
    return {0, r.top(), box ? box->width() : r.width(), r.height()};
  }
  void setGeometry(const QRect& rect) override {
    QLayout::setGeometry(rect);
    const QRect cells = Cells();
    const double w = cells.width();
    // The line height is kept as a fraction and rounded down for each row by itself, so the
    // rounding doesn't add up: at a height of 100 the seventh row starts at 85, where whole lines
    // of 14 would put it at 84.
    const double line = cells.height() / 7.0;
    // Items are taken in pairs, so a caption still without its value is not placed. Pairs 0 to 6
    // fill the left column and 7 to 13 the right.
    for (int i = 0; i + 1 < count(); i += 2) {
      const int row = i / 2;  // 0 to 13
      const bool right = row >= 7;
      const int top = cells.top() + static_cast<int>(std::floor((row % 7) * line));
      const int height = static_cast<int>(std::floor(line));
      const int x1 = static_cast<int>(std::lround(w * (right ? kX3 : kX1)));
      const int x2 = static_cast<int>(std::lround(w * (right ? kX4 : kX2)));
      const int end = right ? cells.width() : cells.width() / 2;
      items_[i]->setGeometry(QRect(x1, top, std::max(0, x2 - x1), height));
      // The value ends 2 pixels before the cell's edge, clear of the raised line. In a panel 400
      // wide a right-hand value starts at 300 and is 98 wide. A panel too narrow for it gives
      // width 0, not a negative one.
      items_[i + 1]->setGeometry(QRect(x2, top, std::max(0, end - x2 - 2), height));
    }
  }
};

// The Current Settings panel: each of its cells (a caption and its value) stands raised, its top and
// left lines in the 3-D highlight colour, its bottom and right lines in the 3-D dark shadow.
class SettingsCells : public QWidget {
 public:
  using QWidget::QWidget;
  // Null until the constructor of MainBars has made the layout; the painting leaves the lines out
  // until then.
  SettingsPanelLayout* cells = nullptr;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QWidget::paintEvent(event);
    if (!cells) return;
    // Each cell is raised: highlight on its top and left, dark shadow on its bottom and right.
    QPainter p(this);
    const QRect area = cells->Cells();
    for (int c = 0; c < 2; ++c) {
      for (int r = 0; r < 7; ++r) {
        // Each edge is divided out of the whole width, so that neighbouring cells meet without a
        // gap or an overlap even at odd sizes: a width of 401 gives columns 0 to 199 and 200 to
        // 400.
        const int left = c * area.width() / 2, right = (c + 1) * area.width() / 2 - 1;
        const int top = area.top() + r * area.height() / 7, bottom = area.top() + (r + 1) * area.height() / 7 - 1;
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(left, top, right, top);
        p.drawLine(left, top, left, bottom);
        // The shadow is drawn after the highlight and so takes the two corners where they meet.
        p.setPen(palette().color(QPalette::Shadow));
        p.drawLine(left, bottom, right, bottom);
        p.drawLine(right, top, right, bottom);
      }
    }
  }
};

void SetTip(BalloonTip* tip, const QString& title, const QString& text) {
  // TipOf gives null for a label that has no tip, and callers pass its answer straight on to this
  // function.
  if (!tip) return;
  tip->SetTitle(title);
  tip->SetTipText(text);
}
}  // namespace

// Looks the label up with find, since the index operator would add an empty entry for a label it
// doesn't know.
BalloonTip* MainBars::TipOf(const QLabel* panel) const {
  const auto found = tips_.find(panel);
  return found == tips_.end() ? nullptr : found->second;
}

void SetLabelColour(QLabel* label, const QColor& colour) {
  // A label on a bar would otherwise take the bar's text role (button text), not the window's.
  label->setForegroundRole(QPalette::WindowText);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

// Makes the bars, the settings panel and the balloon tips and puts the bars into the window. The
// widgets belong to the window and the tips to this object, so Qt deletes them and the pointers
// kept here own nothing. The window has to be able to answer IsBuilt already, because filling the
// toolbar asks it about each button.
MainBars::MainBars(MainWindow* window) : QObject(window), window_(window) {
  commands_ = new QToolBar("Toolbar", window);
  commands_->setObjectName("Toolbar1");
  commands_->setIconSize(QSize(24, 24));
  // A double-click on the bar itself opens the toolbar editor.
  commands_->installEventFilter(this);
  LoadButtonImages(StoredToolbarLayout());
  window->addToolBar(Qt::TopToolBarArea, commands_);
  // The break starts a new row, so the date and place bar stands below the command buttons and not
  // beside them.
  window->addToolBarBreak();

  now_bar_ = new QToolBar("Date and Place", window);
  now_bar_->setObjectName("Toolbar2");
  // The seven boxes stand in one row centred in the bar, 8 pixels apart.
  auto* now_frame = new QWidget(now_bar_);
  now_frame->setObjectName("PanelStatus");
  auto* now_row = new CentredRowLayout(now_frame, 8);
  const char* const tips[] = {"", "Today's date", "Time", "Ascendant of the moment", "Midheaven of the moment",
                              "Time zone of the default place", "Default place", "Coordinates of the default place"};
  // The label's number is what the rest of the class knows it by: Tick writes by it and the event
  // filter passes it to PanelNowClick. The empty first entry of the tips keeps the two in step.
  for (int i = 1; i <= 7; ++i) {
    auto* label = new QLabel(now_frame);
    label->setObjectName(QString("PanelNow%1").arg(i));
    label->setToolTip(tips[i]);
    label->setFrameShape(QFrame::StyledPanel);
    label->setMargin(2);
    label->installEventFilter(this);
    now_[static_cast<std::size_t>(i)] = label;
    if (i == 3 || i == 4) ApplyControlFont(label);  // the angles of the moment, with their sign glyphs
    now_row->addWidget(label);
  }
  now_bar_->addWidget(now_frame);
  window->addToolBar(Qt::TopToolBarArea, now_bar_);

  // The Current Settings panel: which files and options the next chart, report or page uses.
  // It stands in the window between the bars and the chart panels, as wide as the two of them; the
  // main window places it.
  settings_panel_ = new QGroupBox(window);
  settings_panel_->setObjectName("PanelInfo");
  settings_panel_->setAccessibleName("Current Settings");
  auto* panel_layout = new QVBoxLayout(settings_panel_);
  panel_layout->setContentsMargins(4, 2, 4, 4);
  panel_layout->setSpacing(2);
  auto* caption_label = new QLabel("Current Settings", settings_panel_);
  caption_label->setObjectName("Label3");
  panel_layout->addWidget(caption_label);
  auto* box = new SettingsCells(settings_panel_);
  box->setObjectName("Info");
  // The grid keeps the system's face colour and its own value colours whatever colour or picture
  // the user gives the window's background.
  {
    const QPalette system = QApplication::palette();
    QPalette own = box->palette();
    // A role set in a widget's own palette is no longer inherited, so a later change of the
    // window's colour doesn't reach the box.
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Light, QPalette::Shadow}) {
      own.setColor(role, system.color(role));
    }
    box->setPalette(own);
    box->setAutoFillBackground(true);
  }
  panel_layout->addWidget(box);
  auto* cells = new SettingsPanelLayout(box);
  cells->setContentsMargins(0, 2, 0, 2);
  box->cells = cells;
  const char* const labels[] = {"",
                                "Displayed Points:", "Aspect Set:", "Aspected Points:", "Arabic Parts:",
                                "Arabic Aspects:", "Fixed Stars:", "Star Aspects:", "Zodiac:",
                                "Angle Progressions:", "Chart Database:", "Atlas:", "Screen Colors:",
                                "Printer Colors:", "Print Queue Items:"};
  // The layout tells captions from values by their place in the list, so for each row the caption
  // has to be added first and its value right after it.
  for (int row = 1; row <= 14; ++row) {
    auto* caption = new QLabel(labels[row], box);
    caption->setObjectName(QString("InfoCaption%1").arg(row));
    setting_captions_[static_cast<std::size_t>(row)] = caption;
    cells->addWidget(caption);
    auto* value = new QLabel(box);
    value->setObjectName(QString("Info%1").arg(row));
    SetLabelColour(value, row <= 3 || row == 12 || row == 13 ? QColor(0, 0, 128)
                          : row == 14                        ? QColor(128, 0, 128)
                                                             : QColor(128, 0, 0));
    cells->addWidget(value);
    settings_[static_cast<std::size_t>(row)] = value;
    // Each cell, caption and value, opens what sets its value.
    for (QLabel* label : {caption, value}) {
      label->installEventFilter(this);
      label->setCursor(Qt::PointingHandCursor);
    }
  }
  box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // This writes to all the value labels, so it must come after the loop that makes them.
  RefreshSettingsPanel();

  planet_bar_ = new QToolBar("Planets", window);
  planet_bar_->setObjectName("Toolbar3");
  // The planets, phases and eclipses stand in one row centred in the bar.
  auto* planet_frame = new QWidget(planet_bar_);
  planet_frame->setObjectName("PanelHelp");
  auto* planet_row = new CentredRowLayout(planet_frame, 4);
  // The list gives the order on the bar, with the Sun (3) ahead of the Moon (1). Points 2 and 4
  // get no label, which is why loops over planets_ test for null.
  for (int p : {3, 1, 5, 6, 7, 8, 9, 10, 11, 12}) {
    auto* label = new QLabel(planet_frame);
    label->setObjectName(QString("PanelPlanet%1").arg(p));
    label->setFrameShape(QFrame::StyledPanel);
    label->setMargin(2);
    label->installEventFilter(this);
    planets_[static_cast<std::size_t>(p)] = label;
    ApplyControlFont(label);
    planet_row->addWidget(label);
  }
  phases_ = new QLabel("Phases", planet_frame);
  phases_->setObjectName("picPhases");
  eclipses_ = new QLabel("Eclipses", planet_frame);
  eclipses_->setObjectName("picEclipses");
  for (QLabel* label : {phases_, eclipses_}) {
    label->setFrameShape(QFrame::StyledPanel);
    label->setMargin(2);
    planet_row->addWidget(label);
  }
  planet_bar_->addWidget(planet_frame);
  // Balloon tips with the information icon tell each planet's sign and notices, and the nearest
  // phases and eclipses; they stay up to half a minute.
  for (QLabel* panel : planets_) {
    // The labels are entered with null first, and the loop below then makes one tip for each
    // entry, the same way for planets, phases and eclipses.
    if (panel) tips_[panel] = nullptr;
  }
  tips_[phases_] = tips_[eclipses_] = nullptr;
  for (auto& [panel, tip] : tips_) {
    tip = new BalloonTip;
    tip->setParent(this);
    tip->SetStyle(BalloonTip::kBalloon);
    tip->SetIcon(BalloonTip::kInformation);
    tip->SetBackColor(QColor(247, 252, 203));
    tip->SetForeColor(Qt::black);
    tip->SetVisibleTime(30000);
    // The map's keys are const pointers so that TipOf can search from a const label; Create needs
    // the label itself.
    tip->Create(const_cast<QLabel*>(panel));
  }
  // The news line: the latest item of the news service; a click shows the links.
  news_bar_ = new QToolBar("News", window);
  news_bar_->setObjectName("Toolbar4");
  auto* news_panel = new QWidget(news_bar_);
  news_panel->setObjectName("PanelLive");
  auto* news_layout = new QHBoxLayout(news_panel);
  news_layout->setContentsMargins(0, 0, 0, 0);
  news_line_ = new QLabel(news_panel);
  news_line_->setObjectName("txtLive");
  news_line_->setCursor(Qt::PointingHandCursor);
  news_line_->setToolTip("Show the news, events and articles");
  news_line_->installEventFilter(this);
  // A stretch on either side keeps the news line in the middle of the bar.
  news_layout->addStretch(1);
  news_layout->addWidget(news_line_);
  news_layout->addStretch(1);
  news_panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  news_bar_->addWidget(news_panel);
  RefreshNewsLine();

  // From the bottom edge up: the news line, then the planet bar.
  window->addToolBar(Qt::BottomToolBarArea, news_bar_);
  window->addToolBarBreak(Qt::BottomToolBarArea);
  window->addToolBar(Qt::BottomToolBarArea, planet_bar_);
  // The bars keep their edges: none can be dragged away, float or be closed as a window of its
  // own, so that whether a bar shows is the Preferences menu's tick alone.
  for (QToolBar* bar : {commands_, now_bar_, planet_bar_, news_bar_}) {
    bar->setMovable(false);
    bar->setFloatable(false);
  }
}

// The bars are numbered 0 commands, 1 date and place, 2 settings panel, 3 planets and 4 news. Any
// other number does nothing.
void MainBars::ShowBar(int bar, bool visible) {
  QWidget* const bars[] = {commands_, now_bar_, settings_panel_, planet_bar_, news_bar_};
  if (bar < 0 || bar > 4 || !bars[bar]) return;
  // A bar that is not hidden is shown, or will be with its window: showing it once more would lay it
  // out at once, and again when the window lays everything out.
  if (visible && !bars[bar]->isHidden()) return;
  bars[bar]->setVisible(visible);
}

// Rebuilds the command bar from a layout text: the old buttons' state tags are saved, the old
// actions dropped, and for each entry a separator or a new button is made. It serves both the
// first filling and later changes of the layout.
void MainBars::LoadButtonImages(const std::string& layout) {
  commands_->clear();
  // The rebuilt buttons keep what the menu state said of them: a button that waits for a chart
  // stays clickable and says so, rather than turning grey until the next change of the chart list.
  std::array<QVariant, kToolbarButtonCount + 1> tags;
  for (std::size_t id = 0; id < buttons_.size(); ++id) {
    QAction*& button = buttons_[id];
    if (button) {
      tags[id] = button->data();
      // The old action lives on until control is back in the event loop, so a rebuild that starts
      // from its own click doesn't destroy it while its signal is still running.
      button->deleteLater();
    }
    button = nullptr;
  }
  entries_.clear();
  const QScreen* screen = QGuiApplication::primaryScreen();
  // A twip is a twentieth of a point, which makes 15 to a pixel at 96 dots per inch: a screen 1920
  // pixels wide gives 28800. Without a screen the width is 0.
  const int screen_twips = screen ? screen->geometry().width() * 15 : 0;
  for (const ToolbarEntry& entry : ParseToolbarLayout(layout, screen_twips)) {
    // Hidden entries are recorded too, so ToolbarEntriesNow gives back the whole layout and not
    // just what the bar shows. Ids below 1 are separators and are stored as -1.
    entries_.push_back({entry.id < 1 ? -1 : entry.id, entry.visible});
    if (entry.id < 1) {
      if (entry.visible) commands_->addSeparator();
      continue;
    }
    const ToolbarButtonInfo& info = *ToolbarButton(entry.id);
    auto* button = new QAction(CommandIcon(info.command), QString::fromStdString(ToolbarButtonCaption(entry.id)), commands_);
    button->setObjectName(QString::fromStdString(ToolbarButtonKey(entry.id)));
    button->setToolTip(QString::fromStdString(ToolbarButtonToolTip(entry.id)));
    button->setVisible(entry.visible);
    button->setData(tags[static_cast<std::size_t>(entry.id)]);
    // The id is copied for the click handler, which runs long after the loop's entry is gone.
    const int id = entry.id;
    connect(button, &QAction::triggered, this, [this, id] { RunButton(id); });
    // A hidden button is still made and recorded, so Button finds it and its state is kept; it
    // just isn't added to the bar.
    buttons_[static_cast<std::size_t>(id)] = button;
    if (entry.visible) commands_->addAction(button);
    RefreshButtonEnabled(id);
  }
}

// Gives null for a number out of range and also for a button that the present layout doesn't
// contain, so callers have to test the result.
QAction* MainBars::Button(int id) const {
  return id >= 1 && id <= kToolbarButtonCount ? buttons_[static_cast<std::size_t>(id)] : nullptr;
}

void MainBars::RefreshButtonEnabled(int id) {
  QAction* button = Button(id);
  if (!button) return;
  // A button does not follow its menu item: greyed or hidden, the item's command still runs from
  // here, and a button that waits for a chart says so when clicked. Only a command this program
  // does not have is grey.
  button->setEnabled(window_->IsBuilt(ToolbarButton(id)->command));
}

void MainBars::SetButtonStatus(int id, bool available) {
  QAction* button = Button(id);
  if (!button) return;
  // The tag 1 means that the button still waits for a chart, and RunButton then shows a message
  // instead of running it. With 2, or with no tag yet, which reads as 0, the command runs. Greying
  // is separate and rests on IsBuilt alone.
  button->setData(available ? 2 : 1);
  RefreshButtonEnabled(id);
}

std::vector<ToolbarEntry> MainBars::ToolbarEntriesNow() const { return entries_; }

void MainBars::RunButton(int id) {
  QAction* button = Button(id);
  if (!button) return;
  // The waiting state is checked first, so a button tagged 1 gives its message without its menu
  // item being looked at.
  const ToolbarButtonInfo& info = *ToolbarButton(id);
  if (button->data().toInt() == 1) {
    ShowMessage(ToolbarButtonToolTip(id) +
                    "\r\n\r\nYou must have at least one calculated chart before you can use this button.",
                kMbIconExclamation, "Halcyra");
    return;
  }
  QAction* item = window_->Action(info.command);
  if (!item || !window_->IsBuilt(info.command)) return;
  // What a click on the menu item runs, also while the item is greyed or hidden (a hidden action
  // cannot be triggered).
  if (item->isEnabled()) item->trigger();
  else Q_EMIT item->triggered(item->isChecked());
}

// The programs are tried in the order of the list, so where several desktops are installed the
// earlier entry wins, whichever is running. The full path that was found is returned with the
// arguments; an empty program name means that none was found, and PanelNowClick tests for that.
static ProgramLaunch DateTimeSettingsProgram() {
  // The desktops' own date and time settings, the first one installed.
  static const std::vector<ProgramLaunch> candidates = {{"gnome-control-center", {"datetime"}},
                                                        {"kcmshell6", {"kcm_clock"}},
                                                        {"kcmshell5", {"clock"}},
                                                        {"cinnamon-settings", {"calendar"}},
                                                        {"xfce4-datetime-settings", {}},
                                                        {"mate-time-admin", {}}};
  for (const ProgramLaunch& candidate : candidates) {
    const QString path = QStandardPaths::findExecutable(QString::fromStdString(candidate.Program));
    if (!path.isEmpty()) return {path.toStdString(), candidate.Arguments};
  }
  return {};
}

// Answers a click on one of the seven boxes: 1 and 2 open the computer's date and time settings, 5
// the zone list, 6 the preferences. Boxes 3, 4 and 7 only show values, and a click on them leaves
// early, without asking for a refresh.
void MainBars::PanelNowClick(int index) {
  if (index == 1 || index == 2) {
    const ProgramLaunch settings = DateTimeSettingsProgram();
    if (settings.Program.empty() || !LaunchProgram(settings)) {
      ShowMessage("No date and time settings program was found on this computer.", kMbIconInformation, "Halcyra");
      return;
    }
  } else if (index == 5) {
    OpenTimeZoneDialog(window_, ZoneText(DefaultPlace().Zone));
    // The list sets the default zone; the place keeps it and the settings file stores it.
    DefaultPlace().Zone = DefaultPlaceZone();
    WriteIniString("Halcyra", "TimeZone", ZoneText(DefaultPlace().Zone));
    SetIfChanged(5, QString::fromStdString(ZoneText(DefaultPlace().Zone)));
  } else if (index == 6) {
    // The place panel opens the preferences on their Places tab; the default place chosen there
    // shows at once in the place, zone and coordinate panels.
    window_->ShowPreferences(10);
    PlaceRecord& place = DefaultPlace();
    // With the blanks trimmed off, a country of nothing but blanks counts as empty, and the place
    // is then shown without a trailing comma.
    place.Place = TrimBlanks(place.Place);
    place.Country = TrimBlanks(place.Country);
    SetIfChanged(6, Q(place.Place + (place.Country.empty() ? "" : ", " + place.Country)));
    SetIfChanged(5, Q(ZoneText(place.Zone)));
    SetIfChanged(7, Q(FormatLatitude(place.Latitude) + "  " + FormatLongitude(place.Longitude)));
  } else {
    return;
  }
  // The next tick redoes the whole planet bar.
  window_->MainTimerTicks = 150;
  window_->update();
}

// Which planet was double-clicked makes no difference: the count is set to a multiple of 150, the
// value at which Tick recomputes the whole bar.
void MainBars::PanelPlanetDblClick(int point) {
  (void)point;
  window_->MainTimerTicks = 150;
  window_->update();
}

void MainBars::RefreshNewsLine() {
  // The text, colour and weight come together from one reading of the news, so they can't
  // disagree. The text and the font are set only where they differ from what the label has.
  const NewsLineLook line = NewsLineOf(News());
  if (news_line_->text() != QString::fromStdString(line.text)) news_line_->setText(QString::fromStdString(line.text));
  SetLabelColour(news_line_, line.colour);
  if (news_line_->font().bold() != line.bold) {
    QFont font = news_line_->font();
    font.setBold(line.bold);
    news_line_->setFont(font);
  }
}

bool MainBars::eventFilter(QObject* watched, QEvent* event) {
  if (watched == commands_ && event->type() == QEvent::MouseButtonDblClick) {
    window_->ShowToolbarEditor();
    return true;
  }
  // The panels answer the left button; a right or middle click on them does nothing.
  const bool left_button = (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick) &&
                           static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
  // The type has been tested before the cast in left_button, as only a mouse event may be read as
  // one. A single click acts when the button is let go.
  if (event->type() == QEvent::MouseButtonRelease && left_button) {
    for (int i = 1; i <= 7; ++i) {
      if (watched == now_[static_cast<std::size_t>(i)]) {
        PanelNowClick(i);
        return true;
      }
    }
  }
  if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    for (int row = 1; row <= 14; ++row) {
      if (watched == settings_[static_cast<std::size_t>(row)] ||
          watched == setting_captions_[static_cast<std::size_t>(row)]) {
        // The cells are numbered from 0 in the window's handler but from 1 in the label arrays. A
        // caption and its value give the same number.
        window_->SettingsCellClick(row - 1);
        return true;
      }
    }
  }
  // A new size or a first showing of any one value label refits all fourteen, so the loop stops at
  // its first match. The event isn't swallowed, as the label still has to deal with it. Showing
  // matters as much as resizing, because texts aren't shortened while their label is hidden.
  if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
    for (int row = 1; row <= 14; ++row) {
      if (watched == settings_[static_cast<std::size_t>(row)]) {
        FitSettingTexts();
        break;
      }
    }
  }
  if (event->type() == QEvent::MouseButtonDblClick && left_button) {
    for (int p = 1; p <= 12; ++p) {
      if (watched == planets_[static_cast<std::size_t>(p)] && planets_[static_cast<std::size_t>(p)]) {
        PanelPlanetDblClick(p);
        return true;
      }
    }
  }
  if (watched == news_line_ && event->type() == QEvent::MouseButtonRelease && left_button) {
    ShowNewsLinks(window_, false, false);
    // The line is read again once the links have been shown, in case its look has changed.
    RefreshNewsLine();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void MainBars::RefreshSettingsPanel() {
  const MainSettingsRecord& m = MainSettings();
  const PointSelectionState& points = PointSelections();
  // Indexed by ProgAngles from 1 to 5; a value outside that range leaves the cell empty and
  // doesn't reach into the table.
  static const char* const kProgressions[] = {"", "SA in Long", "SA in RA", "Naibod in Long", "Naibod in RA",
                                              "Mean Quotidian"};
  const std::string values[] = {
      "",
      points.PointFileName,
      AspectManager().BaseAspectFile(),
      points.AspPntFileName,
      m.PartsFileName,
      AspectManager().PartFile(),
      m.StarFileName,
      AspectManager().StarFile(),
      std::string(ZodiacName(CalcOptions().Ayanamsa)),  // the default zodiac, whatever the current chart's
      m.ProgAngles >= 1 && m.ProgAngles <= 5 ? kProgressions[m.ProgAngles] : "",
      m.ChartFileName,
      m.UseAtlas ? kAtlasName : kPlaceFilesName,
      ColourSchemes()[0].Name,
      ColourSchemes()[1].Name,
      std::to_string(PrintQueue().QueueSize())};
  // The order of the values must match the captions in the constructor, as only the row number
  // ties them together. The full texts are kept here, apart from what the labels show, so a name
  // that was cut comes back whole when the panel gets wider.
  for (int row = 1; row <= 14; ++row) setting_texts_[static_cast<std::size_t>(row)] = values[row];
  // The count is held separately from the file's name, so that shortening cuts the name and not
  // the count.
  points_count_text_ = "  (" + std::to_string(points.DisplayedPoints.GeoCount) + " Points)";
  FitSettingTexts();
}

void MainBars::FitSettingTexts() {
  for (int row = 1; row <= 14; ++row) {
    QLabel* label = settings_[static_cast<std::size_t>(row)];
    std::string text = setting_texts_[static_cast<std::size_t>(row)];
    // File and scheme names end in "..." where they would run past their cell; the point file's
    // name keeps room for its count of points.
    const bool names_a_file = row <= 7 || row == 10 || row == 12 || row == 13;
    const int width = label->contentsRect().width();
    // A label that is hidden or has no width yet can't tell how much fits, so it gets the full
    // text; the filter calls this again when the label is shown or resized.
    if (names_a_file && label->isVisible() && width > 0) {
      const QFontMetrics metrics = label->fontMetrics();
      const auto measure = [&metrics](const std::string& t) {
        return static_cast<double>(metrics.horizontalAdvance(QString::fromStdString(t)));
      };
      // In row 1 the name may take 60 % of the cell, for example 90 of 150 pixels, and the count
      // of points is added after the cut. The width comes from the label's own font through the
      // function passed in.
      text = FitTextWidth(text, row == 1 ? 0.6 * width : width, measure);
      while (!text.empty() && text.back() == ' ') text.pop_back();
    }
    if (row == 1) text += points_count_text_;
    const QString shown = Q(text);
    if (label->text() != shown) label->setText(shown);
  }
}

void MainBars::SetIfChanged(int index, const QString& text) {
  // The bar is rewritten every two seconds: only a changed text is set, so nothing flickers.
  if (now_[static_cast<std::size_t>(index)]->text() != text) now_[static_cast<std::size_t>(index)]->setText(text);
}

// Rewrites the texts that follow the clock or the settings. The angles are worked out for the
// default place, while the date and time shown are the computer's own, so the two may lie in
// different zones.
void MainBars::Tick(int ticks) {
  const PlaceRecord& place = DefaultPlace();
  const float zone = place.Zone.ZoneHours;
  const DateTimeRecord now = NowAsChartTime(zone);
  // The correction goes into the angles only; box 7 shows the latitude as it is stored.
  const double latitude =
      place.Latitude + (CalcOptions().GeocentricLatitude ? GeocentricLatitudeCorrection(place.Latitude) : 0.0);
  const MomentAngles angles = MomentAngleTexts(now.Day, now.Month, now.Year, now.Hour, now.Minute, now.Second,
                                               latitude, place.Longitude, zone, CalcOptions().Ayanamsa);
  SetIfChanged(3, Q(angles.ascendant));
  SetIfChanged(4, Q(angles.midheaven));
  const QDateTime local = QDateTime::currentDateTime();
  QString time = Q(FormatTime(local.time().hour(), local.time().minute(), 0, false, false, false));
  const float own_zone = GetLocalZoneOffset();
  // The computer's zone is written after the time only where it differs from the default place's,
  // which box 5 shows anyway.
  if (std::fabs(own_zone - zone) > 1e-4) time += "  " + Q(FormatZoneOffset(own_zone));
  SetIfChanged(2, time);
  // The order is read from the desktop's short date format by which letter comes first: "M/d/yy"
  // puts the month first, "dd.MM.yy" the day.
  const bool month_first = QLocale().dateFormat(QLocale::ShortFormat).indexOf('M') <
                           QLocale().dateFormat(QLocale::ShortFormat).indexOf('d');
  SetIfChanged(1, Q(NowDateText(local.date().day(), local.date().month(), local.date().year(), month_first)));
  SetIfChanged(5, Q(ZoneText(place.Zone)));
  SetIfChanged(6, Q(place.Place + (place.Country.empty() ? "" : ", " + place.Country)));
  SetIfChanged(7, Q(FormatLatitude(place.Latitude) + "  " + FormatLongitude(place.Longitude)));
  RefreshSettingsPanel();
  // Counts of 30, 60, 90 and 120 redo the Moon alone; 150 and its multiples, and also 0, redo the
  // planets with the phases and eclipses.
  if (ticks % 30 == 0) RefreshPlanets(ticks % 150 == 0);
}

// Computes the positions of the moment in a temporary chart slot and writes them to the planet
// labels and their tips. Without `all` only point 1, the Moon, is redone, and the phase and
// eclipse tips keep their texts.
void MainBars::RefreshPlanets(bool all) {
  const PlaceRecord& place = DefaultPlace();
  const float zone = place.Zone.ZoneHours;
  const int zodiac = CalcOptions().Ayanamsa;
  const DateTimeRecord now = NowAsChartTime(zone);
  // The seconds are left out, so the positions are those of the full minute. Two times are kept
  // from here on: jd_ut in universal time and jd in ephemeris time.
  const double jd_ut = JulianDayAtTime(now.Day, now.Month, now.Year, now.Hour + now.Minute / 60.0 + zone);
  const double jd = jd_ut + GetDeltaT(jd_ut);
  const double offset = zodiac == 1 ? 0.0 : CalcZodiacOffset(zodiac, jd, false);
  int slot = AllocTempChartSlot();
  // With no slot free the bar keeps its present texts until a later refresh.
  if (slot <= 0) return;
  ChartSlot& work = ChartTable(slot);
  work.Record.Zodiac = static_cast<std::uint8_t>(zodiac);
  work.Record.Coordinates = CoordinateCode::kGeocentric;
  // The Moon moves about half a degree an hour, far more than the other points, so it is the one
  // redone at the shorter interval.
  const int last = all ? 12 : 1;
  CalcPlanetPositions(work, 1, last, JulianCenturies1900(jd), offset);
  if (CalcOptions().ParallaxMoonFlag) {
    // Parallax shifts the Moon as seen from the place, so it is applied to positions already
    // computed and needs the place's coordinates.
    ApplyMoonParallax(work, JulianCenturies1900(jd), offset, place.Latitude, place.Longitude);
  }
  for (int p = 1; p <= last; ++p) {
    QLabel* label = planets_[static_cast<std::size_t>(p)];
    if (!label) continue;
    const double lon = work.Longitude[static_cast<std::size_t>(p)];
    const double speed = work.LongitudeSpeed[static_cast<std::size_t>(p)];
    // A planet the ephemeris could not compute has no position to show (its -1 is a mark, not a
    // longitude): it is left off the bar until it can be computed again.
    const bool computed = lon >= 0.0;
    label->setVisible(computed);
    if (!computed) {
      label->clear();
      SetTip(TipOf(label), QString(), QString());
      continue;
    }
    const std::string& name = PointName(p);
    const QString glyph = GlyphText(Glyphs().Point(p));
    // A point without a glyph is shown by the first two letters of its name, or by the whole name
    // if that is shorter.
    label->setText((glyph.isEmpty() ? Q(name.size() >= 2 ? name.substr(0, 2) : name) : glyph) + " " +
                   Q(BarPosition(lon)));
    // Retrograde planets stand out in dark red.
    SetLabelColour(label, speed < 0 ? QColor(128, 0, 0) : QColor(Qt::black));
    const std::string title = name + " in " + SignNames()[static_cast<std::size_t>(SignOfLongitude(lon) - 1)];
    std::string body;
    // From point 5 on the tip tells the stations. The Sun and Moon never turn retrograde, so they
    // get their sign changes instead. StationNotice takes universal time and adds delta T itself,
    // while IngressNotice expects ephemeris time already.
    if (p >= 5) body = StationNotice(p, zodiac, jd_ut, speed, zone);
    if (p == 1 || p == 3) body = IngressNotice(p, lon, jd, place.Latitude, place.Longitude, zone);
    SetTip(TipOf(label), Q(title), Q(body));
  }
  if (all) {
    std::string phases;
    // The phase before the moment is listed first, then the one after it; a search that finds
    // nothing is passed over and the other can still be shown.
    for (bool backward : {true, false}) {
      double found = 0, moon = 0, sun = 0;
      if (!FindLunarPhase(jd, place.Latitude, place.Longitude, -1, 0, backward, 0, 0, true, found, moon, sun)) continue;
      if (found == 0) continue;
      // The remainder brings the difference between Moon and Sun into -180 to 180 degrees, so that
      // 359.9 and 0.1 count as 0.2 apart, a new moon. At a full moon it is near 180.
      const bool new_moon = std::fabs(std::remainder(moon - sun, 360.0)) < 1.0;
      if (!phases.empty()) phases += "\n";
      phases += std::string(new_moon ? "New Moon " : "Full Moon ") + EventText(found, jd, zone, true);
    }
    SetTip(TipOf(phases_), "Nearest Lunar Phases", Q(phases));
    SetTip(TipOf(eclipses_), "Nearest Eclipses", Q(EclipseNotice(jd_ut, zone)));
  }
  // The slot is given back once everything has been read from it, and `work` mustn't be used after
  // this. No path leaves the function between the check for a free slot and here; an early return
  // added there would have to free the slot as well.
  FreeTempChartSlot(slot);
}

}  // namespace hy
