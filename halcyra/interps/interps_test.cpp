// Interpretation files (synthetic files of each version and the shipped ones), the text expansion,
// the rich-text pieces and the midpoint and planetary periods documents of the London 2000 chart.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstring>
#include <map>
#include <string>

#include "halcyra/program/main_settings.h"
#include "tests/test_support.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/interps/interp_files.h"
#include "halcyra/interps/interp_generator.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/reports/firdaria.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/interps/interp_reports.h"
#include "halcyra/interps/interp_text.h"
#include "halcyra/interps/rich_text.h"
#include "halcyra/reports/reports_test_fixture.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/message_backend.h"

namespace hy::test {
namespace {

// Writes an interpretation file of the given version with texts at (type, entry number).
struct IntFileLayout {
  int version = 300;
  int directional = 0;
  int aspect_count = 3;
  std::map<int, int> type_sizes;                        // type -> entries
  std::map<std::pair<int, int>, std::string> texts;     // (type, entry) -> text
};

void Put16(std::string& b, int v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& b, std::int32_t v) {
  for (int i = 0; i < 4; ++i) b += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
}

std::string BuildIntFile(const IntFileLayout& layout) {
  const int types = layout.version >= 300 ? 22 : 19;
  std::map<int, int> bases;
  int offset = 6;
  for (const auto& [type, size] : layout.type_sizes) {
    bases[type] = offset;
    offset += 6 * size;
  }
  std::string b;
  Put16(b, layout.version);
  for (int t = 1; t <= types; ++t) Put32(b, bases.count(t) ? bases[t] : 0);
  Put32(b, layout.directional);
  Put16(b, layout.aspect_count);
  for (int i = 0; i < 7; ++i) Put16(b, 0);
  for (int i = 0; i < 14; ++i) Put32(b, 0);
  // Aspect codes 1, 2, 3 are the file's 1, 2, 3; code 5 is the file's 3 as well is not needed.
  for (int code = 1; code <= 26; ++code) Put16(b, code <= layout.aspect_count ? code : 0);
  for (int i = 1; i <= layout.aspect_count; ++i) {
    std::string name = "Aspect" + std::to_string(i);
    name.resize(12, ' ');
    b += name;
  }
  const int index_start = static_cast<int>(b.size()) + 1;
  std::string index(static_cast<std::size_t>(offset), '\0');
  std::string blob;
  const int text_start = index_start + offset;
  for (const auto& [key, text] : layout.texts) {
    std::string entry;
    Put32(entry, text_start + static_cast<int>(blob.size()));
    Put16(entry, static_cast<int>(text.size()));
    std::memcpy(&index[static_cast<std::size_t>(bases.at(key.first) + 6 * key.second)], entry.data(), 6);
    blob += text;
  }
  return b + index + blob;
}

class InterpTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    messages_ = &messages();
    ResetMainSettings();
    ResetInterpFiles();
    // Every folder the tests touch lies below the temporary home.
    SetFolderPath(kFolderProgram, home() + "program/");
    SetFolderPath(kFolderInterpretations, home() + "Interpretations/");
    folder_ = FolderPath(kFolderInterpretations);
    QDir().mkpath(QString::fromStdString(folder_));
  }
  void TearDown() override {
    ResetInterpFiles();
    ResetMainSettings();
    MidpointReportSettings() = {};
    InterpPresentMoment() = {};
    InterpSelectionFields() = {};
    ResetFolderTable();
    ReportTest::TearDown();
  }
  void WriteInt(const std::string& base, const IntFileLayout& layout) {
    ASSERT_TRUE(WriteFileAtomically(folder_ + base + ".int", BuildIntFile(layout)));
  }
  void InstallShippedFiles() {
    const QDir shipped(QString::fromStdString(test::SourceDataDir()) + "defaults/Interpretations");
    for (const QString& name : shipped.entryList(QDir::Files))
      ASSERT_TRUE(QFile::copy(shipped.filePath(name), QString::fromStdString(folder_) + name));
  }
  static std::string Read(int type, int a, int b, int c, bool* no_text = nullptr) {
    std::string text;
    bool none = false;
    ReadInterpText(type, a, b, c, text, none);
    if (no_text) *no_text = none;
    return text;
  }
  static bool Open(int kind) {
    InterpFiles().CurrentInterpKind = kind;
    bool failed = false;
    OpenInterpFile(failed);
    return !failed;
  }
  RecordingMessageBackend* messages_ = nullptr;
  std::string folder_;
};

