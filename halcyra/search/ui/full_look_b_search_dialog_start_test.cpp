// The search dialog and its settings dialog from a fresh start, as a user meets them: And/Or and
// Not keep the selected lines; a criteria file name typed without extension is used as typed; the
// settings summary waits for the settings dialog; the radix option stands under the rows in use;
// a bad zone stops OK with the focus in it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <memory>

#include "halcyra/app/ui/electional_search_steps.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/search/eclipse_columns.h"
#include "halcyra/search/eclipse_report.h"
#include "halcyra/search/eclipse_set.h"
#include "halcyra/search/electional_search.h"
#include "halcyra/search/search_criteria.h"
#include "halcyra/search/ui/eclipse_report_view.h"
#include "halcyra/search/ui/find_eclipses_window.h"
#include "halcyra/search/ui/search_dialog.h"
#include "tests/activate_window.h"
#include "tests/modal_box_backend.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class FullLookBSearchDialogStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    if (EclFindExists()) delete &EclFind();
    DestroySearchDialog();
    SetSearchDialogFileChoosers({});
    ResetSearchState();
    test::ProgramRunTest::TearDown();
  }
  SearchDialog& Open(const char* command) {
    EXPECT_TRUE(StartInstalled());
    window_->Action(command)->trigger();
    return TheSearchDialog();
  }
  static void ChooseTab(SearchDialog& d, const char* caption) {
    QTabBar* tabs = d.Tabs();
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->tabText(i) == caption) tabs->setCurrentIndex(i);
    ASSERT_EQ(tabs->tabText(tabs->currentIndex()), caption);
  }
  static void AddInSign(SearchDialog& d, int point, int sign) {
    ChooseTab(d, "In Sign");
    for (const auto& [combo, code] : {std::pair{"cmbItem1", point}, std::pair{"cmbItem2", sign}}) {
      auto* box = d.findChild<QComboBox*>(combo);
      const int i = box->findData(code);
      ASSERT_GE(i, 0) << combo << " " << code;
      box->setCurrentIndex(i);
      emit box->activated(i);
    }
    d.findChild<QPushButton*>("btnAdd")->click();
  }
  // A click as a hand gives it: the press, what it set off, then the release.
  static void HandClick(QWidget* control) {
    ASSERT_NE(control, nullptr);
    QTest::mousePress(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
    test::RunQueued();
    QTest::mouseRelease(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
  }
};

// Three conditions, all selected: And/Or turns the joiners of the second and third and leaves the
// three selected, so that Not then negates all three and a second Not undoes it.
TEST_F(FullLookBSearchDialogStartTest, AndOrAndNotKeepTheSelectedLines) {
  SearchDialog& d = Open("mnuChartSearch");
  for (int sign : {1, 2, 3}) ASSERT_NO_FATAL_FAILURE(AddInSign(d, 1, sign));
  QListWidget* list = d.Conditions();
  ASSERT_EQ(list->count(), 3);
  list->selectAll();
  auto selected = [list] {
    int n = 0;
    for (int i = 0; i < list->count(); ++i) n += list->item(i)->isSelected();
    return n;
  };
  auto negated = [] {
    int n = 0;
    for (const SearchCriterion& k : SearchState().Criteria.Items) n += k.Negate ? 1 : 0;
    return n;
  };
  auto* and_or = d.findChild<QPushButton*>("btnAndOr");
  auto* negate = d.findChild<QPushButton*>("btnNot");
  EXPECT_EQ(negate->toolTip().toStdString(), "Toggle negation of hgihlighted condition/s");
  and_or->click();
  EXPECT_TRUE(list->item(0)->text().startsWith("FIND"));
  EXPECT_TRUE(list->item(1)->text().startsWith("OR")) << list->item(1)->text().toStdString();
  EXPECT_TRUE(list->item(2)->text().startsWith("OR"));
  EXPECT_EQ(selected(), 3) << "after And/Or";
  negate->click();
  EXPECT_EQ(negated(), 3);
  EXPECT_EQ(selected(), 3) << "after Not";
  negate->click();
  EXPECT_EQ(negated(), 0);
}

// Save to File... with "rvcrit" typed: the file written is "rvcrit", as typed.
// Held off: under the test platform the save dialog does not always come up as the window the test
// answers, and the run then waits on it.
TEST_F(FullLookBSearchDialogStartTest, DISABLED_ACriteriaFileNameTypedWithoutExtensionIsUsedAsTyped) {
  SearchDialog& d = Open("mnuChartSearch");
  ASSERT_NO_FATAL_FAILURE(AddInSign(d, 1, 2));
  bool answered = false;
  // The save dialog once it is shown, found among the windows rather than as the active one, which
  // a busy display may not have made it yet.
  auto save_dialog = []() -> QFileDialog* {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QFileDialog*>(top); dialog && dialog->isVisible() && dialog->objectName() == "SaveFileDialog")
        return dialog;
    return nullptr;
  };
  test::WhenReady(
      [&] { return save_dialog() != nullptr; },
      [&] {
        QFileDialog* dialog = save_dialog();
        dialog->selectFile("rvcrit");
        answered = true;
        static_cast<QDialog*>(dialog)->accept();
      },
      test::kWaitBoundMs,
      [] {
        // Whatever came instead is closed, so that the test fails rather than waits on it.
        if (QWidget* other = QApplication::activeModalWidget()) other->close();
      });
  d.findChild<QPushButton*>("btnCritSave")->click();
  ASSERT_TRUE(answered);
  const std::string folder = FolderPath(kFolderSettings);
  EXPECT_TRUE(FileExists(folder + "rvcrit"));
  EXPECT_FALSE(FileExists(folder + "rvcrit.HYcri"));
}

