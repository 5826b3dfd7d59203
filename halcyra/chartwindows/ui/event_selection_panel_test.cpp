// The event selection panel: the list, the chosen event, Apply for a following opener, and Edit
// storing the edited events with the panel's chart every time.
#include "halcyra/chartwindows/ui/event_selection_panel.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

#include "halcyra/calc/chart_table.h"
#include "halcyra/pages/pages_test_fixture.h"

namespace hy {
namespace {

ChartEvent Event(const std::string& name, int year) {
  ChartEvent e;
  e.Details.Name = name;
  e.Details.Moment.Year = static_cast<std::int16_t>(year);
  e.Details.Moment.Month = 6;
  e.Details.Moment.Day = 1;
  return e;
}

class EventSelectionPanelTest : public test::PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    PutChart(5, 12, "Ada");
    SlotEvents(5) = {Event("Wedding", 2010), Event("Move", 2015)};
    EventIndex() = 9;  // beyond the list: the first event is selected
  }
  void TearDown() override {
    EventSelectionPanel::SetEventEditor(nullptr);
    SlotEvents(5).clear();
    SlotEvents(0).clear();
    PagesTest::TearDown();
  }
};

TEST_F(EventSelectionPanelTest, ChoosesAnEventAndAppliesItToAFollowingOpener) {
  std::vector<int> applied;
  EventSelectionPanel panel(5, [&](int i) { applied.push_back(i); });
  auto* list = panel.findChild<QListWidget*>("lstEvents");
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_TRUE(list->item(0)->text().endsWith("Wedding"));
  EXPECT_TRUE(panel.findChild<QCheckBox*>("chkAutoApply")->isChecked());
  list->setCurrentRow(1);
  panel.Apply();
  EXPECT_EQ(EventIndex(), 2);
  EXPECT_EQ(applied, std::vector<int>{2});

  // Without a following opener Apply is not offered; a chart without events offers nothing.
  SlotEvents(5).clear();
  EventSelectionPanel empty(5, nullptr);
  EXPECT_FALSE(empty.findChild<QPushButton*>("btnSelect")->isEnabled());
  EXPECT_FALSE(empty.findChild<QPushButton*>("btnApply")->isEnabled());
  EXPECT_FALSE(empty.findChild<QCheckBox*>("chkAutoApply")->isEnabled());
}

TEST_F(EventSelectionPanelTest, EveryEditStoresTheEventsWithThePanelsChart) {
  int edits = 0;
  EventSelectionPanel::SetEventEditor([&](QWidget*, const std::string& name, EventList& events) {
    EXPECT_EQ(name, "Ada");
    events.push_back(Event("Edit " + std::to_string(++edits), 2020 + edits));
    return true;
  });
  EventSelectionPanel panel(5, nullptr);
  panel.EditEvents();
  panel.EditEvents();  // a second Edit in the same panel
  ASSERT_EQ(SlotEvents(5).size(), 4u);
  EXPECT_EQ(SlotEvents(5)[3].Details.Name, "Edit 2");
  EXPECT_TRUE(SlotEvents(0).empty());
  EXPECT_EQ(panel.findChild<QListWidget*>("lstEvents")->count(), 4);
}

}  // namespace
}  // namespace hy