TEST_F(InterpTest, AspectTopicsOfAVersion250FileFollowTheDirectionalFlagAndSwapThePersons) {
  // Entry ((4 * 36) + 2) * M + 1 for a = 5, aspect 2, c = 3 in a directional file; M = 3.
  IntFileLayout layout;
  layout.version = 250;
  layout.directional = -1;
  layout.type_sizes[19] = 36 * 36 * 3;
  layout.texts[{19, ((4 * 36) + 2) * 3 + 1}] = "%1 to %2, [he/she/1] and [him/her/2]";
  WriteInt("transits", layout);
  InterpPeople().InterpNames = {"Ann", "Bob"};
  InterpPeople().InterpGenders = {1, 0};
  ASSERT_TRUE(Open(7));
  EXPECT_EQ(Read(19, 5, 2, 3), "Ann to Bob, she and him");

  // Without the flag the pair is taken in point order (3, 5), and the persons change places.
  layout.directional = 0;
  layout.texts.clear();
  layout.texts[{19, ((2 * 36) + 4) * 3 + 1}] = "%1 to %2, [he/she/1] and [him/her/2]";
  ResetInterpFiles();
  WriteInt("transits", layout);
  InterpPeople().InterpNames = {"Ann", "Bob"};
  InterpPeople().InterpGenders = {1, 0};
  ASSERT_TRUE(Open(7));
  EXPECT_EQ(Read(19, 5, 2, 3), "Bob to Ann, he and her");
  EXPECT_EQ(Read(19, 3, 2, 5), "Ann to Bob, she and him");
}

TEST_F(InterpTest, OldVersionsAndMissingTopicsGiveTheirMessages) {
  IntFileLayout layout;
  layout.version = 150;
  layout.type_sizes[15] = 26;
  layout.type_sizes[16] = 12 * 26;
  layout.texts[{15, 0}] = "The Moon.";
  layout.texts[{15, 1}] = "No text included for this topic. Really.";
  WriteInt("standard", layout);
  ASSERT_TRUE(Open(1));
  bool none = false;
  EXPECT_EQ(Read(15, 1, 0, 0, &none), "The Moon.");
  EXPECT_FALSE(none);
  EXPECT_EQ(Read(15, 2, 0, 0, &none), "");
  EXPECT_FALSE(none) << "a stored placeholder reads as an empty text";
  EXPECT_EQ(Read(20, 1, 3, 0, &none), "No text available for information of this type.");
  EXPECT_TRUE(none);
  EXPECT_EQ(Read(15, 30, 0, 0, &none), "No text available - old interpretation file version.");
  EXPECT_TRUE(none);
  EXPECT_EQ(Read(16, 55, 1, 0, &none), "") << "a user-defined point has no text";
  EXPECT_TRUE(none);
  EXPECT_EQ(Read(16, 3, 1, 0, &none), "") << "an index entry without text";
  EXPECT_TRUE(none);
}

TEST_F(InterpTest, KindsSharingABaseNameShareTheOpenFileAndOthersReopenIt) {
  IntFileLayout layout;
  layout.type_sizes[1] = 1;
  layout.texts[{1, 0}] = "Progressions";
  WriteInt("progress", layout);
  layout.texts[{1, 0}] = "Natal";
  WriteInt("standard", layout);
  layout.texts[{1, 0}] = "Synastry";
  WriteInt("synastry", layout);
  ASSERT_TRUE(Open(8));
  const std::string path = InterpFiles().InterpFileName;
  EXPECT_EQ(Read(1, 0, 0, 0), "Progressions");
  // The file is replaced on disk; kind 9 ("progress" too) keeps reading the open one.
  layout.texts[{1, 0}] = "Changed";
  WriteInt("progress", layout);
  ASSERT_TRUE(Open(9));
  EXPECT_EQ(InterpFiles().OpenInterpKind, 8);
  ASSERT_TRUE(Open(1));
  EXPECT_EQ(Read(1, 0, 0, 0), "Natal");
  ASSERT_TRUE(Open(6));
  EXPECT_EQ(Read(1, 0, 0, 0), "Synastry");
  EXPECT_EQ(InterpFiles().OpenInterpKind, 6);
}

TEST_F(InterpTest, UnreadableFilesAreRefusedWithTheirMessage) {
  IntFileLayout layout;
  layout.version = 301;
  layout.type_sizes[1] = 1;
  WriteInt("midpoints", layout);
  EXPECT_FALSE(Open(12));
  ASSERT_FALSE(messages_->shown.empty());
  EXPECT_EQ(messages_->shown.back().title, "Version Number Error");
  EXPECT_EQ(Read(1, 0, 0, 0), "Error whilst attempting to read interpretations file. The file may be corrupt.");

  // A list that reads the file's description again each time its window comes back reports the
  // damaged file once; mended on disk and damaged again, it is reported again.
  const std::string damaged = folder_ + "midpoints.int";
  std::size_t before = messages_->shown.size();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadInterpFileDescription(damaged), "");
  EXPECT_EQ(messages_->shown.size(), before + 1);
  EXPECT_EQ(messages_->shown.back().title, "Version Number Error");
  layout.type_sizes[2] = 1;  // another size: another file as far as the reader knows
  WriteInt("midpoints", layout);
  EXPECT_EQ(ReadInterpFileDescription(damaged), "");
  EXPECT_EQ(messages_->shown.size(), before + 2);
  layout.type_sizes.erase(2);

  // More aspects than there are codes: refused without a message, read again next time.
  layout.version = 300;
  layout.aspect_count = 27;
  WriteInt("midpoints", layout);
  const std::size_t shown = messages_->shown.size();
  EXPECT_FALSE(Open(12));
  EXPECT_EQ(messages_->shown.size(), shown);
  EXPECT_EQ(InterpFiles().OpenInterpKind, -1);

  // A missing file is a failure too (after the open error's message).
  EXPECT_FALSE(Open(11));
  EXPECT_GT(messages_->shown.size(), shown);
}

