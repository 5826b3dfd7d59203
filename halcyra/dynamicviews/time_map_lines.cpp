/*
 * Keeps a map row in two layers: the shared transit group table, and a window's order, where a
 * display position holds a line number and a parallel list holds its mark. Moving and deleting
 * rewrite only the order and the shared line count, so line numbers still index the unchanged
 * group starts. A line number becomes a report line through MapLineFirstReportLine, and a report
 * line is what the label routine takes. The label is built left to right, each printed piece
 * advancing the output's CurrentX for the next.
 */
#include "halcyra/dynamicviews/time_map_lines.h"

#include <string>

#include <QString>

#include "halcyra/aspects/aspect_set.h"
#include "halcyra/dynamic/dynamic_points.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamicviews/time_map_output.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/system_services.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/glyph_set.h"

namespace hy {

// Looks up in two steps, line to first hit and hit to report line, checking each index against its
// own vector. After ClearTimeMapModel both vectors have size 1, so any k gives 0.
int MapLineFirstReportLine(int k) {
  const std::vector<int>& first = MapLineFirstHit();
  const std::vector<int>& hits = MapHitLines();
  if (k < 1 || k >= static_cast<int>(first.size())) return 0;
  const int j = first[static_cast<std::size_t>(k)];
  if (j < 1 || j >= static_cast<int>(hits.size())) return 0;
  return hits[static_cast<std::size_t>(j)];
}

void ClearTimeMapModel() {
  MapLineCount() = 0;
  MapHitCount() = 0;
  // One element remains because slot 0 is a placeholder for 1-based indexes; an empty vector would
  // break that convention.
  MapLineFirstHit().assign(1, 0);
  MapHitLines().assign(1, 0);
}

// Sizes both lists to count + 1 so that positions start at 1: a count of 3 gives 0, 1, 2, 3. A
// negative count is treated as none.
void ResetMapLineOrder(TimeMapOrder& order, int count) {
  if (count < 0) count = 0;
  order.LineOrder.assign(static_cast<std::size_t>(count + 1), 0);
  for (int i = 1; i <= count; ++i) order.LineOrder[static_cast<std::size_t>(i)] = i;
  order.LineMarked.assign(static_cast<std::size_t>(count + 1), false);
}

// Takes the line out at a, shifts the lines between by one place towards a, and puts it back at b.
// From 1 2 3 4, moving 1 to 3 gives 2 3 1 4, and moving 4 to 2 gives 1 4 2 3. Positions outside
// the list change nothing.
void MoveMapLine(TimeMapOrder& order, int a, int b) {
  const int n = static_cast<int>(order.LineOrder.size()) - 1;
  if (a == b || a < 1 || b < 1 || a > n || b > n) return;
  const int kept_line = order.LineOrder[static_cast<std::size_t>(a)];
  const bool kept_mark = order.LineMarked[static_cast<std::size_t>(a)];
  const int s = b > a ? 1 : -1;
  for (int i = a; i != b; i += s) {
    order.LineOrder[static_cast<std::size_t>(i)] = order.LineOrder[static_cast<std::size_t>(i + s)];
    order.LineMarked[static_cast<std::size_t>(i)] = order.LineMarked[static_cast<std::size_t>(i + s)];
  }
  order.LineOrder[static_cast<std::size_t>(b)] = kept_line;
  order.LineMarked[static_cast<std::size_t>(b)] = kept_mark;
}

int DeleteMarkedMapLines(TimeMapOrder& order) {
  // The smaller of the two bounds keeps the loops inside the order vector if it is shorter than
  // the model, and off positions beyond the current line count.
  const int count = std::min(MapLineCount(), static_cast<int>(order.LineOrder.size()) - 1);
  int n = 0;
  for (int p = 1; p <= count; ++p) n += order.LineMarked[static_cast<std::size_t>(p)] ? 1 : 0;
  if (n == 0) {
    ShowMessage("No lines have been selected for deletion. You must click on lines to mark them for deletion first.",
                kMbIconInformation, "Cannot Delete");
    return 0;
  }
  if (ShowMessage(std::to_string(n) +
                      " lines have been selected for deletion. Are you sure that you wish to delete them?",
                  kMbOkCancel | kMbIconQuestion, "Confirm Deletion") != kIdOk)
    return 0;
  // Closes the gaps in place; `to` never overtakes p, so no entry is overwritten before it is
  // read. With position 2 of 1 2 3 4 marked, the list becomes 1 3 4. Marks need no shifting: those
  // that were set are cleared and the rest are already false.
  int to = 1;
  for (int p = 1; p <= count; ++p) {
    if (order.LineMarked[static_cast<std::size_t>(p)]) {
      order.LineMarked[static_cast<std::size_t>(p)] = false;
      continue;
    }
    order.LineOrder[static_cast<std::size_t>(to++)] = order.LineOrder[static_cast<std::size_t>(p)];
  }
  // This is a reference into the shared group table, so other readers see the lower count too. The
  // order vector keeps its length, so the count, not the vector's size, tells which positions are
  // in use.
  MapLineCount() -= n;
  return n;
}

namespace {

constexpr std::uint32_t kBlue = Rgb(0, 0, 255);
constexpr std::uint32_t kMagenta = Rgb(255, 0, 255);
constexpr std::uint32_t kGreen = Rgb(0, 128, 0);

// Points outside 0..100 have no entry read from the colour table and come out black.
std::uint32_t PointColour(int p) {
  return p >= 0 && p <= 100 ? ColourTables().PointColours[static_cast<std::size_t>(p)] : 0u;
}

// One piece of the label: colour through the device (on paper only when colours are printed), and
// on screen with bold off for the pieces that are not bold.
struct LabelWriter {
  MapOutput& out;
  bool printer;
  int print_colours;
  // A plain piece switches bold off and then on again on screen, without looking at the earlier
  // state, so the caller is expected to have bold on. With two or fewer print colours the fore
  // colour stays as it was.
  void Piece(const std::string& glyph, std::uint32_t colour, bool plain) {
    if (!printer || print_colours > 2) out.SetForeColor(MapDeviceColor(colour, out.BackColor()));
    if (plain && !printer) out.SetBold(false);
    out.Print(GlyphText(glyph));
    if (plain && !printer) out.SetBold(true);
  }
  void Text(const std::string& text, std::uint32_t colour, bool plain) {
    if (!printer || print_colours > 2) out.SetForeColor(MapDeviceColor(colour, out.BackColor()));
    if (plain && !printer) out.SetBold(false);
    out.Print(QString::fromStdString(text));
    if (plain && !printer) out.SetBold(true);
  }
};

// Trailing blanks would still advance CurrentX and push the following letter away from the glyph.
std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The glyphs of a point: one chart point, a midpoint of two, or the point's own characters.
void DrawPoint(LabelWriter& w, const DynamicPoint& p, bool mover) {
  if (p.PType() == kDynChartPoint) {
    if (mover) w.Text(" ", 0, false);
    w.Piece(Glyphs().Point(p.P1()), PointColour(p.P1()), false);
  } else if (p.PType() == kDynMidpoint) {
    w.Piece(Glyphs().Point(p.P1()), PointColour(p.P1()), true);
    w.Text("/", 0, true);
    w.Piece(Glyphs().Point(p.P2()), PointColour(p.P2()), true);
  } else {
    w.Piece(TrimRight(p.SymChars()), 0, true);
  }
}

}  // namespace

// Works out the second point and the font size first, then prints mover, method letter, event and
// second letter in that order, since each starts where the last one ended. A report line out of
// range, such as the 0 from MapLineFirstReportLine, or a missing mover draws nothing.
void DrawMapLineLabel(DynamicReportClass& report, DynamicPointSet& set, bool to_printer, MapOutput& out,
                      int radix_chart_type, int line, const MapLabelStyle& style) {
  if (line < 1 || line > report.TranEvents()) return;
  const DynamicEvent& ev = report.Event(line);
  DynamicPoint* mover = set.DynP(ev.TranPoint);
  if (!mover) return;
  const char s = ev.TrEventSym;
  const int t = ev.TrType;
  const bool aspect_event = s == 'X' || s == 'E' || s == 'L' || s == 'V' || s == 'B';
  DynamicPoint* second = nullptr;
  if (aspect_event) {
    const int n = ev.TrRaPoint;
    // For these types the second point is counted in the radix set, otherwise in the dynamic set,
    // so the limit has to match. An index outside it leaves `second` null and the aspect is
    // printed without a second point.
    const bool radix_side = t == 1 || t == 5 || t == 7;
    if (n >= 1 && n <= (radix_side ? set.RadixPointCount() : set.DynPointCount())) second = &set.GetDynP2(t, n);
  }

  // Midpoints and points with their own characters need more room, so only labels made of single
  // chart points get spacers and the larger type. A report size of 10 becomes 12 on paper. This
  // size stays set on the output after the return.
  const bool single = mover->PType() == kDynChartPoint && (!aspect_event || !second || second->PType() == kDynChartPoint);
  std::string spacer;
  if (single) {
    spacer = " ";
    out.SetFontSize(to_printer ? 1.2 * style.ReportFontSize : 12);
  }
  if (to_printer) out.SetBold(false);
  const double y0 = out.CurrentY;
  // The top of the small letters lies slightly below that of the main glyphs. On paper the height
  // is measured after the font size change above, so the offset grows with it.
  const double y1 = to_printer ? y0 + out.TextHeight("X") / 8 : y0 + style.TextHeightX / 4;
  LabelWriter w{out, to_printer, style.PrintColourCount};

  auto little = [&](const std::string& glyph, std::uint32_t colour) {
    out.CurrentY = y1;
    w.Piece(glyph, colour, true);
    out.CurrentY = y0;
  };
  // Tells how the moving point was obtained. The switch near the end groups the same types
  // differently for the second point: type 5 gives LittleP here but LittleN or LittleR there.
  auto method_letter = [&](int type) {
    switch (type) {
      case 1: case 2: case 3: case 4: case 8: little(Glyphs().LittleT(), kBlue); break;
      case 5: case 6: case 9: little(Glyphs().LittleP(), kMagenta); break;
      case 7: little(Glyphs().LittleD(), kGreen); break;
      default: break;
    }
  };

  // The moving point keeps the output's boldness: it heads the label.
  DrawPoint(w, *mover, true);
  method_letter(t);

  bool second_letter = false;
  AspectDefinition aspect;
  const bool has_aspect = GetAspectRecord(ev.TrAspect, aspect);
  // A glyph code in the aspect record takes precedence; a zero code or a missing record falls back
  // to the glyph set.
  const std::string aspect_glyph = has_aspect && aspect.Glyph ? std::string(1, static_cast<char>(aspect.Glyph))
                                                               : Glyphs().Aspect(ev.TrAspect);
  const std::uint32_t aspect_colour = has_aspect ? aspect.Colour : 0u;
  if (aspect_event) {
    w.Text(spacer, aspect_colour, false);
    w.Piece(aspect_glyph, aspect_colour, false);
    w.Text(spacer, aspect_colour, false);
    if (second) DrawPoint(w, *second, false);
    second_letter = true;
  } else if (s == 'H') {
    w.Text(" ", aspect_colour, false);
    w.Piece(aspect_glyph, aspect_colour, false);
    w.Text(" ", aspect_colour, false);
    // House events carry the house number plus 100, so 107 prints 7.
    w.Text(std::to_string(ev.TrRaPoint - 100), 0, false);
    second_letter = true;
  } else if (s == 'S') {
    w.Text(" ", aspect_colour, false);
    w.Piece(aspect_glyph, aspect_colour, false);
    w.Text(" ", aspect_colour, false);
    // Sign events carry the sign plus 200, so 203 is sign 3. The range check guards only the
    // colour lookup; an index outside 1..14 uses black.
    const int sign = ev.TrRaPoint - 200;
    const std::uint32_t colour = sign >= 1 && sign <= 14 ? ColourTables().SignColours[static_cast<std::size_t>(sign)] : 0u;
    w.Piece(Glyphs().Sign(sign), colour, false);
  } else if (s == 'R' || s == 'D') {
    w.Text(" ", 0, false);
    w.Piece(Glyphs().Direct(), 0, false);
    w.Text("/", 0, false);
    w.Piece(Glyphs().Retrograde(), ColourTables().SignColours[13], false);
  } else if (s == 'O') {
    w.Text(" ", 0, false);
    w.Piece(Glyphs().SolarEclipse(), 0, false);
    w.Text("/", 0, false);
    w.Piece(Glyphs().LunarEclipse(), to_printer ? ColourTables().SignColours[13] : 0u, false);
  }
  // Set only for aspect and house events; sign, station and eclipse labels end without a second
  // letter.
  if (second_letter) {
    switch (t) {
      case 1: case 5: case 7:
        little(radix_chart_type == 1 ? Glyphs().LittleN() : Glyphs().LittleR(), 0);
        break;
      case 2: case 8: little(Glyphs().LittleT(), kBlue); break;
      case 3: case 6: case 9: little(Glyphs().LittleP(), kMagenta); break;
      case 4: little(Glyphs().LittleD(), kGreen); break;
      default: break;
    }
  }
  out.CurrentY = y0;
  if (!to_printer) out.SetBold(true);
}

}  // namespace hy
