// Create New File by the mouse and after a name already taken, OK pressed by its access key while
// a field holds the focus, and a date field entered after an unreadable date was left by Quit, on
// the real start-up with a fresh HALCYRA_HOME, driven as a user drives them: clicks with the mouse
// (a press, the window's own repaint, the release), Alt+letter, typing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/program/chart_commands.h"
#include "halcyra/subsidiary/ui/subsidiary_dialog.h"
#include "halcyra/userfiles/ui/file_manager_dialog.h"
#include "halcyra/userfiles/ui/new_file_dialog.h"
#include "tests/activate_window.h"
#include "tests/modal_box_backend.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

using test::Activate;

class FullLookFaultEntry : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    if (window_) window_->SkipUnsavedCheck = true;
    ProgramRunTest::TearDown();
  }
  void Start() {
    ASSERT_TRUE(StartInstalled());
    window_->show();
    Activate(*window_);
  }
  // A click as a hand gives it: the button is pressed, the window repaints what the press changed
  // and runs what was queued meanwhile, then the button is released.
  static void HandClick(QWidget* control, QPoint at = {}) {
    ASSERT_NE(control, nullptr);
    if (at.isNull()) at = control->rect().center();
    QTest::mousePress(control, Qt::LeftButton, Qt::NoModifier, at);
    test::RunQueued();
    QTest::mouseRelease(control, Qt::LeftButton, Qt::NoModifier, at);
  }
  // Clicks into the field and types `text` over what it holds.
  static void ClickAndType(QWidget* field, const QString& text) {
    HandClick(field);
    QWidget* keys = QApplication::focusWidget();
    ASSERT_TRUE(keys && (keys == field || field->isAncestorOf(keys)));
    if (auto* edit = qobject_cast<QLineEdit*>(keys)) edit->selectAll();
    QTest::keyClicks(keys, text);
  }
  static void AltKey(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier); }
  std::size_t BoxesTitled(const std::string& title) const {
    std::size_t n = 0;
    for (const MessageRequest& box : boxes_->shown) n += box.title == title;
    return n;
  }
  // Runs `act` on each chart-entry-family window the program opens through its modal runner.
  void OnModal(std::map<std::string, std::function<void(QDialog&)>> acts) {
    SetAtlasModalRunner([acts = std::move(acts)](QDialog& dialog) {
      const auto act = acts.find(dialog.objectName().toStdString());
      if (act == acts.end()) return 0;
      Activate(dialog);
      act->second(dialog);
      if (dialog.isVisible()) dialog.reject();
      return dialog.result();
    });
  }
};

// F12 on a chart, File Management's Create..., a name typed, OK clicked with the mouse: the dialog
// goes and the file is there. Cancel clicked with the mouse closes it and makes nothing.
class FullLookFaultCreateFileByMouseStartTest : public FullLookFaultEntry {};

