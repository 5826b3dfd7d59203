// The Electional Search Results window as a user meets it, on the real start-up with a fresh
// HALCYRA_HOME: Dynamic > Electional Search at London (own settings, fixed zone GMT), a condition
// added and Search. The status line counts "matches" whatever the count ("Finished - 1 matches ").
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTreeView>

#include <memory>
#include <string>
#include <vector>

#include "halcyra/app/ui/electional_search_steps.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/search/electional_search.h"
#include "halcyra/search/search_criteria.h"
#include "halcyra/search/ui/electional_results_window.h"
#include "halcyra/search/ui/search_dialog.h"

namespace hy {
namespace {

// Answers as the program's other tests do and notes, for each box, what the results window showed
// behind it.
class ResultsWatchingBackend : public test::AnsweringBackend {
 public:
  MessageAnswer Show(const MessageRequest& request) override {
    if (ElectionalResultsLoaded()) {
      captions.push_back(ElectionalResults().CancelButton()->text().toStdString());
      statuses.push_back(ElectionalResults().Status()->text().toStdString());
    } else {
      captions.emplace_back();
      statuses.emplace_back();
    }
    return AnsweringBackend::Show(request);
  }
  std::vector<std::string> captions, statuses;
};

class FullLookFaultElectionalStartTest : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    auto backend = std::make_unique<ResultsWatchingBackend>();
    watching_ = backend.get();
    boxes_ = backend.get();
    SetMessageBackend(std::move(backend));
  }
  void TearDown() override {
    DestroyElectionalResults();
    DestroySearchDialog();
    ResetSearchState();
    test::ProgramRunTest::TearDown();
  }

  // The program started, Dynamic > Electional Search with own settings at London, fixed zone GMT,
  // and the condition of the tab `tab` with the first item `item1` (and `item2` when not 0) added.
  SearchDialog& OpenWithCondition(const char* tab, int item1, int item2) {
    EXPECT_TRUE(StartInstalled());
    window_->Action("mnuElectionalSearch")->trigger();
    SearchDialog& d = TheSearchDialog();
    test::ChooseOwnSettingsAtLondon(d, false);
    QTabBar* tabs = d.Tabs();
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->tabText(i) == tab) tabs->setCurrentIndex(i);
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()).toStdString(), tab);
    for (const auto& [combo, code] : {std::pair{"cmbItem1", item1}, std::pair{"cmbItem2", item2}}) {
      if (code == 0) continue;
      auto* box = d.findChild<QComboBox*>(combo);
      const int i = box ? box->findData(code) : -1;
      EXPECT_GE(i, 0) << combo << " " << code;
      if (i < 0) continue;
      box->setCurrentIndex(i);
      emit box->activated(i);
    }
    d.findChild<QPushButton*>("btnAdd")->click();
    return d;
  }
  static void Search(SearchDialog& d, const char* from, const char* to) { test::SearchPeriod(d, from, to); }
  ResultsWatchingBackend* watching_ = nullptr;
};

// The Moon enters Aries once between 5 and 6 January 2025 and stays there: one row, counted as
// "1 matches".
TEST_F(FullLookFaultElectionalStartTest, OneMatchIsCountedInTheStatusAsMatches) {
  SearchDialog& d = OpenWithCondition("In Sign", 1, 1);  // the Moon in Aries
  Search(d, "5 Jan 2025", "6 Jan 2025");
  ASSERT_TRUE(ElectionalResultsLoaded());
  ElectionalResultsWindow& results = ElectionalResults();
  ASSERT_EQ(results.List()->model()->rowCount(), 1);
  EXPECT_EQ(results.Status()->text().toStdString(), "Finished - 1 matches ");
  EXPECT_EQ(results.CancelButton()->text().toStdString(), "&Quit");
}

}  // namespace
}  // namespace hy
