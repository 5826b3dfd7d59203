// The extra-point selection files and the asteroid selection files: exact layouts, older
// versions, whole-file rewrites, asteroid numbers, the source marker and the catalogue.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "halcyra/aspects/asteroid_selection_files.h"
#include "halcyra/aspects/extra_point_files.h"
#include "halcyra/calc/asteroids.h"
#include "halcyra/foundation/folder_table.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "tests/test_support.h"

namespace hy {
namespace {

std::int16_t I16(const std::string& b, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}

class SelectionFilesTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    InitFolders(0);
    ResetAsteroids();
  }
  void TearDown() override {
    ResetAsteroids();
    TempHomeTest::TearDown();
  }
};

TEST_F(SelectionFilesTest, ExtraPointFileHasTheExactLayoutAndReadsBack) {
  ExtraPointFile f;
  f.Header.FixedStarFile = "brady";
  f.Header.ArabicPartsFile = "allparts";
  f.Header.ExtraBodiesFile = "extras";
  f.Header.CuspFlags.fill(-1);
  f.Pairs = {{1, 2}, {3, 50}};
  f.Positions = {15.5, 359.25};
  const std::string b = ExtraPointFileToBytes(f);
  ASSERT_EQ(b.size(), 1130u + 2 * 4 + 2 * 8);
  EXPECT_EQ(I16(b, 0), 2);
  EXPECT_EQ(b.substr(2, 80), std::string(80, '\0'));          // title never set
  EXPECT_EQ(b.substr(82, 5), "brady");
  EXPECT_EQ(b[82 + 254], ' ');                                 // a set name is padded with blanks
  EXPECT_EQ(b.substr(592, 255), std::string(255, '\0'));       // asteroid file unset
  EXPECT_EQ(I16(b, 847), 2);
  EXPECT_EQ(I16(b, 849), 2);
  EXPECT_EQ(b.substr(851, 6), "extras");
  for (int i = 0; i < 12; ++i) EXPECT_EQ(I16(b, 1106 + 2 * i), -1);
  EXPECT_EQ(I16(b, 1130), 1);
  EXPECT_EQ(I16(b, 1136), 50);
  double v;
  std::memcpy(&v, b.data() + 1146, 8);
  EXPECT_EQ(v, 359.25);

  const std::string path = home() + "a.erp";
  ASSERT_TRUE(WriteExtraPointFile(path, f));
  ExtraPointFile back;
  ASSERT_TRUE(ReadExtraPointFile(path, true, back));
  EXPECT_EQ(back.Header.FixedStarFile, "brady");
  EXPECT_EQ(back.Header.AsteroidFile, "");
  EXPECT_EQ(back.Pairs, f.Pairs);
  EXPECT_EQ(back.Positions, f.Positions);
  // Without positions (transiting and progressing files) the positions are not read.
  ASSERT_TRUE(ReadExtraPointFile(path, false, back));
  EXPECT_TRUE(back.Positions.empty());
  EXPECT_EQ(back.Header.PositionCount, 2);
}

TEST_F(SelectionFilesTest, ExtraPointFileVersionsEmptyFilesBadPairsAndShorterRewrites) {
  // A new (0-byte) file is an empty selection.
  ExtraPointFile f;
  ASSERT_TRUE(ReadExtraPointFile(WriteFile("new.etp", ""), false, f));
  EXPECT_TRUE(f.Pairs.empty());
  EXPECT_EQ(f.Header.CuspFlags[0], 0);

  // Version 1: 851 bytes of header, pairs right after; pairs out of order or range are dropped.
  std::string v1(851, '\0');
  v1[0] = 1;
  std::memcpy(&v1[82], "stars", 5);
  std::memcpy(&v1[592], "aster", 5);
  v1[847] = 3;
  const std::int16_t pairs[] = {4, 9, 9, 4, 1, 51};
  v1.append(reinterpret_cast<const char*>(pairs), sizeof pairs);
  ASSERT_TRUE(ReadExtraPointFile(WriteFile("old.erp", v1), true, f));
  EXPECT_EQ(f.Header.FixedStarFile, "stars");
  EXPECT_EQ(f.Header.AsteroidFile, "aster");
  EXPECT_EQ(f.Header.ExtraBodiesFile, "");
  EXPECT_EQ(f.Pairs, (std::vector<std::pair<int, int>>{{4, 9}}));

  // A rewrite with fewer pairs leaves no stale bytes behind the data.
  const std::string path = home() + "old.erp";
  ASSERT_TRUE(WriteExtraPointFile(path, f));
  EXPECT_EQ(ReadFile(path).size(), 1130u + 4u);

  // A file cut inside its pairs keeps what was read and says so.
  std::string error;
  EXPECT_FALSE(ReadExtraPointFile(WriteFile("cut.erp", v1.substr(0, 851 + 4)), true, f, &error));
  EXPECT_EQ(f.Pairs.size(), 1u);
  EXPECT_FALSE(error.empty());
}

