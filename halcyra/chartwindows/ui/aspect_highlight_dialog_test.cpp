// The aspect highlighting and filtering panel: its orb bands, the filter's apply, and the filter
// choices kept in the settings file.
#include "halcyra/chartwindows/ui/aspect_highlight_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "halcyra/program/main_settings.h"
#include "halcyra/aspects/aspect_highlight.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class AspectHighlightDialogTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetMainSettings();
  }
  void TearDown() override {
    ResetMainSettings();
    TempHomeTest::TearDown();
  }
};

TEST_F(AspectHighlightDialogTest, OrbBandsAreAddedDeletedAndKeptInOrder) {
  AspectHighlightDialog dialog;
  auto* list = dialog.findChild<QListWidget*>("lstOrbs");
  ASSERT_EQ(list->count(), 3);  // no bands stored: three are offered
  EXPECT_EQ(list->item(0)->text().toStdString(), AspectHighlightDialog::BandLine(1, 6));
  EXPECT_EQ(list->item(2)->text().toStdString(), AspectHighlightDialog::BandLine(3, 2));

  dialog.findChild<QRadioButton*>("optType5")->click();
  dialog.AddBand();
  dialog.AddBand();
  EXPECT_DOUBLE_EQ(dialog.Working().BandOrb[3], 4);
  EXPECT_EQ(dialog.Working().BandMultiplier[3], 1);
  EXPECT_EQ(dialog.Working().BandMultiplier[4], 1);
  for (int i = 0; i < 10; ++i) dialog.AddBand();
  EXPECT_EQ(dialog.Working().BandOrb.size(), 10u);
  EXPECT_FALSE(dialog.findChild<QPushButton*>("btnAdd")->isEnabled());

  // A band's orb stays between its neighbours, with a message.
  dialog.SetBandOrb(1, 2.5);
  EXPECT_NEAR(dialog.Working().BandOrb[0], 1.99, 1e-9);
  dialog.SetBandOrb(2, 0.5);
  EXPECT_NEAR(dialog.Working().BandOrb[1], 2.01, 1e-9);
  EXPECT_EQ(messages().shown.size(), 2u);

  for (int i = 0; i < 12; ++i) dialog.DeleteBand();
  EXPECT_EQ(dialog.Working().BandOrb.size(), 1u);  // the last band stays
  EXPECT_FALSE(dialog.findChild<QPushButton*>("btnDel")->isEnabled());

  // Apply hands the bands to the highlighting pens.
  dialog.Apply();
  EXPECT_EQ(MainSettings().HighlightAlgorithm, 5);
  EXPECT_EQ(AspectHighlightOptions().HighlightType, 5);
}

// An orb that cannot be read is reported at each leave, the same text left again too, and keeps the
// focus; on both tabs.
TEST_F(AspectHighlightDialogTest, AnUnreadableOrbIsReportedAtEveryLeave) {
  AspectHighlightDialog dialog;
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, test::kWaitBoundMs));
  auto* tabs = dialog.findChild<QTabWidget*>("tbsOptions");
  const struct {
    int tab;
    const char* option;
    const char* field;
    const char* other;
  } cases[] = {{0, "optType5", "txtOrb", "btnAdd"}, {1, "optFilter3", "txtMaxOrb", "cmbAppSep"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    tabs->setCurrentIndex(c.tab);
    dialog.findChild<QRadioButton*>(c.option)->click();
    auto* field = dialog.findChild<QLineEdit*>(c.field);
    field->setFocus(Qt::TabFocusReason);
    field->selectAll();
    QTest::keyClicks(field, "xx");
    for (int leave = 1; leave <= 2; ++leave) {
      messages().shown.clear();
      dialog.findChild<QWidget*>(c.other)->setFocus(Qt::TabFocusReason);
      QApplication::processEvents();
      EXPECT_EQ(messages().shown.size(), 1u) << "leave " << leave;
      EXPECT_EQ(QApplication::focusWidget(), field) << "leave " << leave;
    }
  }
}

// Each tab frames its choices: the highlighting methods under " Highlight Type ", the filters under
// " Filter Type ".
TEST_F(AspectHighlightDialogTest, EachTabFramesItsChoices) {
  AspectHighlightDialog dialog;
  const std::pair<const char*, const char*> frames[] = {{"tabFrame0", " Highlight Type "},
                                                        {"tabFrame1", " Filter Type "}};
  const char* first_choice[] = {"optType0", "optFilter0"};
  for (int i = 0; i < 2; ++i) {
    auto* frame = dialog.findChild<QGroupBox*>(frames[i].first);
    ASSERT_NE(frame, nullptr) << frames[i].first;
    EXPECT_EQ(frame->title().toStdString(), frames[i].second);
    EXPECT_NE(frame->findChild<QRadioButton*>(first_choice[i]), nullptr) << frames[i].first;
  }
}

// The settings file's writer keeps every filter key, the chosen pattern among them, in its order.
TEST_F(AspectHighlightDialogTest, FilterChoicesApplyAtOnceAndTheSettingsFileKeepsThePattern) {
  {
    AspectHighlightDialog dialog;
    dialog.findChild<QRadioButton*>("optFilter6")->click();  // auto apply is on by default
    EXPECT_EQ(MainSettings().FilterAlgorithm, 6);
  }
  MainSettings().FilterAspectPattern = 4;
  const std::string file = home() + "settings.ini";
  WriteSettings(file);
  QFile f(QString::fromStdString(file));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  const int section = text.indexOf("[AspectFilter]");
  ASSERT_GE(section, 0);
  const int next = text.indexOf("\n[", section + 1);
  const QString filter = text.mid(section, next < 0 ? -1 : next - section);
  EXPECT_TRUE(filter.contains("Algorithm=6")) << filter.toStdString();
  EXPECT_TRUE(filter.contains("\nAspect=2\r\nAspectPattern=4\r\nPoint=") ||
              filter.contains("\nAspect=2\nAspectPattern=4\nPoint="))
      << filter.toStdString();
  EXPECT_EQ(MainSettings().FilterAspectPattern, 4);
}

}  // namespace
}  // namespace hy
