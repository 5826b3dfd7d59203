// Windows held against what a user meets, each on the real start-up with a fresh HALCYRA_HOME and
// driven as a user drives it: the Places tab after Add..., the points editor's candidate list, the
// colour file editor's reverse style, the import after a refused folder and the teacher's file
// choice window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/entry/ui/atlas_lookup_dialog.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/ui/user_input_request.h"
#include "halcyra/prefs/ui/colour_scheme_dialog.h"
#include "halcyra/prefs/ui/points_editor.h"
#include "halcyra/prefs/ui/preferences_dialog.h"
#include "halcyra/userfiles/ui/colour_editor.h"
#include "halcyra/userfiles/ui/file_manager_dialog.h"
#include "halcyra/userfiles/ui/folder_browser.h"
#include "halcyra/userfiles/ui/import_dialog.h"
#include "halcyra/userfiles/ui/teacher_windows.h"
#include "platform/atlas/atlas_fixture.h"
#include "platform/profile.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

int IndexOf(const FileManagerDialog& d, const std::string& name) {
  const std::vector<std::string> names = d.FileNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

class DeepLookBStart : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetPreferencesModalRunner({});
    SetAtlasModalRunner({});
    SetFolderBrowserAnswer({});
    SetUserInputRunner({});
    SetFileSelectAnswer({});
    SetColourSchemeRunner({});
    DestroyFileManager();
    ResetAtlasBindingForTests();
    if (window_) window_->SkipUnsavedCheck = true;
    test::ProgramRunTest::TearDown();
  }
  MainWindow& Start() {
    ResetRememberedPlaces();  // a fresh home: no favourites kept from an earlier run in this process
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    EXPECT_TRUE(window_) << stop;
    return *window_;
  }
  // Preferences > Edit Settings..., handed to `act` while it is open; Cancel after unless `act`
  // closed it.
  void InPreferences(const std::function<void(PreferencesDialog&)>& act) {
    bool shown = false;
    SetPreferencesModalRunner([&](PreferencesDialog& d) {
      shown = true;
      act(d);
      if (d.isVisible()) d.cancel->click();
    });
    window_->Action("mnuPrefs")->trigger();
    SetPreferencesModalRunner({});
    EXPECT_TRUE(shown) << "Preferences did not open";
  }
  std::vector<std::string> Prompts() const {
    std::vector<std::string> prompts;
    for (const MessageRequest& r : boxes_->shown) prompts.push_back(r.prompt);
    return prompts;
  }
};

// ---- Preferences > Places ----------------------------------------------------------------------

class DeepLookBPlacesStartTest : public DeepLookBStart {};

// Add..., "Paris, France" looked up in the atlas and Selected: the place stands second and the list
// is rebuilt as when the tab loads, the default place selected; so Delete refuses the default place
// and Set as Default leaves the default as it was.
TEST_F(DeepLookBPlacesStartTest, AfterAddTheDefaultPlaceIsTheSelectedLine) {
  std::string error;
  const std::string& atlas = atlas::SharedFixtureAtlas(&error);
  ASSERT_FALSE(atlas.empty()) << error;
  ResetAtlasBindingForTests(atlas);
  Start();
  std::vector<std::string> offered;
  SetAtlasModalRunner([&offered](QDialog& dialog) {
    if (dialog.objectName() == "AtlasPlace") {
      // The places of that name: Paris in France.
      auto* list = dialog.findChild<QTreeWidget*>();
      for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QString line = list->topLevelItem(i)->text(0) + " | " + list->topLevelItem(i)->text(1);
        offered.push_back(line.toStdString());
        if (line.startsWith("Paris") && line.contains("France")) {
          list->setCurrentItem(list->topLevelItem(i));
          dialog.findChild<QPushButton*>("btnOK")->click();
          return static_cast<int>(QDialog::Accepted);
        }
      }
      dialog.reject();
      return static_cast<int>(QDialog::Rejected);
    }
    auto* lookup = dynamic_cast<AtlasLookupDialog*>(&dialog);
    if (!lookup) {
      ADD_FAILURE() << "Add... opened " << dialog.objectName().toStdString();
      return 0;
    }
    lookup->PlaceBox()->setText("Paris, France");
    lookup->btnLookup_Click();
    lookup->findChild<QPushButton*>("ExitButton")->click();
    return 0;
  });
  InPreferences([&](PreferencesDialog& d) {
    d.SelectTab(PreferencesDialog::kPlaces);
    d.optAtlas->button(1)->click();
    ASSERT_TRUE(AtlasBinding().UseAtlas) << d.lblAtlasInfo->text().toStdString() << d.optAtlas->button(1)->isEnabled();
    ASSERT_EQ(d.lstFavPlaces->count(), 1);
    const QString home_place = d.lstFavPlaces->item(0)->text();
    d.btnAddFavPlace->click();
    ASSERT_EQ(d.lstFavPlaces->count(), 2) << ::testing::PrintToString(offered);
    EXPECT_EQ(d.lstFavPlaces->item(1)->text().toStdString(), "Paris, France");
    EXPECT_EQ(d.lstFavPlaces->currentRow(), 0);

    boxes_->shown.clear();
    d.btnDelPlace->click();
    ASSERT_EQ(boxes_->shown.size(), 1u);
    EXPECT_EQ(boxes_->shown[0].prompt.rfind("You cannot delete the current default place.", 0), 0u);
    EXPECT_EQ(d.lstFavPlaces->count(), 2);

    d.btnSetDefPlace->click();
    EXPECT_EQ(d.lblDefPlace->text(), home_place);
    EXPECT_EQ(d.lstFavPlaces->item(0)->text(), home_place);
    EXPECT_EQ(d.lstFavPlaces->item(1)->text().toStdString(), "Paris, France");
    d.ok->click();
  });
}