TEST_F(InterpTest, GenderChoicesStyleTagsAndExtraTexts) {
  struct Case {
    const char* text;
    int g1, g2;
    const char* want;
  } cases[] = {
      {"[he/she/1] met [him/her/2]", 0, 1, "he met her"},
      {"[a/b] and [x/y/1/z] stay, [he/she/1] does not", 1, 0, "[a/b] and [x/y/1/z] stay, she does not"},
      {"[his/her/1] and again [his/her/1]", 1, 1, "her and again her"},
      {"no brackets", 0, 0, "no brackets"},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseGenderWords(c.text, c.g1, c.g2), c.want) << c.text;

  std::string text = "<BOLDON>Bold<BOLDOFF> and <ITALICOFF>";
  MainSettings().RTFOn = true;
  InterpTagsToRtf(text);
  EXPECT_EQ(text, "{\\b Bold} and <ITALICOFF>");
  text = "<BOLDON>Bold<BOLDOFF> <UNDERLINEON>u<UNDERLINEOFF>";
  MainSettings().RTFOn = false;
  InterpTagsToRtf(text);
  EXPECT_EQ(text, "Bold u");

  const std::string extra = FolderPath(kFolderProgram) + "User Files/Interpretations/ExtraInterps/";
  if (QDir().mkpath(QString::fromStdString(extra)) && WriteFileAtomically(extra + "Sun.txt", "first\r\nsecond\r\n")) {
    std::string topic = "Sun 2";
    EXPECT_EQ(ReadExtraInterp(topic), "firstsecond\r\n\r\n");
    EXPECT_EQ(topic, "Sun");
  }
  std::string one = "7";
  EXPECT_EQ(ReadExtraInterp(one), "");
  EXPECT_EQ(one, "7") << "a one-character topic is not trimmed";
}

TEST_F(InterpTest, RichTextPiecesAndTheirPlainForms) {
  MainSettings().RTFOn = true;
  EXPECT_EQ(ReportFileExt(), ".rtf");
  const std::string start = RtfDocStart(10);
  EXPECT_EQ(start.substr(start.size() - 20), "\\pard\\plain\\f0\\fs20 ") << start;
  std::string two = "one\r\ntwo";
  RtfText(two);
  EXPECT_EQ(two, "one\\par \r\ntwo");
  EXPECT_EQ(RtfBold("b"), "{\\b b}");
  // The program's own view reads what the pieces write.
  const std::string html = RtfToHtml(RtfDocStart(12) + RtfParaCentre() + RtfUnderline(RtfBold("TITLE")) + RtfLineEnd() +
                                     RtfParaStart() + RtfItalic("Sun / Moon") + " 5\xC2\xB0" + RtfLineEnd() + RtfDocEnd());
  EXPECT_NE(html.find("align=\"center\"><u><b>TITLE</b></u>"), std::string::npos) << html;
  EXPECT_NE(html.find("<i>Sun / Moon</i> 5\xC2\xB0"), std::string::npos) << html;
  EXPECT_EQ(html.find("Times New Roman"), std::string::npos);
  // A receipt's right-aligned line and its table: each row a row of its own, each cell aligned as
  // its paragraph asks.
  const char* row = "\\trowd \\trqc\\cellx4000 \\cellx6200 \\cellx9000 \\pard \\intbl ";
  const std::string receipt = RtfToHtml(RtfDocStart(12) + "\\qr " + RtfItalic("Date of invoice: 1/2/25") +
                                        RtfLineEnd() + "\\pard \\par " + row + "Hourly \\cell \\pard \\intbl 1:00" +
                                        " \\cell \\pard \\intbl \\qr 80.00 \\cell \\pard \\intbl \\row " + row +
                                        " \\cell \\pard \\intbl {\\qr\\b TOTAL} \\cell \\pard \\intbl \\qr{\\b 80.00} "
                                        "\\cell \\pard \\intbl \\row \\pard " + RtfLineEnd() + "Thank you" + RtfDocEnd());
  EXPECT_NE(receipt.find("align=\"right\"><i>Date of invoice: 1/2/25</i>"), std::string::npos) << receipt;
  EXPECT_NE(receipt.find("<table"), std::string::npos) << receipt;
  EXPECT_NE(receipt.find("<tr><td>Hourly </td><td>1:00 </td><td align=\"right\">80.00 </td></tr><tr>"), std::string::npos)
      << receipt;
  EXPECT_NE(receipt.find("<td align=\"right\"><b>TOTAL</b> </td>"), std::string::npos) << receipt;
  EXPECT_LT(receipt.find("</table>"), receipt.find("Thank you")) << receipt;

  MainSettings().RTFOn = false;
  EXPECT_EQ(ReportFileExt(), ".txt");
  EXPECT_EQ(RtfBold("b"), "b");
  EXPECT_EQ(RtfDocStart(10), "");
  EXPECT_EQ(RtfDocEnd(), "");
  EXPECT_EQ(RtfLineEnd(), "\r\n");
}

