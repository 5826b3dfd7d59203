#include "halcyra/pagedraw/wheel_object.h"

#include "platform/cp1252.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include <QPainter>

#include "halcyra/program/main_settings.h"
#include "halcyra/calc/stations.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/program/rulerships.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/work_slot_calc.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/zodiac.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/extra_points.h"
#include "halcyra/calc/house_systems.h"
#include "halcyra/calc/point_order.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/points_files.h"
#include "halcyra/chartfiles/chart_text_export.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/print_routines.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/pagedraw/chart_pointer.h"
#include "halcyra/pagedraw/device_style.h"
#include "halcyra/pagedraw/placed_glyphs.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/pagedraw/ring_spread.h"
#include "halcyra/pagedraw/wheel_painter.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/pages/page_render.h"
#include "halcyra/wheel/design_checks.h"
#include "halcyra/wheel/display_options.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/wheel_geometry.h"
#include "platform/folders.h"
#include "halcyra/wheel/zodiac_ring.h"

namespace hy {

int& ChartViewWheelType() {
  static int type = 0;
  return type;
}

LastDesignRead& LastWheelDesignRead() {
  static LastDesignRead last;
  return last;
}

WheelDesignRecord BuiltInWheelDesign(int chart_count) {
  // The shape of the shipped single and multi-chart wheels, for when no design file is left.
  WheelDesignRecord d = NewWheelDesign();
  const int charts = std::clamp(chart_count >= 6 ? 1 : chart_count, 1, 2);
  d.NumCharts = static_cast<std::int16_t>(charts);
  d.NumCircles = 5;
  const float radii[5] = {1.0f, 0.86f, 0.72f, 0.45f, 0.38f};
  for (int i = 0; i < kMaxDesignCircles; ++i) {
    d.Radius[static_cast<std::size_t>(i)] = i < 5 ? radii[i] : 0.0f;
    d.Visible[static_cast<std::size_t>(i)] = i < 5 ? -1 : 0;
  }
  for (auto& b : d.HouseLines) b.InnerCircle = b.OuterCircle = 0;
  for (auto& b : d.CuspAnnotation) b.InnerCircle = b.OuterCircle = 0;
  for (auto& b : d.HouseNumbers) b.InnerCircle = b.OuterCircle = 0;
  for (auto& b : d.ZodiacDial) b.InnerCircle = b.OuterCircle = 0;
  for (auto& b : d.Planets) b.InnerCircle = b.OuterCircle = 0;
  for (auto& b : d.ExtraRingPoints) b.InnerCircle = b.OuterCircle = 0;
  d.Zodiac(1, 1) = ZodiacBlock{};
  d.Zodiac(1, 1).InnerCircle = 3;
  d.Zodiac(1, 1).OuterCircle = 2;
  d.Planets[0] = PlanetRingBlock{};
  d.Planets[0].InnerCircle = 4;
  d.Planets[0].OuterCircle = 3;
  d.HouseLines[0].InnerCircle = 5;
  d.HouseLines[0].OuterCircle = 3;
  d.HouseNumbers[0].InnerCircle = 5;
  d.HouseNumbers[0].OuterCircle = 4;
  if (charts == 2) {
    d.Planets[1] = PlanetRingBlock{};
    d.Planets[1].InnerCircle = 2;
    d.Planets[1].OuterCircle = 1;
  }
  d.AspectLines = AspectLineBlock{};
  d.AspectLines.FromCircle = d.AspectLines.ToCircle = 5;
  d.AspectLines.ToChart = static_cast<std::int16_t>(charts);
  ValidateWheelDesign(d);
  return d;
}

WheelDesignRecord ReadObjectDesign(const std::string& file_name, int chart_count, bool dial_wanted,
                                   std::string* problem, bool* unreadable) {
  if (unreadable) *unreadable = false;
  const bool dial = dial_wanted && ChartViewWheelType() == 1;
  const int n = chart_count >= 6 ? 1 : std::clamp(chart_count, 1, 5);
  const std::string base = SafeDataFileName(file_name);
  // A design the user has lost comes back from the shipped designs: the named one, else the default.
  if (!base.empty()) EnsureUserFile(DesignFileName(base, dial, n), kFolderWheelsDials);
  std::string path = ResolveDesignPath(base, dial, n);
  if (path.empty() || !FileExists(path)) {
    const DesignDefaults& defaults = CurrentDesignDefaults();
    EnsureUserFile((dial ? defaults.DialFile : defaults.WheelFile)[static_cast<std::size_t>(n - 1)], kFolderWheelsDials);
    path = ResolveDesignPath(base, dial, n);
  }
  if (!path.empty() && FileExists(path)) {
    // The reader says what is wrong with a file each time it meets it: a page drawn again after
    // the file was damaged, or while it still is, tells why its wheel is missing.
    if (std::optional<WheelDesignRecord> design = ReadWheelDesignFile(path, true)) {
      LastWheelDesignRead() = {file_name, chart_count};
      return *design;
    }
    if (unreadable) *unreadable = true;
  } else if (problem) {
    *problem = "The wheel design " + DesignFileName(file_name.empty() ? "default" : file_name, dial, n) +
               " and the default design are missing; the built-in design is used.";
  }
  return BuiltInWheelDesign(n);
}

namespace {

std::vector<RingPoint> ShownPoints(int slot) {
  std::vector<RingPoint> points;
  if (!IsValidSlot(slot)) return points;
  ChartSlot& s = ChartTable(slot);
  BuildDisplayedPoints(s, false);
  for (int k = 1; k <= s.DisplayedCount && k <= kMaxPoints; ++k) {
    const int p = s.DisplayList[static_cast<std::size_t>(k)];
    if (p < 1 || p > kMaxPoints) continue;
    const double lon = s.Longitude[static_cast<std::size_t>(p)];
    if (lon < 0) continue;
    RingPoint pt;
    pt.Point = p;
    pt.Longitude = lon;
    pt.Retrograde = s.RetroFlag[static_cast<std::size_t>(p)];
    int which = 0;
    double days = 0;
    pt.Station = MainSettings().ShowInWheels && StationProximity(s, p, which, days);
    points.push_back(pt);
  }
  return points;
}

CuspSet CuspsOf(int slot) {
  CuspSet c{};
  if (!IsValidSlot(slot)) {
    for (int h = 1; h <= 12; ++h) c[static_cast<std::size_t>(h)] = 30.0 * (h - 1);
    return c;
  }
  for (int h = 1; h <= 12; ++h) c[static_cast<std::size_t>(h)] = ChartTable(slot).Cusps[static_cast<std::size_t>(h)];
  return c;
}

bool RingPlaced(int inner, int outer) { return outer >= 1 && inner > 0; }

// Spreads a chart's shown points over its own houses, `spacing` degrees apart (at least six: the room
// the drawn glyphs need), and keeps the results in the
// chart slot (display longitudes and how far each drawn cusp moves), where the hit tests read them.
void ExpandChartHouses(ChartSlot& s, const std::vector<RingPoint>& points, const CuspSet& cusps, bool equal_houses,
                       float spacing) {
  PointArray<std::int16_t> list{};
  PointArray<std::int16_t> houses{};
  std::vector<const RingPoint*> sorted;
  for (const RingPoint& pt : points)
    if (pt.Point >= 1 && pt.Point < static_cast<int>(list.size())) sorted.push_back(&pt);
  std::sort(sorted.begin(), sorted.end(), [](const RingPoint* a, const RingPoint* b) { return a->Longitude < b->Longitude; });
  int count = 0;
  for (const RingPoint* pt : sorted) {
    if (count + 1 >= static_cast<int>(list.size())) break;
    list[static_cast<std::size_t>(++count)] = static_cast<std::int16_t>(pt->Point);
    houses[static_cast<std::size_t>(pt->Point)] = static_cast<std::int16_t>(HouseOfLongitude(pt->Longitude, cusps.data()));
  }
  HouseArray<double> c{};
  for (int h = 1; h <= 12; ++h) c[static_cast<std::size_t>(h)] = cusps[static_cast<std::size_t>(h)];
  const bool saved = EqualHouseDisplay();
  EqualHouseDisplay() = equal_houses;
  ExpandHouseSectors(spacing, cusps[1], s.Longitude, s.DisplayLongitude, list, houses, count, c, s.CuspDisplayAngle, true);
  EqualHouseDisplay() = saved;
}

// Puts the displayed-points selection back however the drawing ends.
class SelectionScope {
 public:
  SelectionScope() : saved_(PointSelections().DisplayedPoints) {}
  ~SelectionScope() { PointSelections().DisplayedPoints = saved_; }