TEST_F(SelectionFilesTest, AsteroidNumbersAreComparedAndSavedAsNumbers) {
  struct Case {
    const char* text;
    const char* saved;
    const char* padded;
  } cases[] = {
      {"433", "433", "000433"},   {"000433", "433", "000433"}, {"1992QB1", "1992", "1992QB1"},
      {"0", "0", "000000"},       {"Ceres", "Ceres", "Ceres"}, {"-5", "-5", "-5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AsteroidNumberForSave(c.text), c.saved) << c.text;
    EXPECT_EQ(PaddedAsteroidNumber(c.text), c.padded) << c.text;
  }
  EXPECT_TRUE(SameAsteroidNumber("000433", "433"));
  EXPECT_FALSE(SameAsteroidNumber("433", "4330"));

  // Saving writes each asteroid once, in the given order, with CR LF line ends.
  SetFolderPath(kFolderAsteroids, FolderPath(kFolderSwissEph));
  const std::string text = AsteroidSelectionText(
      "  Mine  ", {{"000433", "Eros"}, {"1", "Ceres"}, {"433", "Eros"}, {"", "hole"}, {"2060", "Chiron"}});
  EXPECT_EQ(text, "Mine\r\nSWISSEPH\r\n433 Eros\r\n1 Ceres\r\n2060 Chiron\r\n");
}

TEST_F(SelectionFilesTest, SourceMarkerOnlyPointsTheAsteroidFolderAtTheUsersOwnFolders) {
  const std::string own = FolderPath(kFolderAsteroids);
  std::vector<AsteroidEntry> entries;
  std::string description;

  // A folder of the user's documents is taken.
  const std::string mine = FolderRootPath(FolderRoot::kDocuments) + "Asteroids/";
  std::filesystem::create_directories(mine);
  ASSERT_TRUE(ReadAsteroidListFile(WriteFile("a.ast", "Mine\r\n" + mine + "\r\n1 Ceres\r\n"), entries, description));
  EXPECT_EQ(Asteroids().AsteroidSource, AsteroidSourceCode::kFolder);
  EXPECT_EQ(FolderPath(kFolderAsteroids), mine);
  EXPECT_EQ(entries, (std::vector<AsteroidEntry>{{"1", "Ceres"}}));

  // A folder outside them (here the system's /usr) is passed over: the line is not an asteroid
  // and the asteroid folder stays.
  SetFolderPath(kFolderAsteroids, own);
  ASSERT_TRUE(ReadAsteroidListFile(WriteFile("b.ast", "Theirs\r\n/usr\r\n433 Eros\r\n"), entries, description));
  EXPECT_EQ(FolderPath(kFolderAsteroids), own);
  EXPECT_EQ(Asteroids().AsteroidSource, AsteroidSourceCode::kProgramElements);
  EXPECT_EQ(entries, (std::vector<AsteroidEntry>{{"433", "Eros"}}));

  // No marker line: the second line is the first asteroid. One line only: an empty selection.
  ASSERT_TRUE(ReadAsteroidListFile(WriteFile("c.ast", "Old\r\n1 Ceres\r\n2 Pallas\r\n"), entries, description));
  EXPECT_EQ(entries.size(), 2u);
  ASSERT_TRUE(ReadAsteroidListFile(WriteFile("d.ast", "New Asteroid Selection\r\n"), entries, description));
  EXPECT_EQ(description, "New Asteroid Selection");
  EXPECT_TRUE(entries.empty());
}

TEST_F(SelectionFilesTest, AstpathSearchStaysInTheUsersFolders) {
  bool found = true;
  EXPECT_EQ(FindAstpathFolder(found), "");
  EXPECT_FALSE(found);
  WriteFile("Documents/Pottenger/astpath", "/etc\r\n");
  EXPECT_EQ(FindAstpathFolder(found), "");  // names a folder outside the user's own
  EXPECT_TRUE(found);
  std::filesystem::remove(home() + "Documents/Pottenger/astpath");
  WriteFile("Documents/Pottenger/ephem/x.txt", "");
  WriteFile("Documents/Pottenger/astpath", "ephem\r\n");
  EXPECT_EQ(FindAstpathFolder(found), home() + "Documents/Pottenger/ephem/");
}

TEST_F(SelectionFilesTest, SwissCatalogueListsOnlyAsteroidsWhoseFilesAreFoundAndLiesInTheUsersFolder) {
  // The library's name list names many asteroids; only the one whose file is there can be computed.
  const std::string ephe = home() + "ephe/";
  WriteFile("ephe/seasnam.txt", "000001  Ceres\n000007  Iris\n000433  Eros\n001221  Amor\n");
  WriteFile("ephe/ast0/se00433.se1", "x");
  WriteFile("ephe/sepl_18.se1", "x");  // a planet file: no asteroid
  SetFolderPath(kFolderSwissEph, ephe);
  Asteroids().AsteroidSource = AsteroidSourceCode::kSwissEph;
  SetFolderPath(kFolderAsteroids, ephe);
  const std::string path = AsteroidCatalogPath();
  EXPECT_EQ(path, FolderPath(kFolderAppDataLocal) + "ast_se.all");  // never the ephemeris folder
  MakeFolderPath(FolderPath(kFolderAppDataLocal));
  ReadAsteroidNames();
  BuildAsteroidCatalog(path);
  ClearAsteroidNames();
  std::vector<AsteroidEntry> entries;
  std::string description;
  ASSERT_TRUE(ReadAsteroidListFile(path, entries, description));
  EXPECT_EQ(description, "All Available Asteroids - Do Not Edit");
  std::vector<std::string> numbers;
  for (const AsteroidEntry& e : entries) numbers.push_back(e.Number);
  EXPECT_EQ(numbers, (std::vector<std::string>{"433", "1", "2", "3", "4", "5", "10", "2060"}));
  EXPECT_EQ(entries[0], (AsteroidEntry{"433", "Eros"}));
  EXPECT_EQ(entries[1], (AsteroidEntry{"1", "Ceres"}));
  EXPECT_FALSE(std::filesystem::exists(ephe + "ast_se.all"));
}

}  // namespace
}  // namespace hy
