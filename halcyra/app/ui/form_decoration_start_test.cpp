// The windows' own decoration and list fonts as a user meets them: a settings file that asks for
// TrueType everywhere gives the glyph font to the lists and panels of the editors, the search
// dialog, the eclipse search and the dynamic report; the edit forms draw their etched caption
// frames, and the bottom panels their sunken bevels, on the window itself.
#include <gtest/gtest.h>
#include <QTimer>
#include "halcyra/userfiles/ui/new_file_dialog.h"
#include "halcyra/userfiles/ui/file_manager_dialog.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/aspects/ui/aspect_set_chooser.h"
#include "halcyra/aspects/ui/aspect_set_editor.h"
#include "halcyra/aspects/ui/extra_point_editor.h"
#include "halcyra/aspects/ui/selection_file_chooser.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/zone_table_dialog.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/ui/form_frames.h"
#include "halcyra/prefs/ui/preferences_dialog.h"
#include "halcyra/search/ui/find_eclipses_window.h"
#include "halcyra/search/ui/search_dialog.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/glyph_fonts.h"

namespace hy {
namespace {

QStringList Families(const QWidget* w) { return w ? w->font().families() : QStringList(); }

// Colours compared as the 8-bit pixels they paint (palette colours may carry finer values).
bool Same(const QColor& a, const QColor& b) { return a.rgb() == b.rgb(); }

// The sunken bevel stands just outside the control on the window it sits in: shadow at the left
// and top, highlight at the right and bottom.
::testing::AssertionResult BevelAround(const QWidget* control) {
  if (!control || !control->parentWidget()) return ::testing::AssertionFailure() << "no control";
  const QImage image = control->parentWidget()->grab().toImage();
  const QRect g = control->geometry();
  const int mid_y = g.center().y(), mid_x = g.center().x();
  auto either = [&image](int x1, int x2, int y, const QColor& c) {
    return Same(image.pixelColor(x1, y), c) || Same(image.pixelColor(x2, y), c);
  };
  auto either_row = [&image](int x, int y1, int y2, const QColor& c) {
    return Same(image.pixelColor(x, y1), c) || Same(image.pixelColor(x, y2), c);
  };
  const QColor shadow = ButtonShadowColour(), highlight = ButtonHighlightColour();
  const int right = g.left() + g.width(), bottom = g.top() + g.height();
  if (!either(g.left() - 1, g.left() - 2, mid_y, shadow)) return ::testing::AssertionFailure() << "left";
  if (!either_row(mid_x, g.top() - 1, g.top() - 2, shadow)) return ::testing::AssertionFailure() << "top";
  if (!either(right, right + 1, mid_y, highlight)) return ::testing::AssertionFailure() << "right";
  if (!either_row(mid_x, bottom, bottom + 1, highlight)) return ::testing::AssertionFailure() << "bottom";
  return ::testing::AssertionSuccess();
}

// The etched frame of an edit form: a shadow line with a highlight line one pixel inside it, the
// top line hidden behind the caption and visible beside it (centred or at the left).
::testing::AssertionResult CaptionFrame(QGroupBox* box, int alignment) {
  if (!box) return ::testing::AssertionFailure() << "no frame";
  const QImage image = box->grab().toImage();
  const QColor shadow = ButtonShadowColour(), highlight = ButtonHighlightColour();
  const int w = image.width(), mid_y = image.height() * 3 / 4;
  if (!Same(image.pixelColor(0, mid_y), shadow) || !Same(image.pixelColor(1, mid_y), highlight))
    return ::testing::AssertionFailure() << box->objectName().toStdString() << ": no etched left edge";
  int top = -1;
  for (int y = 0; y < image.height() / 2 && top < 0; ++y)
    if (Same(image.pixelColor(w - 4, y), shadow)) top = y;
  if (top < 0) return ::testing::AssertionFailure() << box->objectName().toStdString() << ": no top line";
  const QFontMetrics fm(box->font());
  const int caption = fm.horizontalAdvance(" " + box->title().trimmed() + " ");
  const int centre = alignment == 2 ? w / 2 : fm.horizontalAdvance("  ") + caption / 2;
  if (Same(image.pixelColor(centre, top), shadow))
    return ::testing::AssertionFailure() << box->objectName().toStdString() << ": caption not over the line";
  const int beside = alignment == 2 ? (w - caption) / 2 - 4 : fm.horizontalAdvance("  ") + caption + 4;
  if (!Same(image.pixelColor(beside, top), shadow))
    return ::testing::AssertionFailure() << box->objectName().toStdString() << ": line not beside the caption";
  return ::testing::AssertionSuccess();
}

class FormDecorationStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    delete DynamicEntryInstance();
    delete DynamicEventsWindowInstance();
    DestroySearchDialog();
    SetAspectChooserRunner({});
    SetAspectEditorRunner({});
    SetSelectionChooserRunner({});
    SetExtraPointEditorRunner({});
    SetPreferencesModalRunner({});
    test::ProgramRunTest::TearDown();
    ResetFontManager();
  }
  void Start() {
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
  }
  void Restart() {
    window_->SkipUnsavedCheck = true;
    window_.reset();
    ResetProgramRun();
    ResetFontManager();
    Start();
  }
};

