/*
 * Tests the chooser against a folder holding one readable set, close.asp, and one broken file. The
 * first test drives the window directly; the second goes through ChooseAspectSetFile with a runner
 * that clicks Select instead of a modal exec, and checks what reaches the aspect manager and the
 * active tables.
 */
#include "halcyra/aspects/ui/aspect_set_chooser.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <cstdlib>

#include "halcyra/aspects/aspect_set_file.h"
#include "halcyra/aspects/aspects_test_fixture.h"
#include "platform/file_io.h"
#include "platform/message_backend.h"

namespace hy {
namespace {

class AspectSetChooserTest : public test::AspectTest {
 protected:
  void SetUp() override {
    AspectTest::SetUp();
    InitFolders(0);
    MakeFolderPath(FolderPath(kFolderAspects));
    AspectSet set;
    LoadStandardAspectSet(set);
    set.Header.Description = "Close orbs";
    // Leaves on the first five aspects and the two parallels at the end, the seven names the first
    // test expects.
    for (int pos = 6; pos <= 24; ++pos) set.At(pos)->Enabled = false;
    WriteAspectSetFile(FolderPath(kFolderAspects) + "close.asp", set);
    WriteFileAtomically(FolderPath(kFolderAspects) + "broken.asp", std::string(10, '\x01'));
  }
  void TearDown() override {
    // The runner is a static that outlives the test, so it is emptied here.
    SetAspectChooserRunner({});
    AspectTest::TearDown();
  }
};

TEST_F(AspectSetChooserTest, ListsTheSetsWithTheirAspectsAndRefusesUnreadableOnes) {
  AspectSetChooser chooser(2, "close");
  auto* list = chooser.findChild<QTreeWidget*>("lstFiles");
  ASSERT_EQ(list->topLevelItemCount(), 2);
  EXPECT_EQ(chooser.windowTitle(), "Aspect Set for Fixed Stars");
  EXPECT_EQ(chooser.ChosenFile(), "close");
  EXPECT_EQ(chooser.findChild<QLabel*>("lblAspects")->text(),
            QString::fromUtf8("Conjunction 9°, Opposition 9°, Trine 9°, Square 9°, Sextile 4°, Parallel 1°, "
                              "ContraParallel 1°"));
  EXPECT_FALSE(chooser.SelectFile("broken"));
  // Rows are sorted by name, so broken.asp comes before close.asp.
  EXPECT_EQ(list->topLevelItem(0)->text(1), "(cannot be read)");
  EXPECT_TRUE(messages().shown.empty());  // the list reads silently
  if (const char* dir = std::getenv("HY_SHOT_DIR")) {
    chooser.show();
    chooser.grab().save(QString(dir) + "/aspect_set_chooser_unit.png");
  }
}

TEST_F(AspectSetChooserTest, ThePlanetsChoiceIsLoadedAtOnceAndOtherKindsOnlyStored) {
  SetAspectChooserRunner([](AspectSetChooser& chooser) {
    chooser.SelectFile("close");
    chooser.findChild<QPushButton*>("btnSelect")->click();
    // The click has already run accept(), so result() is Accepted without exec.
    return chooser.result();
  });
  EXPECT_TRUE(ChooseAspectSetFile(nullptr, 4));
  EXPECT_EQ(AspectManager().AsteroidFile(), "close");
  // Kind 4 leaves the active set alone; kind 1 below replaces it.
  EXPECT_EQ(AspectTables().Active.Header.Description, "Standard Aspect Set");
  EXPECT_TRUE(ChooseAspectSetFile(nullptr, 1));
  EXPECT_EQ(AspectTables().Active.Header.Description, "Close orbs");
  EXPECT_EQ(AspectTables().EnabledAspectCount, 5);
  EXPECT_EQ(AspectManager().CurrentType(), kAspectFileStandard);
}

}  // namespace
}  // namespace hy