TEST_F(InterpTest, ShippedFilesHoldTheirTopics) {
  InstallShippedFiles();
  ASSERT_TRUE(Open(12));
  EXPECT_EQ(Read(1, 0, 0, 0), "Midpoint Interpretations");
  EXPECT_NE(Read(3, 0, 0, 0).find("The Halcyra Midpoint"), std::string::npos);
  EXPECT_EQ(Read(20, 3, 1, 0).rfind("Sun/Moon joins will and feeling", 0), 0u) << "pairs are read in either order";
  EXPECT_EQ(Read(21, 12, 3, 1), Read(21, 12, 1, 3));
  EXPECT_NE(Read(21, 12, 1, 3).find("(Moon)"), std::string::npos);
  ASSERT_TRUE(Open(7));
  EXPECT_EQ(InterpFiles().InterpAspectMap[4], 4);
  EXPECT_EQ(InterpFiles().InterpAspectNames[4].substr(0, 6), "Square");
  EXPECT_EQ(Read(19, 9, 4, 3).rfind("Saturn square the birth Sun tests the will", 0), 0u) << Read(19, 9, 4, 3);
  EXPECT_EQ(Read(17, 7, 2, 0).rfind("Mars in Taurus, for about six weeks", 0), 0u);
  std::string period;
  ASSERT_TRUE(ReadPeriodInterpText(9, 9, period));
  EXPECT_EQ(period.rfind("A Saturn period", 0), 0u);
  ASSERT_TRUE(ReadPeriodInterpText(9, 8, period));
  EXPECT_NE(period.find("(Jupiter)"), std::string::npos);
}

// Every kind opens its shipped file quietly, and every topic its readers ask for has a text of its
// own: a synastry pair's planets in each other's houses and their major aspects (one text for a
// pair either way round, a planet with itself included), a return's rising sign and points in
// houses, the calendar's ingresses, the natal rays and aspects in general, and the progressed
// angles. Two equal texts in one file would mean a topic was filled from another's text.
TEST_F(InterpTest, ShippedFilesHaveAnOwnTextForEveryTopicTheirReadersAskFor) {
  InstallShippedFiles();
  const std::size_t shown = messages_->shown.size();
  for (int kind = 1; kind <= kInterpKindCount; ++kind) {
    ResetInterpFiles();
    EXPECT_TRUE(Open(kind)) << "kind " << kind;
  }
  for (std::size_t i = shown; i < messages_->shown.size(); ++i) ADD_FAILURE() << messages_->shown[i].prompt;
  const int planets[] = {1, 3, 5, 6, 7, 8, 9, 10, 11, 12};  // Moon, Sun, Mercury ... Pluto
  const int bodies[] = {1, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 20};  // and Chiron, the North Node
  struct Topic {
    int type, a, b, c;
  };
  auto check = [&](int kind, const std::vector<Topic>& topics) {
    ResetInterpFiles();
    ASSERT_TRUE(Open(kind));
    std::map<std::string, std::string> seen;  // text -> the topic that holds it
    for (const Topic& t : topics) {
      bool none = true;
      const std::string text = Read(t.type, t.a, t.b, t.c, &none);
      const std::string where = "kind " + std::to_string(kind) + " topic " + std::to_string(t.type) + " " +
                                std::to_string(t.a) + " " + std::to_string(t.b) + " " + std::to_string(t.c);
      EXPECT_FALSE(none) << where << ": " << text;
      EXPECT_GT(text.size(), 150u) << where << ": " << text;
      const auto [at, added] = seen.emplace(text, where);
      EXPECT_TRUE(added) << where << " repeats " << at->second;
    }
  };
  std::vector<Topic> synastry{{1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}};
  for (int p : bodies)
    for (int house = 1; house <= 12; ++house) synastry.push_back({16, p, house, 0});
  for (int i = 0; i < 10; ++i)
    for (int j = i; j < 10; ++j)
      for (int aspect = 1; aspect <= 5; ++aspect) synastry.push_back({19, planets[i], aspect, planets[j]});
  synastry.erase(synastry.begin(), synastry.begin() + 2);  // the title and credit line are short
  check(6, synastry);
  ResetInterpFiles();
  ASSERT_TRUE(Open(6));
  EXPECT_EQ(Read(19, 6, 3, 7), Read(19, 7, 3, 6)) << "one text for a pair either way round";
  EXPECT_EQ(Read(1, 0, 0, 0), "Synastry Interpretations");

  std::vector<Topic> returns{{3, 0, 0, 0}};
  for (int sign = 1; sign <= 12; ++sign) returns.push_back({17, 22, sign, 0});
  for (int p : bodies)
    for (int house = 1; house <= 12; ++house) returns.push_back({16, p, house, 0});
  check(3, returns);

  std::vector<Topic> calendar{{3, 0, 0, 0}};
  for (int p : planets)
    for (int sign = 1; sign <= 12; ++sign) calendar.push_back({17, p, sign, 0});
  check(10, calendar);

  std::vector<Topic> natal;
  for (int ray = 1; ray <= 7; ++ray)
    for (int level = 0; level <= 2; ++level) natal.push_back({10, ray, level, 0});
  for (int aspect = 1; aspect <= 5; ++aspect) natal.push_back({11, aspect, 0, 0});
  check(1, natal);

  std::vector<Topic> progressed;
  for (int angle : {22, 23}) {
    for (int sign = 1; sign <= 12; ++sign) progressed.push_back({17, angle, sign, 0});
    for (int natal_point : {1, 3, 5, 6, 7, 8, 9, 10, 11, 12, 22, 23})
      for (int aspect = 1; aspect <= 5; ++aspect) progressed.push_back({19, angle, aspect, natal_point});
  }
  check(8, progressed);
  ResetInterpFiles();
  ASSERT_TRUE(Open(9));
  EXPECT_NE(Read(19, 22, 3, 23), Read(19, 23, 3, 22)) << "progressions are read in their direction";
}