// ---- Chart Options > Extra Ring Points..., Edit... ------------------------------------------------

class DeepLookBPointsEditorStartTest : public DeepLookBStart {};

// standard.pte in the editor: the selected point's candidate in Available Points stands eleventh
// from the top (the first line on top while the candidate is one of the first eleven), when the
// window opens and at every click on a point, whether or not the candidate was already in view.
TEST_F(DeepLookBPointsEditorStartTest, TheCandidateStandsEleventhFromTheTop) {
  MainWindow& w = Start();
  bool checked = false;
  test::WhenModal("FileManager", [&](QWidget& fm_widget) {
    auto& fm = static_cast<FileManagerDialog&>(fm_widget);
    const int standard = IndexOf(fm, "standard.pte");
    ASSERT_GE(standard, 0);
    fm.SetSelectedIndex(standard);
    test::WhenModal("frmExtras", [&](QWidget& editor_widget) {
      auto& editor = static_cast<PointsEditorWindow&>(editor_widget);
      QListWidget* selected = editor.lstSelected;
      QListWidget* available = editor.lstAvailable;
      auto row_named = [](QListWidget* list, const char* name) {
        for (int row = 0; row < list->count(); ++row) {
          if (list->item(row)->text().contains(name)) return row;
        }
        return -1;
      };
      const int regulus = row_named(available, "Regulus");
      const int antares = row_named(available, "Antares");
      ASSERT_GE(regulus, 0);
      ASSERT_GE(antares, 0);
      auto top_for = [](int row) { return row >= 11 ? row - 10 : 0; };
      auto top_line = [available] { return available->indexAt(QPoint(2, 2)).row(); };
      auto click_point = [selected](const char* name) {
        for (int row = 0; row < selected->count(); ++row) {
          if (!selected->item(row)->text().contains(name)) continue;
          selected->scrollToItem(selected->item(row));
          QTest::mouseClick(selected->viewport(), Qt::LeftButton, {},
                            selected->visualItemRect(selected->item(row)).center());
          return true;
        }
        return false;
      };
      // The list holds more lines than it shows, so where the candidate stands is the list's doing.
      ASSERT_TRUE(QTest::qWaitFor([&] { return available->verticalScrollBar()->maximum() >= top_for(antares); }, 30000))
          << available->verticalScrollBar()->maximum();

      // Opening: Regulus, the first point, is selected; Algol, the first star, is on top.
      ASSERT_EQ(selected->currentRow(), 0);
      ASSERT_TRUE(available->item(regulus)->isSelected());
      EXPECT_TRUE(QTest::qWaitFor([&] { return top_line() == top_for(regulus); }, 30000)) << top_line();
      EXPECT_TRUE(available->item(top_line())->text().contains("Algol"));

      struct Step {
        const char* point;
        int candidate;
      };
      for (const Step& step : {Step{"Antares", antares}, Step{"Regulus", regulus}, Step{"Antares", antares}}) {
        SCOPED_TRACE(step.point);
        ASSERT_TRUE(click_point(step.point));
        ASSERT_TRUE(available->item(step.candidate)->isSelected());
        EXPECT_TRUE(QTest::qWaitFor([&] { return top_line() == top_for(step.candidate); }, 30000))
            << top_line() << " max " << available->verticalScrollBar()->maximum() << " h " << available->height();
      }
      checked = true;
      editor.btnCancel->click();
    });
    fm.findChild<QPushButton*>("EditButton")->click();
    fm.findChild<QPushButton*>("CancelButton")->click();
  });
  w.Action("ExtraPoints")->trigger();
  EXPECT_TRUE(checked);
}

