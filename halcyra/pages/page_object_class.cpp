/*
 * Holds the fixed catalogue of page object types and builds the program-wide table from it.
 * PageObjectTypes creates the table on first use: CreateTypes gives each class ID a placeholder,
 * overwrites it from the catalogue rows, computes the ratios of the balance objects and turns
 * places into sort orders by group. The steps must run in that sequence, since the ratios need the
 * line counts and the orders need the groups. PageObject reads its type from this table by class
 * ID, and ResetPageObjectTypes drops it so that the next use builds it again.
 */
#include "halcyra/pages/page_object_class.h"

#include <cmath>

#include "halcyra/foundation/text_utils.h"
#include "halcyra/pages/page_math.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/rect_class.h"

namespace hy {
namespace {

// One catalogue row. The rows are filled by position, so a field added or moved here must be
// matched in all of them and in the setter calls of CreateTypes.
struct TypeRow {
  int class_id;
  // Several classes can share a kind: 2 to 5 and 80 are all kind 1, and 23 and 24 are both kind
  // 19, differing in the number of charts they take.
  int kind;
  const char* abbreviation;
  const char* full_name;
  const char* group;
  // Place within the group, to which CreateTypes adds the group's base. Classes may tie: 9 and 73
  // are both at 1 in Captions.
  int place;
  // 1 is round and placed by its centre in PageObject::FitObjectOnPage, 2 is the half grid's
  // triangle, and 0 is a plain rectangle.
  int shape;
  // Lines that come on top of the text lines. They count in full towards a block's height and are
  // not divided among the blocks.
  int fixed;
  int text;
  int blocks;
  float y_ratio;  // 0: computed from the name tables
  int frame;
  // 0 marks an object that shows no chart of its own, such as the graphic or the program name.
  int charts;
  // Bit set read through OCUFlag and ContainsAnyOCUFlag. It tells, among other things, whether the
  // object has a title line and which data files it takes.
  std::int32_t flags;
  const char* description;
};

// The row order does not matter, as CreateTypes finds the entry by class_id, but each ID has to
// lie in 1..kPageObjectTypeCount and occur once. The array size is fixed, so a row left out would
// be zero-filled and lead CreateTypes to entry 0, which holds no type.
const TypeRow kTypeRows[kPageObjectTypeCount] = {
    {1, 0, "Caption", "User Caption Line", "Captions", 8, 0, 0, 1, 1, 0.1f, 0, 0, 0x102, "Single line containing a caption"},
    {2, 1, "Wheel", "UniWheel", "Chart Wheels", 1, 1, 0, 0, 1, 1.0f, 2, 1, 0x20038, "Wheel containing one chart"},
    {3, 1, "Wheel", "BiWheel", "Chart Wheels", 2, 1, 0, 0, 1, 1.0f, 2, 2, 0x20018, "Wheel containing two concentric charts"},
    {4, 1, "Wheel", "TriWheel", "Chart Wheels", 3, 1, 0, 0, 1, 1.0f, 2, 3, 0x20018, "Wheel containing three concentric charts"},
    {5, 1, "Wheel", "QuadriWheel", "Chart Wheels", 4, 1, 0, 0, 1, 1.0f, 2, 4, 0x20018, "Wheel containing four concentric charts"},
    {6, 2, "Grid1", "Full Grid", "Aspect Grids", 0, 0, 0, 0, 1, 1.0f, 2, 1, 0x18, "Full aspect grid for one chart"},
    {7, 2, "Grid1", "Synastry Grid", "Aspect Grids", 0, 0, 0, 0, 1, 1.0f, 2, 2, 0x18, "Synastry grid for two charts"},
    {8, 3, "Grid2", "Half Grid", "Aspect Grids", 0, 2, 0, 0, 1, 1.0f, 2, 1, 0x18, "Triangular aspect grid for single chart"},
    {9, 4, "Detail1", "Chart Details", "Captions", 1, 0, 0, 9, 1, 1.0f, 0, 1, 0x100, "Chart name, type and other details for single chart, each item on a separate line"},
    {10, 5, "Detail2", "Chart Title", "Captions", 4, 0, 0, 2, 1, 0.2f, 0, 1, 0x100, "Chart name and type for single chart"},
    {11, 6, "Compli", "Compliments", "Captions", 7, 0, 0, 6, 1, 0.5f, 0, 0, 0x100, "Compliments text lines"},
    {12, 10, "Points", "Points List - Flexible", "Planets", 0, 0, 2, 14, 1, 0.5f, 2, 1, 0x4007F, "Flexible tabulation of chart point data such as longs, lats, rulerships etc."},
    {13, 8, "Cusps1", "House Cusps", "", 0, 0, 1, 12, 1, 6.0f, 2, 1, 0x2, "Longitudes of house cusps"},
    {14, 9, "Sects", "Planetary Sects", "Dignities & Ancient", 0, 0, 3, 7, 1, 0.8f, 2, 1, 0x2, "Tabulation of condition of traditional planets by sect"},
    {15, 11, "Details", "Chart Details - Boxed", "Captions", 2, 0, 4, 0, 1, 0.2f, 2, 1, 0x2, "Chart name, date, time and other details"},
    {16, 12, "Name", "Chart Name", "Captions", 5, 0, 1, 0, 1, 0.1f, 1, 1, 0x102, "Single line containing the chart name"},
    {17, 13, "ChartID", "Chart Placement", "Captions", 6, 0, 1, 0, 1, 0.1f, 1, 1, 0x102, "Single line containing the chart placement description"},
    {18, 14, "Cusps2", "House Cusps", "Houses", 0, 0, 1, 12, 1, 2.3f, 2, 1, 0x6, "Longitudes of house cusps"},
    {19, 15, "Almut", "House Almutens", "Houses", 0, 0, 1, 12, 1, 3.0f, 2, 1, 0x1006, "Almutens of house cusps"},
    {20, 16, "Dignity", "Essential Dignities", "Dignities & Ancient", 0, 0, 2, 14, 1, 0.75f, 2, 1, 0x4100B, "Essential dignities of each point"},
    {21, 17, "Sign", "Sign Names", "Signs", 0, 0, 1, 12, 1, 2.5f, 2, 1, 0x6, "Sign symbols with names"},
    {22, 18, "Graphic", "Graphic", "Graphical", 0, 0, 0, 0, 1, 1.0f, 1, 0, 0x302, "A graphic (from a file of type WMF or BMP)"},
    {23, 19, "Aspects", "Nearest Aspects", "Aspects", 0, 0, 1, 12, 1, 2.0f, 2, 1, 0x40097, "List of aspects in order of closeness"},
    {24, 19, "SynAsps", "Nearest Synastry Aspects", "Aspects", 0, 0, 1, 12, 1, 2.0f, 2, 2, 0x40097, "List of synastry aspects in order of closeness"},
    {25, 20, "Quads", "Quadrants", "Balances", 0, 0, 3, 0, 1, 0.3f, 0, 1, 0x40A, "Balance of quadrants and hemispheres"},
    {26, 21, "Elems", "Elements", "Balances", 0, 0, 1, 4, 1, 0, 2, 1, 0xC0A, "Balance of elements"},
    {27, 22, "Modes", "Modes", "Balances", 0, 0, 1, 3, 1, 0, 2, 1, 0xC0A, "Balance of modes"},
    {28, 23, "Rays", "Rays", "Balances", 0, 0, 1, 7, 1, 0, 2, 1, 0xC0A, "Balance of rays"},
    {29, 24, "ElemsG", "Elements Graph", "Graphical", 0, 0, 1, 4, 1, 0, 2, 1, 0xC0A, "Balance of elements (bar graph)"},
    {30, 25, "ModesG", "Modes Graph", "Graphical", 0, 0, 1, 3, 1, 0, 2, 1, 0xC0A, "Balance of modes (bar graph)"},
    {31, 26, "RaysG", "Rays Graph", "Graphical", 0, 0, 1, 7, 1, 0, 2, 1, 0xC0A, "Balance of rays (bar graph)"},
    {32, 27, "Aspects", "Aspects (Flexible)", "Aspects", 0, 0, 1, 10, 1, 1.0f, 2, 1, 0x40017, "Flexible tabulation of aspect data such as names, orbs, counts etc."},
    {33, 27, "SynAsps", "Syn Aspects (Flexible)", "Aspects", 0, 0, 1, 9, 1, 1.0f, 2, 2, 0x40017, "Flexible tabulation of synastry aspect data such as names, orbs, counts etc."},
    {34, 28, "MStrip", "Modulus Sort Strip", "Graphical", 0, 0, 4, 0, 1, 0.1f, 2, 1, 0x4A, "Graphical strip with planets displayed in modulus sort positions."},
    {35, 29, "MPTrees", "Midpoint Trees", "Graphical", 0, 0, 1, 105, 5, 17.5f, 2, 1, 0xDF, "Graphical midpoint trees using user defined modulus."},
    {36, 30, "Dignities/Almutens", "Dignity/Almuten scores", "Dignities & Ancient", 0, 0, 1, 3, 1, 0.3f, 2, 1, 0x41803, "List of planetary scores for almuten calculations."},
    {37, 31, "Hour/Day", "Planetary Hour/Day", "Dignities & Ancient", 0, 0, 4, 0, 1, 0.5f, 2, 1, 0x2, "The planet of the chart's day and hour"},
    {38, 32, "Moon Aspects", "Aspects of Moon", "Aspects", 0, 0, 1, 12, 1, 2.0f, 2, 1, 0x40093, "List of aspects of the moon in order of time"},
    {39, 33, "Receptions", "Mutual receptions", "Dignities & Ancient", 0, 0, 1, 6, 1, 1.0f, 2, 1, 0x41003, "List of mutual receptions in the chart, including mixed receptions."},
    {40, 34, "Star Aspects", "Fixed Star Aspects", "Aspects", 0, 0, 1, 10, 1, 0.8f, 2, 1, 0x4201B, "List of aspects from chart points to fixed stars."},
    {41, 35, "Part Aspects", "Arabic Part Aspects", "Aspects", 0, 0, 1, 10, 1, 0.8f, 2, 1, 0x4403B, "List of aspects from chart points to Arabic Parts."},
    {42, 36, "Asteroid Aspects", "Asteroid Aspects", "Aspects", 0, 0, 1, 10, 1, 0.8f, 2, 1, 0x4801B, "List of aspects from chart points to Asteroids."},
    {43, 37, "Considerations", "Horary Considerations", "Dignities & Ancient", 0, 0, 1, 4, 1, 0.5f, 2, 1, 0x40002, "List of considerations for validity of an horary chart."},
    {44, 38, "Detail (Brief)", "Chart Details - Brief", "Captions", 3, 0, 0, 7, 1, 0.777f, 0, 1, 0x100, "Chart name, type and place only, for single chart."},
    {45, 39, "Firdaria", "Firdaria 1", "Dignities & Ancient", 0, 0, 1, 60, 3, 6.5f, 2, 1, 0x7, "List of Firdaria: Greek - Persian planetary periods (as used by Bonatti)."},
    {46, 40, "Firdaria", "Firdaria 2", "Dignities & Ancient", 0, 0, 1, 60, 3, 6.5f, 2, 1, 0x7, "List of Firdaria: Greek - Persian planetary periods (nodal variation)."},
    {47, 41, "Page File", "Page File Name", "Captions", 10, 0, 0, 1, 1, 0.15f, 0, 0, 0x102, "The name of this page design file."},
    {48, 42, "Page Desc", "Page Description", "Captions", 11, 0, 0, 1, 1, 0.04f, 0, 0, 0x102, "The description of this page design file."},
    {49, 43, "Program", "Program", "Captions", 12, 0, 0, 1, 1, 0.08f, 0, 0, 0x102, "The name of the program."},
    {50, 44, "Version", "Version", "Captions", 13, 0, 0, 1, 1, 0.1f, 0, 0, 0x102, "The program name and version number."},
    {51, 45, "Date/Time", "Date/Time Stamp", "Captions", 14, 0, 0, 1, 1, 0.08f, 0, 0, 0x102, "The date and time at which this page was produced."},
    {52, 46, "Copyright", "Copyright", "Captions", 15, 0, 0, 1, 1, 0.06f, 0, 0, 0x102, "A copyright notice for the Halcyra Project"},
    {53, 47, "Eclipses", "Nearest Eclipses", "Planets", 2, 0, 1, 5, 1, 0.3f, 2, 1, 0x102, "Pre/PostNatal Eclipses (+/- 6 months)"},
    {54, 48, "Phases", "Lunar Phases", "Planets", 3, 0, 1, 5, 1, 0.35f, 2, 1, 0x3, "Pre/PostNatal Lunar Phases"},
    {55, 49, "TradChart", "Traditional Chart", "Chart Wheels", 6, 0, 0, 0, 1, 1.0f, 2, 1, 0xA, "Traditional Square Chart"},
    {56, 50, "TradChart2", "Traditional Chart 2", "Chart Wheels", 7, 0, 0, 0, 1, 1.0f, 2, 1, 0xA, "Traditional Square Chart 2"},
    {57, 51, "Vedic (S)", "Vedic Chart (S)", "Vedic", 0, 0, 0, 0, 1, 1.0f, 2, 1, 0xA, "Vedic Square Chart - South Indian"},
    {58, 52, "Vedic (N)", "Vedic Chart (N)", "Vedic", 0, 0, 0, 0, 1, 1.0f, 2, 1, 0xA, "Vedic Square Chart - North Indian"},
    {59, 53, "Dasas", "Vedic Dasas", "Vedic", 0, 0, 1, 84, 3, 6.5f, 2, 1, 0x7, "List of Dasas and Bhuktis - Vedic planetary periods."},
    {60, 54, "36Year", "Planetary 36Yr Cycle", "Dignities & Ancient", 0, 0, 5, 0, 1, 0.625f, 2, 1, 0x2, "The planetary periods for the chart"},
    {61, 55, "Comments", "Chart Comments", "Captions", 16, 0, 0, 10, 1, 1.0f, 1, 1, 0x7, "Chart Comments"},
    {62, 56, "Mansions", "Arabic Mansions", "Dignities & Ancient", 0, 0, 1, 30, 1, 1.8f, 2, 1, 0xC0007, "Arabic Lunar Mansions"},
    {63, 57, "Extras", "Extra Points", "Planets", 0, 0, 1, 20, 1, 1.0f, 2, 1, 0x60007, "Extra Chart Ring Points"},
    {64, 58, "DivDirn", "Direction of Divisions", "Dignities & Ancient", 0, 0, 1, 15, 1, 1.5f, 2, 1, 0x41007, "List of terms encountered by direction of Ascendant"},
    {65, 59, "Extra Body Aspects", "Body Aspects", "Aspects", 0, 0, 1, 10, 1, 0.8f, 2, 1, 0x5001B, "List of aspects from chart points to Extra Bodies."},
    {66, 60, "Asteriods", "Asteroid List - Flexible", "Planets", 0, 0, 2, 14, 1, 0.5f, 2, 1, 0x48067, "Flexible tabulation of chart point data such as longs, lats, rulerships etc."},
    {67, 61, "Parts", "Arabic Parts List - Flexible", "Planets", 0, 0, 2, 14, 1, 0.5f, 2, 1, 0x44067, "Flexible tabulation of chart point data such as longs, lats, rulerships etc."},
    {68, 62, "Stars", "Star List - Flexible", "Planets", 0, 0, 2, 14, 1, 0.5f, 2, 1, 0x42067, "Flexible tabulation of chart point data such as longs, lats, rulerships etc."},
    {69, 63, "Bodies", "Extra Bodies List - Flexible", "Planets", 0, 0, 2, 14, 1, 0.5f, 2, 1, 0x50067, "Flexible tabulation of chart point data such as longs, lats, rulerships etc."},
    {70, 64, "Extras", "Ring Points List - Flexible", "Planets", 0, 0, 2, 14, 1, 0.5f, 2, 1, 0x60067, "Flexible tabulation of chart point data such as longs, lats, rulerships etc."},
    {71, 65, "SuperImp", "SuperImposition Caption", "Captions", 17, 0, 0, 1, 1, 0.1f, 0, 2, 0x102, "Line indicating superimposition type, if switched on"},
    {72, 66, "Hyleg", "Chart Hylegs", "Dignities & Ancient", 0, 0, 1, 3, 1, 0.267f, 2, 1, 0x2, "Listing of chart hyleg according to various sources"},
    {73, 67, "DetailR", "Chart Details+", "Captions", 1, 0, 0, 11, 1, 1.0f, 0, 1, 0x100, "Chart name, type and other details for single chart, including rating and source"},
    {74, 68, "DStrip", "Declination Strip", "Graphical", 0, 0, 40, 0, 1, 7.0f, 2, 1, 0x4A, "Graphical strip with planets displayed by declination."},
    {75, 69, "LStrip", "Latitude Strip", "Graphical", 0, 0, 40, 0, 1, 7.0f, 2, 1, 0x4A, "Graphical strip with planets displayed by latitude."},
    {76, 70, "PlanHrs", "Planetary Hours of Day", "Dignities & Ancient", 0, 0, 2, 24, 1, 4.6f, 2, 1, 0x40006, "Table of planetary hours for the day."},
    {77, 71, "Naksh", "Nakshatras", "Dignities & Ancient", 0, 0, 1, 30, 1, 1.8f, 2, 1, 0x40007, "Nakshatras"},
    {78, 72, "ChiMans", "Chinese Mansions", "Dignities & Ancient", 0, 0, 1, 30, 1, 1.8f, 2, 1, 0x40007, "Chinese Lunar Mansions"},
    {79, 73, "Chinese", "Chinese Year Pillar", "Dignities & Ancient", 0, 0, 1, 1, 1, 0.25f, 2, 1, 0x2, "Chinese animal, element and polarity of lunar year"},
    {80, 1, "Wheel", "QuinquiWheel", "Chart Wheels", 5, 1, 0, 0, 1, 1.0f, 2, 5, 0x20018, "Wheel containing five concentric charts"},
    {81, 74, "AD_Pnt", "Astrodynes - Planets", "Planets", 0, 0, 3, 12, 1, 1.5f, 2, 1, 0x2, "Planet Astrodynes power and harmony scores"},
    {82, 75, "AD_Hse", "Astrodynes - Houses", "Houses", 0, 0, 3, 12, 1, 1.5f, 2, 1, 0x2, "House Astrodynes power and harmony scores"},
    {83, 76, "AD_Sgn", "Astrodynes - Signs", "Signs", 0, 0, 3, 12, 1, 1.5f, 2, 1, 0x2, "Sign Astrodynes power and harmony scores"},
    {84, 77, "AD_HseT", "Astrodynes - House Types", "Houses", 0, 0, 3, 14, 1, static_cast<float>(1.7 / 1.2333), 2, 1, 0x2, "House type Astrodynes power and harmony scores"},
    {85, 78, "AD_SgnT", "Astrodynes - Sign Types", "Signs", 0, 0, 3, 9, 1, static_cast<float>(1.2 / 1.2333), 2, 1, 0x2, "Sign type Astrodynes power and harmony scores"},
    {86, 79, "AD_AspS", "Astrodynes - Strongest Aspects", "Aspects", 0, 0, 3, 9, 1, 2.0f, 2, 1, 0x2, "Strongest Astrodynes aspect powers"},
    {87, 80, "AD_AspS", "Astrodynes - Best Aspects", "Aspects", 0, 0, 3, 9, 1, 2.0f, 2, 1, 0x2, "Most harmonious Astrodynes aspect powers"},
    {88, 81, "AD_AspS", "Astrodynes - Worst Aspects", "Aspects", 0, 0, 3, 9, 1, 2.0f, 2, 1, 0x2, "Least harmonious Astrodynes aspect powers"},
    {89, 82, "Tmpra", "Temperaments", "Balances", 0, 0, 1, 30, 5, 1.2f, 2, 1, 0x27, "Temperaments"},
    {90, 83, "UserDefPts", "User-Defined Points", "Planets", 0, 0, 1, 30, 1, 1.7f, 2, 1, 0x40007, "List of User-Defined Points"},
    {91, 85, "ZR periods", "Zodiacal releasing periods", "Dignities & Ancient", 0, 0, 1, 150, 4, 12.0f, 2, 1, 0x7, "Hellenistic Techniques: the zodiacal releasing periods"},
};

struct GroupBase {
  const char* name;
  int base;
};
// The bases lie 100 apart, so places from 0 to 99 keep a group together in the sort; the largest
// place in the rows is 17. A name has to match the row's group text exactly, capitals included, or
// the type gets no base.
const GroupBase kGroups[] = {{"Captions", 0},    {"Chart Wheels", 100}, {"Aspect Grids", 200},
                             {"Planets", 300},   {"Signs", 400},        {"Houses", 500},
                             {"Aspects", 600},   {"Dignities & Ancient", 700},
                             {"Balances", 800},  {"Graphical", 900},    {"Vedic", 1000}};

std::unique_ptr<PageObjectClasses>& Holder() {
  static std::unique_ptr<PageObjectClasses> holder;
  return holder;
}

}  // namespace

int PageGroupBase(const std::string& group) {
  for (const GroupBase& g : kGroups) {
    if (group == g.name) return g.base;
  }
  // Base 0 belongs to Captions, so an unknown group needs a value of its own.
  return -1;
}

std::int16_t PageObjectClass::DefaultBlockLines() const {
  const int b = blocks_ < 1 ? 1 : blocks_;
  // Rounds up by flooring and adding 1. The 0.01 stops an exact division from gaining a line: 30
  // lines in 5 blocks give 5.99, so with 1 fixed line the result is 5 + 1 + 1 = 7. With no text
  // lines, -0.01 floors to -1, which cancels the 1 and leaves the fixed lines.
  return static_cast<std::int16_t>(std::floor(static_cast<double>(text_lines_) / b - 0.01) + fixed_lines_ + 1);
}

bool PageObjectClass::HasFlexibleListColumns() const {
  // Decides by kind, not by class ID. In the catalogue these kinds cover classes 12, 32, 33 and 66
  // to 70, and a new row that reuses one of them is included at once.
  switch (object_type_) {
    case 10: case 27: case 60: case 61: case 62: case 63: case 64:
      return true;
    default:
      return false;
  }
}

// Finds the largest rectangle of the wanted height-to-width ratio that fits in area and centres it
// there. It starts from a copy of area, so each branch changes only the dimension that is too
// long.
RectClass PageObjectClass::GetObjectRect(const RectClass& area, const PageObject* object, bool keep_ratio) const {
  RectClass r = area.Clone();
  // An empty area has to leave here, since a zero width would be divided by below.
  if (area.IsEmpty() || !keep_ratio) return r;
  const float ratio = static_cast<float>(area.Height()) / static_cast<float>(area.Width());
  float y;
  if (object == nullptr) {
    const int b = blocks_ == 0 ? 1 : blocks_;
    // The type's ratio describes all lines in one column. Splitting them into b blocks makes the
    // object b times lower and b times wider, hence two divisions: class 91 with 12.0 and 4 blocks
    // gets 12 / 4 / 4 = 0.75. An object's own ratio is used undivided.
    y = y_ratio_ / b / b;
  } else {
    y = object->YRatio();
  }
  if (y <= 0) return r;  // no ratio to keep
  // The area is flatter than the object, so the height is the limit: in a 300 x 100 area with
  // ratio 0.5 the width becomes 200 and the left edge moves in by 50. The width is set first
  // because the centring reads it.
  if (ratio < y) {
    r.SetWidth(RoundEven(area.Height() / y));
    r.SetLeft(area.Left() + (area.Width() - r.Width()) / 2);
  } else {
    // Here the width is the limit: a 100 x 300 area with ratio 0.5 gives a height of 50, moved
    // down by 125.
    r.SetHeight(RoundEven(y * area.Width()));
    r.SetTop(area.Top() + (area.Height() - r.Height()) / 2);
  }
  return r;
}

PageObjectClass* PageObjectClasses::Class(int i) const {
  // Entry 0 is unused so that class IDs index the storage directly. The upper limit is the storage
  // size, not count_, so lowering the count to 0 does not hide the types.
  if (i < 1 || i >= static_cast<int>(types_.size())) return nullptr;
  return types_[i].get();
}

void PageObjectClasses::SetClass(int i, std::shared_ptr<PageObjectClass> type) {
  if (i < 1 || i >= static_cast<int>(types_.size())) return;
  types_[i] = std::move(type);
}

void PageObjectClasses::SetCount(int n) {
  // A count of 0 or less changes only count_; the stored types stay until the next positive count,
  // which clears them first. Going from one positive count to another keeps the entries common to
  // both.
  if (n > 0) {
    if (count_ <= 0) types_.clear();
    types_.resize(n + 1);
  }
  count_ = static_cast<std::int16_t>(n);
}

// The three lengths are those of the longest element, mode and ray names. They affect only the
// ratios of classes 26 to 31.
void PageObjectClasses::CreateTypes(int element_len, int mode_len, int ray_len) {
  SetCount(kPageObjectTypeCount);
  // The type objects are created only here; the loops that follow write through these pointers, so
  // each ID needs its object first.
  for (int i = 1; i <= count_; ++i) {
    auto t = std::make_shared<PageObjectClass>();
    t->SetClassID(static_cast<std::int16_t>(i));
    t->SetAbbreviation("Unknown");
    t->SetFullName("Unknown: " + std::to_string(i));
    t->SetDescription("Unknown object type");
    t->SetDefaultHorizontalBlocks(1);
    t->SetDefaultYRatio(1.0f);
    t->SetNumCharts(1);
    t->SetDefaultFrameType(2);
    types_[i] = t;
  }
  for (const TypeRow& row : kTypeRows) {
    PageObjectClass& t = *types_[row.class_id];
    t.SetObjectType(static_cast<std::int16_t>(row.kind));
    t.SetAbbreviation(row.abbreviation);
    t.SetFullName(row.full_name);
    t.SetDescription(row.description);
    t.SetGroup(row.group);
    t.SetOrder(static_cast<std::int16_t>(row.place));
    t.SetShape(static_cast<std::int16_t>(row.shape));
    t.SetDefaultFixedLines(static_cast<std::int16_t>(row.fixed));
    t.SetDefaultTextLines(static_cast<std::int16_t>(row.text));
    t.SetDefaultHorizontalBlocks(static_cast<std::int16_t>(row.blocks));
    t.SetDefaultYRatio(row.y_ratio);
    t.SetDefaultFrameType(row.frame);
    t.SetNumCharts(static_cast<std::int16_t>(row.charts));
    t.SetOCUFlags(row.flags);
  }
  // The balance objects are as tall as their lines and as wide as their longest name allows.
  const struct {
    int class_id;
    int name_length;
    // Width allowed besides the name, larger by 10 for the bar graphs than for the plain lists.
    int k;
  } computed[] = {{26, element_len, 7}, {27, mode_len, 6},  {28, ray_len, 7},
                  {29, element_len, 17}, {30, mode_len, 16}, {31, ray_len, 17}};
  // Replaces the 0 ratios copied from the rows, using the line counts copied with them. With ray
  // names of length 7, class 28 gets 3 x (7 + 1) / (7 + 7) = 1.714, and the wider graph of class
  // 31 gets 24 / (7 + 17) = 1.
  for (const auto& c : computed) {
    PageObjectClass& t = *types_[c.class_id];
    const double y = 3.0 * (t.DefaultTextLines() + t.DefaultFixedLines()) / (c.name_length + c.k);
    t.SetDefaultYRatio(static_cast<float>(y));
  }
  for (int i = 1; i <= count_; ++i) {
    PageObjectClass& t = *types_[i];
    const int base = PageGroupBase(TrimBlanks(t.Group()));
    // Adding in place works because the rows have just reset each order to its bare place, so a
    // second CreateTypes call does not add the base twice. Class 54 goes from 3 to 303, while
    // class 13, with its empty group, keeps 0.
    if (base >= 0) t.SetOrder(static_cast<std::int16_t>(t.Order() + base));
  }
}

PageObjectClasses& PageObjectTypes() {
  if (!Holder()) {
    Holder() = std::make_unique<PageObjectClasses>();
    Holder()->CreateTypes();
  }
  return *Holder();
}

// Destroys the table. References to it, and raw pointers from Class or POClass to types that
// nothing else shares, are dead afterwards, so callers have to fetch them again through
// PageObjectTypes.
void ResetPageObjectTypes() { Holder().reset(); }

}  // namespace hy
