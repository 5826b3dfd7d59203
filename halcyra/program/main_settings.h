/*
 * Keeps the program's options in one shared record, reached through MainSettings(), which
 * ReadSettings fills from the settings file and WriteSettings stores back. A read takes each value
 * or its default, repairs it, and then calls the registered listeners in order, so a subsystem has
 * to call AddSettingsListener before the read it wants to hear about. ApplySettings runs the same
 * hand-over for values changed in memory, without touching the file. Range rules belong to reading
 * alone; writing takes the values as they stand. Numbered keys and the recent lists lie outside
 * the table and have their own members in the record.
 */
#pragma once
// The program-wide options of the main settings file: one declared table (section, key, type,
// default, range rule, written form) from which the typed fields of MainSettingsRecord, the reader
// and the writer are all made, so that each default is written once.
#include <array>
#include <string>
#include <vector>

namespace hy {

// Sections of the main settings file.
inline constexpr const char* kSecProduct = "Halcyra";
// Holds plain table rows as well as numbered keys ("MaxOrb1", "Multiplier1" and on) that the table
// does not list. How many numbered keys count is given by NumAbsOrbs of this same section, so that
// value has to be known before they are read.
inline constexpr const char* kSecHighlight = "AspectHighlight";
// Shares key names with other sections: "Algorithm" is also a key of AspectHighlight and "Point"
// one of SuperImposition. A lookup by key alone would mix them up, so section and key have to be
// passed together.
inline constexpr const char* kSecFilter = "AspectFilter";
// The rows of this section carry no range rule, so both year values are taken as the file gives
// them. Nothing in the table ties YearRange0 to YearRange1; code that needs them in order cannot
// lean on the table for it.
inline constexpr const char* kSecCalendar = "CalendarStyle";
// Point2 defaults to "@Point", which is looked up in this section and not in AspectFilter, where
// "Point" exists too. With neither key in the file, Point gives 22 and Point2 then also gives 22,
// not the 3 of the filter's Point.
inline constexpr const char* kSecSuper = "SuperImposition";
// The digit that ends each key here (0, 1, 2) is part of the key name, not an index into an array:
// every one is a table row with its own field. The address rows that follow these in the table
// belong to the product section instead.
inline constexpr const char* kSecEmail = "Email";
// No table row uses this section. Its keys are a list of varying length, so they go to
// RecentChartFiles and need their own reading and writing code; a walk over MainSettingDefs does
// not meet them.
inline constexpr const char* kSecChartsMru = "ChartsMRU";
// Kept apart from ChartsMRU, with "Folder" in place of "File" in its keys. Like that section it
// has no table rows, and its values go to RecentFolders.
inline constexpr const char* kSecFoldersMru = "FoldersMRU";

// How a value read is repaired.
enum class SettingRule {
  // The value stays as read. Rows with this rule have 0, 0 in the lo and hi columns only to fill
  // them; taking those as a range would force every such value to 0. The table writes a bare kNone
  // for both rule and form, so code that expands it has to put SettingRule:: or SettingForm:: in
  // front.
  kNone,
  // The replacement is lo, which need not be the default or the nearest bound. Ayanamsa has 1..17,
  // so 18 becomes 1 and not 17; JPEGQuality has 1..100 with default 100, so 101 becomes 1.
  // Swapping this rule for kClamp would change what an existing file with such a value loads as.
  kLimit,   // outside lo..hi gives lo (above hi as well)
  // Used for the four page margins, whose range is 0..0.4: 0.5 becomes 0.4, -0.1 becomes 0, and
  // 0.4 itself stays. Unlike kLimit, a value that is too high ends at the near bound instead of
  // dropping to the low one.
  kClamp,   // below lo gives lo, above hi gives hi
  // Only the upper side is tested, so the lo in these rows has no effect. StationTimeOrbDays has
  // hi 30: 45 becomes 30, while a value below 0 passes through this rule unchanged.
  kMax,     // above hi gives hi
  // For values that a plain range cannot repair, such as the two paths, or that need a step of
  // their own. The bounds of such a row are data for that later code and not always a range:
  // SidAyanamsa has 0, 0 with a default of 3. For the house systems the table speaks of codes
  // 1..32 but gives 0..31, so a plain clamp to the row would turn code 32 into 31. A new row with
  // this rule has no repair until code for it is added.
  kCustom,  // repaired by code after the table has been read
};

// How WriteSettings writes a value.
enum class SettingForm {
  // Such a row is still read, defaulted and repaired like the others; only the write skips it.
  // Changing its field in memory and calling WriteSettings therefore does not store it through the
  // table. The default place, for example, goes to the file by SaveDefaultPlace, and the
  // aspect-set names by the active-set manager.
  kNone,     // not written by WriteSettings (its window writes it)
  // The blank stands where a minus sign would be, and a fraction below one has no zero before the
  // point, so 0.5 gives " .5" and -0.25 gives "-.25". Flags use this form too, with "-1" as the
  // text for on. A C++ true converts to 1, so a flag passed straight to SignFormNumber would come
  // out as " 1" instead of "-1".
  kSign,     // " 0", "-1", " .5": a blank before zero and positive numbers, "." separator
  // Differs from kSign in the first character: zero is "0" here and " 0" there. Flags, integers
  // and reals all use it, so a writer has to look at the row's type as well as its form.
  kFormat,   // general number, no leading blank
  // The rows that use this form are text fields. Blanks and signs inside the value are kept, as in
  // the defaults "My Family" and "plan&ch"; trimming or escaping them would make the name read
  // back differ from the one stored.
  kText,     // the text unchanged
  // Used by MainBackColor, whose default 16777215 has to keep all eight digits. A general format
  // limited to six significant digits would give 1.67772e+07 and lose the exact value. There is no
  // leading blank either, unlike BackColor, which is written with kSign.
  kDecimal,  // plain whole decimal
};

using SettingText = std::string;
using SettingFlag = bool;
using SettingInt = int;
using SettingReal = double;

// X(section, field, key, type, default, rule, lo, hi, form). A default beginning with "@" is taken
// at read time: "@Key" is the value just read for that key of the same section; the few others are
// named in ResolveSpecialDefault.
#define HY_MAIN_SETTINGS(X)                                                                       \
  /* paths and data files */                                                                      \
  X(kSecProduct, ChartDataPath, "ChartDataPath", SettingText, "", kCustom, 0, 0, kNone)           \
  X(kSecProduct, SavedImagePath, "SavedImagePath", SettingText, "", kCustom, 0, 0, kNone)         \
  /* the four aspect-set names are written by the active-set manager (WriteSettings calls it) */ \
  X(kSecProduct, AspectFileName, "AspectFileName", SettingText, "standard", kNone, 0, 0, kNone)   \
  X(kSecProduct, AspectStarName, "AspectStarName", SettingText, "stars", kNone, 0, 0, kNone)      \
  X(kSecProduct, AspectAstName, "AspectAstName", SettingText, "asteroid", kNone, 0, 0, kNone)     \
  X(kSecProduct, AspectPartName, "AspectPartName", SettingText, "parts", kNone, 0, 0, kNone)      \
  X(kSecProduct, ChartFileName, "ChartFileName", SettingText, "My Family", kNone, 0, 0, kText)    \
  X(kSecProduct, ChartFileExt, "ChartFileExt", SettingText, ".HYcht", kNone, 0, 0, kText)         \
  X(kSecProduct, IsZarvexFile, "IsZarvexFile", SettingFlag, "0", kNone, 0, 0, kFormat)            \
  X(kSecProduct, PlaceFileName, "PlaceFileName", SettingText, "australi", kNone, 0, 0, kText)     \
  X(kSecProduct, PointFileName, "PointFileName", SettingText, "plan&ch", kNone, 0, 0, kText)      \
  X(kSecProduct, WheelTransitFileName, "WheelTransitFileName", SettingText, "allpoint", kNone, 0, 0, kText) \
  X(kSecProduct, PatternPointsFileName, "PatternPointsFileName", SettingText, "@PointFileName", kNone, 0, 0, kText) \
  X(kSecProduct, AspPntFileName, "AspPntFileName", SettingText, "all", kNone, 0, 0, kText)        \
  X(kSecProduct, ColSgnFileName, "ColSgnFileName", SettingText, "elements", kNone, 0, 0, kText)   \
  X(kSecProduct, ColSgnFillFileName, "ColSgnFillFileName", SettingText, "@ColSgnFileName", kNone, 0, 0, kText) \
  X(kSecProduct, ColNakFileName, "ColNakFileName", SettingText, "Nakshatra", kNone, 0, 0, kText)  \
  X(kSecProduct, ColNakFillFileName, "ColNakFillFileName", SettingText, "Rainbow", kNone, 0, 0, kText) \
  X(kSecProduct, ColPntFileName, "ColPntFileName", SettingText, "tradit", kNone, 0, 0, kText)     \
  X(kSecProduct, ColAspFileName, "ColAspFileName", SettingText, "standard", kNone, 0, 0, kText)   \
  X(kSecProduct, AstFileName, "AstFileName", SettingText, "standard", kNone, 0, 0, kText)         \
  X(kSecProduct, ElemFileName, "ElemFileName", SettingText, "extras", kNone, 0, 0, kText)         \
  X(kSecProduct, ExtraFileName, "ExtraFileName", SettingText, "standard", kNone, 0, 0, kText)     \
  X(kSecProduct, UDPFileName, "UDPFileName", SettingText, "none", kNone, 0, 0, kText)             \
  X(kSecProduct, StarFileName, "StarFileName", SettingText, "brady", kNone, 0, 0, kText)          \
  X(kSecProduct, PartsFileName, "PartsFileName", SettingText, "allparts", kNone, 0, 0, kText)     \
  /* the default place (written by SaveDefaultPlace) */                                           \
  X(kSecProduct, Place, "Place", SettingText, "Adelaide", kNone, 0, 0, kNone)                     \
  X(kSecProduct, Country, "Country", SettingText, "Australia", kNone, 0, 0, kNone)                \
  X(kSecProduct, TimeZone, "TimeZone", SettingText, "ACST -9:30", kNone, 0, 0, kNone)             \
  X(kSecProduct, Latitude, "Latitude", SettingText, "34S55", kNone, 0, 0, kNone)                  \
  X(kSecProduct, Longitude, "Longitude", SettingText, "138E35", kNone, 0, 0, kNone)               \
  /* calculation and program options; house systems are held as codes 1..32 */                    \
  X(kSecProduct, HouseSystem, "HouseSystem", SettingInt, "4", kCustom, 0, 31, kNone)              \
  X(kSecProduct, HouseSystemSid, "HouseSystemSid", SettingInt, "25", kCustom, 0, 31, kNone)       \
  X(kSecProduct, Coords, "Coords", SettingInt, "1", kNone, 0, 0, kNone)                           \
  X(kSecProduct, Ayanamsa, "Ayanamsa", SettingInt, "1", kLimit, 1, 17, kSign)                     \
  X(kSecProduct, SidAyanamsa, "SidAyanamsa", SettingInt, "3", kCustom, 0, 0, kSign)               \
  X(kSecProduct, CopyDest, "CopyDest", SettingInt, "2", kLimit, 1, 6, kSign)                      \
  X(kSecProduct, MFCaptions, "MFCaptions", SettingFlag, "-1", kNone, 0, 0, kSign)                 \
  X(kSecProduct, MFMonochrome, "MFMonochrome", SettingFlag, "0", kNone, 0, 0, kSign)              \
  X(kSecProduct, JPEGQuality, "JPEGQuality", SettingInt, "100", kLimit, 1, 100, kSign)            \
  X(kSecProduct, UserSVP, "UserSVP", SettingReal, "0.0", kNone, 0, 0, kSign)                      \
  X(kSecProduct, UserGeodeticOff, "UserGeodeticOff", SettingReal, "0", kNone, 0, 0, kSign)        \
  X(kSecProduct, ProgAngles, "ProgAngles", SettingInt, "1", kLimit, 1, 5, kSign)                  \
  X(kSecProduct, PrimRateMethod, "PrimRateMethod", SettingInt, "1", kLimit, 1, 7, kSign)          \
  X(kSecProduct, PrimRateConverse, "PrimRateConverse", SettingInt, "1", kLimit, 1, 2, kNone)      \
  X(kSecProduct, ProgDay, "ProgDay", SettingInt, "0", kLimit, 0, 1, kSign)                        \
  X(kSecProduct, UserProgRate, "UserProgRate", SettingReal, "0.002737909", kNone, 0, 0, kSign)    \
  X(kSecProduct, UserDirRate, "UserDirRate", SettingReal, "1.0", kNone, 0, 0, kSign)              \
  X(kSecProduct, AllowOwnTreeMPs, "AllowOwnTreeMPs", SettingFlag, "0", kNone, 0, 0, kSign)        \
  X(kSecProduct, TreeMPOrderUseSign, "TreeMPOrderUseSign", SettingFlag, "0", kNone, 0, 0, kSign)  \
  X(kSecProduct, ParanFlag, "ParanFlag", SettingInt, "15", kNone, 0, 0, kSign)                    \
  X(kSecProduct, SaveOnExit, "SaveOnExit", SettingFlag, "-1", kNone, 0, 0, kFormat)               \
  X(kSecProduct, Rounding, "Rounding", SettingFlag, "0", kNone, 0, 0, kSign)                      \
  X(kSecProduct, IsTeacher, "IsTeacher", SettingFlag, "0", kNone, 0, 0, kSign)                    \
  X(kSecProduct, Sound, "Sound", SettingFlag, "-1", kNone, 0, 0, kSign)                           \
  X(kSecProduct, Geocentric, "Geocentric", SettingFlag, "0", kNone, 0, 0, kSign)                  \
  X(kSecProduct, DeltaT, "DeltaT", SettingFlag, "-1", kNone, 0, 0, kNone)                         \
  X(kSecProduct, TrueNode, "TrueNode", SettingFlag, "-1", kNone, 0, 0, kSign)                     \
  X(kSecProduct, TrueBlackMoon, "TrueBlackMoon", SettingFlag, "0", kNone, 0, 0, kSign)            \
  X(kSecProduct, Parallax, "Parallax", SettingFlag, "0", kNone, 0, 0, kSign)                      \
  X(kSecProduct, VulcanCalc, "VulcanCalc", SettingInt, "1", kLimit, 1, 2, kSign)                  \
  X(kSecProduct, EmbeddedAtlas, "EmbeddedAtlas", SettingFlag, "-1", kNone, 0, 0, kFormat)         \
  X(kSecProduct, UseAtlas, "UseAtlas", SettingFlag, "@EmbeddedAtlas", kNone, 0, 0, kSign)         \
  X(kSecProduct, AutoSave, "AutoSave", SettingFlag, "0", kNone, 0, 0, kSign)                      \
  /* display switches and fonts */                                                                \
  X(kSecProduct, NonPropHouses, "NonPropHouses", SettingFlag, "0", kNone, 0, 0, kSign)            \
  X(kSecProduct, ExpandHouses, "ExpandHouses", SettingFlag, "-1", kNone, 0, 0, kSign)             \
  X(kSecProduct, AspectLines, "AspectLines", SettingFlag, "-1", kNone, 0, 0, kSign)               \
  X(kSecProduct, AspectGlyphs, "AspectGlyphs", SettingFlag, "-1", kNone, 0, 0, kSign)             \
  X(kSecProduct, ShowNodalOpposition, "ShowNodalOpposition", SettingFlag, "0", kNone, 0, 0, kSign) \
  X(kSecProduct, ScreenFont, "ScreenFont", SettingText, "KV Sans Serif 3", kNone, 0, 0, kText)    \
  X(kSecProduct, PrinterFont, "PrinterFont", SettingText, "KV Symbol 3", kNone, 0, 0, kText)      \
  /* credits, reports, interpretations and dynamic reports */                                     \
  X(kSecProduct, DoCompliments, "DoCompliments", SettingFlag, "-1", kNone, 0, 0, kNone)           \
  X(kSecProduct, RepGlyphsOn, "RepGlyphsOn", SettingFlag, "-1", kNone, 0, 0, kNone)               \
  X(kSecProduct, RepColorsOn, "RepColorsOn", SettingFlag, "-1", kNone, 0, 0, kNone)               \
  X(kSecProduct, RepBoldOn, "RepBoldOn", SettingFlag, "-1", kNone, 0, 0, kNone)                   \
  X(kSecProduct, RepHeaderOn, "RepHeaderOn", SettingFlag, "0", kNone, 0, 0, kNone)                \
  X(kSecProduct, RepModulus, "RepModulus", SettingReal, "90", kNone, 0, 0, kNone)                 \
  X(kSecProduct, RepOrb, "RepOrb", SettingReal, "1.0", kNone, 0, 0, kNone)                        \
  X(kSecProduct, InterpLeft, "InterpLeft", SettingReal, "1605", kNone, 0, 0, kNone)               \
  X(kSecProduct, InterpTop, "InterpTop", SettingReal, "900", kNone, 0, 0, kNone)                  \
  X(kSecProduct, InterpHeight, "InterpHeight", SettingReal, "3390", kNone, 0, 0, kNone)           \
  X(kSecProduct, InterpWidth, "InterpWidth", SettingReal, "4590", kNone, 0, 0, kNone)             \
  X(kSecProduct, InterpFont, "InterpFont", SettingText, "@ScreenFont", kNone, 0, 0, kNone)        \
  X(kSecProduct, InterpFontCol, "InterpFontCol", SettingInt, "8388736", kNone, 0, 0, kNone)       \
  X(kSecProduct, InterpFontSize, "InterpFontSize", SettingReal, "9", kNone, 0, 0, kNone)          \
  X(kSecProduct, InterpFontBold, "InterpFontBold", SettingFlag, "0", kNone, 0, 0, kNone)          \
  X(kSecProduct, InterpFontItalic, "InterpFontItalic", SettingFlag, "0", kNone, 0, 0, kNone)      \
  X(kSecProduct, InterpAutoSpeak, "InterpAutoSpeak", SettingFlag, "0", kNone, 0, 0, kNone)        \
  X(kSecProduct, FirdariaVariant, "FirdariaVariant", SettingFlag, "0", kNone, 0, 0, kFormat)      \
  X(kSecProduct, DynGlyphsOn, "DynGlyphsOn", SettingFlag, "-1", kNone, 0, 0, kNone)               \
  X(kSecProduct, DynColorsOn, "DynColorsOn", SettingFlag, "-1", kNone, 0, 0, kNone)               \
  X(kSecProduct, DynBoldOn, "DynBoldOn", SettingFlag, "-1", kNone, 0, 0, kNone)                   \
  X(kSecProduct, DynSort, "DynSort", SettingInt, "0", kLimit, 0, 8, kNone)                        \
  X(kSecProduct, DynFullAccuracyOn, "DynFullAccuracyOn", SettingFlag, "0", kNone, 0, 0, kSign)    \
  X(kSecProduct, DynFullHeaderOn, "DynFullHeaderOn", SettingFlag, "0", kNone, 0, 0, kSign)        \
  X(kSecProduct, DynSelection, "DynSelection", SettingInt, "14", kNone, 0, 0, kNone)              \
  X(kSecProduct, EphSelection, "EphSelection", SettingInt, "7", kNone, 0, 0, kNone)               \
  X(kSecProduct, Palette, "Palette", SettingInt, "0", kLimit, 0, 2, kSign)                        \
  /* page, word processor, view and background */                                                 \
  X(kSecProduct, LMargin, "LMargin", SettingReal, "0.01", kClamp, 0, 0.4, kFormat)                \
  X(kSecProduct, TMargin, "TMargin", SettingReal, "0.01", kClamp, 0, 0.4, kFormat)                \
  X(kSecProduct, RMargin, "RMargin", SettingReal, "0.01", kClamp, 0, 0.4, kFormat)                \
  X(kSecProduct, BMargin, "BMargin", SettingReal, "0.01", kClamp, 0, 0.4, kFormat)                \
  X(kSecProduct, DayPartOnly, "DayPartOnly", SettingFlag, "0", kNone, 0, 0, kSign)                \
  X(kSecProduct, MCAlwaysAbove, "MCAlwaysAbove", SettingFlag, "-1", kNone, 0, 0, kSign)           \
  X(kSecProduct, WordProcessor, "WordProcessor", SettingText, "", kNone, 0, 0, kNone)             \
  X(kSecProduct, RTFOn, "RTFOn", SettingFlag, "-1", kNone, 0, 0, kNone)                           \
  X(kSecProduct, UseDefaultWP, "UseDefaultWP", SettingFlag, "-1", kCustom, 0, 0, kNone)           \
  X(kSecProduct, TextCats, "TextCats", SettingInt, "255", kNone, 0, 0, kNone)                     \
  X(kSecProduct, IgnoreElementFile, "IgnoreElementFile", SettingInt, "0", kNone, 0, 0, kNone)     \
  X(kSecProduct, RelocateLatOnly, "RelocateLatOnly", SettingFlag, "0", kNone, 0, 0, kFormat)      \
  X(kSecProduct, OmitEmptyDynText, "OmitEmptyDynText", SettingFlag, "0", kNone, 0, 0, kNone)      \
  X(kSecProduct, OmitEmptyDynEntry, "OmitEmptyDynEntry", SettingFlag, "0", kNone, 0, 0, kNone)    \
  X(kSecProduct, OverrideHouses, "OverrideHouses", SettingFlag, "0", kNone, 0, 0, kFormat)        \
  X(kSecProduct, OverrideZodiac, "OverrideZodiac", SettingFlag, "0", kNone, 0, 0, kFormat)        \
  X(kSecProduct, OverrideCoords, "OverrideCoords", SettingFlag, "0", kNone, 0, 0, kFormat)        \
  X(kSecProduct, LastPageAsDefault, "LastPageAsDefault", SettingFlag, "0", kNone, 0, 0, kNone)    \
  X(kSecProduct, BaseMPHouse, "BaseMPHouse", SettingInt, "10", kCustom, 0, 10, kFormat)           \
  X(kSecProduct, BackColor, "BackColor", SettingInt, "@BackColor", kNone, 0, 0, kSign)            \
  X(kSecProduct, BackGraphic, "BackGraphic", SettingText, "", kNone, 0, 0, kText)                 \
  X(kSecProduct, DefCentury, "DefCentury", SettingInt, "@DefCentury", kLimit, 1, 9999, kNone)     \
  X(kSecProduct, DialOrb, "DialOrb", SettingReal, "1.0", kNone, 0, 0, kNone)                      \
  X(kSecProduct, RepFontSize, "RepFontSize", SettingReal, "10", kCustom, 6, 14, kNone)            \
  X(kSecProduct, MainBackGraphicFile, "MainBackGraphicFile", SettingText, "@MainBackGraphicFile", kNone, 0, 0, kText) \
  X(kSecProduct, TileMainBackGraphic, "TileMainBackGraphic", SettingInt, "0", kNone, 0, 0, kSign) \
  X(kSecProduct, TileBackGraphic, "TileBackGraphic", SettingInt, "-1", kNone, 0, 0, kSign)        \
  X(kSecProduct, MainBackColor, "MainBackColor", SettingInt, "16777215", kNone, 0, 0, kDecimal)   \
  /* colour schemes, display and search options */                                                \
  X(kSecProduct, ColSchemeScreen, "ColSchemeScreen", SettingText, "Light Background", kNone, 0, 0, kText) \
  X(kSecProduct, ColSchemePrinter, "ColSchemePrinter", SettingText, "Std", kNone, 0, 0, kText)    \
  X(kSecProduct, ColSchemeLight, "ColSchemeLight", SettingText, "Light Background", kNone, 0, 0, kText) \
  X(kSecProduct, ColSchemeDark, "ColSchemeDark", SettingText, "Dark Background", kNone, 0, 0, kText) \
  X(kSecProduct, AlwaysShowAsc, "AlwaysShowAsc", SettingFlag, "0", kNone, 0, 0, kFormat)          \
  X(kSecProduct, AlwaysShowMC, "AlwaysShowMC", SettingFlag, "0", kNone, 0, 0, kFormat)            \
  X(kSecProduct, UseRaysTolmen, "UseRaysTolmen", SettingFlag, "0", kNone, 0, 0, kFormat)          \
  X(kSecProduct, ConversionStatus, "ConversionStatus", SettingInt, "1", kNone, 0, 0, kFormat)     \
  X(kSecProduct, AutoTimezone, "AutoTimezone", SettingFlag, "-1", kNone, 0, 0, kNone)             \
  X(kSecProduct, ParansAsLST, "ParansAsLST", SettingFlag, "0", kNone, 0, 0, kFormat)              \
  X(kSecProduct, ParansLSTAsTime, "ParansLSTAsTime", SettingFlag, "0", kNone, 0, 0, kFormat)      \
  X(kSecProduct, PhaseReturnsToFind, "PhaseReturnsToFind", SettingInt, "14", kNone, 0, 0, kFormat) \
  X(kSecProduct, ProgPhaseReturnsToFind, "ProgPhaseReturnsToFind", SettingInt, "5", kNone, 0, 0, kFormat) \
  X(kSecProduct, TranPhaseReturnsToFind, "TranPhaseReturnsToFind", SettingInt, "5", kNone, 0, 0, kFormat) \
  X(kSecProduct, EclipsesToFind, "EclipsesToFind", SettingInt, "5", kNone, 0, 0, kFormat)         \
  X(kSecProduct, VedicWarnTropical, "VedicWarnTropical", SettingFlag, "-1", kNone, 0, 0, kFormat) \
  X(kSecProduct, PlanetOrder, "PlanetOrder", SettingText, "", kNone, 0, 0, kText)                 \
  X(kSecProduct, AspectOrder, "AspectOrder", SettingText, "", kNone, 0, 0, kNone)                 \
  X(kSecProduct, NowButtonGiveSecs, "NowButtonGiveSecs", SettingFlag, "0", kNone, 0, 0, kFormat)  \
  X(kSecProduct, ChineseMansions, "ChineseMansions", SettingText, "ChLunMan.fst", kNone, 0, 0, kNone) \
  X(kSecProduct, Cazimi, "Cazimi", SettingReal, "0.28333333", kNone, 0, 0, kNone)                 \
  X(kSecProduct, Combust, "Combust", SettingReal, "8.5", kNone, 0, 0, kNone)                      \
  X(kSecProduct, UnderSunsBeams, "UnderSunsBeams", SettingReal, "17", kNone, 0, 0, kNone)         \
  X(kSecProduct, PartileType, "PartileType", SettingInt, "0", kNone, 0, 0, kNone)                 \
  X(kSecProduct, PartileOrb, "PartileOrb", SettingReal, "1", kNone, 0, 0, kNone)                  \
  X(kSecProduct, ViewChartAutoRedraw, "ViewChartAutoRedraw", SettingFlag, "-1", kNone, 0, 0, kNone) \
  X(kSecProduct, UseTranOrbsForTranCharts, "UseTranOrbsForTranCharts", SettingFlag, "-1", kNone, 0, 0, kNone) \
  X(kSecProduct, UseTrueObliquity, "UseTrueObliquity", SettingFlag, "0", kNone, 0, 0, kNone)      \
  X(kSecProduct, PreviewOption, "PreviewOption", SettingInt, "0", kNone, 0, 0, kFormat)           \
  X(kSecProduct, PreviewCaptionFontSize, "PreviewCaptionFontSize", SettingReal, "12.75", kNone, 0, 0, kNone) \
  X(kSecProduct, RulershipLevel, "RulershipLevel", SettingInt, "1", kLimit, 1, 99, kFormat)       \
  X(kSecProduct, VoidOfCourseType, "VoidOfCourseType", SettingInt, "0", kLimit, 0, 2, kFormat)    \
  X(kSecProduct, RADecMPMethod, "RADecMPMethod", SettingInt, "0", kLimit, 0, 3, kNone)            \
  X(kSecProduct, CaptionDateFormat, "CaptionDateFormat", SettingText, "D MMM Y, W", kNone, 0, 0, kNone) \
  /* station and angle options */                                                                 \
  X(kSecProduct, StationMethod, "StationMethod", SettingInt, "0", kLimit, 0, 3, kFormat)          \
  X(kSecProduct, StationTimeOrbDays, "StationTimeOrbDays", SettingReal, "1", kMax, 0, 30, kFormat) \
  X(kSecProduct, StationAngleOrbDegs, "StationAngleOrbDegs", SettingReal, "0.033334", kMax, 0, 10, kFormat) \
  X(kSecProduct, StationMinAbsDailyRate, "StationMinAbsDailyRate", SettingReal, "0.016667", kMax, 0, 5, kFormat) \
  X(kSecProduct, StationRatioOfAvgSpeed, "StationRatioOfAvgSpeed", SettingReal, "0.03", kMax, 0, 1, kFormat) \
  X(kSecProduct, ShowInWheels, "ShowInWheels", SettingFlag, "-1", kNone, 0, 0, kFormat)           \
  X(kSecProduct, HighlightOOBPoints, "HighlightOOBPoints", SettingFlag, "-1", kNone, 0, 0, kFormat) \
  X(kSecProduct, HighlightOOBColor, "HighlightOOBColor", SettingInt, "16711935", kNone, 0, 0, kFormat) \
  X(kSecProduct, BirthdayCharts, "BirthdayCharts", SettingText, "Birthday.HYCht", kNone, 0, 0, kNone) \
  X(kSecProduct, EclipsePhaseTimes, "EclipsePhaseTimes", SettingFlag, "-1", kNone, 0, 0, kFormat) \
  X(kSecProduct, ShowAnglesInGrid, "ShowAnglesInGrid", SettingFlag, "0", kNone, 0, 0, kNone)      \
  X(kSecProduct, AngleInDMS, "AngleInDMS", SettingFlag, "-1", kNone, 0, 0, kNone)                 \
  X(kSecProduct, AngleBaseTo180, "AngleBaseTo180", SettingFlag, "-1", kNone, 0, 0, kNone)         \
  /* the small sections */                                                                        \
  X(kSecHighlight, HighlightAlgorithm, "Algorithm", SettingInt, "0", kNone, 0, 0, kFormat)        \
  X(kSecHighlight, HighlightMultiplier, "Multiplier", SettingInt, "7", kNone, 0, 0, kFormat)      \
  X(kSecHighlight, NumAbsOrbs, "NumAbsOrbs", SettingInt, "0", kCustom, 0, 255, kNone)             \
  X(kSecHighlight, DrawConjunction, "DrawConjunction", SettingFlag, "0", kNone, 0, 0, kFormat)    \
  X(kSecHighlight, UseAppSepLineStyle, "UseAppSepLineStyle", SettingFlag, "0", kNone, 0, 0, kFormat) \
  X(kSecFilter, FilterAlgorithm, "Algorithm", SettingInt, "0", kNone, 0, 0, kFormat)              \
  X(kSecFilter, FilterPercent, "Percent", SettingInt, "50", kNone, 0, 0, kFormat)                 \
  X(kSecFilter, FilterMaxOrb, "MaxOrb", SettingReal, "3", kNone, 0, 0, kFormat)                   \
  X(kSecFilter, FilterHarmonic, "Harmonic", SettingInt, "2", kNone, 0, 0, kFormat)                \
  X(kSecFilter, FilterAspect, "Aspect", SettingInt, "2", kNone, 0, 0, kFormat)                    \
  X(kSecFilter, FilterAspectPattern, "AspectPattern", SettingInt, "1", kNone, 0, 0, kFormat)      \
  X(kSecFilter, FilterPoint, "Point", SettingInt, "3", kNone, 0, 0, kFormat)                      \
  X(kSecFilter, FilterAppSep, "AppSep", SettingInt, "0", kNone, 0, 0, kFormat)                    \
  X(kSecFilter, FilterAutoApply, "AutoApply", SettingFlag, "-1", kNone, 0, 0, kFormat)            \
  X(kSecFilter, FilterAutoReset, "AutoReset", SettingFlag, "-1", kNone, 0, 0, kFormat)            \
  X(kSecCalendar, UseDefault, "UseDefault", SettingFlag, "0", kNone, 0, 0, kFormat)               \
  X(kSecCalendar, YearRange0, "YearRange0", SettingInt, "1500", kNone, 0, 0, kFormat)             \
  X(kSecCalendar, YearRange1, "YearRange1", SettingInt, "1900", kNone, 0, 0, kFormat)             \
  X(kSecCalendar, ShowOverride, "ShowOverride", SettingFlag, "-1", kNone, 0, 0, kFormat)          \
  X(kSecSuper, SuperType, "Type", SettingInt, "0", kLimit, 0, 2, kFormat)                         \
  X(kSecSuper, SuperPoint, "Point", SettingInt, "22", kNone, 0, 0, kFormat)                       \
  X(kSecSuper, SuperPoint2, "Point2", SettingInt, "@Point", kNone, 0, 0, kFormat)                 \
  X(kSecSuper, ShowImposed, "ShowImposed", SettingFlag, "0", kNone, 0, 0, kFormat)                \
  X(kSecSuper, UseRadixPoint, "UseRadixPoint", SettingFlag, "0", kNone, 0, 0, kFormat)            \
  X(kSecSuper, NoAutoReset, "NoAutoReset", SettingFlag, "0", kNone, 0, 0, kNone)                  \
  /* chart e-mail options */                                                                      \
  X(kSecEmail, EmailAs0, "EmailAs0", SettingFlag, "-1", kNone, 0, 0, kFormat)                     \
  X(kSecEmail, Comments0, "Comments0", SettingFlag, "0", kNone, 0, 0, kFormat)                    \
  X(kSecEmail, Events0, "Events0", SettingFlag, "0", kNone, 0, 0, kFormat)                        \
  X(kSecEmail, EmailAs1, "EmailAs1", SettingFlag, "0", kNone, 0, 0, kFormat)                      \
  X(kSecEmail, Comments1, "Comments1", SettingFlag, "0", kNone, 0, 0, kFormat)                    \
  X(kSecEmail, Events1, "Events1", SettingFlag, "0", kNone, 0, 0, kFormat)                        \
  X(kSecEmail, FileVer2, "FileVer2", SettingInt, "-1", kLimit, -1, 3, kFormat)                    \
  X(kSecEmail, PromptEachTime2, "PromptEachTime2", SettingFlag, "-1", kNone, 0, 0, kFormat)       \
  X(kSecProduct, WebsiteAddress, "WebsiteAddress", SettingText, "", kNone, 0, 0, kNone) \
  X(kSecProduct, UpdateAddress, "UpdateAddress", SettingText, "", kNone, 0, 0, kNone) \
  X(kSecProduct, SupportAddress, "SupportAddress", SettingText, "support@halcyra.org", kNone, 0, 0, kNone) \
  X(kSecProduct, SuggestAddress, "SuggestAddress", SettingText, "ideas@halcyra.org", kNone, 0, 0, kNone) \
  /* read last */                                                                                 \
  X(kSecProduct, PopupSabianOracle, "PopupSabianOracle", SettingFlag, "0", kNone, 0, 0, kNone)    \
  X(kSecProduct, ForceWebEmail, "ForceWebEmail", SettingFlag, "0", kNone, 0, 0, kNone)

// Every option of the table as a typed field, plus the numbered keys.
struct MainSettingsRecord {
// Uses only the type and the field name of a row and drops the rest. The braces set each field to
// zero, false or empty text, not to the default of the table: a MainSettingsRecord made on its own
// has JPEGQuality 0, while the table's default is 100. Field names share one struct, so they must
// be unique across all sections; that is why the key "Algorithm" appears as HighlightAlgorithm and
// FilterAlgorithm.
#define HY_SETTING_FIELD(section, field, key, type, def, rule, lo, hi, form) type field{};
  // Members come out in the order of the rows, and a new row gets its field here without further
  // editing. Rows are expanded with nothing between them, so the macro passed in has to bring its
  // own semicolon or comma. The #undef after it keeps the helper out of the files that include
  // this header.
  HY_MAIN_SETTINGS(HY_SETTING_FIELD)
#undef HY_SETTING_FIELD
  std::array<std::string, 12> InterpFile;    // "InterpFile1".."InterpFile12"
  // The key number is one more than the index: element 0 belongs to "WheelFile1" and element 6 to
  // "WheelFile7". Using the index as the key number would look for a "WheelFile0" and never reach
  // the seventh.
  std::array<std::string, 7> WheelFile;      // "WheelFile1".."WheelFile7"
  // Shifted by one like WheelFile, so element i goes with the key numbered i + 1. The array size
  // fixes how many keys exist; raising it needs the reader and the writer to cover the new number
  // as well.
  std::array<std::string, 7> DialFile;       // "DialFile1".."DialFile7"
  // Here the key number equals the index, unlike the arrays around it: element 0 is "ViewMenu0".
  // The same number is the argument of ViewMenuPage, which prefers the choice held here over the
  // entry of ViewPageFiles, so the two arrays must keep the same length and order.
  std::array<std::string, 10> ViewMenuPages; // "ViewMenu0".."ViewMenu9"
  // Counted from 1 in the file and from 0 here, so element 5 is "Compliments6". The DoCompliments
  // flag is a separate option with its own table row; these texts are not in the table.
  std::array<std::string, 6> Compliments;    // "Compliments1".."Compliments6"
  // The length comes from the file, not from the type, so NumAbsOrbs and the size of this vector
  // have to change together. Element i belongs to "MaxOrb" followed by i + 1: with NumAbsOrbs 3
  // the keys are "MaxOrb1" to "MaxOrb3", and with the default 0 there are none. Check the size
  // before indexing.
  std::vector<double> HighlightMaxOrb;       // "MaxOrb1".. of AspectHighlight, NumAbsOrbs entries
  // These numbered keys stand beside the plain key "Multiplier" of the same section, which is the
  // table row HighlightMultiplier with default 7. Dropping the number from the key would read that
  // single value instead. The count is not fixed by the type, so an index needs a check here too.
  std::vector<int> HighlightStepMultiplier;  // "Multiplier1"..
  // A vector, not an array of ten, so it can hold fewer entries or none and code must go by its
  // size. The keys stop at "File10"; entries past the tenth have no key to be stored under.
  std::vector<std::string> RecentChartFiles; // ChartsMRU "File1".."File10"
  // Same shape and the same limit of ten as RecentChartFiles, but the two lists are independent:
  // neither size says anything about the other, and an index into one does not match an entry of
  // the other.
  std::vector<std::string> RecentFolders;    // FoldersMRU "Folder1".."Folder10"
  // Kept out of the table on purpose of its meaning: a row there would give it a key and let a
  // value come back from the file. Because a read turns it off, code that wants it on has to set
  // it again after each ReadSettings.
  bool VernalPointFlag = false;              // not stored; off after every read
};

// The one record of the run (defaults until ReadSettings runs).
MainSettingsRecord& MainSettings();
// Back to the defaults of the table (tests).
void ResetMainSettings();

// One row of the declared table, for code that walks it (reader, writer, tests).
struct SettingDef {
  // Part of the identity of a row, since keys repeat between sections. Compare it as text: equal
  // pointers are not a dependable test for equal C strings. The names in the table are string
  // constants, so nothing has to be freed.
  const char* section;
  // The name in the file, which can differ from the field name: FilterPercent is stored as
  // "Percent" and SuperType as "Type". A row holds neither the field name nor its address, so a
  // walker cannot reach the value in MainSettingsRecord from the row alone.
  const char* key;
  // Tells a walker how to take the default text and the stored value, and matches the four type
  // names of the table. The text alone cannot decide it: "-1" means on for a flag such as Sound,
  // but is the number -1 for TileBackGraphic, which is an integer.
  char type;  // 'T' text, 'F' flag, 'I' integer, 'R' real
  // Kept as text for every type and turned into a value only at read time. A leading "@" must be
  // resolved before any number is parsed: if the file has EmbeddedAtlas=0 and no UseAtlas, the
  // default "@EmbeddedAtlas" makes UseAtlas 0, not the -1 that EmbeddedAtlas has as its own
  // default. Rows that name their own key, such as BackColor, cannot mean a value already read and
  // are the special cases.
  const char* default_text;
  // Applied on reading only. A JPEGQuality of 150 set in memory is written as " 150", and the next
  // read makes it 1 under kLimit, so code that sets a field should keep it in range itself.
  SettingRule rule;
  // A double for every type, so that integer and real rows share one layout. What it does depends
  // on the rule: under kLimit it is also the replacement for values that are too high, and under
  // kMax it is not used.
  double lo;
  // The bound itself is allowed: CopyDest has 1..6, so 6 stays and 7 is repaired. Before using it,
  // look at the rule, because a 0 here is often just a filler.
  double hi;
  // Independent of the rule: PrimRateConverse is repaired to 1..2 on reading, yet has the form
  // kNone and is left out by WriteSettings. A new option that must be saved by WriteSettings needs
  // another form than kNone.
  SettingForm form;
};
// Gives the rows as read-only data shared by all callers. Order matters to a walker that resolves
// "@Key": PointFileName has to come before PatternPointsFileName, and ScreenFont before
// InterpFont, or the value referred to is not there yet. The numbered keys, the recent lists and
// VernalPointFlag are not among the rows, so a walk over them does not cover the whole record.
const std::vector<SettingDef>& MainSettingDefs();

// Reads a key of the product section of the main settings file (or `file`).
std::string ReadMainSetting(const std::string& key, const std::string& default_value,
                            const std::string& file = std::string());

// The hooks other subsystems register to see the settings after a read (the calculation options,
// the date settings, ...). ReadSettings calls each in order after repairing the values.
void AddSettingsListener(void (*listener)());

// Reads every option (empty file: the main settings file), repairs out-of-range values and applies
// them. Shows a message only for an invalid default-place latitude or longitude.
void ReadSettings(const std::string& file = std::string());
// Hands the options in memory to the running program as a read does (the calculation options,
// then every listener), without reading the file: the preferences dialog's OK.
void ApplySettings();
// Writes the options back (the values in memory; no range rule). False when the file could not
// be written: the user is told, and the old file stays whole.
bool WriteSettings(const std::string& file = std::string());

// " 0", "-1", " .5", "-.25": the sign form of a number.
std::string SignFormNumber(double value);

// The standard page file of View menu entry 0..9 (filled by InitTables).
std::array<std::string, 10>& ViewPageFiles();
// The page file the View menu shows for entry 0..9: the user's choice of the settings
// ("ViewMenu0".."ViewMenu9", set in the preferences), else the standard page.
std::string ViewMenuPage(int entry);

}  // namespace hy
