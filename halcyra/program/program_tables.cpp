/*
 * Fills the program's tables of names, codes and defaults. InitTables sets the report, search and
 * zodiac tables, and also writes into state that other modules own: sign, month and point names,
 * the point selections and the View menu's page paths. InitGlobalTables adds the credit line, the
 * chart type and method tables and the remaining report names. Both write into the one record
 * behind ProgramTables. The folders must be set up before InitTables, which stores complete paths,
 * and it should run before settings and point files are read, because it puts defaults over what
 * they supply.
 */
#include "halcyra/program/program_tables.h"

#include <memory>

#include "halcyra/program/main_settings.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/resource_strings.h"
#include "halcyra/foundation/settings_files.h"

namespace hy {
namespace {

// A pointer rather than a plain static record, so that a reset can swap in a new one.
std::unique_ptr<ProgramTablesRecord>& Holder() {
  static std::unique_ptr<ProgramTablesRecord> record = std::make_unique<ProgramTablesRecord>();
  return record;
}

// Elements k - 1 of a 0-based table from resource strings base + k.
std::vector<std::string> FromRes(int base, int count) {
  std::vector<std::string> out;
  for (int k = 1; k <= count; ++k) out.push_back(GetResString(base, k));
  return out;
}

// A 1-based table (element 0 empty) from resource strings base + 1 .. base + count.
std::vector<std::string> FromRes1(int base, int count) {
  std::vector<std::string> out(static_cast<std::size_t>(count));
  FillArrayFromRes(base, out, count);
  out.insert(out.begin(), std::string());
  return out;
}

}  // namespace

ProgramTablesRecord& ProgramTables() { return *Holder(); }
// Destroys the old record, so references taken from ProgramTables before this call must not be
// used afterwards. The new record stays without these tables until InitTables and InitGlobalTables
// run again.
void ResetProgramTables() { Holder() = std::make_unique<ProgramTablesRecord>(); }

void InitTables() {
  // Each table is assigned anew below, so a second call gives the same contents and not longer
  // lists.
  ProgramTablesRecord& t = ProgramTables();
  t.DynamicReportColumns = {
      {"Point 1", "P1", 25},        {"House 1", "H1", 25},      {"Point 1 (House)", "P1 (H)", 48},
      {"Aspect", "Asp", 30},        {"Point 2", "P2", 25},      {"House 2", "H2", 25},
      {"Point 2 (House)", "P2 (H)", 48}, {"E/X/L", "EXL", 33}, {"Type 1", "Ty1", 30},
      {"Type 2", "Ty2", 30},        {"Type1-Type2", "Type", 50}, {"Date", "Date", 80},
      {"Time (hh:mm:ss)", "Time", 80}, {"Time (hh:mm)", "Time", 40}, {"Zone", "Zone", 40},
      {"Age Yrs", "Age", 50},       {"Pos 1", "Pos1", 60},      {"D/R 1", "D/R", 25},
      {"Pos1 D/R", "Pos1", 70},     {"Pos 2", "Pos2", 60},      {"D/R 2", "D/R", 25},
      {"Pos2 D/R", "Pos2", 70},     {"Dyn. Rad. Chart", "Ch1", 200}, {"Alt. Rad. Posns Chart", "Ch2", 200},
  };
  t.SearchPositionItems = {"Longitude", "Long. Speed", "Latitude", "Lat. Speed", "R.A.",
                           "R.A. Speed", "Declination", "Decl. Speed", "Azimuth", "Altitude"};
  t.SearchDignityItems = {"In Rulership", "In Exaltation", "In Triplicity (Ptolemy/In Sect)",
                          "In Triplicity (Ptolemy/Extra)", "In Triplicity (Lilly/In Sect)",
                          "In Triplicity (Dorothean/In Sect)", "In Triplicity (Dorothean/Extra)",
                          "In Term (Ptolemy)", "In Term (Egyptian)", "In Face", "In Detriment", "In Fall",
                          "Is Peregine", "Is Planet of Hour", "Is Planet of Day", "Is Cazimi", "Is Combust",
                          "Is Under Sun's Beams", "Is Oriental", "In Accidental Dignity (by House)",
                          "Is Unaspected"};
  t.SearchChartConditions = {"Moon is Void of Course", "Moon is VOC (Lilly method)", "Moon is Waxing",
                             "Moon is Fast", "Moon is in via Combusta", "Asc is near sign boundary",
                             "Sun is Above Horizon"};
  t.SearchAspectModifiers = {"[No Modifier]", "Applying Only", "Separating Only", "Applying or Partile"};
  t.SearchComparisons = {"<", "<=", "=", ">=", ">"};
  t.SearchTextMatches = {"contains", "starts with", "contains word"};

  // The sign, month and chart point names: strings 331.., 441.. ("Ar|Aries", "Jan|January") and
  // 760.. ("Mon|Moon|" abbreviation, name and long name), which a language file replaces.
  for (int k = 1; k <= 12; ++k) {
    // The strings count from 1 and the arrays from 0. For k = 1 the string "Ar|Aries" gives "Ar"
    // as element 0 of the abbreviations and "Aries" as element 0 of the names.
    SignAbbrevs()[static_cast<std::size_t>(k - 1)] = GetResStringPart(330, k, 1);
    SignNames()[static_cast<std::size_t>(k - 1)] = GetResStringPart(330, k, 2);
    MonthAbbrevs()[static_cast<std::size_t>(k - 1)] = GetResStringPart(440, k, 1);
    MonthNames()[static_cast<std::size_t>(k - 1)] = GetResStringPart(440, k, 2);
  }
  // The point strings are passed on whole, with their "|" separators, unlike the signs and months
  // above.
  SetStandardPointNames([](int point) { return GetResString(760, point); });

  t.LunarPhaseNames = FromRes(385, 8);
  t.HemisphereNames = FromRes(395, 4);
  t.QuadrantNames = FromRes(400, 4);
  t.ElementNames = FromRes(405, 4);
  t.ModeNames = FromRes(410, 3);
  t.GenderNames = {"Masculine", "Feminine"};
  t.RayNames = FromRes(415, 7);
  t.HouseKindNames = FromRes(425, 3);
  t.HorizonNames = {"Below Horizon", "Above Horizon"};
  t.BalanceStrengthNames = FromRes(430, 3);
  t.CoordinateNames = FromRes(435, 2);
  t.TemperamentNames = FromRes(900, 4);
  t.QualityNames = FromRes(905, 4);
  // Appended to the four resource strings, so these take elements 4 to 7. The assignment just
  // before must stay in front, since it also clears what an earlier call appended.
  for (const char* q : {"Hot and Dry", "Cold and Dry", "Hot and Wet", "Cold and Wet"}) t.QualityNames.push_back(q);

  // Clears entry 10 too, which nothing below fills: reading the settings puts the name of the
  // user-defined zodiac there, so running this later blanks that name until they are read again.
  t.ZodiacNames = {};
  t.ZodiacNames[1] = GetResString(439, 0);
  // The position in this list is the zodiac's number. The null pointers hold the places of 0, 1, 9
  // and 10, which do not get their names from here, and keep the later numbers right.
  const char* const kZodiacs[] = {nullptr, nullptr, "Fagan-Allen", "Lahiri", "DeLuce", "Raman",
                                  "Usha-Shashi", "Krishnamurti", "Djwhal Khul", nullptr, nullptr,
                                  "Sri Yukteswar", "JN Bhasin", "Larry Ely", "Takra I", "Takra II",
                                  "Sundara Rajan", "Shill Pond"};
  for (int z = 2; z <= 17; ++z) {
    if (kZodiacs[z]) t.ZodiacNames[static_cast<std::size_t>(z)] = kZodiacs[z];
  }
  // Offset 0 gives string 440 itself, the one just in front of the month names.
  t.ZodiacNames[9] = GetResString(440, 0);

  // The displayed and aspected points before a point file is read, and what stays in force when the
  // files the settings name cannot be read: the Moon, Sun and nodes in geocentric charts, the Earth in
  // heliocentric ones, Mercury to Pluto and the points from 27 on in both.
  PointSelectionState& selections = PointSelections();
  // Collected in a local selection so that both selections in force are replaced together, flags
  // and counts, once it is complete.
  PointSelection defaults;
  for (int p = 1; p <= NumPoints(); ++p) {
    bool geo = true;
    bool helio = true;
    // With 50 points, 13 are left out of both kinds of chart, one more out of the geocentric and
    // four more out of the heliocentric, which gives counts of 36 and 33.
    if (p == 1 || p == 3 || p == 20 || p == 21) {
      helio = false;
    } else if (p == 2) {
      geo = false;
    } else if (p == 4 || (p >= 13 && p <= 19) || (p >= 22 && p <= 26)) {
      geo = helio = false;
    }
    // The second argument is the kind of chart: 1 geocentric, 2 heliocentric.
    defaults.Set(p, 1, geo);
    defaults.Set(p, 2, helio);
    // The counts have to agree with the flags, so a change to the cases above must go through this
    // loop.
    if (geo) ++defaults.GeoCount;
    if (helio) ++defaults.HelioCount;
  }
  // Replaces whatever selection is in force, including one read from a point file.
  selections.DisplayedPoints = defaults;
  selections.AspectedPoints = defaults;

  const int kOrder[26] = {10, 12, 11, 13, 16, 15, 14, 1011, 1020, 1030, 1040, 1050, 101,
                          102, 103, 104, 105, 106, 107, 1015, 1016, 1, 2, 3, 4, 5};
  // Cleared first, so elements beyond the 26 set here would stay 0.
  t.DynamicPointOrder = {};
  for (int p = 0; p < 26; ++p) t.DynamicPointOrder[static_cast<std::size_t>(p)] = kOrder[p];

  // The 13 starts are in rising order round the circle; the last stretch, from 351.65694, runs on
  // through 0 to the first start at 28.39722.
  t.ConstellationStarts = {28.39722,  53.12805,  89.85194,  117.70083, 137.75194, 173.56583, 217.52694,
                           240.43361, 247.35556, 265.95583, 299.36278, 327.19528, 351.65694};

  // The View menu's standard pages: entry 2 (with user-defined points) lives in the user's Pages.
  const char* const kPages[10] = {"uni.pag", "whlgrid.pag", "uniudp.pag", "grid.pag", "dual.pag",
                                  "bi.pag",  "tri.pag",     "quad.pag",   "quin.pag", "syngrid.pag"};
  // The position in the list is the menu entry's number. The full path is stored, so a folder that
  // changes later does not move these entries.
  for (int i = 0; i < 10; ++i) {
    ViewPageFiles()[static_cast<std::size_t>(i)] =
        FolderPath(i == 2 ? kFolderPages : kFolderProgram) + kPages[i];
  }
}

// The lines used when the settings hold no text in any of the six. The two empty ones at the end
// make up the fixed number of lines.
std::array<std::string, 6> DefaultComplimentsLines() {
  return {"Compliments of:-", kMakerName, std::string("Creators of ") + kProductName, kMakerWebAddress, "", ""};
}

void InitGlobalTables() {
  ProgramTablesRecord& t = ProgramTables();
  const std::string maker = kMakerName;
  const std::string home = ReadIniString("Support", "Home", "");
  // The maker is the default, so settings without a publisher lead to no separate "Published by"
  // line.
  t.PublisherName = ReadIniString("Support", "PublisherName", maker);
  // The lines below are appended, so without this a second call would repeat the credit.
  t.CreditLine.clear();
  // A publisher is credited just when he is named, is not the maker and has a home address; the
  // maker's line follows in either case.
  if (!t.PublisherName.empty() && t.PublisherName != maker && !home.empty()) {
    t.CreditLine = "Published by " + t.PublisherName + "<" + home + ">" + t.NewLine;
  }
  t.CreditLine += "Created by " + maker + " <" + kMakerWebAddress + ">" + t.NewLine;

  // Elements 2 to 4 stay empty here.
  t.ResearchModifierNames = {};
  t.ResearchModifierNames[0] = "[No Modifier]";
  t.ResearchModifierNames[1] = "Ruler of";  // the rulership sets name them once they are loaded
  t.ResearchModifierNames[5] = "Almuten of";
  t.ResearchModifierNames[6] = "Antiscia of";
  t.ResearchModifierNames[7] = "Contra-antiscia of";

  // These tables have an empty element 0 so that codes index them directly: house system 5 is
  // string 635. Each count must match the strings present, here 32 house systems, 18 chart types
  // and 80 methods.
  t.EventTypeNames = FromRes1(200, 5);
  t.HouseSystemNames = FromRes1(630, 32);
  t.ChartTypeNames = FromRes1(470, 18);
  t.ChartMethodNames = FromRes1(490, 80);
  t.DirectionRateNames = FromRes1(600, 5);
  t.DirectionTypeNames = FromRes1(610, 8);

  // The general value goes in first and the exceptions after it; the other way round the fill
  // would wipe them out.
  t.ChartTypeOrbKind.fill(1);
  t.ChartTypeOrbKind[0] = 0;
  for (int type : {2, 3, 11, 12, 13, 15}) t.ChartTypeOrbKind[static_cast<std::size_t>(type)] = 2;
  // Each element is a pair of chart type and method, found by the number of the choice, with
  // element 0 as an empty pair. Elements 13 and 14, {6, 48} and {6, 49}, belong to the "Age
  // Harmonic" and "Age+1 Harmonic" entries of ProgressionNames, so the two tables must keep the
  // same numbering.
  t.ProgressionMethodChart = {TypeMethod{},   {2, 1},  {11, 1}, {12, 1}, {13, 1}, {15, 1}, {3, 8}, {3, 9},
                              {3, 10},        {3, 11}, {3, 46}, {3, 47}, {17, 0}, {6, 48}, {6, 49}, {18, 1}};
  // Choices 3 and 4 share one pair, and so do 6 and 7, so the choice cannot be told back from the
  // pair.
  t.LocalityMethodChart = {TypeMethod{}, {1, 43}, {14, 39}, {14, 41}, {14, 41}, {14, 40}, {14, 42}, {14, 42}};
  t.ReturnMethodChart = {TypeMethod{}, {4, 5}, {4, 6}, {4, 44}, {4, 45}, {4, 7}};
  t.HarmonicMethodChart = {};
  const int kHarmonicMethods[17] = {1, 12, 13, 38, 48, 49, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80};
  // The loop gives every row type 6, so the type 7 of rows 2 and 3 can be set only after it: row 2
  // goes from {6, 12} to {7, 12}.
  for (int r = 1; r <= 17; ++r) t.HarmonicMethodChart[static_cast<std::size_t>(r)] = {6, kHarmonicMethods[r - 1]};
  t.HarmonicMethodChart[2].type = 7;
  t.HarmonicMethodChart[3].type = 7;
  t.VedicMethodChart = {};
  t.VedicMethodChart[1] = {1, 1};
  // Rows 2 to 11 take methods 50 to 59. Row 12 takes 69 out of turn, so the rows after it are one
  // lower against their number: row 13 is method 60 and row 21 is 68.
  for (int r = 2; r <= 11; ++r) t.VedicMethodChart[static_cast<std::size_t>(r)] = {16, 48 + r};
  t.VedicMethodChart[12] = {16, 69};
  for (int r = 13; r <= 21; ++r) t.VedicMethodChart[static_cast<std::size_t>(r)] = {16, 47 + r};
  t.CombinedMethodChart = {TypeMethod{}, {5, 2}, {5, 3}, {5, 14}, {5, 15}, {5, 37}};
  t.DefaultHarmonicNumber = 2;

  // The empty first string makes the numbering start at 1, so "Transits to Radix" is type 1 and
  // "Converse Timing" type 16.
  t.DynamicReportTypeNames = {"",
                              "Transits to Radix",
                              "Transits to Transits",
                              "Transits to Progressions",
                              "Transits to Directions",
                              "Progressions to Radix",
                              "Progressions to Progressions",
                              "Directions to Radix",
                              "House Ingress",
                              "Sign Ingress",
                              "Parallels of Declination",
                              "Parallels of Latitude",
                              "Stationary Points",
                              "Solar & Lunar Eclipses",
                              "Entering/Leaving Orb of Event",
                              "Precession Corrected",
                              "Converse Timing"};
  // Elements 5 to 12 have no name and stay empty, which keeps the two harmonic entries at 13 and
  // 14.
  t.ProgressionNames = {};
  t.ProgressionNames[1] = "Secondary";
  t.ProgressionNames[2] = "Tertiary";
  t.ProgressionNames[3] = "Minor";
  t.ProgressionNames[4] = "User Prog Rate";
  t.ProgressionNames[13] = "Age Harmonic";
  t.ProgressionNames[14] = "Age+1 Harmonic";
  // Counts the names up to "Extra Ring Points". The two Ashtkoot names stand behind it as 22 and
  // 23, so a loop that ends at this count does not reach them.
  t.NumStaticReports = 21;
  t.StaticReportNames = {"",
                         "Chart Analysis",     "Rulerships",      "Horary",          "Aspects List",
                         "Sorted Aspects",     "Aspects Analysis", "Chart Point Sort", "Sensitive Points",
                         "MidPoint Listing",   "MidPoint Axes",   "MidPoint Trees",  "MidPoint Modes",
                         "Arabic Parts",       "Star Aspects",    "Star Parans",     "Planetary Nodes",
                         "Asteroids",          "Extra Bodies",    "MWA",             "Difference Listing",
                         "Extra Ring Points",  "Ashtkoot Summary", "Ashtkoot Detailed"};
  // In alphabetical order, and the order is the numbering, so a name must not be moved.
  const char* const kConstellations[88] = {
      "Andromeda", "Antlia", "Apus", "Aquarius", "Aquila", "Ara", "Aries", "Auriga", "Bootes", "Caelum",
      "Camelopardalis", "Cancer", "Canes Venatici", "Canis Major", "Canis Minor", "Capricornus", "Carina",
      "Cassiopeia", "Centaurus", "Cepheus", "Cetus", "Chamaeleon", "Circinus", "Columba", "Coma Berenices",
      "Corona Australis", "Corona Borealis", "Corvus", "Crater", "Crux", "Cygnus", "Delphinus", "Dorado",
      "Draco", "Equuleus", "Eridanus", "Fornax", "Gemini", "Grus", "Hercules", "Horologium", "Hydra",
      "Hydrus", "Indus", "Lacerta", "Leo", "Leo Minor", "Lepus", "Libra", "Lupus", "Lynx", "Lyra", "Mensa",
      "Microscopium", "Monoceros", "Musca", "Norma", "Octans", "Ophiuchus", "Orion", "Pavo", "Pegasus",
      "Perseus", "Phoenix", "Pictor", "Pisces", "Piscis Austrinus", "Puppis", "Pyxis", "Reticulum",
      "Sagitta", "Sagittarius", "Scorpius", "Sculptor", "Scutum", "Serpens", "Sextans", "Taurus",
      "Telescopium", "Triangulum", "Triangulum Australis", "Tucana", "Ursa Major", "Ursa Minor", "Vela",
      "Virgo", "Volans", "Vulpecula"};
  // Number 0 shows as "?"; the names are shifted up by one, from Andromeda at 1 to Vulpecula at
  // 88.
  t.ConstellationNames[0] = "?";
  for (int i = 0; i < 88; ++i) t.ConstellationNames[static_cast<std::size_t>(i) + 1] = kConstellations[i];
}

}  // namespace hy