// The London chart: Sun 280°22', Moon 223°19', their midpoint 251°50' within half a degree of
// Pluto at 251°27' (published positions for 2000-01-01 12:00 UT).
TEST_F(InterpTest, PlanetsToMidpointsOfLondonNamePlutoOnTheSunMoonMidpoint) {
  InstallShippedFiles();
  MainSettings().RTFOn = true;
  const int slot = CastLondon();
  CurrentChart() = slot;
  MainSettings().RepModulus = 45;
  MidpointReportSettings().MidpointReportModulus = 90;
  MidpointReportSettings().MidpointReportOrb = 2;
  std::string doc;
  ASSERT_EQ(MidpointInterpReport(slot, 0, doc), -1);
  EXPECT_EQ(MainSettings().RepModulus, 45) << "the report settings are put back";
  EXPECT_EQ(doc.rfind("{\\rtf1", 0), 0u);
  EXPECT_NE(doc.find("{\\ul {\\b PLANETS TO MIDPOINTS}}"), std::string::npos);
  EXPECT_NE(doc.find("Modulus 90\xC2\xB0" "00' - Max Orb 2\xC2\xB0" "00'"), std::string::npos) << doc.substr(0, 3000);
  EXPECT_NE(doc.find("London 2000"), std::string::npos);
  const std::size_t pluto = doc.find("{\\i Pluto  =  }{\\i Sun / Moon}    +0\xC2\xB0" "2");
  const std::size_t pluto2 = doc.find("{\\i Pluto  =  }{\\i Moon / Sun}    +0\xC2\xB0" "2");
  ASSERT_TRUE(pluto != std::string::npos || pluto2 != std::string::npos) << doc;
  const std::size_t at = pluto != std::string::npos ? pluto : pluto2;
  EXPECT_NE(doc.find("Pluto (depth, power and renewal) is drawn into the meeting", at), std::string::npos);
  // With a modulus of 90 the opposite points (Descendant, IC, South Node) take no part.
  EXPECT_EQ(doc.find("South Node  =  "), std::string::npos);
  EXPECT_EQ(doc.substr(doc.size() - 8), "\\par }\r\n");

  // The general section: every pair of the report points, with the file's own introduction.
  ASSERT_EQ(MidpointInterpReport(slot, 1, doc), -1);
  EXPECT_NE(doc.find("GENERAL MIDPOINTS"), std::string::npos);
  EXPECT_NE(doc.find("The Halcyra Midpoint texts describe"), std::string::npos);
  EXPECT_EQ(doc.find("A midpoint is the point halfway"), std::string::npos);
  EXPECT_NE(doc.find("{\\i Moon / Sun}\\par \r\nSun/Moon joins will and feeling"), std::string::npos);
  EXPECT_EQ(doc.find("CHART DETAILS"), std::string::npos);

  // No midpoints file: nothing is written.
  ResetInterpFiles();
  QFile::remove(QString::fromStdString(folder_ + "midpoints.int"));
  EXPECT_EQ(MidpointInterpReport(slot, 0, doc), 0);
  EXPECT_TRUE(doc.empty());
}

