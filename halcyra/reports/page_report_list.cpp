/*
 * Builds the ready-made report pages as lists of placements and turns such a list into rectangles
 * on a page. Add appends each page to the one static list and puts the chart details box first, so
 * the anchor numbers written in BuildPageReportList count that box as placement 1.
 * LayoutPageReport takes the object sizes from its caller and works in page fractions. It walks
 * the placements once, in order, so an anchor has to name an earlier placement.
 */
#include "halcyra/reports/page_report_list.h"

#include <initializer_list>

#include "halcyra/pages/page_object_class.h"

namespace hy {

namespace {

std::string TypeText(int type, bool full_name) {
  const PageObjectClass* c = PageObjectTypes().Class(type);
  if (!c) return {};
  return full_name ? c->FullName() : c->Description();
}

PageReportPlacement Place(int type, int below, float x = 0.0f, int align = 2, int x_anchor = 0, int edge = 2,
                          float gap = 0.02f) {
  PageReportPlacement p;
  FillReportPlacement(p, type, below, gap, x_anchor, edge, x, align);
  return p;
}

// Slot 0 stays unused and slot 64 holds `last` apart from the list, so `columns` may have at most
// 63 numbers. Place has already zeroed the slots left over.
PageReportPlacement WithColumns(PageReportPlacement p, std::initializer_list<int> columns, int last = 0) {
  int k = 1;
  for (int c : columns) p.Columns[k++] = static_cast<std::uint8_t>(c);
  p.Columns[64] = static_cast<std::uint8_t>(last);
  return p;
}

// The callers' own placements start at number 2: in "Modulus Sort", Place(34, 2) hangs below the
// list, not below the details box.
void Add(const std::string& long_name, const std::string& short_name, std::vector<PageReportPlacement> rest) {
  PageReportEntry e;
  e.LongName = long_name;
  e.ShortName = short_name;
  e.Placements.push_back(Place(15, 0));  // the boxed chart details, centred at the top
  for (auto& p : rest) e.Placements.push_back(p);
  PageReportList().push_back(std::move(e));
}

}  // namespace

std::vector<PageReportEntry>& PageReportList() {
  static std::vector<PageReportEntry> list;
  return list;
}

void FillReportPlacement(PageReportPlacement& placement, int object_type, int y_anchor, float y_gap, int x_anchor,
                         int x_anchor_edge, float x_offset, int align) {
  placement.ObjectType = static_cast<std::int16_t>(object_type);
  placement.YAnchor = static_cast<std::int16_t>(y_anchor);
  placement.YGap = y_gap;
  placement.XAnchor = static_cast<std::int16_t>(x_anchor);
  placement.XAnchorEdge = static_cast<std::int16_t>(x_anchor_edge);
  placement.XOffset = x_offset;
  placement.Align = static_cast<std::int16_t>(align);
  placement.Columns.fill(0);
}

void AddObjectPageReport(int object_type, int& entry_count, const std::string& short_name) {
  ++entry_count;
  Add(TypeText(object_type, false), short_name.empty() ? TypeText(object_type, true) : short_name,
      {Place(object_type, 1)});
}

// Clearing first lets a repeated call rebuild the list instead of doubling it, but references to
// old entries go stale. The order of the calls fixes the entry numbers.
void BuildPageReportList() {
  PageReportList().clear();
  Add("Station Positions and Dates", "Stations", {WithColumns(Place(12, 1), {1, 56, 54, 49, 50, 47, 48})});
  Add("Rise/Set Times", "Rise/Set Times", {WithColumns(Place(12, 1), {1, 4, 29, 30, 31, 32}, 29)});
  Add("Gauquelin Sectors", "Gauq. Sectors", {WithColumns(Place(12, 1), {1, 4, 33, 24, 25}, 24)});
  Add("Modulus Sort", "Modulus Sort", {WithColumns(Place(12, 1), {1, 4, 16}, 16), Place(34, 2)});
  // Two columns, with right edges at 0.44 and left edges at 0.46. Anchors 3, 5 and 7 are the
  // right-hand boxes, so the height of the right column sets where each next row starts.
  Add("Balances - Graphical & Tabular", "Chart Balances",
      {Place(27, 1, 0.44f, 1), Place(30, 1, 0.46f, 0), Place(26, 3, 0.44f, 1), Place(29, 3, 0.46f, 0),
       Place(28, 5, 0.44f, 1), Place(31, 5, 0.46f, 0), Place(25, 7)});
  Add("House Cusps and Almutens", "House Cusps", {Place(18, 1, 0.49f, 1), Place(19, 1, 0.51f, 0)});
  Add("Nearest Lunar Phases and Eclipses", "Phases/Eclipses", {Place(54, 1, 0, 2, 1, 2), Place(53, 2, 0, 2, 1, 2)});
  Add(TypeText(20, false), "Essential Dignities", {Place(20, 1)});
  Add("Planetary Hour/Day, Hylegs, Considerations, Mut Receptions", "Further Dignities",
      {Place(14, 1), Place(37, 2, 0.05f, 0), Place(72, 2, 0.95f, 1), Place(39, 4, 0.05f, 0), Place(43, 4, 0.51f, 2),
       Place(38, 4, 0.95f, 1)});
  Add("AstroDyne Planets & Aspects", "AstroDyne Plan&Asp",
      {Place(81, 1, 0, 2, 0, 2, 0.01f), Place(86, 2, 0.1f, 0, 0, 2, 0.01f), Place(87, 2, 0.5f, 2, 0, 2, 0.01f),
       Place(88, 2, 0.9f, 1, 0, 2, 0.01f)});
  Add("AstroDyne Houses", "AstroDyne Houses", {Place(82, 1, 0.07f, 0), Place(84, 1, 0.93f, 1)});
  Add("AstroDyne Signs", "AstroDyne Signs", {Place(83, 1, 0.07f, 0), Place(85, 1, 0.93f, 1)});
  // The list takes its right edge from that of the details box (anchor 1, edge 1, align 1).
  Add("Declination Table & Strip", "Declinations",
      {Place(74, 1, 0.25f, 2), WithColumns(Place(12, 1, 0, 1, 1, 1), {1, 38, 55, 57}, 38)});
  Add("Closest Aspects", "Aspects - Closest", {WithColumns(Place(32, 1), {1, 2, 4, 5, 6, 7, 8}), Place(23, 2)});
  int count = static_cast<int>(PageReportList().size());
  const std::pair<int, const char*> singles[] = {
      {35, "Midpoint Trees"},   {76, "Planetary Hours"},  {36, "Almuten Scores"},       {45, "Firdaria"},
      {46, "Firdaria (variant)"}, {59, "Vedic Dasas"},    {77, "Nakshatras"},           {62, "Arabic Mansions"},
      {78, "Chinese Mansions"}, {64, "Direction of Divisions"}, {91, "Zodiacal Releasing"}};
  for (const auto& [type, name] : singles) AddObjectPageReport(type, count, name);
  Add("Chinese, 36Yr etc...", "Miscellaneous", {Place(60, 1), Place(79, 2)});
  // Read again because Add, unlike AddObjectPageReport, does not advance the count.
  count = static_cast<int>(PageReportList().size());
  AddObjectPageReport(89, count, "Temperaments");
}

std::vector<PlacedRect> LayoutPageReport(const PageReportEntry& entry,
                                         const std::vector<std::pair<double, double>>& sizes) {
  std::vector<PlacedRect> out;
  for (std::size_t i = 0; i < entry.Placements.size(); ++i) {
    const PageReportPlacement& p = entry.Placements[i];
    const double w = i < sizes.size() ? sizes[i].first : 0.0;
    const double h = i < sizes.size() ? sizes[i].second : 0.0;
    double y = p.YGap;
    // `out` holds just the placements already laid out, so an anchor to a later one is ignored and
    // the gap counts from the top. With box 1 at 0.02 and 0.10 high, placement 2 starts at 0.12 +
    // 0.02 = 0.14.
    if (p.YAnchor > 0 && p.YAnchor <= static_cast<int>(out.size()))
      y += out[p.YAnchor - 1].top + out[p.YAnchor - 1].height;
    double x = p.XOffset;
    if (p.XAnchor > 0 && p.XAnchor <= static_cast<int>(out.size())) {
      const PlacedRect& a = out[p.XAnchor - 1];
      x += p.XAnchorEdge == 0 ? a.left : p.XAnchorEdge == 1 ? a.left + a.width : a.left + a.width / 2;
    }
    PlacedRect r{0, y, w, h};
    // An x of 0 is a real left edge here, but for the other two alignments it stands for the
    // page's right edge or centre: width 0.4 centred gives left 0.3.
    if (p.Align == 0) r.left = x;
    else if (p.Align == 1) r.left = (x <= 0 ? 1.0 : x) - w;
    else r.left = (x <= 0 ? 0.5 : x) - w / 2;
    out.push_back(r);
  }
  return out;
}

}  // namespace hy
