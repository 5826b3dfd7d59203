#include "halcyra/aspects/aspect_set_file.h"

#include <gtest/gtest.h>

#include <QFile>

#include "halcyra/aspects/aspects_test_fixture.h"
#include "halcyra/aspects/tools/shipped_aspect_sets.h"
#include "halcyra/foundation/message_box.h"
#include "platform/file_io.h"
#include "platform/message_backend.h"
#include "platform/record_io.h"

namespace hy {
namespace {

class AspectSetFileTest : public test::AspectTest {
 protected:
  void SetUp() override {
    AspectTest::SetUp();
    InitFolders(0);
    MakeFolderPath(FolderPath(kFolderAspects));
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = FolderPath(kFolderAspects) + name;
    EXPECT_TRUE(WriteFileAtomically(path, bytes));
    return path;
  }
  static AspectSet StandardSet() {
    AspectSet set;
    LoadStandardAspectSet(set);
    set.Ratios.fill(1.0f);
    return set;
  }
  // A set of `n` aspects: the standard ones, user aspects in between, the parallels last.
  static AspectSet SetWithUserAspects(int users, bool enabled) {
    AspectSet set = StandardSet();
    const AspectDefinition parallel = set.Aspects[24], contra = set.Aspects[25];
    set.Aspects.resize(24);
    for (int k = 0; k < users; ++k) {
      AspectDefinition a;
      a.Name = "User " + std::to_string(k);
      a.Abbrev = "U" + std::to_string(k);
      a.Glyph = static_cast<std::uint8_t>(200 + k);
      a.Angle = 10.0 + k;
      a.Harmonic = 99;
      a.Enabled = enabled;
      a.ID = 77;
      set.Aspects.push_back(a);
    }
    set.Aspects.push_back(parallel);
    set.Aspects.push_back(contra);
    return set;
  }
  const std::vector<MessageRequest>& Shown() { return messages().shown; }
};

TEST_F(AspectSetFileTest, TheStandardSetIsTheBuiltInTable) {
  AspectSet set;
  LoadStandardAspectSet(set);
  EXPECT_EQ(set.Header.Description, "Standard Aspect Set");
  ASSERT_EQ(set.Count(), 26);
  struct Row {
    int position;
    const char* name;
    double angle, orb;
    int weight;
    float harmonic;
    std::uint32_t colour;
    int style;
    bool enabled;
  };
  const Row rows[] = {
      {1, "Conjunction", 0, 9, 100, 1, 0xC0C0C0, 0, true},  {2, "Opposition", 180, 9, 95, 2, 0x0000FF, 0, true},
      {3, "Trine", 120, 9, 70, 3, 0xFF0000, 0, true},       {4, "Square", 90, 9, 90, 4, 0x0000FF, 0, true},
      {5, "Sextile", 60, 4, 30, 6, 0xFF0000, 1, true},      {6, "Semisquare", 45, 2, 45, 8, 0x0000FF, 2, true},
      {7, "Sesquisquare", 135, 2.5, 41, 8, 0x0000FF, 1, true}, {8, "Semisextile", 30, 1.5, 15, 12, 0xFF0000, 2, true},
      {9, "Quincunx", 150, 2.5, 60, 12, 0x008000, 3, true}, {10, "Quintile", 72, 2, 50, 5, 0xFFFF00, 0, false},
      {14, "Septile", 51.4286, 1.5, 40, 7, 0xFF00FF, 0, false}, {20, "Undecile", 32.727, 1.5, 10, 11, 0x808080, 0, false},
      {24, "QuinqueUndecile", 163.6363, 1.5, 6, 11, 0x808080, 4, false},
      {25, "Parallel", 0, 1, 99, 1, 0xC0C0C0, 0, true},     {26, "ContraParallel", 0, 1, 89, 2, 0xC0C0C0, 0, true},
  };
  for (const Row& r : rows) {
    const AspectDefinition& a = *set.At(r.position);
    EXPECT_EQ(a.ID, r.position);
    EXPECT_EQ(a.Name, r.name);
    EXPECT_DOUBLE_EQ(a.Angle, r.angle) << r.name;
    EXPECT_EQ(a.Weight, r.weight) << r.name;
    EXPECT_FLOAT_EQ(a.Harmonic, r.harmonic) << r.name;
    EXPECT_EQ(a.Colour, r.colour) << r.name;
    EXPECT_EQ(a.LineStyle, r.style) << r.name;
    EXPECT_EQ(a.Enabled, r.enabled) << r.name;
    for (int column = 0; column <= 1; ++column) {
      for (int direction = 0; direction <= 1; ++direction) {
        EXPECT_DOUBLE_EQ(a.OrbOf(kOrbNatal, column, direction), r.orb) << r.name;
        EXPECT_DOUBLE_EQ(a.OrbOf(kOrbProgressed, column, direction), 1.0) << r.name;
        EXPECT_DOUBLE_EQ(a.OrbOf(kOrbTransiting, column, direction), 1.0) << r.name;
      }
    }
  }
}

TEST_F(AspectSetFileTest, FilesRoundTripAndStandardPositionsKeepTheirAnglesAndHarmonics) {
  AspectSet set = SetWithUserAspects(4, true);  // 30 aspects
  set.Header.Description = "Mine";
  set.Aspects[2].Angle = 125;         // the trine
  set.Aspects[24].Angle = 33;         // user aspects at positions 25 and 26
  set.Aspects[25].Angle = 34;
  set.Ratios[7] = 0.5f;
  const std::string bytes = AspectSetToBytes(set);
  EXPECT_EQ(bytes.size(), 92u + 30u * 145u + 400u);
  EXPECT_EQ(AspectSetToBytes(StandardSet()).size(), 4262u);
  const std::string path = Write("mine.asp", bytes);

  AspectSet read = StandardSet();
  bool failed = true;
  ReadAspectSetFile(path, true, false, read, failed);
  ASSERT_FALSE(failed);
  EXPECT_EQ(read.Header.Description, "Mine");
  EXPECT_EQ(read.Count(), 30);
  EXPECT_DOUBLE_EQ(read.At(3)->Angle, 120);  // the standard angle wins
  EXPECT_DOUBLE_EQ(read.At(25)->Angle, 33);
  EXPECT_FLOAT_EQ(read.At(25)->Harmonic, 1);  // the standard positions' harmonics
  EXPECT_FLOAT_EQ(read.At(26)->Harmonic, 2);
  EXPECT_DOUBLE_EQ(read.At(27)->Angle, 12);
  EXPECT_FLOAT_EQ(read.At(27)->Harmonic, 0);
  EXPECT_EQ(read.At(29)->ID, kParallelId);
  EXPECT_EQ(read.At(30)->ID, kContraParallelId);
  EXPECT_FLOAT_EQ(read.Ratios[7], 0.5f);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(AspectSetFileTest, TheOlderFormatReadsItsEnabledFlagsAndOrbs) {
  RecordWriter out;
  for (int k = 0; k < 26; ++k) {
    out.Bool16(k != 0);
    for (int i = 0; i < 12; ++i) out.Single(static_cast<float>(k == 1 ? i + 1 : 3));
  }
  ASSERT_EQ(out.size(), 1300u);
  const std::string path = Write("Old Set.asp", out.Take());
  AspectSet read;
  bool failed = true;
  ReadAspectSetFile(path, true, false, read, failed);
  ASSERT_FALSE(failed);
  EXPECT_EQ(read.Header.Description, "Edit this description in the Aspect Editor - Old Set");
  EXPECT_FALSE(read.At(1)->Enabled);
  EXPECT_TRUE(read.At(10)->Enabled);
  // Natal luminary applying, luminary separating, other applying, other separating, then progressed ...
  const AspectDefinition& opp = *read.At(2);
  EXPECT_DOUBLE_EQ(opp.OrbOf(kOrbNatal, kOrbLuminary, kOrbSeparating), 2);
  EXPECT_DOUBLE_EQ(opp.OrbOf(kOrbNatal, kOrbOther, kOrbApplying), 3);
  EXPECT_DOUBLE_EQ(opp.OrbOf(kOrbProgressed, kOrbLuminary, kOrbApplying), 5);
  EXPECT_DOUBLE_EQ(opp.OrbOf(kOrbTransiting, kOrbOther, kOrbSeparating), 12);
  EXPECT_FLOAT_EQ(read.Ratios[1], 1.0f);
  EXPECT_EQ(read.At(26)->ID, kContraParallelId);
}

TEST_F(AspectSetFileTest, RefusedFilesLeaveTheTargetAsItWasWithTheirMessage) {
  AspectSet original = SetWithUserAspects(2, true);
  original.Header.Description = "Previous";
  std::string version2 = AspectSetToBytes(StandardSet());
  version2[0] = 2;
  std::string huge = AspectSetToBytes(StandardSet());
  huge[90] = '\xFF';  // 32767 aspects announced
  huge[91] = '\x7F';
  std::string negative = AspectSetToBytes(StandardSet());
  negative[90] = '\xF0';
  negative[91] = '\xFF';
  std::string few = AspectSetToBytes(StandardSet());
  few[90] = 3;
  std::string short_records = AspectSetToBytes(StandardSet()).substr(0, 92 + 10 * 145);
  struct Case {
    const char* name;
    std::string bytes;
    const char* title;
  };
  const Case cases[] = {{"empty.asp", "", "Empty File"},
                        {"v2.asp", version2, "Wrong Version"},
                        {"huge.asp", huge, "Damaged File"},
                        {"negative.asp", negative, "Damaged File"},
                        {"few.asp", few, "Damaged File"},
                        {"short.asp", short_records, "Damaged File"},
                        {"one byte.asp", std::string(1, '\x01'), "Damaged File"}};
  for (const Case& c : cases) {
    const std::string path = Write(c.name, c.bytes);
    for (bool show : {true, false}) {
      messages().shown.clear();
      AspectSet target = original;
      bool failed = false;
      ReadAspectSetFile(path, show, true, target, failed);
      EXPECT_TRUE(failed) << c.name;
      EXPECT_EQ(target, original) << c.name;
      if (!show) {
        EXPECT_TRUE(Shown().empty()) << c.name;
        continue;
      }
      ASSERT_EQ(Shown().size(), 1u) << c.name;
      EXPECT_EQ(Shown()[0].title, c.title);
      EXPECT_NE(Shown()[0].prompt.find("Your previous aspect selection will remain in effect"), std::string::npos);
      EXPECT_EQ(Shown()[0].style, kMbIconExclamation);
    }
  }
  bool failed = false;
  AspectSet target = original;
  ReadAspectSetFile(FolderPath(kFolderAspects) + "missing.asp", true, true, target, failed);
  EXPECT_TRUE(failed);
  EXPECT_EQ(target, original);
}

TEST_F(AspectSetFileTest, LoadingBuildsTheDerivedTablesAndReadingElsewhereLeavesThemAlone) {
  // 28 aspects: the parallel is position 27.
  AspectSet set = SetWithUserAspects(2, true);
  const std::string path = Write("users.asp", AspectSetToBytes(set));
  bool failed = true;
  LoadAspectSet(false, failed, path);
  ASSERT_FALSE(failed);
  AspectTablesState& t = AspectTables();
  EXPECT_EQ(t.NumAspects, 28);
  EXPECT_EQ(t.NumLongitudeAspects, 26);
  AspectDefinition parallel;
  ASSERT_TRUE(GetAspectRecord(kParallelId, parallel));
  EXPECT_EQ(parallel.Name, "Parallel");
  EXPECT_EQ(t.Active.At(27)->ID, kParallelId);
  // Enabled aspects by angle: 0 (conj), 10, 11 (users), 30, 45, 60, 90, 120, 135, 150, 180.
  EXPECT_EQ(t.EnabledAspectCount, 11);
  const int expected[] = {1, 25, 26, 8, 6, 5, 4, 3, 7, 9, 2};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(t.AspectIndex[static_cast<std::size_t>(i + 1)], expected[i]) << i;
  EXPECT_FLOAT_EQ(t.MaxOrbByKind[1], 9);
  EXPECT_FLOAT_EQ(t.MaxOrbByKind[3], 1);
  // User aspects are registered once and keep their identity across sets.
  EXPECT_EQ(t.Active.At(25)->ID, 27);
  EXPECT_EQ(t.Active.At(26)->ID, 28);
  ASSERT_EQ(t.Extra.size(), 2u);
  AspectDefinition user;
  ASSERT_TRUE(GetAspectRecord(28, user));
  EXPECT_EQ(user.Name, "User 1");

  // Reading another file into other tables changes nothing of the active set's state.
  AspectSet other = StandardSet();
  const std::string standard_path = Write("std.asp", AspectSetToBytes(StandardSet()));
  ReadAspectSetFile(standard_path, false, true, other, failed);
  ASSERT_FALSE(failed);
  EXPECT_EQ(t.NumAspects, 28);
  EXPECT_EQ(t.EnabledAspectCount, 11);

  // A second set with the same user aspect gets the same identity.
  AspectSet again = SetWithUserAspects(1, true);
  again.Aspects[24].Name = "User 1";
  again.Aspects[24].Abbrev = "U1";
  again.Aspects[24].Glyph = 201;
  ReadAspectSetFile(Write("again.asp", AspectSetToBytes(again)), false, true, again, failed);
  EXPECT_EQ(again.At(25)->ID, 28);
  EXPECT_EQ(t.Extra.size(), 2u);

  // All longitude aspects off.
  AspectSet off = StandardSet();
  for (int pos = 1; pos <= 24; ++pos) off.At(pos)->Enabled = false;
  LoadAspectSet(false, failed, Write("off.asp", AspectSetToBytes(off)));
  EXPECT_EQ(t.EnabledAspectCount, 0);
  for (int kind = 1; kind <= 3; ++kind) EXPECT_FLOAT_EQ(t.MaxOrbByKind[static_cast<std::size_t>(kind)], 0);

  // An empty file leaves the whole active state as it was.
  const AspectSet before = t.Active;
  LoadAspectSet(true, failed, Write("empty.asp", ""));
  EXPECT_TRUE(failed);
  EXPECT_EQ(t.Active, before);
  EXPECT_EQ(t.NumAspects, 26);
}

TEST_F(AspectSetFileTest, ColoursAndGlyphsComeFromTheDisplaySource) {
  SetAspectDisplaySource({.AspectGlyph = [](int id) { return static_cast<std::uint8_t>(100 + id); },
                          .AspectColour = [](int id) { return std::optional<std::uint32_t>(id == 3 ? 0x123456u : 7u); }});
  bool failed = true;
  LoadAspectSet(false, failed, Write("s.asp", AspectSetToBytes(StandardSet())));
  ASSERT_FALSE(failed);
  EXPECT_EQ(AspectTables().Active.At(3)->Glyph, 103);
  EXPECT_EQ(AspectTables().Active.At(26)->Glyph, 126);
  EXPECT_EQ(AspectTables().Active.At(3)->Colour, 0x123456u);
  EXPECT_EQ(AspectTables().Active.At(1)->Colour, 7u);
}

TEST_F(AspectSetFileTest, TheHylegSetIsLookedForInTheAspectsFolder) {
  EXPECT_EQ(HylegAspectSetPath(), "");  // the program-data folder of the source tree holds none
  const std::string path = Write("Hyleg.ASP", AspectSetToBytes(StandardSet()));
  EXPECT_EQ(HylegAspectSetPath(), path);
}

TEST_F(AspectSetFileTest, TheShippedSetsAreTheirDefinitionsAndReadBack) {
  for (const ShippedAspectSet& s : ShippedAspectSets()) {
    const std::string path = test::SourceDataDir() + "defaults/Aspects/" + s.FileName;
    const auto bytes = ReadWholeFile(path);
    ASSERT_TRUE(bytes) << path;
    EXPECT_EQ(*bytes, AspectSetToBytes(s.Set)) << s.FileName << ": run hy_make_aspect_sets";
    AspectSet read;
    bool failed = true;
    ReadAspectSetFile(path, true, true, read, failed);
    EXPECT_FALSE(failed) << s.FileName;
    EXPECT_EQ(read.Count(), 26) << s.FileName;
  }
  EXPECT_TRUE(Shown().empty());
}

}  // namespace
}  // namespace hy