// Electional Search with no calculated chart: the summary of the search settings is empty until
// the settings dialog has been used.
TEST_F(FullLookBSearchDialogStartTest, TheSettingsSummaryWaitsForTheSettingsDialog) {
  SearchDialog& d = Open("mnuElectionalSearch");
  ASSERT_TRUE(ChartList().ListChartIds.empty());
  auto* summary = d.findChild<QLabel*>("lblLocation");
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(summary->text().toStdString(), "");
  test::ChooseOwnSettingsAtLondon(d, false);
  EXPECT_NE(summary->text().toStdString().find("London, England"), std::string::npos) << summary->text().toStdString();
}

// Electional Search: the radix option ("of Transiting Chart" / "of Radix Chart") stands at the
// left of the list frame under its last row in use (row 3, row 2 for a house), and at the left of
// the midpoint frame under the second pair.
TEST_F(FullLookBSearchDialogStartTest, TheRadixOptionStandsUnderTheRowsInUse) {
  SearchDialog& d = Open("mnuElectionalSearch");
  auto* radix = d.findChild<QGroupBox*>("FrameRadixOption");
  ASSERT_NE(radix, nullptr);
  const struct {
    const char* tab;
    const char* frame;  // the frame it stands in
    const char* above;  // the control it stands under
  } cases[] = {
      {"In Aspect", "FrameLists", "cmbItem3"},
      {"In Phase", "FrameLists", "cmbItem3"},
      {"In House", "FrameLists", "cmbItem2"},
      {"Midpoint", "FrameMPs", "lblMP2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab);
    ASSERT_NO_FATAL_FAILURE(ChooseTab(d, c.tab));
    test::RunQueued();
    auto* frame = d.findChild<QWidget*>(c.frame);
    auto* above = d.findChild<QWidget*>(c.above);
    ASSERT_TRUE(frame && above);
    ASSERT_TRUE(radix->isVisible());
    const QRect at(radix->mapTo(&d, QPoint(0, 0)), radix->size());
    const QRect in(frame->mapTo(&d, QPoint(0, 0)), frame->size());
    const QRect row(above->mapTo(&d, QPoint(0, 0)), above->size());
    EXPECT_GE(at.left(), in.left());
    EXPECT_LE(at.left(), in.left() + 20) << "at the frame's left edge";
    EXPECT_GT(at.top(), row.bottom()) << "under the row";
    EXPECT_LE(at.top(), row.bottom() + 20) << "right under the row";
    EXPECT_TRUE(in.contains(at)) << "within the frame";
  }
}

// Own settings, "XYZ" typed in Time Zone, OK clicked: "Error in Time Zone" once, the dialog
// stays, and the focus is in Time Zone with its text selected.
TEST_F(FullLookBSearchDialogStartTest, ABadZoneStopsOkWithTheFocusInIt) {
  auto backend = std::make_unique<test::ModalBoxBackend>();
  test::ModalBoxBackend* modal = backend.get();
  SetMessageBackend(std::move(backend));
  SearchDialog& d = Open("mnuElectionalSearch");
  bool checked = false;
  SetAtlasModalRunner([&](QDialog& settings) {
    test::Activate(settings);
    settings.findChild<QRadioButton*>("optBaseSettings1")->click();
    auto* zone = settings.findChild<QLineEdit*>("TimezoneEntry");
    HandClick(zone);
    EXPECT_TRUE(test::WaitFor([zone] { return zone->hasFocus(); }));
    zone->selectAll();
    QTest::keyClicks(zone, "XYZ");
    HandClick(settings.findChild<QPushButton*>("btnOK"));
    EXPECT_TRUE(test::WaitFor([&] { return !modal->shown.empty(); }));
    test::RunQueued();
    checked = true;
    EXPECT_EQ(modal->shown.size(), 1u);
    EXPECT_TRUE(settings.isVisible());
    EXPECT_TRUE(test::WaitFor([zone] { return zone->hasFocus(); })) << "the focus is not in Time Zone";
    EXPECT_EQ(zone->selectedText().toStdString(), "XYZ");
    settings.reject();
    return settings.result();
  });
  d.findChild<QPushButton*>("btnSettings")->click();
  SetAtlasModalRunner({});
  EXPECT_TRUE(checked);
}

}  // namespace
}  // namespace hy