 private:
  PointSelection saved_;
};

// Turns the superimposed charts of a wheel for the time it is drawn: every slot gets its own
// longitudes and cusps back however the drawing ends.
class TurnedCharts {
 public:
  void Turn(int slot, double angle) {
    for (const Saved& s : saved_) {
      if (s.Slot == slot) return;
    }
    ChartSlot& c = ChartTable(slot);
    saved_.push_back({slot, c.Longitude, c.Cusps});
    RotateChartPositions(c, angle, NumPoints());
  }
  ~TurnedCharts() {
    for (const Saved& s : saved_) {
      ChartSlot& c = ChartTable(s.Slot);
      c.Longitude = s.Longitude;
      c.Cusps = s.Cusps;
    }
  }

 private:
  struct Saved {
    int Slot;
    decltype(ChartSlot::Longitude) Longitude;
    decltype(ChartSlot::Cusps) Cusps;
  };
  std::vector<Saved> saved_;
};

// What an extra-ring point shows: its symbol when the glyph font has it, else its abbreviation.
QString ExtraRingGlyph(const UserPointRecord& r) {
  // The record's text was read as Windows-1252 characters; the glyph font draws their byte codes.
  const std::string symbol = Utf8ToCp1252(TrimBlanks(r.Symbol));
  bool drawable = !symbol.empty();
  for (unsigned char ch : symbol) drawable = drawable && GlyphCodeIsSymbol(ch);
  if (drawable) return GlyphText(symbol);
  std::string abbreviation = TrimBlanks(r.Abbreviation);
  if (abbreviation.empty()) abbreviation = TrimBlanks(r.Name).substr(0, 3);
  return QString::fromStdString(abbreviation);
}

}  // namespace

std::vector<UserPointRecord> LoadExtraRingPoints(const std::string& file_name) {
  std::string base = SafeDataFileName(TrimBlanks(file_name));
  if (base.empty()) base = SafeDataFileName(TrimBlanks(MainSettings().ExtraFileName));
  if (base.empty()) return {};
  const std::string name = base.size() > 4 && AsciiLower(base.substr(base.size() - 4)) == ".pte" ? base : base + ".pte";
  EnsureUserFile(name, kFolderPointsColors);
  return ReadExtraRingPointFile(MatchFileNameNoCase(FolderPath(kFolderPointsColors) + name))
      .value_or(std::vector<UserPointRecord>{});
}

double WheelSuperimposeAngle(int slot, int anchor_slot) {
  const SuperimposeSettings& s = Superimposition();
  if (s.Mode != 1 && s.Mode != 2) return 0;
  if (!IsValidSlot(slot) || !IsValidSlot(anchor_slot) || slot == anchor_slot) return 0;
  // The chart's superimposition point goes onto the anchor chart's base point.
  const int base_point = s.FirstPoint >= 1 ? s.FirstPoint : 22;
  const int own_point = s.SecondPoint >= 1 ? s.SecondPoint : base_point;
  return SuperimposeRotation(slot, anchor_slot, s.Mode, base_point, own_point);
}

void DrawWheel(QPainter& painter, const WheelDrawRequest& request) {
  const WheelDesignRecord& design = *request.Design;
  PageScalesScope scales_scope;
  SelectionScope selection_scope;
  const double radius = request.Radius;
  PageScales& scales = CurrentPageScales();
  const double design_radius = design.DesignRadius > 0 ? design.DesignRadius : 207.0;
  scales.FontScale = radius / design_radius * 207.0 / 221.0;
  scales.PenScale = radius / design_radius * ((design.ThinPrinterLines != 0 && request.DeviceKind == 2) ? 0.5 : 1.0);
  scales.TextScale = scales.FontScale * 0.95;

  const int charts = std::clamp(request.NumCharts, 1, kMaxDesignCharts);
  const int anchor_place = std::clamp<int>(design.HouseAnchorChart, 1, charts);
  const int anchor_slot = request.Slots[static_cast<std::size_t>(anchor_place)];
  const bool dial = design.DialDegrees != 360.0f || design.Zodiac(1, 1).GlyphType == 4;
  double anchor = 0;
  if (design.FixedAnchor != 0) {
    anchor = design.AnchorDegrees;
  } else if (IsValidSlot(anchor_slot)) {
    anchor = ChartTable(anchor_slot).Cusps[1];
  }
  const WheelProjector wheel(QPointF(request.CentreX, request.CentreY), radius, anchor);
  RingDrawContext context;
  context.device = request.DeviceKind;
  context.pen_scale = scales.PenScale;
  context.device_color = [](std::uint32_t c) { return DeviceColor(c); };
  context.fill_color = [](std::uint32_t c) { return MonoPrintColor(c); };
  context.colour_output = PageOutput().ColourOutput;
  context.fill_allowed = true;
  // Constellation rings and the dignity-table divisions read the tables the start-up filled.
  context.constellation_starts = &ProgramTables().ConstellationStarts;
  context.dignity_code = [](int degree, int which) {
    const auto& row = RulershipTables().DegreeDignities[static_cast<std::size_t>(std::clamp(degree, 0, 359) + 1)];
    return static_cast<char>(row[static_cast<std::size_t>(std::clamp(which, 1, 2) - 1)]);
  };
  // The extra ring's points of each chart whose design places that ring: the file is read once per
  // wheel, the positions taken before any superimposition turns the chart (a star keeps its place).
  std::array<std::vector<RingPoint>, 6> ring_points;
  std::vector<UserPointRecord> ring_file;
  // The ring's points are numbered by their place in what the Interpretations window lists for the
  // chart, the points that could be placed; a point of the file that cannot be placed takes no number.
  std::vector<std::string> ring_names;
  for (int i = 1; i <= std::clamp(request.NumCharts, 1, kMaxDesignCharts); ++i) {
    const PlanetRingBlock& b = design.ExtraRingPoints[static_cast<std::size_t>(i - 1)];
    const int slot = request.Slots[static_cast<std::size_t>(i)];
    if (!RingPlaced(b.InnerCircle, b.OuterCircle)) {
      RecordExtraRingPoints(slot, {});
      continue;
    }
    if (ring_file.empty()) ring_file = LoadExtraRingPoints(request.ExtraRingFile);
    if (!IsValidSlot(slot)) continue;
    std::vector<ExtraRingPoint> shown;  // what the Interpretations window offers for this chart
    for (std::size_t k = 0; k < ring_file.size(); ++k) {
      BodyPosition pos;
      CalcExtraPoints(slot, ring_file[k], pos);
      if (pos.Longitude < 0) continue;
      const double lon = Norm360(pos.Longitude);
      shown.push_back({TrimBlanks(ring_file[k].Name), HouseOfLongitude(lon, ChartTable(slot).Cusps), lon});
      RingPoint rp;
      rp.Longitude = lon;
      rp.Retrograde = pos.LongitudeSpeed < 0;
      rp.OwnGlyph = ExtraRingGlyph(ring_file[k]);
      rp.OwnColour = ring_file[k].SymbolColour;
      rp.RingEntry = static_cast<int>(shown.size());
      ring_points[static_cast<std::size_t>(i)].push_back(rp);
    }
    if (ring_names.empty())
      for (const ExtraRingPoint& e : shown) ring_names.push_back(e.Name);
    RecordExtraRingPoints(slot, std::move(shown));
  }
  // Superimposition: each chart other than the anchor is turned so that its superimposition point
  // falls on the anchor's base point. Unless the superimposed positions are to be shown, its texts
  // keep its own degrees and its own zodiac rings turn with it.
  const bool show_imposed = MainSettings().ShowImposed != 0;
  std::array<double, 6> turned_by{};
  TurnedCharts turned;
  const int charts_drawn = std::clamp(request.NumCharts, 1, kMaxDesignCharts);
  for (int i = 1; i <= charts_drawn && charts_drawn > 1; ++i) {
    const int slot = request.Slots[static_cast<std::size_t>(i)];
    const double angle = WheelSuperimposeAngle(slot, anchor_slot);
    if (angle > 0) {
      turned_by[static_cast<std::size_t>(i)] = angle;
      turned.Turn(slot, angle);
    }
  }
  context.rotation_offset = [anchor_slot, &turned_by, show_imposed](int zodiac_type, int chart) {
    // A sidereal ring around a tropical chart takes the ayanamsa of the sidereal setting.
    double offset = WheelRotationOffset(zodiac_type, anchor_slot, DriverOptions().SidAyanamsa);
    if (!show_imposed && chart >= 1 && chart <= kMaxDesignCharts) offset -= turned_by[static_cast<std::size_t>(chart)];
    return offset;
  };
  // A filled sign ring with an invisible edge would let the fill leak: fill only closed rings.
  for (int c = 1; c <= design.NumCharts && c <= kMaxDesignCharts; ++c) {
    for (int ring = 1; ring <= 2; ++ring) {
      const ZodiacBlock& z = design.Zodiac(c, ring);
      if (RingPlaced(z.InnerCircle, z.OuterCircle) && z.FillSigns != 0) {
        if (design.Visible[static_cast<std::size_t>(z.InnerCircle - 1)] == 0 ||
            design.Visible[static_cast<std::size_t>(z.OuterCircle - 1)] == 0)
          context.fill_allowed = false;
      }
    }
  }
  // A printed wheel takes a while: the print-progress window says which stage it is at.
  const bool printing = request.DeviceKind == 2;
  if (printing) ShowStatusText("Drawing wheel frame...");
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  DrawDesignCircles(painter, design, wheel, context);
  DrawZodiacRing(painter, design, wheel, context);

  WheelPainter wp(painter, design, wheel, context);
  DrawnWheelRecord record;
  record.PageSlot = request.PageSlot;
  record.Centre = wheel.centre();
  record.Radius = radius;
  record.Dial = dial;
  record.TurnedBy = turned_by;
  record.ExtraRingNames = ring_names;
  std::array<std::vector<RingPoint>, 6> chart_points;
  const bool equal_houses = !dial && !DisplayOptions().ProportionalHouses();
  // Equal-house display: the anchor chart's houses become 30-degree sectors from its cusp 1 and every
  // longitude of every chart (points, other charts' cusps, aspect line ends) keeps its share of the
  // anchor house it falls in; house number and house both come from that one chart.
  const CuspSet anchor_cusps = CuspsOf(anchor_slot);
  auto equal_angle = [&anchor_cusps](double lon) {
    return Norm360(EqualHousePositionOf(HouseOfLongitude(lon, anchor_cusps.data()), lon, anchor_cusps.data()));
  };
  std::string name_in_force;
  bool read_any = false;
  for (int i = 1; i <= charts; ++i) {
    const int slot = request.Slots[static_cast<std::size_t>(i)];
    if (!IsValidSlot(slot) || ChartTable(slot).ChartId == 0 && ChartTable(slot).Longitude[1] == 0) continue;
    ChartSlot& s = ChartTable(slot);
    // Houses: the chart's own when it has a house ring of its own, else the anchor chart's.
    const bool own_houses = RingPlaced(design.HouseLines[WheelDesignRecord::RingIndex(i, 1)].InnerCircle,
                                       design.HouseLines[WheelDesignRecord::RingIndex(i, 1)].OuterCircle) ||
                            RingPlaced(design.HouseLines[WheelDesignRecord::RingIndex(i, 2)].InnerCircle,
                                       design.HouseLines[WheelDesignRecord::RingIndex(i, 2)].OuterCircle);
    const CuspSet real_cusps = CuspsOf(own_houses ? slot : anchor_slot);
    CuspSet cusps = real_cusps;
    const double turn = turned_by[static_cast<std::size_t>(i)];
    CuspSet cusp_texts = real_cusps;
    if (own_houses && turn > 0 && !show_imposed) {
      for (int h = 1; h <= 12; ++h) cusp_texts[static_cast<std::size_t>(h)] = Norm360(real_cusps[static_cast<std::size_t>(h)] - turn);
    }
    if (equal_houses) {
      for (int h = 1; h <= 12; ++h) cusps[static_cast<std::size_t>(h)] = equal_angle(real_cusps[static_cast<std::size_t>(h)]);
    }
    // Another chart's (or a dial's) Ascendant and MC are ring points, not cusps.
    const bool saved_asc = s.CuspOneIsAscendant, saved_mc = s.CuspTenIsMidheaven;
    if (i != anchor_place || dial) s.CuspOneIsAscendant = s.CuspTenIsMidheaven = false;
    const std::string override_name = SafeDataFileName(TrimBlanks(request.PointFiles[static_cast<std::size_t>(i)]));
    const std::string slot_name = TrimBlanks(s.SelectionName);
    const std::string wanted = override_name.empty() ? slot_name : override_name;
    // An event or transit chart around another chart shows only the points that are also in the
    // transit point selection; the next chart then reads its own selection again.
    const bool transit = charts > 1 && i != anchor_place && IsEventOrTransitChart(slot);
    if (transit || (i == 1 ? !wanted.empty() : wanted != name_in_force)) {
      const std::string used = LoadChartPointSelection(slot, override_name, transit ? "|" : name_in_force);
      if (!used.empty() || wanted.empty()) read_any = true;
      name_in_force = wanted;
      if (transit) {
        IntersectPointSelection(PointSelections().DisplayedPoints, PointSelections().TransitingPoints);
        name_in_force = "|";
      }
    }
    chart_points[static_cast<std::size_t>(i)] = ShownPoints(slot);
    for (RingPoint& pt : chart_points[static_cast<std::size_t>(i)]) {
      if (equal_houses) pt.DrawAngle = equal_angle(pt.Longitude);
      if (turn > 0 && !show_imposed) pt.TextLongitude = Norm360(pt.Longitude - turn);
    }
    // House expansion: a house too narrow for its glyphs pushes its cusp lines aside so that each
    // glyph stays inside its own house sector. The shifts depend on the room the ring's glyphs
    // need, so the ring works them out and the house lines are drawn after it.
    // A chart whose moment could not be calculated has no cusps: its ring stays without house
    // lines, cusp degrees or house numbers rather than showing them all at 0° Aries. Planets the
    // ephemeris could not give take nothing from the houses, which need no ephemeris file.
    const bool has_houses = ChartHasHouses(s);
    const bool expand = has_houses && design.DialDegrees == 360.0f && own_houses && !dial && DisplayOptions().HouseExpansion();
    s.CuspDisplayAngle.fill(0.0f);
    const CuspSet annotated = cusps;  // the cusp degrees stay written at the cusps themselves
    if (printing && design.DialDegrees == 360.0f) ShowStatusText("Drawing houses...");
    if (printing) ShowStatusText("Drawing planets...");
    if (expand) {
      const std::vector<RingPoint>& own = chart_points[static_cast<std::size_t>(i)];
      wp.KeepGlyphsInHouseSectors([&s, &own, &cusps, real_cusps, equal_houses](double gap) {
        ExpandChartHouses(s, own, real_cusps, equal_houses, static_cast<float>(std::max(6.0, gap)));
        for (int h = 1; h <= 12; ++h)
          cusps[static_cast<std::size_t>(h)] = Norm360(cusps[static_cast<std::size_t>(h)] + s.CuspDisplayAngle[static_cast<std::size_t>(h)]);
        HouseSectors sectors{cusps, {}};
        for (const RingPoint& pt : own) {
          const bool spread = pt.Point >= 1 && pt.Point < static_cast<int>(s.DisplayLongitude.size());
          sectors.Angles.push_back(spread ? Norm360(s.DisplayLongitude[static_cast<std::size_t>(pt.Point)])
                                          : (pt.DrawAngle >= 0 ? pt.DrawAngle : pt.Longitude));
        }
        return sectors;
      });
    } else if (has_houses && design.DialDegrees == 360.0f) {
      wp.DrawHouseLines(i, cusps);
      wp.DrawCuspAnnotation(i, cusps, cusp_texts);
      wp.DrawHouseNumbers(i, cusps);
    }
    std::vector<PlacedGlyph> glyphs = wp.DrawPlanetRing(i, chart_points[static_cast<std::size_t>(i)]);
    if (expand) {
      wp.KeepGlyphsInHouseSectors(nullptr);
      wp.DrawHouseLines(i, cusps);
      wp.DrawCuspAnnotation(i, annotated, cusp_texts);
      wp.DrawHouseNumbers(i, cusps);
    }
    for (PlacedGlyph& g : glyphs) {
      g.ChartSlot = slot;
      record.Glyphs.push_back(g);
    }
    std::vector<RingPoint>& extra = ring_points[static_cast<std::size_t>(i)];
    if (!extra.empty()) {
      for (RingPoint& pt : extra) {
        if (turn > 0) {
          pt.Longitude = Norm360(pt.Longitude + turn);
          if (!show_imposed) pt.TextLongitude = Norm360(pt.Longitude - turn);
        }
        if (equal_houses) pt.DrawAngle = equal_angle(pt.Longitude);
      }
      std::sort(extra.begin(), extra.end(), [](const RingPoint& a, const RingPoint& b) { return a.Longitude < b.Longitude; });
      for (PlacedGlyph& g : wp.DrawPointRing(i, extra)) {
        g.ChartSlot = slot;
        record.RingGlyphs.push_back(g);
      }
    }
    s.CuspOneIsAscendant = saved_asc;
    s.CuspTenIsMidheaven = saved_mc;
  }
  (void)read_any;
  if (dial) {
    const int pslot = IsValidSlot(request.PointerSlot) ? request.PointerSlot : request.Slots[1];
    wp.DrawChartPointer(pslot, chart_points[1], request.PointerPosition, MainSettings().DialOrb);
  } else {
    const AspectLineBlock& a = design.AspectLines;
    if (a.FromCircle != 0 && a.ToCircle != 0) {
      const int from = std::clamp<int>(a.FromChart, 1, charts), to = std::clamp<int>(a.ToChart, 1, charts);
      const int from_slot = request.Slots[static_cast<std::size_t>(from)];
      const int to_slot = request.Slots[static_cast<std::size_t>(to)];
      if (printing) ShowStatusText("Drawing aspect lines...");
      if (IsValidSlot(from_slot) && IsValidSlot(to_slot)) {
        // A chart's extra-ring points take part in its lines and ticks after its own points.
        auto joined = [&](int place) {
          std::vector<RingPoint> all = chart_points[static_cast<std::size_t>(place)];
          const auto& extra = ring_points[static_cast<std::size_t>(place)];
          all.insert(all.end(), extra.begin(), extra.end());
          return all;
        };
        const std::vector<RingPoint> fp = joined(from);
        if (from == to) {
          record.AspectLines = wp.DrawAspectLines(from_slot, from_slot, fp, fp, kOrbNatal);
        } else {
          record.AspectLines = wp.DrawAspectLines(from_slot, to_slot, fp, joined(to),
                                                  IsEventOrTransitChart(to_slot) ? kOrbTransiting : kOrbNatal);
        }
        for (DrawnAspectLine& l : record.AspectLines) {
          l.FromPlace = from;
          l.ToPlace = to;
        }
      }
    }
    DrawCentreDisc(painter, design, wheel, context);
    wp.RedrawOuterCircle();
  }
  painter.restore();
  record.TextBoxes = wp.TextBoxes();
  record.CuspTextBoxes = wp.CuspTextBoxes();
  record.PointerTextBoxes = wp.PointerTextBoxes();
  record.PointerLine = wp.PointerLine();
  record.HouseLines = wp.HouseLineSegments();
  RecordDrawnWheel(std::move(record));
}

bool DrawWheelPageObject(const PageDrawArgs& args, int chart_slot, double pointer_position,
                         WheelGeometry& geometry, std::string& error) {
  const PageObject& object = args.object;
  const PageOutputState& out = PageOutput();
  const int charts = std::clamp<int>(object.NumCharts(), 1, kMaxDesignCharts);
  std::string problem;
  bool unreadable = false;
  const WheelDesignRecord design = ReadObjectDesign(object.WheelFile(), charts, true, &problem, &unreadable);
  if (unreadable) {
    // The design reader has said what is wrong with the file; the page ends here, as at any object
    // that cannot be drawn (no run-time error stands behind it: the description of error 0).
    error = ErrorDescription(0);
    return false;
  }
  if (!problem.empty()) {
    static std::set<std::string> told;  // once per run, not at every redraw
    if (told.insert(problem).second) ShowMessage(problem, kMbOk | kMbIconExclamation, "Wheel Design");
  }
  // Centre and radius in the drawing area; the circle is pushed inside it, never shrunk.
  const double left = out.DrawLeft, top = out.DrawTop, width = out.DrawWidth, height = out.DrawHeight;
  if (width <= 0 || height <= 0) {
    error = "The page has no drawing area.";
    return false;
  }
  double x = std::nearbyint(left + width * object.Origin(1));
  double y = std::nearbyint(top + height * object.Origin(2));
  const double radius = std::floor(std::min(width * object.Length(1) / 2, height * object.Length(2) / 2));
  if (radius < 2) {
    error = "The wheel object is too small to draw.";
    return false;
  }
  if (x - radius < left) x = left + radius;
  if (x + radius > left + width) x = left + width - radius;
  if (y - radius < top) y = top + radius;
  if (y + radius > top + height) y = top + height - radius;

  WheelDrawRequest request;
  request.Design = &design;
  request.NumCharts = std::min<int>(charts, std::max<int>(1, design.NumCharts));
  for (int i = 1; i <= request.NumCharts; ++i) {
    const int position = object.ChartNum(i);
    int slot = position >= 1 && position < static_cast<int>(args.chart_slots.size())
                   ? args.chart_slots[static_cast<std::size_t>(position)]
                   : 0;
    request.Slots[static_cast<std::size_t>(i)] = slot;
    request.PointFiles[static_cast<std::size_t>(i)] = object.PointsFile(i);
  }
  request.ExtraRingFile = object.GenericFile();
  request.CentreX = x;
  request.CentreY = y;
  request.Radius = radius;
  request.DeviceKind = args.device_kind;
  // Only the screen's picture keeps what was drawn where: a copy or a print of a shown page
  // draws with its slot's charts and pointer but leaves the screen's hit tests alone.
  request.PageSlot = args.device_kind == kOutputScreen ? args.page_slot : 0;
  request.PointerPosition = pointer_position;
  // The pointer follows the chart the user chose for it; the wheel's charts stay where the page puts them.
  request.PointerSlot = IsValidSlot(chart_slot) ? chart_slot : request.Slots[1];
  DrawWheel(args.painter, request);

  geometry.CentreX = static_cast<int>(x);
  geometry.CentreY = static_cast<int>(y);
  geometry.Radius = static_cast<int>(radius);
  const int n = std::clamp<int>(design.NumCircles, 1, kMaxDesignCircles);
  geometry.InnerRadius = static_cast<int>(std::lrint(radius * design.Radius[static_cast<std::size_t>(n - 1)]));
  return true;
}

}  // namespace hy