TEST_F(InterpTest, PlanetaryPeriodsArePlacedByTheAgeInTheSeventyFiveYearCycle) {
  InstallShippedFiles();
  MainSettings().RTFOn = false;
  const int slot = CastLondon();  // a day birth: the Sun is above the horizon at noon
  const double birth = 2451545.0;  // 2000-01-01 12:00
  // Aged 80: five years into the second cycle, in the Sun's first period (10 years from birth).
  InterpPresentMoment() = [&] { return birth + 80 * kTropicalYearDays; };
  std::string doc;
  ASSERT_EQ(PlanetaryPeriodsInterpReport(slot, 0, 0, doc), -1);
  EXPECT_NE(doc.find("HALCYRA INTERPRETATIONS"), std::string::npos);
  EXPECT_NE(doc.find("Planetary Period: Sun subperiod"), std::string::npos) << doc;
  EXPECT_NE(doc.find("Age 79.3yrs to 80.7yrs"), std::string::npos) << doc;
  EXPECT_EQ(doc.find("Age 0.0"), std::string::npos);
  // Range 1 in the very first sub-period: only it and the next.
  InterpPresentMoment() = [&] { return birth + 100; };
  ASSERT_EQ(PlanetaryPeriodsInterpReport(slot, 0, 1, doc), -1);
  std::size_t count = 0;
  for (std::size_t at = doc.find("Planetary Period:"); at != std::string::npos; at = doc.find("Planetary Period:", at + 1))
    ++count;
  EXPECT_EQ(count, 2u) << doc;
  EXPECT_NE(doc.find("Planetary Period: Sun\r\n"), std::string::npos) << "the first sub-period is the ruler's own";
  EXPECT_NE(doc.find("A Sun period puts"), std::string::npos);
  // Range 2: every entry from birth.
  ASSERT_EQ(PlanetaryPeriodsInterpReport(slot, 0, 2, doc), -1);
  EXPECT_NE(doc.find("Age 0.0yrs to "), std::string::npos);
}

// Generates one type from the selection as the window does.
struct Generated {
  std::string title, body;
};
Generated Generate(int type) {
  InterpSelectionFields().InterpInfoType = type;
  Generated g;
  GenerateChartInterp(g.body, g.title, false);
  return g;
}

TEST_F(InterpTest, GeneralTypesReadTheirTopicsByTheSelection) {
  IntFileLayout layout;
  layout.type_sizes = {{4, 360}, {5, 36}, {10, 21}, {11, 26}, {19, 50 * 3 * 50}, {20, 2500}, {21, 125000}, {22, 125000}};
  layout.texts[{4, 45}] = "Degree 46.";
  layout.texts[{10, 3 * 3 + 1}] = "Fourth ray weak.";
  layout.texts[{11, 4}] = "Squares in general.";
  // Sorted pairs of a version 300 file: (a - 1)N M + (b - 1)N + c - 1 for Moon (1), aspect 2, Sun (3).
  layout.texts[{19, 0 * 50 * 3 + 1 * 50 + 2}] = "Moon and Sun, aspect two.";
  layout.texts[{20, 0 * 50 + 2}] = "Moon/Sun midpoint.";
  layout.texts[{21, (4 - 1) * 2500 + 0 * 50 + 2}] = "Mercury to Moon/Sun.";
  layout.texts[{22, (4 - 1) * 2500 + 0 * 50 + 2}] = "Moon/Sun to Mercury.";
  WriteInt("standard", layout);
  ASSERT_TRUE(Open(1));
  InterpSelectionState& s = InterpSelectionFields();
  s.InterpLongitude = 45.5;
  s.InterpSign = 2;
  Generated g = Generate(2);
  EXPECT_EQ(g.title, "16th Degree of Taurus");
  EXPECT_EQ(g.body, "Degree 46.");
  g = Generate(3);
  EXPECT_EQ(g.title, "2nd Decanate of Taurus");
  EXPECT_NE(g.body.find(" decanate ruler is "), std::string::npos) << g.body;
  EXPECT_EQ(g.body.find("No text"), std::string::npos) << "a missing decanate text is left out";
  s.InterpRay = 4;
  s.InterpLevel = 1;
  g = Generate(11);
  EXPECT_EQ(g.title, "4th Ray");
  EXPECT_EQ(g.body, "Fourth ray weak.");
  s.InterpAspect = 5;
  g = Generate(10);
  EXPECT_EQ(g.body, "Squares in general.");
  EXPECT_EQ(g.title.substr(g.title.size() - 7), " Aspect");
  // Point's Aspects in general mode: the file's own aspect number, either order of the points.
  s.InterpPointA = 3;
  s.InterpPointB = 1;
  s.InterpAspect = 2;
  g = Generate(18);
  EXPECT_EQ(g.title, "Sun Aspect2 Moon");
  EXPECT_EQ(g.body, "Moon and Sun, aspect two.");
  s.InterpAspect = 9;  // beyond the file's three
  g = Generate(18);
  EXPECT_EQ(g.title, "Sun Aspect1 Moon");
  s.InterpPointA = 1;
  s.InterpPointB = 3;
  s.InterpPointC = 4;
  g = Generate(20);
  EXPECT_EQ(g.body, "Moon/Sun midpoint.");
  EXPECT_NE(g.title.find(" Midpoint"), std::string::npos);
  s.InterpPointA = 4;
  s.InterpPointB = 1;
  s.InterpPointC = 3;
  EXPECT_EQ(Generate(21).body, "Mercury to Moon/Sun.");
  s.InterpPointA = 3;
  s.InterpPointB = 1;
  s.InterpPointC = 4;
  g = Generate(22);
  EXPECT_EQ(g.body, "Moon/Sun to Mercury.");
  EXPECT_NE(g.title.find(" to " + PointName(4)), std::string::npos) << g.title;
  // Every type has its own title; none is refused.
  for (int type = 1; type <= kInterpInfoTypeCount; ++type) {
    g = Generate(type);
    EXPECT_FALSE(g.title.empty()) << type;
  }
}

