#include "halcyra/calc/asteroids.h"

#include <gtest/gtest.h>

#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/foundation/folder_table.h"

namespace hy {
namespace {

class AsteroidTest : public test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    ResetAsteroids();
    SetFolderPath(kFolderSwissEph, "/usr/share/libswe/ephe/");
    SetFolderPath(kFolderAsteroids, home() + "/ast/");
  }
};

TEST_F(AsteroidTest, SelectionsWithAndWithoutSourceLine) {
  std::string title;
  std::int32_t count = 0;
  bool failed = true;
  ReadAsteroidFile(WriteFile("a.ast", "Mine\r\nSWISSEPH\r\n433 Eros\r\n1221 Amor the  Great  \r\n"), title, count,
                   failed);
  ASSERT_FALSE(failed);
  EXPECT_EQ(title, "Mine");
  EXPECT_EQ(count, 2);
  EXPECT_EQ(Asteroids().AsteroidSource, AsteroidSourceCode::kSwissEph);
  EXPECT_EQ(FolderPath(kFolderAsteroids), "/usr/share/libswe/ephe/");
  EXPECT_EQ(Asteroids().AsteroidNumbers[2], "1221");
  EXPECT_EQ(Asteroids().AsteroidNames[2], "Amor the  Great");

  count = 0;
  ReadAsteroidFile(WriteFile("b.ast", "Other\r\n433 Eros\r\n"), title, count, failed);
  ASSERT_FALSE(failed);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(Asteroids().AsteroidSource, AsteroidSourceCode::kProgramElements);
  EXPECT_EQ(Asteroids().AsteroidNames[1], "Eros");
}

TEST_F(AsteroidTest, SamePathAndCountIsNotReadAgain) {
  std::string title;
  std::int32_t count = 0;
  bool failed = true;
  const std::string path = WriteFile("c.ast", "C\r\nHALCYRA\r\n433 Eros\r\n");
  ReadAsteroidFile(path, title, count, failed);
  WriteFile("c.ast", "C\r\nHALCYRA\r\n1 Ceres\r\n2 Pallas\r\n");
  std::string upper = path;
  upper.replace(upper.size() - 5, 5, "C.AST");
  ReadAsteroidFile(upper, title, count, failed);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(Asteroids().AsteroidNumbers[1], "433");
}

TEST_F(AsteroidTest, DamagedSelectionsReportAndLoadNothing) {
  for (const char* text : {"Only a title\r\n", "T\r\nHALCYRA\r\n433 Eros\r\n\r\n", "T\r\nHALCYRA\r\nnoblank\r\n"}) {
    ResetAsteroids();
    messages().shown.clear();
    std::string title;
    std::int32_t count = 0;
    bool failed = false;
    ReadAsteroidFile(WriteFile("d.ast", text), title, count, failed);
    EXPECT_TRUE(failed) << text;
    ASSERT_EQ(messages().shown.size(), 1u);
    EXPECT_EQ(messages().shown[0].title, "Asteroid File Error");
    EXPECT_TRUE(Asteroids().LastAsteroidFile.empty());
  }
}

TEST_F(AsteroidTest, CatalogueListsBuiltInAsteroidsOnceAndForgetsTheSelection) {
  WriteFile("ast/N0000117.ELM", std::string(56, ' '));
  WriteFile("ast/se00433.se1", "x");
  WriteFile("ast/se00433s.se1", "x");
  WriteFile("ast/s433a.se1", "x");
  std::string title;
  std::int32_t count = 0;
  bool failed = true;
  ReadAsteroidFile(WriteFile("sel.ast", "S\r\nHALCYRA\r\n433 Eros\r\n"), title, count, failed);
  ReadAsteroidNames();
  const std::string path = home() + "/ast_h.all";
  BuildAsteroidCatalog(path);
  ClearAsteroidNames();
  const std::string text = ReadFile(path);
  EXPECT_EQ(text.rfind("All Available Asteroids - Do Not Edit\r\nHALCYRA\r\n", 0), 0u);
  EXPECT_EQ(text.find("\r\n1 "), text.rfind("\r\n1 "));  // asteroid 1 once
  EXPECT_NE(text.find("\r\n433 Eros\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n2060 "), std::string::npos);
  EXPECT_TRUE(Asteroids().LastAsteroidFile.empty());
  EXPECT_TRUE(Asteroids().SwissAsteroidNames.empty());
}

TEST_F(AsteroidTest, FolderSourceLineAndCeresFromEveryCentury) {
  // Element files of asteroid 1 for three centuries besides the fixed name: one catalogue entry,
  // named as point 17.
  // The folder lies among the user's documents: a source line may point nowhere else.
  for (const char* code : {"17", "18", "19"})
    WriteFile(std::string("Documents/own/N00001") + code + ".ELM", std::string(56, ' '));
  const std::string folder = home() + "Documents/own/";
  std::string title;
  std::int32_t count = 0;
  bool failed = true;
  ReadAsteroidFile(WriteFile("f.ast", "F\r\n" + folder + "\r\n433 Eros\r\n"), title, count, failed);
  ASSERT_FALSE(failed);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(Asteroids().AsteroidSource, AsteroidSourceCode::kFolder);
  EXPECT_EQ(FolderPath(kFolderAsteroids), folder);
  const std::string path = home() + "/own.all";
  BuildAsteroidCatalog(path);
  const std::string text = ReadFile(path);
  EXPECT_EQ(text.rfind("All Available Asteroids - Do Not Edit\r\n" + folder + "\r\n", 0), 0u);
  const std::size_t ceres = text.find("\r\n1 Ceres\r\n");
  EXPECT_NE(ceres, std::string::npos);
  EXPECT_EQ(text.find("\r\n1 ", ceres + 1), std::string::npos);
}

}  // namespace
}  // namespace hy