TEST_F(FullLookFaultCreateFileByMouseStartTest, OkAndCancelTakeAClick) {
  ASSERT_NO_FATAL_FAILURE(Start());
  test::CastThroughChartNew(*window_, {"Filed", "1 Jan 2000", "12:00", "0:00"});
  struct Case {
    const char* button;
    const char* name;
    bool made;
  };
  const Case cases[] = {{"OKButton", "ByMouse", true}, {"CancelButton", "Cancelled", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    std::string folder;
    bool closed = false;
    test::AnswerFileManager("", nullptr, [&](FileManagerDialog& d) {
      folder = d.Folder();
      test::WhenModal("FileCreate", [&](QWidget& w) {
        auto& n = static_cast<NewFileDialog&>(w);
        Activate(n);
        ASSERT_TRUE(test::WaitFor([&] { return n.NameField()->hasFocus(); })) << "the name has no focus";
        QTest::keyClicks(n.NameField(), c.name);
        HandClick(n.findChild<QPushButton*>(c.button));
        closed = test::WaitFor([&] { return !n.isVisible(); }, 5000);
      });
      HandClick(d.findChild<QPushButton*>("CreateButton"));
    });
    window_->Action("ChartSave")->trigger();
    EXPECT_TRUE(closed) << "the click on " << c.button << " did nothing";
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(QFileInfo::exists(QString::fromStdString(folder + c.name + ".HYcht")), c.made);
  }
}

// Create New File, the name of a file already there, OK by Enter in the name or by a click, with
// a real box: "Duplicate File Name" once, the dialog stays, and the name has the focus with its
// whole text selected, ready to be typed over.
class FullLookFaultDuplicateNameStartTest : public FullLookFaultEntry {};

TEST_F(FullLookFaultDuplicateNameStartTest, TheNameIsSelectedAfterTheBox) {
  auto backend = std::make_unique<test::ModalBoxBackend>();
  test::ModalBoxBackend* modal = backend.get();
  SetMessageBackend(std::move(backend));
  ASSERT_NO_FATAL_FAILURE(Start());
  test::CastThroughChartNew(*window_, {"Filed", "1 Jan 2000", "12:00", "0:00"});
  struct Route {
    const char* name;
    std::function<void(NewFileDialog&)> press_ok;
  };
  const Route routes[] = {
      {"Enter", [](NewFileDialog& n) { QTest::keyClick(n.NameField(), Qt::Key_Return); }},
      {"click", [](NewFileDialog& n) { HandClick(n.findChild<QPushButton*>("OKButton")); }},
  };
  for (const Route& route : routes) {
    SCOPED_TRACE(route.name);
    modal->shown.clear();
    bool checked = false;
    test::AnswerFileManager("", nullptr, [&](FileManagerDialog& d) {
      const std::string folder = d.Folder();
      test::WhenModal("FileCreate", [&](QWidget& w) {
        auto& n = static_cast<NewFileDialog&>(w);
        Activate(n);
        QFile existing(QString::fromStdString(folder + "Taken.HYcht"));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.close();
        ASSERT_TRUE(test::WaitFor([&] { return n.NameField()->hasFocus(); })) << "the name has no focus";
        QTest::keyClicks(n.NameField(), "Taken");
        route.press_ok(n);
        ASSERT_TRUE(test::WaitFor([&] { return !modal->shown.empty(); }, 10000));
        test::RunQueued();
        checked = true;
        ASSERT_EQ(modal->shown.size(), 1u);
        EXPECT_EQ(modal->shown.front().title, "Duplicate File Name");
        EXPECT_TRUE(n.isVisible());
        EXPECT_TRUE(n.NameField()->hasFocus()) << "the name has no focus";
        EXPECT_EQ(n.NameField()->selectedText(), "Taken");
        HandClick(n.findChild<QPushButton*>("CancelButton"));
      });
      HandClick(d.findChild<QPushButton*>("CreateButton"));
    });
    window_->Action("ChartSave")->trigger();
    EXPECT_TRUE(checked);
  }
}

// OK pressed by Alt+O acts as a click on it: the field that has the focus is left first. A name
// typed over an event chart's in Copy & Edit Chart makes it natal; Place "Foo" with no look-up done
// gives the place-lookup warning and keeps the window. The same by key and by mouse.
class FullLookFaultOkByAccessKeyStartTest : public FullLookFaultEntry {};

TEST_F(FullLookFaultOkByAccessKeyStartTest, AltOLeavesTheFieldAsAClickDoes) {
  struct Route {
    const char* name;
    std::function<void(QDialog&)> press_ok;
  };
  const Route routes[] = {
      {"Alt+O", [](QDialog&) { AltKey(Qt::Key_O); }},
      {"click", [](QDialog& d) { HandClick(d.findChild<QPushButton*>("OK_Command")); }},
  };
  ASSERT_NO_FATAL_FAILURE(Start());
  for (const Route& route : routes) {
    SCOPED_TRACE(route.name);
    // An event chart by Now, then its copy with a name typed over.
    const int before = window_->GetChartCount();
    OnModal({{"ChartEntry", [](QDialog& d) {
                d.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
                HandClick(d.findChild<QPushButton*>("NowButton"));
                AltKey(Qt::Key_O);
                EXPECT_TRUE(test::WaitFor([&] { return !d.isVisible(); }, 10000));
              }}});
    window_->Action("ChartCreate")->trigger();
    ASSERT_EQ(window_->GetChartCount(), before + 1);
    ASSERT_EQ(ChartTable(SlotOfRow(before + 1)).Record.EventType, EventType::kEvent);
    window_->SelectSingleChart(before + 1);
    OnModal({{"ChartEntry", [&](QDialog& d) {
                d.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
                ClickAndType(d.findChild<QLineEdit*>("ChartName"), "Mary");
                route.press_ok(d);
                EXPECT_TRUE(test::WaitFor([&] { return !d.isVisible(); }, 10000));
              }}});
    window_->Action("ChartCopy")->trigger();
    ASSERT_EQ(window_->GetChartCount(), before + 2);
    EXPECT_EQ(ChartTable(SlotOfRow(before + 2)).Record.EventType, EventType::kUnspecified);

    // A place typed and no look-up: the warning, the window stays, nothing cast.
    boxes_->shown.clear();
    bool still_open = false;
    OnModal({{"ChartEntry", [&](QDialog& d) {
                d.findChild<QCheckBox*>("CheckAuto")->setChecked(true);
                auto* place = d.findChild<QComboBox*>("Placename");
                ClickAndType(place, "Foo");
                route.press_ok(d);
                ASSERT_TRUE(test::WaitFor([&] { return BoxesTitled("Place Lookup Warning") > 0; }, 10000));
                test::RunQueued();
                still_open = d.isVisible();
                EXPECT_TRUE(place->isAncestorOf(QApplication::focusWidget()));
              }}});
    window_->Action("ChartCreate")->trigger();
    EXPECT_TRUE(still_open);
    EXPECT_EQ(BoxesTitled("Place Lookup Warning"), 1u);
    EXPECT_EQ(window_->GetChartCount(), before + 2);
  }
}

// The other windows whose fields check on leaving: Alt+O with a bad value in the field that has
// the focus says why, keeps the window and the focus, and does nothing else. The life events
// editor's blank description, the derived-chart dialog's latitude.
TEST_F(FullLookFaultOkByAccessKeyStartTest, OtherEntryWindowsCheckTheFieldBeforeAltO) {
  ASSERT_NO_FATAL_FAILURE(Start());
  test::CastThroughChartNew(*window_, {"Natal", "1 Jan 2000", "12:00", "0:00"});

  bool events_seen = false;
  OnModal({{"ChartEntry", [](QDialog& d) { d.findChild<QPushButton*>("btnEvents")->click(); }},
           {"EventEntry", [&](QDialog& d) {
              events_seen = true;
              d.findChild<QPushButton*>("btnAdd")->click();
              auto* name = d.findChild<QLineEdit*>("ChartName");
              ClickAndType(name, " ");
              boxes_->shown.clear();
              AltKey(Qt::Key_O);
              ASSERT_TRUE(test::WaitFor([&] { return BoxesTitled("Error in Description") > 0; }, 10000));
              test::RunQueued();
              EXPECT_TRUE(d.isVisible());
              EXPECT_TRUE(name->hasFocus());
              EXPECT_EQ(BoxesTitled("Error in Description"), 1u);
            }}});
  window_->Action("ChartCreate")->trigger();
  EXPECT_TRUE(events_seen);

  window_->SelectSingleChart(1);
  window_->Action("ChartProgressed")->trigger();
  SubsidiaryDialog& derived = SubsidEntry();
  ASSERT_TRUE(derived.isVisible());
  Activate(derived);
  const int charts = window_->GetChartCount();
  auto* latitude = derived.findChild<QLineEdit*>("Latitude");
  ClickAndType(latitude, "xyz");
  boxes_->shown.clear();
  AltKey(Qt::Key_O);
  ASSERT_TRUE(test::WaitFor([&] { return BoxesTitled("Error in Latitude") > 0; }, 10000));
  test::RunQueued();
  EXPECT_TRUE(derived.isVisible());
  EXPECT_TRUE(latitude->hasFocus());
  EXPECT_EQ(window_->GetChartCount(), charts);
  derived.close();
}

// F2, Tab, an unreadable date (1/1/60000), Quit by the mouse; F2 again and a click into Date:
// entering the field says nothing. The same in the derived-chart dialog.
class FullLookFaultSilentDateEntryStartTest : public FullLookFaultEntry {};

TEST_F(FullLookFaultSilentDateEntryStartTest, EnteringADateFieldShowsNoBox) {
  ASSERT_NO_FATAL_FAILURE(Start());
  OnModal({{"ChartEntry", [](QDialog& d) {
              ClickAndType(d.findChild<QLineEdit*>("ChartDate"), "1/1/60000");
              HandClick(d.findChild<QPushButton*>("CancelButton"));
              EXPECT_TRUE(test::WaitFor([&] { return !d.isVisible(); }, 10000));
            }}});
  window_->Action("ChartCreate")->trigger();
  boxes_->shown.clear();
  OnModal({{"ChartEntry", [](QDialog& d) {
              auto* date = d.findChild<QLineEdit*>("ChartDate");
              ASSERT_EQ(date->text(), "1/1/60000");
              HandClick(date);
              test::RunQueued();
              EXPECT_TRUE(date->hasFocus());
            }}});
  window_->Action("ChartCreate")->trigger();
  EXPECT_EQ(BoxesTitled("Date Error"), 0u) << "a box on entering the date";

  // The derived-chart dialog's date holding such a text while another field has the focus.
  test::CastThroughChartNew(*window_, {"Natal", "1 Jan 2000", "12:00", "0:00"});
  window_->Action("ChartProgressed")->trigger();
  SubsidiaryDialog& derived = SubsidEntry();
  Activate(derived);
  auto* date = derived.findChild<QLineEdit*>("ChartDate");
  HandClick(derived.findChild<QLineEdit*>("ChartTime"));
  date->setText("2/2/70000");
  boxes_->shown.clear();
  HandClick(date);
  test::RunQueued();
  EXPECT_TRUE(date->hasFocus());
  EXPECT_EQ(BoxesTitled("Date Error"), 0u) << "a box on entering the derived chart's date";
  derived.close();
}

}  // namespace
}  // namespace hy
