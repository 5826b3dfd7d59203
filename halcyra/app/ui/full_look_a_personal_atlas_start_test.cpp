// The atlas look-up window and the personal atlas as a user meets them: Chart > New, Place... with
// the atlas as the source, Add/Del Places..., and a "kvpa.dat" in the Places folder before the start.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "halcyra/app/ui/atlas_program_run_test.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/personal_atlas.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/text_utils.h"
#include "tests/type_into.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

void ShowActive(QWidget& window) {
  window.show();
  window.raise();
  QApplication::setActiveWindow(&window);
  EXPECT_TRUE(QTest::qWaitForWindowActive(&window, test::kWaitBoundMs)) << window.objectName().toStdString();
}

class FullLookAPersonalAtlasStartTest : public test::AtlasProgramRunTest {
 protected:
  void TearDown() override {
    SetAtlasModalRunner({});
    test::AtlasProgramRunTest::TearDown();
  }
  // "kvpa.dat" in the Places folder the start will use, written before the start.
  std::string WriteKvpa(const std::string& text) {
    InitFolders(0);
    const std::string folder = FolderPath(kFolderPlaces);
    EXPECT_FALSE(folder.empty());
    MakeFolderPath(folder);
    const std::string path = folder + (folder.back() == '/' ? "" : "/") + "kvpa.dat";
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::size_t BoxesTitled(const std::string& title, std::size_t from = 0) const {
    std::size_t n = 0;
    for (std::size_t i = from; i < boxes_->shown.size(); ++i) n += boxes_->shown[i].title == title;
    return n;
  }
  // Chart > New, Place... with the atlas on; each window met on the way is handed to its act.
  void ThroughTheAtlasWindow(std::map<std::string, std::function<void(QDialog&)>> acts) {
    bool atlas_seen = false;
    SetAtlasModalRunner([&](QDialog& dialog) {
      const std::string name = dialog.objectName().toStdString();
      if (name == "ChartEntry") {
        ShowActive(dialog);
        dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
        AtlasBinding().UseAtlas = true;
        QTest::mouseClick(dialog.findChild<QPushButton*>("PlaceButton"), Qt::LeftButton);
        dialog.findChild<QPushButton*>("CancelButton")->click();
        return 0;
      }
      if (name == "AtlasData") atlas_seen = true;
      const auto act = acts.find(name);
      if (act == acts.end()) return 0;
      ShowActive(dialog);
      act->second(dialog);
      const int result = dialog.result();
      dialog.hide();
      return result;
    });
    window_->Action("ChartCreate")->trigger();
    SetAtlasModalRunner({});
    EXPECT_TRUE(atlas_seen) << "Place... did not open the atlas window";
  }
  // The same way on to Add/Del Places...
  void ThroughThePersonalAtlas(const std::function<void(QDialog&)>& act,
                               std::map<std::string, std::function<void(QDialog&)>> more = {}) {
    bool seen = false;
    more["AtlasData"] = [](QDialog& atlas) {
      QTest::mouseClick(atlas.findChild<QPushButton*>("btnAdd"), Qt::LeftButton);
      atlas.reject();
    };
    more["frmPersonal"] = [&](QDialog& personal) {
      seen = true;
      act(personal);
      personal.reject();
    };
    ThroughTheAtlasWindow(std::move(more));
    EXPECT_TRUE(seen) << "Add/Del Places... did not open the personal atlas";
  }
};

// The same place and country twice in the file (the case differs): the start asks whether the
// later one replaces the earlier.
TEST_F(FullLookAPersonalAtlasStartTest, APlaceTwiceInTheFileIsAskedAboutAtTheStart) {
  WriteKvpa("PlainOne            \tJapan               \t35.5\t-139.5\t0\t0\r\n"
            "plainone            \tJAPAN               \t36.5\t-140.5\t0\t0\r\n");
  ASSERT_NO_FATAL_FAILURE(StartWithAtlas());
  std::size_t asked = 0;
  for (const MessageRequest& box : boxes_->shown)
    asked += box.prompt.rfind("This place already exists in the personal atlas.", 0) == 0;
  EXPECT_EQ(asked, 1u);
  ASSERT_EQ(PersonalAtlasTable().size(), 1u);
  EXPECT_FLOAT_EQ(PersonalAtlasTable()[0].place.Latitude, 36.5f) << "OK replaces the earlier entry";
}

// A file that stops on a bad line is not rewritten, so a deletion cannot be kept: the box says so
// and the entry stays, in the list and in the look-ups.
TEST_F(FullLookAPersonalAtlasStartTest, ADeletionThatCannotBeWrittenLeavesTheEntry) {
  const std::string path = WriteKvpa("PlainOne            \tJapan               \t35.5\t-139.5\t0\t0\r\n"
                                     "not a place at all\r\n"
                                     "Later               \tJapan               \t34.5\t-135.5\t0\t0\r\n");
  ASSERT_NO_FATAL_FAILURE(StartWithAtlas());
  EXPECT_EQ(BoxesTitled("Error"), 1u) << "the bad line is reported at the start";
  const std::string before = ReadAll(path);
  ThroughThePersonalAtlas([&](QDialog& personal) {
    auto* list = personal.findChild<QListWidget*>("lstPlaces");
    ASSERT_EQ(list->count(), 1);
    const std::size_t boxes_before = boxes_->shown.size();
    QTest::mouseClick(personal.findChild<QPushButton*>("btnDel"), Qt::LeftButton);
    EXPECT_EQ(BoxesTitled("Error", boxes_before), 1u) << "no word that the file is not rewritten";
    EXPECT_EQ(list->count(), 1) << "the entry left the list though the file kept it";
    if (list->count() == 1) EXPECT_EQ(list->item(0)->text(), "PlainOne, Japan");
  });
  EXPECT_EQ(ReadAll(path), before);
  PersonalAtlasEntry found;
  EXPECT_TRUE(FindPersonalAtlasPlace("PlainOne", "Japan", found));
}

// Deleting the last entry empties the list, the details line and the file.
TEST_F(FullLookAPersonalAtlasStartTest, DeletingTheLastEntryClearsItsDetails) {
  const std::string path = WriteKvpa("PlainOne            \tJapan               \t35.5\t-139.5\t0\t0\r\n");
  ASSERT_NO_FATAL_FAILURE(StartWithAtlas());
  ThroughThePersonalAtlas([&](QDialog& personal) {
    auto* list = personal.findChild<QListWidget*>("lstPlaces");
    auto* details = personal.findChild<QLabel*>("lblLatLong");
    ASSERT_EQ(list->count(), 1);
    EXPECT_FALSE(details->text().isEmpty());
    QTest::mouseClick(personal.findChild<QPushButton*>("btnDel"), Qt::LeftButton);
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(details->text(), QString()) << "the deleted entry's details stayed";
    EXPECT_FALSE(personal.findChild<QPushButton*>("btnDel")->isEnabled());
  });
  EXPECT_EQ(ReadAll(path), "");
}

// "Same as this specified place, country" with a place the atlas does not know: the message, and
// the zone is the default place's, not the zone the field showed before.
TEST_F(FullLookAPersonalAtlasStartTest, AnUnknownNamedPlaceGivesTheDefaultPlacesZone) {
  WriteKvpa("PlainOne            \tJapan               \t35.5\t-139.5\t0\t0\r\n");
  ASSERT_NO_FATAL_FAILURE(StartWithAtlas());
  bool added = false;
  ThroughThePersonalAtlas(
      [](QDialog& personal) {
        QTest::mouseClick(personal.findChild<QPushButton*>("btnAdd"), Qt::LeftButton);
      },
      {{"frmPlaceAdd", [&](QDialog& add) {
          added = true;
          auto* zone = add.findChild<QLineEdit*>("TimezoneEntry");
          auto* named = add.findChild<QLineEdit*>("PlacenameTZ");
          QTest::mouseClick(add.findChild<QRadioButton*>("optTZ_1"), Qt::LeftButton);
          test::TypeInto(named, "Paris, France");
          const QString paris = zone->text();
          const QString fallback = QString::fromStdString(ZoneText(DefaultPlace().Zone));
          ASSERT_NE(paris, fallback) << "the known place must show a zone of its own for this test";
          const std::size_t boxes_before = boxes_->shown.size();
          test::TypeInto(named, "Nowhere Xyzzy, France");
          ASSERT_EQ(boxes_->shown.size(), boxes_before + 1);
          EXPECT_NE(boxes_->shown.back().prompt.find("was not found"), std::string::npos);
          EXPECT_EQ(zone->text(), fallback);
          add.findChild<QPushButton*>("btnCancel")->click();
        }}});
  EXPECT_TRUE(added) << "Add New did not open its window";
}

// Enter in the Place field looks the typed place up, as Lookup does (a personal atlas place here),
// and the window stays.
class FullLookAAtlasPlaceEnterStartTest : public FullLookAPersonalAtlasStartTest {};

TEST_F(FullLookAAtlasPlaceEnterStartTest, EnterInThePlaceFieldLooksItUp) {
  WriteKvpa("PlainOne            \tJapan               \t35.5\t-139.5\t0\t0\r\n");
  ASSERT_NO_FATAL_FAILURE(StartWithAtlas());
  bool looked = false;
  ThroughTheAtlasWindow({{"AtlasData", [&](QDialog& atlas) {
                            looked = true;
                            auto* place = atlas.findChild<QLineEdit*>("Place");
                            auto* city = atlas.findChild<QLabel*>("City");
                            place->setFocus(Qt::MouseFocusReason);
                            place->selectAll();
                            QTest::keyClicks(place, "PlainOne, Japan");
                            QTest::keyClick(place, Qt::Key_Return);
                            EXPECT_TRUE(test::WaitFor([&] { return city->text() == "PlainOne"; }))
                                << "Enter did not look the place up: " << city->text().toStdString();
                            EXPECT_TRUE(atlas.isVisible());
                            atlas.reject();
                          }}});
  EXPECT_TRUE(looked);
}

}  // namespace
}  // namespace hy
