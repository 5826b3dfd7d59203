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

// Find and Search All Files open with the most recent search in the box (the earlier texts are in
// the list); with no search made yet, Find opens empty.
TEST_F(FullLookAChartFindingStartTest, FindAndSearchAllFilesOpenWithTheMostRecentSearch) {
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
  const std::vector<Offer> expected = {{"Find Charts", "", 0},
                                       {"Find Charts", "Ada", 1},
                                       {"Search Files for Charts", "Alan", 2},
                                       {"Find Charts", "Turing", 3},
                                       {"Search Files for Charts", "Love", 4}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(offered[i].caption, expected[i].caption);
    EXPECT_EQ(offered[i].text, expected[i].text) << "the box does not show the most recent search";
    EXPECT_EQ(offered[i].listed, expected[i].listed) << "the earlier texts are not offered in the list";
  }
}

}  // namespace
}  // namespace hy