// ---- Chart Options > Color Scheme..., a colour file edited ---------------------------------------

class DeepLookBColourEditorStartTest : public DeepLookBStart {};

// Printer Colors, the Point Colors file "black", Edit...: every item is black. On the Normal style
// the glyphs are black on white; on Reverse the grid turns black and the black glyphs are drawn
// white, as the program's pages draw them on a black background.
TEST_F(DeepLookBColourEditorStartTest, ReverseDrawsTheBlackGlyphsWhite) {
  MainWindow& w = Start();
  bool checked = false;
  test::WhenModal("frmCols", [&](QWidget& scheme_widget) {
    auto& scheme = static_cast<ColourSchemeDialog&>(scheme_widget);
    scheme.findChild<QRadioButton*>("optDevice1")->click();  // Printer Colors
    ASSERT_EQ(scheme.Device(), 1);
    test::WhenModal("FileManager", [&](QWidget& fm_widget) {
      auto& fm = static_cast<FileManagerDialog&>(fm_widget);
      const int black = IndexOf(fm, "black.cpt");
      ASSERT_GE(black, 0);
      fm.SetSelectedIndex(black);
      test::WhenModal("ColorEdit", [&](QWidget& editor_widget) {
        auto& editor = static_cast<ColourEditor&>(editor_widget);
        ASSERT_GT(editor.ItemCount(), 2);
        for (int i = 1; i <= editor.ItemCount(); ++i) ASSERT_EQ(editor.Colour(i) & 0xFFFFFFu, 0u) << i;
        QWidget* grid = editor.findChild<QWidget*>("picDisplay");
        ASSERT_NE(grid, nullptr);
        // Item 2 (not the selected one, whose frame is drawn round it): the middle of its cell.
        auto cell_pixels = [&] {
          const QImage image = grid->grab().toImage();
          const int cw = grid->width() / editor.Columns(), ch = grid->height() / editor.Rows();
          return image.copy(QRect(0, ch, cw, ch).adjusted(6, 6, -6, -6));
        };
        struct Style {
          const char* option;
          QRgb background;
          QRgb glyph;
        };
        for (const Style& style : {Style{"OptionReverse", qRgb(0, 0, 0), qRgb(255, 255, 255)},
                                   Style{"OptionNormal", qRgb(255, 255, 255), qRgb(0, 0, 0)}}) {
          SCOPED_TRACE(style.option);
          editor.findChild<QRadioButton*>(style.option)->click();
          test::Screenshot(editor, (std::string("colour_editor_") + style.option + ".png").c_str());
          const QImage cell = cell_pixels();
          int background = 0, glyph = 0;
          for (int y = 0; y < cell.height(); ++y) {
            for (int x = 0; x < cell.width(); ++x) {
              const QRgb p = cell.pixel(x, y) & 0xFFFFFFu;
              if (p == (style.background & 0xFFFFFFu)) ++background;
              if (p == (style.glyph & 0xFFFFFFu)) ++glyph;
            }
          }
          EXPECT_GT(background, cell.width() * cell.height() / 2);
          EXPECT_GT(glyph, 10) << "no glyph drawn in the item's cell";
        }
        checked = true;
        editor.findChild<QPushButton*>("CancelButton")->click();
      });
      fm.findChild<QPushButton*>("EditButton")->click();
      fm.findChild<QPushButton*>("CancelButton")->click();
    });
    scheme.ClickRow(1);  // Point Colors
    scheme.reject();
  });
  w.Action("ColorsScheme")->trigger();
  EXPECT_TRUE(checked);
}

// ---- Utilities > Import Charts and Settings... ---------------------------------------------------

class DeepLookBImportStartTest : public DeepLookBStart {};

