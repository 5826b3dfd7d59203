// Finding charts in the Chart Database as a user does: Find... > All Chart Names with... and Search
// All Files..., each asking for its text in the one-line input window.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QPushButton>

#include <string>
#include <vector>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/unsaved_charts_dialog.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/prefs/ui/user_input.h"
#include "halcyra/search/ui/chart_search_window.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class FullLookAChartFindingStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetUserInputModalRunner({});
    SetChartFileChooser({});
    if (ChartSearchResultsLoaded()) DestroyChartSearchResults();
    if (window_) window_->SkipUnsavedCheck = true;
    test::ProgramRunTest::TearDown();
  }
};

// Find opens with an empty text every time (the earlier texts are in its list); Search All Files
// opens with the last text it searched for itself, never with Find's.
TEST_F(FullLookAChartFindingStartTest, FindStartsEmptyAndSearchAllFilesWithItsOwnLastText) {
  ASSERT_TRUE(StartInstalled());
  window_->show();
  SetChartFileChooser([](QWidget*, const std::string& folder, const std::string& proposed) {
    return folder + proposed;
  });
  for (const QString& name : {QString("Ada Lovelace"), QString("Alan Turing")}) {
    test::CastThroughChartNew(*window_, {name, "10 Dec 1915", "1:00 pm", ""});
    window_->Action("ChartSave")->trigger();
  }
  window_->SkipUnsavedCheck = true;
  window_->Action("ChartOpen")->trigger();
  ASSERT_TRUE(ChartDBLoaded());
  ChartDatabaseDialog& db = ChartDB();
  QAction* all_names = db.findChild<QAction*>("mnuFind2");
  ASSERT_NE(all_names, nullptr);
  auto* search = db.findChild<QPushButton*>("SearchButton");

  struct Offer {
    std::string caption, text;
    int listed = 0;
  };
  std::vector<Offer> offered;
  std::string typed;
  SetUserInputModalRunner([&](UserInput& input) {
    offered.push_back({input.windowTitle().toStdString(), input.cmbUserText->currentText().toStdString(),
                       input.cmbUserText->count()});
    input.cmbUserText->setEditText(QString::fromStdString(typed));
    input.OkClicked();
  });
  auto ask = [&](const std::string& text, bool find) {
    typed = text;
    if (find) all_names->trigger();
    else search->click();
  };
  ask("Ada", true);
  ask("Alan", true);
  ask("Turing", false);
  ask("Love", true);
  ask("", false);
  ASSERT_EQ(offered.size(), 5u);
  for (int i : {0, 1, 3}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(offered[i].caption, "Find Charts");
    EXPECT_EQ(offered[i].text, "") << "Find opened with an earlier text";
  }
  EXPECT_GE(offered[1].listed, 1) << "the earlier texts are not offered in the list";
  EXPECT_EQ(offered[2].caption, "Search Files for Charts");
  EXPECT_EQ(offered[2].text, "") << "Search All Files opened with Find's text";
  EXPECT_EQ(offered[4].text, "Turing") << "Search All Files did not offer its own last text";
}

}  // namespace
}  // namespace hy