TEST_F(InterpTest, ChartTypesOfLondonAndTheDocumentPiece) {
  InstallShippedFiles();
  const int slot = CastLondon("A{b}\\c");
  ASSERT_TRUE(Open(1));
  InterpSelectionState& s = InterpSelectionFields();
  s.InterpChart1 = s.InterpChart2 = slot;
  s.InterpChartMode = true;
  s.InterpPointA = 3;  // the Sun, in Capricorn, ruled by Saturn in Taurus
  Generated g = Generate(17);
  EXPECT_NE(g.title.find(" Dispositor: Saturn"), std::string::npos) << g.title;
  EXPECT_NE(g.body.find("DISPOSITOR'S SIGN: TAURUS"), std::string::npos) << g.body;
  s.InterpPointA = 3;
  g = Generate(16);
  EXPECT_NE(g.title.find("ruled by Sun"), std::string::npos) << g.title;
  EXPECT_NE(g.body.find("RULES "), std::string::npos) << g.body;
  s.InterpPointA = 3;
  s.InterpPointB = 1;
  g = Generate(20);
  EXPECT_EQ(g.body.rfind("Position: ", 0), 0u) << g.body;
  EXPECT_NE(g.body.find("LIST OF ASPECTS"), std::string::npos);
  EXPECT_TRUE(Generate(21).body.empty());
  EXPECT_TRUE(Generate(22).body.empty());
  g = Generate(11);
  EXPECT_EQ(g.title, "Balance of Rays");
  EXPECT_EQ(g.body.rfind("Scores: 1st Ray ", 0), 0u) << g.body;
  s.InterpPointA = 3;
  g = Generate(19);
  EXPECT_EQ(g.title, "Rays relating to Sun");
  EXPECT_NE(g.body.find("Rays of Sun's Sign (Capricorn)"), std::string::npos) << g.body;

  // As a document piece: the title bold and upper-cased, outside text escaped before markup.
  MainSettings().RTFOn = true;
  s.InterpPointA = 3;
  s.InterpHouse = 10;
  std::string doc;
  WriteChartInterp(14, doc);
  EXPECT_EQ(doc.rfind("{\\b SUN}\\par \r\nPosition: ", 0), 0u) << doc;
  EXPECT_NE(doc.find("\\par \r\nLIST OF ASPECTS"), std::string::npos);
}

TEST_F(InterpTest, OutsideTextIsEscapedForRichTextAndKeptWhole) {
  MainSettings().RTFOn = true;
  struct Case {
    const char* text;
    const char* rich;
  } cases[] = {
      {"A{b}\\c", "A\\{b\\}\\\\c"},
      {"\xC5\x81\xC3\xB3" "d\xC5\xBA", "\\u321?\xC3\xB3" "d\\u378?"},  // Łódź: ó is in Windows-1252
      {"plain", "plain"},
      {"\xF0\x9F\x8C\x99", "\\u-10180?\\u-8423?"},  // beyond 16 bits: a surrogate pair
  };
  for (const Case& c : cases) EXPECT_EQ(RtfEscape(c.text), c.rich) << c.text;
  std::string lines = "A{b}\r\nc";
  RtfText(lines);
  EXPECT_EQ(lines, "A\\{b\\}\\par \r\nc");
  // Saved as Windows-1252 and read back by the program's own view, the name is whole again.
  const std::string saved = Utf8ToCp1252(RtfDocStart(12) + RtfBold(RtfEscape("\xC5\x81\xC3\xB3" "d\xC5\xBA {x}")) + RtfDocEnd());
  EXPECT_NE(saved.find("\\u321?\xF3" "d\\u378?"), std::string::npos) << "not cut to question marks";
  EXPECT_NE(RtfToHtml(Cp1252ToUtf8(saved)).find("<b>\xC5\x81\xC3\xB3" "d\xC5\xBA {x}</b>"), std::string::npos)
      << RtfToHtml(Cp1252ToUtf8(saved));
  MainSettings().RTFOn = false;
  EXPECT_EQ(RtfEscape("A{b}\\c"), "A{b}\\c") << "plain text stays as it is";
}