// The current user-files folder chosen for "Other location...": the refusal, the item list
// empty; then Import, by the button and by Alt+I, says that nothing is selected and leaves the
// dialog open.
TEST_F(DeepLookBImportStartTest, ImportAfterARefusedFolderSaysNothingIsSelected) {
  MainWindow& w = Start();
  const std::string own = FolderPath(kFolderUserFiles);
  SetFolderBrowserAnswer([own](const std::string&, const std::string&) { return own; });
  struct Route {
    const char* name;
    std::function<void(ImportDialog&)> press;
  };
  const std::vector<Route> routes = {
      {"the Import button", [](ImportDialog& d) { d.btnImport->click(); }},
      {"Alt+I",
       [](ImportDialog& d) {
         QApplication::setActiveWindow(&d);
         ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
         QTest::keyClick(&d, Qt::Key_I, Qt::AltModifier);
       }},
  };
  for (const Route& route : routes) {
    SCOPED_TRACE(route.name);
    boxes_->shown.clear();
    bool checked = false;
    test::WhenModal("frmImport", [&](QWidget& widget) {
      auto& d = static_cast<ImportDialog&>(widget);
      ASSERT_EQ(Prompts(), std::vector<std::string>{"You have selected your current Halcyra user files folder.  You "
                                                    "already have this data, and cannot import it."});
      EXPECT_EQ(d.List1->currentRow(), 0);
      EXPECT_EQ(d.lstWhatToImport->count(), 0);
      boxes_->shown.clear();
      route.press(d);
      EXPECT_TRUE(QTest::qWaitFor([&] { return !boxes_->shown.empty(); }, 30000));
      ASSERT_EQ(boxes_->shown.size(), 1u) << ::testing::PrintToString(Prompts());
      EXPECT_EQ(boxes_->shown[0].prompt, "Nothing is selected to import.");
      EXPECT_EQ(boxes_->shown[0].title, "Halcyra");
      EXPECT_EQ(boxes_->shown[0].style & 0xF0, 48);
      EXPECT_TRUE(d.isVisible());
      checked = true;
      d.btnCancel->click();
    });
    w.Action("UtilImport")->trigger();
    EXPECT_TRUE(checked);
  }
}

// ---- Utilities > Teacher - Create Settings... -------------------------------------------------------

class DeepLookBTeacherFilesStartTest : public DeepLookBStart {};

// "Select Files" opens where the user left it before Cancel, at the size they gave it, each time;
// the placement is kept in the desktop settings under the window's name.
TEST_F(DeepLookBTeacherFilesStartTest, SelectFilesKeepsItsPlacement) {
  MainWindow& w = Start();
  InPreferences([](PreferencesDialog& d) {
    d.SelectTab(PreferencesDialog::kMisc);
    d.chkTeacher->setChecked(true);
    d.ok->click();
  });
  ASSERT_TRUE(w.Action("UtilCreateTSettings")->isVisible());
  SetUserInputRunner([](QWidget*, const UserInputRequest&) { return std::string("JaneDoe"); });
  // Each showing: where it opened, then where the user leaves it before Cancel.
  const std::vector<QRect> left_at = {QRect(40, 50, 520, 300), QRect(120, 90, 400, 460)};
  std::vector<QRect> opened_at;
  for (const QRect& place : left_at) {
    test::WhenModal("frmFileSelLv", [&](QWidget& select) {
      opened_at.push_back(select.geometry());
      select.setGeometry(place);
      ASSERT_TRUE(QTest::qWaitFor([&] { return select.geometry() == place; }, 30000));
      select.findChild<QPushButton*>("btnCancel")->click();
    });
    w.Action("UtilCreateTSettings")->trigger();
  }
  test::WhenModal("frmFileSelLv", [&](QWidget& select) {
    opened_at.push_back(select.geometry());
    select.findChild<QPushButton*>("btnCancel")->click();
  });
  w.Action("UtilCreateTSettings")->trigger();
  ASSERT_EQ(opened_at.size(), 3u);
  EXPECT_EQ(opened_at[1], left_at[0]);
  EXPECT_EQ(opened_at[2], left_at[1]);
  const std::vector<std::string> sections = ProfileSections(FormDesktopPath());
  EXPECT_NE(std::find(sections.begin(), sections.end(), "Form frmFileSelLv"), sections.end())
      << ::testing::PrintToString(sections);
}

}  // namespace
}  // namespace hy