TEST_F(FormDecorationStartTest, ListFontsFollowTheSettingAndFormsDrawTheirFramesAndBevels) {
  Start();
  MainWindow& first = *window_;
  // Classic fonts (the default): the lists take the program's text font at its standard size.
  first.Action("mnuChartSearch")->trigger();
  ASSERT_TRUE(SearchDialogLoaded());
  QWidget* conditions = TheSearchDialog().findChild<QListWidget*>("lstConditions");
  EXPECT_EQ(Families(conditions).value(0), WheelTextFamily());
  EXPECT_DOUBLE_EQ(conditions->font().pointSizeF(), FontManagerClass::StdFontSize());
  DestroySearchDialog();

  // A settings file asking for TrueType everywhere: after a restart every listed control has the
  // glyph font.
  WriteIniNumber(kMainSection, "ScreenFontStrategy", 3);
  Restart();
  ASSERT_TRUE(FontManager().ForceTruetype());
  MainWindow& w = *window_;
  const QStringList glyph = FontManagerClass::FamiliesFor(FontManagerClass::StdTTFont());

  // Chart > Chart Search: the condition list, the item lists and the criterion line.
  w.Action("mnuChartSearch")->trigger();
  SearchDialog& search = TheSearchDialog();
  for (const char* name : {"lstConditions", "cmbItem1", "cmbItem2", "cmbItem3", "cmbItemMP", "lblMP1", "lblCriterion"})
    EXPECT_EQ(Families(search.findChild<QWidget*>(name)), glyph) << name;
  DestroySearchDialog();

  // Chart Options > Aspect Set > Planets > Edit: the lists, the glyph sample and the framed details.
  bool edited = false;
  SetAspectEditorRunner([&](AspectSetEditor& editor) {
    edited = true;
    for (const char* name : {"Aspects", "Points", "Window1"})
      EXPECT_EQ(Families(editor.findChild<QWidget*>(name)), glyph) << name;
    editor.show();
    EXPECT_TRUE(CaptionFrame(editor.findChild<QGroupBox*>("frmDetails"), 2));
    test::Screenshot(editor, "aspect_set_editor_frame.png");
    return 0;
  });
  test::AnswerFileManager("", nullptr,
                          [](FileManagerDialog& d) { d.findChild<QPushButton*>("EditButton")->click(); });
  w.Action("Aspects1")->trigger();
  EXPECT_TRUE(edited);

  // The dynamic selection's Extra radix row > Create, with a chart in the list: the three lists and
  // the four framed groups.
  test::CastThroughChartNew(w, {"Framed Client", "", "", ""});
  bool extra = false;
  SetExtraPointEditorRunner([&](ExtraPointEditor& editor) {
    extra = true;
    for (const char* name : {"MPSel", "List1_0", "List1_1"})
      EXPECT_EQ(Families(editor.findChild<QWidget*>(name)), glyph) << name;
    editor.show();
    for (const char* name : {"frmMidpoints", "frmFixed", "frmOther", "frmCusps"})
      EXPECT_TRUE(CaptionFrame(editor.findChild<QGroupBox*>(name), 2)) << name;
    test::Screenshot(editor, "extra_point_editor_frames.png");
    return 0;
  });
  QTimer::singleShot(0, [] {
    FileManagerDialog& d = FileManagerWindow();
    QTimer::singleShot(0, [] {
      NewFileDialog& n = NewFileWindow();
      n.NameField()->setText("framed");
      n.findChild<QPushButton*>("OKButton")->click();
    });
    d.findChild<QPushButton*>("CreateButton")->click();
    d.findChild<QPushButton*>("CancelButton")->click();
  });
  test::ClickDynamicExtraRow(w, 7);
  EXPECT_TRUE(extra);

  // Preferences: the order list of the points and the glyph choices.
  bool prefs = false;
  SetPreferencesModalRunner([&](PreferencesDialog& d) {
    prefs = true;
    EXPECT_EQ(Families(d.lstPoints), glyph);
    EXPECT_EQ(Families(d.optGlyph[0]), glyph);
  });
  w.Action("mnuPrefs")->trigger();
  EXPECT_TRUE(prefs);

  // Dynamic > Eclipse Search: the report lines and the aspects box in the list font, the panel of
  // commands in its bevel.
  QAction* eclipses = w.Action("DynEclipses");
  ASSERT_TRUE(eclipses && eclipses->isEnabled());
  eclipses->trigger();
  ASSERT_TRUE(EclFindExists());
  FindEclipsesWindow& ecl = EclFind();
  for (const char* name : {"EclipseReportBox", "picAspects"})
    EXPECT_EQ(Families(ecl.findChild<QWidget*>(name)), glyph) << name;
  EXPECT_TRUE(BevelAround(ecl.findChild<QWidget*>("frmControls")));
  test::Screenshot(ecl, "eclipse_search_bevel.png");
  ecl.close();

  // The time-zone tables' New: the table entry's caption frame.
  {
    ZoneTableDialog zones(&w);
    bool shown = false;
    SetAtlasModalRunner([&shown](QDialog& editor) {
      shown = editor.objectName() == "ZoneEdit";
      editor.show();
      EXPECT_TRUE(CaptionFrame(editor.findChild<QGroupBox*>("TableEntry"), 2));
      test::Screenshot(editor, "zone_edit_frame.png");
      return 0;
    });
    zones.findChild<QPushButton*>("btnNew")->click();
    SetAtlasModalRunner({});
    EXPECT_TRUE(shown);
  }

  // Dynamic > Transits & Progressions: the ephemeris frame with its caption at the left; the report
  // window's bottom panel in its bevel and its list in the glyph font.
  w.Action("DynTransits")->trigger();
  DynamicEntryDialog* entry = DynamicEntryInstance();
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(CaptionFrame(entry->findChild<QGroupBox*>("frmEphemeris"), 0));
  // Each selection file sits sunk in an option area of its own.
  for (const QString& name : {QString("SelectionFile1"), QString("SelectionFile4"), QString("labelUDP")}) {
    QWidget* control = entry->findChild<QWidget*>(name);
    ASSERT_NE(control, nullptr) << name.toStdString();
    auto* area = qobject_cast<QFrame*>(control->parentWidget());
    ASSERT_NE(area, nullptr) << name.toStdString();
    EXPECT_EQ(area->frameShape(), QFrame::Panel);
    EXPECT_EQ(area->frameShadow(), QFrame::Sunken);
    // The panel's edge is drawn: its left column differs from the window beside it.
    const QImage image = area->grab().toImage();
    EXPECT_NE(image.pixelColor(0, image.height() / 2).rgb(), area->palette().color(QPalette::Window).rgb())
        << name.toStdString();
  }
  entry->ChartDate()->setText("1 Jan 2025");
  entry->OKButton()->click();
  DynamicEventsWindow* view = DynamicEventsWindowInstance();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Families(view->List()), glyph);
  EXPECT_TRUE(BevelAround(view->findChild<QWidget*>("picBottom")));
  test::Screenshot(*view, "dynamic_report_bevel.png");
}

}  // namespace
}  // namespace hy
