// The astrodynes box: the power and harmony scores of a chart's planets, houses, signs, groups of
// houses and signs, and its aspects, one table per page-object kind (74 to 81).
#include <cstdio>
#include <string>

#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/power_scores.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/reportboxes/box_layout.h"
#include "halcyra/reportboxes/report_boxes.h"
#include "halcyra/wheel/glyph_set.h"

namespace hy {

using namespace box_layout;

std::string AstrodynePowerText(double power) {
  char text[32];
  std::snprintf(text, sizeof text, "%05.2f", power);
  return text;
}

std::string AstrodyneShareText(double share) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f%%", share * 100.0);
  return text;
}

std::string AstrodyneHarmonyText(double harmony) {
  char text[32];
  if (harmony < 0) std::snprintf(text, sizeof text, " -%.2f", -harmony);
  else std::snprintf(text, sizeof text, "+%.2f", harmony);
  return text;
}

void DrawAstrodynesBox(int slot, int page_chart_count, const PageObject& object) {
  if (!IsValidSlot(slot)) return;
  const int kind = object.POClass() ? object.POClass()->ObjectType() : 74;
  if (kind < 74 || kind > 81) return;
  const bool aspects = kind >= 79;
  const int blocks = std::max<int>(1, object.HorzBlocks());
  const int title = TitleTable(0);
  float w[4] = {kind == 77 || kind == 78 ? 12.0f : 7.0f, 10, 10, 10};
  int r[4] = {1, 1, 1, 2};
  if (aspects) {
    w[0] = w[1] = w[2] = 3;
    w[3] = 5;
    r[0] = r[1] = 0;
  }
  const int a[4] = {2, 2, 2, 2};
  const BlockColumns cols(4, blocks, w, a, r);
  const int data = BeginReportTable(4 * blocks, 0);
  cols.Set(data, 4 * blocks);
  const BoxFonts f = CatalogueFonts();
  static const char* const kNames[8] = {"Planets", "Houses", "Signs", "House Types", "Sign Types",
                                         "Strongest", "Best", "Worst"};
  const std::string name = kNames[kind - 74];
  int row = 1;
  if (!aspects) {
    AddTableCell(title, row, 1, ChartLabel(AsciiUpper("Astrodynes - " + name), "", page_chart_count, object), f.text, 0);
    SetTableValue(row, 1);
  } else {
    AddTableCell(title, row, 1, ChartLabel("ASTRODYNES", "", page_chart_count, object), f.text, 0);
    SetTableValue(row, 1);
    AddTableCell(title, ++row, 1, AsciiUpper(name), f.text, 0);
    SetTableValue(row, 1);
  }
  ++row;
  static const char* const kFirst[5] = {"Pnt", "Hse", "Sgn", "Type", "Type"};
  for (int b = 0; b < blocks; ++b) {
    const float c = static_cast<float>(4 * b);
    if (aspects) {
      AddTableCell(data, row, c + 1, "P1", f.text, 0);
      AddTableCell(data, row, c + 2, "Asp", f.text, 0);
      AddTableCell(data, row, c + 3, "P2", f.text, 0);
      AddTableCell(data, row, c + 4, kind == 79 ? "Score" : "H/D", f.text, 0);
    } else {
      AddTableCell(data, row, c + 1, kFirst[kind - 74], f.text, 0);
      AddTableCell(data, row, c + 2, "Power", f.text, 0);
      AddTableCell(data, row, c + 3, "%", f.text, 0);
      AddTableCell(data, row, c + 4, "H/D", f.text, 0);
    }
  }
  SetTableValue(row, 1);
  const int heading_rows = row;
  const int lines = std::max<int>(1, object.TextLines());
  const int rows_per_block = static_cast<int>(std::floor(lines / static_cast<double>(blocks) - 0.01)) + 1 + heading_rows;
  ReportTableData().RowsPerBlock = rows_per_block;

  AstroDynesResult ad;
  CalcAstroDynes(ChartTable(slot), ad);
  // The rows of the chosen table: each list ends where its entries end.
  std::vector<int> items;
  switch (kind) {
    case 74:
      for (int i = 1; i <= 50; ++i)
        if (IsAstroDynesPoint(ad.PointOrder[static_cast<std::size_t>(i)])) items.push_back(ad.PointOrder[static_cast<std::size_t>(i)]);
      break;
    case 75:
      for (int i = 1; i <= 12; ++i) items.push_back(ad.HouseOrder[static_cast<std::size_t>(i)]);
      break;
    case 76:
      for (int i = 1; i <= 12; ++i) items.push_back(ad.SignOrder[static_cast<std::size_t>(i)]);
      break;
    case 77:
      for (int i = 1; i <= 14; ++i) items.push_back(i);
      break;
    case 78:
      for (int i = 1; i <= 9; ++i) items.push_back(i);
      break;
    default:
      for (int i = 1; i <= ad.AspectCount; ++i) {
        const auto& order = kind == 79 ? ad.AspectsByPower : ad.AspectsByHarmony;
        const int at = kind == 81 ? ad.AspectCount - i + 1 : i;
        if (at >= 1 && at < static_cast<int>(order.size())) items.push_back(order[static_cast<std::size_t>(at)]);
      }
      break;
  }
  // A group row of the house and sign types: its power and harmony and its label.
  auto group = [&](int i, float& power, float& harmony, std::string& label) {
    std::size_t g = 0;
    if (kind == 77) {
      if (i <= 3) { power = ad.HouseKindPower[static_cast<std::size_t>(i)]; harmony = ad.HouseKindHarmony[static_cast<std::size_t>(i)]; g = 9 + static_cast<std::size_t>(i); }
      else if (i <= 7) { power = ad.DepartmentPowerA[static_cast<std::size_t>(i - 3)]; harmony = ad.DepartmentHarmonyA[static_cast<std::size_t>(i - 3)]; g = 9 + static_cast<std::size_t>(i); }
      else if (i <= 10) { power = ad.DepartmentPowerB[static_cast<std::size_t>(i - 7)]; harmony = ad.DepartmentHarmonyB[static_cast<std::size_t>(i - 7)]; g = 9 + static_cast<std::size_t>(i); }
      else if (i <= 12) { power = ad.VerticalPower[static_cast<std::size_t>(i - 10)]; harmony = ad.VerticalHarmony[static_cast<std::size_t>(i - 10)]; g = 9 + static_cast<std::size_t>(i); }
      else { power = ad.HorizontalPower[static_cast<std::size_t>(i - 12)]; harmony = ad.HorizontalHarmony[static_cast<std::size_t>(i - 12)]; g = 9 + static_cast<std::size_t>(i); }
    } else {
      if (i <= 4) { power = ad.ElementPower[static_cast<std::size_t>(i)]; harmony = ad.ElementHarmony[static_cast<std::size_t>(i)]; }
      else if (i <= 7) { power = ad.QualityPower[static_cast<std::size_t>(i - 4)]; harmony = ad.QualityHarmony[static_cast<std::size_t>(i - 4)]; }
      else { power = ad.PolarityPower[static_cast<std::size_t>(i - 7)]; harmony = ad.PolarityHarmony[static_cast<std::size_t>(i - 7)]; }
      g = static_cast<std::size_t>(i);
    }
    label = AstroDynesLabels()[g];
  };
  auto share = [](float part, float total) { return total != 0 ? part / total : 0.0f; };
  int block = 0;
  row = heading_rows;
  for (std::size_t i = 0; i < items.size() && static_cast<int>(i) < lines; ++i) {
    if (++row > rows_per_block) {
      if (++block >= blocks) break;
      row = heading_rows + 1;
    }
    const float c = static_cast<float>(4 * block);
    const int item = items[i];
    float power = 0, harmony = 0;
    switch (kind) {
      case 74:
        AddTableCell(data, row, c + 1, Glyphs().Point(item), f.bold_glyph, PointColour(item));
        power = ad.Power[static_cast<std::size_t>(item)];
        harmony = ad.Harmony[static_cast<std::size_t>(item)];
        AddTableCell(data, row, c + 3, AstrodyneShareText(share(power, ad.TotalPower)), f.text, 0);
        break;
      case 75:
        AddTableCell(data, row, c + 1, "H" + std::to_string(item), f.text, 0);
        power = ad.HousePower[static_cast<std::size_t>(item)];
        harmony = ad.HouseHarmony[static_cast<std::size_t>(item)];
        AddTableCell(data, row, c + 3, AstrodyneShareText(share(power, ad.TotalHousePower)), f.text, 0);
        break;
      case 76:
        AddTableCell(data, row, c + 1, Glyphs().Sign(item), f.bold_glyph,
                     ColourTables().SignColours[static_cast<std::size_t>(std::clamp(item, 0, 12))]);
        power = ad.SignPower[static_cast<std::size_t>(item)];
        harmony = ad.SignHarmony[static_cast<std::size_t>(item)];
        AddTableCell(data, row, c + 3, AstrodyneShareText(share(power, ad.TotalHousePower)), f.text, 0);
        break;
      case 77: case 78: {
        std::string label;
        group(item, power, harmony, label);
        AddTableCell(data, row, c + 1, label, f.text, 0);
        AddTableCell(data, row, c + 3, AstrodyneShareText(share(power, ad.TotalHousePower)), f.text, 0);
        const bool rule = kind == 77 ? (item == 3 || item == 7 || item == 10 || item == 12) : (item == 4 || item == 7);
        if (rule) SetTableValue(row, 1);
        break;
      }
      default: {
        const AstroDynesAspect& x = ad.Aspects[static_cast<std::size_t>(item)];
        AddTableCell(data, row, c + 1, Glyphs().Point(x.Point1), f.bold_glyph, PointColour(x.Point1));
        AddTableCell(data, row, c + 3, Glyphs().Point(x.Point2), f.bold_glyph, PointColour(x.Point2));
        std::string glyph = x.AspectCode > 0 ? Glyphs().Aspect(x.AspectCode) : std::string();
        if (x.ParallelCode > 0) glyph += Glyphs().Aspect(x.ParallelCode);
        const int colour_of = x.AspectCode > 0 ? x.AspectCode : 1;
        AddTableCell(data, row, c + 2, glyph, f.bold_glyph,
                     ColourTables().AspectColours[static_cast<std::size_t>(std::clamp(colour_of, 1, 26))]);
        AddTableCell(data, row, c + 4, kind == 79 ? AstrodynePowerText(x.Power) : AstrodyneHarmonyText(x.Harmony),
                     f.text, 0);
        continue;
      }
    }
    AddTableCell(data, row, c + 2, AstrodynePowerText(power), f.text, 0);
    AddTableCell(data, row, c + 4, AstrodyneHarmonyText(harmony), f.text, 0);
  }
  SetTableValue(row, 1);
  ++row;
  const float total_power = kind == 74 ? ad.TotalPower : ad.TotalHousePower;
  const float total_harmony = kind == 74 ? ad.TotalHarmony : ad.TotalHouseHarmony;
  AddTableCell(data, row, 2, AstrodynePowerText(total_power), f.text, 0);
  AddTableCell(data, row, 4, AstrodyneHarmonyText(total_harmony), f.text, 0);
}

}  // namespace hy