TEST_F(InterpTest, ReportsGiveTheKindBackAndPlacePeriodsInUniversalTime) {
  InstallShippedFiles();
  MainSettings().RTFOn = false;
  const int slot = CastLondon();
  // Recorded as 21:00 at nine hours east of Greenwich: 12:00 universal time, as London.
  ChartRecord& r = ChartTable(slot).Record;
  r.Details.Moment.Hour = 21;
  r.Details.Zone.ZoneHours = -9;
  const double birth = 2451545.0;
  const std::vector<FirdariaEntry> periods = FirdariaSequence(0, true, 80, 0.0);
  // Five hours into the second sub-period.
  InterpPresentMoment() = [&] { return birth + periods[1].StartJD + 5.0 / 24; };
  InterpFiles().CurrentInterpKind = 1;
  std::string doc;
  ASSERT_EQ(PlanetaryPeriodsInterpReport(slot, 0, 0, doc), -1);
  EXPECT_NE(doc.find("Age 1.4yrs to 2.9yrs"), std::string::npos) << doc;
  EXPECT_EQ(InterpFiles().CurrentInterpKind, 1) << "the Interpretations window's kind is given back";
  CurrentChart() = slot;
  MidpointReportSettings().MidpointReportModulus = 90;
  ASSERT_EQ(MidpointInterpReport(slot, 1, doc), -1);
  EXPECT_EQ(InterpFiles().CurrentInterpKind, 1);
  bool failed = false;
  OpenInterpFile(failed);
  EXPECT_EQ(Read(1, 0, 0, 0).rfind("Natal Interpretations", 0), 0u) << Read(1, 0, 0, 0);
}

TEST_F(InterpTest, InterpretationsReportOfOneChartAndAPair) {
  InstallShippedFiles();
  const int a = CastLondon("Ann Example");
  const int b = CastLondon("Ann Other", 20);
  ASSERT_TRUE(Open(1));
  InterpSelectionState& s = InterpSelectionFields();
  s.InterpChart2 = 0;
  s.InterpPointA = 7;
  InterpReportCategories cats;
  MainSettings().RTFOn = true;
  std::string doc;
  // General mode: the title and the introduction only.
  ASSERT_TRUE(InterpretationsReport(a, true, cats, doc));
  EXPECT_NE(doc.find("HALCYRA INTERPRETATIONS REPORT"), std::string::npos);
  EXPECT_EQ(doc.find("CHART DETAILS"), std::string::npos);
  // Without the chart points, their sections stay out; the selection is left as it was.
  cats.ChartPoints = false;
  ASSERT_TRUE(InterpretationsReport(a, false, cats, doc));
  EXPECT_NE(doc.find("{\\ul {\\b CHART DETAILS}}"), std::string::npos);
  EXPECT_NE(doc.find("THE HOUSES"), std::string::npos);
  EXPECT_NE(doc.find("BALANCE OF ELEMENTS"), std::string::npos);
  EXPECT_EQ(doc.find("CHART POINTS"), std::string::npos);
  EXPECT_EQ(doc.substr(doc.size() - 8), "\\par }\r\n");
  EXPECT_EQ(s.InterpPointA, 7);
  EXPECT_EQ(s.InterpChart2, 0);
  // The pair: each person's points in the other's houses, with their first names.
  ResetInterpFiles();
  QFile::remove(QString::fromStdString(folder_ + "synastry.int"));
  ASSERT_TRUE(QFile::copy(QString::fromStdString(folder_ + "standard.int"), QString::fromStdString(folder_ + "synastry.int")));
  ASSERT_TRUE(Open(6));
  s.InterpChart2 = b;
  cats = {};
  ASSERT_TRUE(InterpretationsReport(a, false, cats, doc));
  EXPECT_NE(doc.find("SYNASTRY CHART DETAILS"), std::string::npos);
  EXPECT_NE(doc.find("ANN EXAMPLE'S PLANETS IN ANN OTHER'S HOUSES"), std::string::npos);
  EXPECT_NE(doc.find("ANN OTHER'S PLANETS IN ANN EXAMPLE'S HOUSES"), std::string::npos);
  // The same first names: the full names tell the persons apart.
  EXPECT_NE(doc.find("{\\i Ann Example's The Sun in Ann Other's "), std::string::npos) << doc.substr(0, 4000);
  EXPECT_NE(doc.find("ASPECTS FROM ANN EXAMPLE TO ANN OTHER"), std::string::npos);
  EXPECT_EQ(s.InterpChart2, b);
}

}  // namespace
}  // namespace hy::test
