// A language file replaces the English string table as a whole: the program started with a
// language file in which every text is marked (and 40% longer) shows the marked texts on the main
// toolbar, in the chart-entry dialog, in the Chart Database, in the task list editor, the chart
// export window, the report start-date dialog and the extra point selection, and in the code
// tables filled from the table (signs, months, chart points, chart types, house systems...). The English table holds every number the program asks for.
// With HY_SCREENSHOT_DIR set, each window is saved as a picture at 800x600 to look for clipping.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QRegularExpression>
#include <QScreen>
#include <QTextStream>

#include <cstdio>
#include <tuple>
#include <map>
#include <set>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/toolbar_layout.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/resource_strings.h"
#include "halcyra/prefs/ui/points_editor.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/tasks/ui/start_date_dialog.h"
#include "halcyra/tasks/ui/task_list_editor.h"
#include "halcyra/userfiles/ui/export_window.h"
#include "platform/folders.h"

namespace hy {
namespace {

const QString kMark = "ZQ";

// The language file the program looks for first: HY5 + the locale's two-letter language.
std::string LocaleLanguageFile() { return "HY5" + LocaleLanguageCode() + ".txt"; }

QString Caption(const QObject* o) {
  for (const char* property : {"title", "text", "windowTitle"}) {
    if (o->metaObject()->indexOfProperty(property) >= 0) return o->property(property).toString();
  }
  return {};
}

// What a window is checked for: the controls whose caption, and those whose tool tip, come from
// the table; the lists whose every entry does.
struct Expected {
  std::vector<const char*> captions, tips, lists;
};

void ExpectMarked(QWidget& window, const Expected& e, bool title = true) {
  SCOPED_TRACE(window.objectName().toStdString());
  if (title) EXPECT_TRUE(window.windowTitle().startsWith(kMark)) << window.windowTitle().toStdString();
  for (const char* name : e.captions) {
    const QObject* o = window.findChild<QObject*>(name);
    ASSERT_NE(o, nullptr) << name;
    EXPECT_TRUE(Caption(o).startsWith(kMark)) << name << ": " << Caption(o).toStdString();
  }
  for (const char* name : e.tips) {
    const QObject* o = window.findChild<QObject*>(name);
    ASSERT_NE(o, nullptr) << name;
    const QString tip = o->property("toolTip").toString();
    EXPECT_TRUE(tip.startsWith(kMark)) << name << ": " << tip.toStdString();
  }
  for (const char* name : e.lists) {
    QStringList entries;
    if (auto* combo = window.findChild<QComboBox*>(name)) {
      for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
    } else if (auto* list = window.findChild<QListWidget*>(name)) {
      for (int i = 0; i < list->count(); ++i) entries << list->item(i)->text();
    } else {
      ADD_FAILURE() << "no list " << name;
    }
    EXPECT_FALSE(entries.isEmpty()) << name;
    for (const QString& entry : entries) EXPECT_TRUE(entry.startsWith(kMark)) << name << ": " << entry.toStdString();
  }
  // Every control tagged for the table was localised (a missing number would leave it blank).
  for (const QObject* o : window.findChildren<QObject*>()) {
    bool numeric = false;
    if (o->property("tag").toString().toInt(&numeric) > 0 && numeric && !Caption(o).isEmpty()) {
      EXPECT_TRUE(Caption(o).startsWith(kMark)) << o->objectName().toStdString();
    }
  }
}

// A picture of the window as it would open on an 800x600 screen, for looking at clipped labels.
void Picture(QWidget& window, const char* name) {
  if (!std::getenv("HY_SCREENSHOT_DIR")) return;
  window.resize(window.size().boundedTo(QSize(800, 600)).expandedTo(window.minimumSizeHint()));
  window.show();
  test::Screenshot(window, name);
  std::printf("%s: minimum %dx%d, shown %dx%d\n", name, window.minimumSizeHint().width(),
              window.minimumSizeHint().height(), window.width(), window.height());
}

class EveryTextFromTheTableStartTest : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    program_folder_ = FolderPath(kFolderProgram);
    ASSERT_TRUE(test::CopyDataWithMarkedLanguage(home() + "pd/", LocaleLanguageFile(), kMark.toStdString()));
    OverrideFolderRoot(FolderRoot::kProgramData, home() + "pd/");
  }
  void TearDown() override {
    SetAtlasModalRunner({});
    window_.reset();
    ResetChartDB();
    ResetChartDatabase();
    ProgramRunTest::TearDown();
    OverrideFolderRoot(FolderRoot::kProgramData, "");
    // The tables read later come from the shipped folder again, not from this test's copy.
    SetFolderPath(kFolderProgram, program_folder_);
    ResetResourceStrings();
    InitTables();  // the sign, month and point names in English again
  }
  std::string program_folder_;
  MainWindow& Start() {
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    EXPECT_TRUE(window_) << stop;
    EXPECT_EQ(LanguageFilePath(), home() + "pd/strings/" + LocaleLanguageFile());
    return *window_;
  }
};

TEST_F(EveryTextFromTheTableStartTest, ToolbarChartEntryAndChartDatabaseShowTheLanguageFile) {
  MainWindow& w = Start();
  ASSERT_TRUE(window_);
  ASSERT_TRUE(LanguageLoaded());

  // The main toolbar: caption and tool tip of every button.
  for (int id = 1; id <= kToolbarButtonCount; ++id) {
    const auto* button = w.findChild<QAction*>(QString::fromStdString(ToolbarButtonKey(id)));
    ASSERT_NE(button, nullptr) << id;
    EXPECT_TRUE(button->text().startsWith(kMark)) << id << ": " << button->text().toStdString();
    EXPECT_TRUE(button->toolTip().startsWith(kMark)) << id << ": " << button->toolTip().toStdString();
  }

  // Chart > New: the chart-entry dialog (its caption is the fixed "New Chart Data Entry").
  bool entry_shown = false;
  SetAtlasModalRunner([&](QDialog& dialog) {
    entry_shown = true;
    ExpectMarked(dialog,
                 {{"lblChartType", "lblChartName", "lblDate", "lblTime", "lblPlace", "lblCountry", "lblZone",
                   "lblEventType", "lblRating", "lblSource", "lblHouse", "lblZodiac", "lblCoords", "Frame3D1",
                   "chkReplace", "CheckAuto", "btnComments", "CancelButton", "NowButton", "PlaceButton",
                   "ZoneButton", "SaveButton", "btnRestore"},
                  {"CheckAuto", "btnComments", "CancelButton", "NowButton", "PlaceButton", "ZoneButton",
                   "SaveButton", "btnRestore"},
                  {"cmbEventType", "House"}},
                 false);
    Picture(dialog, "marked_chart_entry.png");
    dialog.findChild<QPushButton*>("CancelButton")->click();
    return 0;
  });
  w.Action("ChartCreate")->trigger();
  SetAtlasModalRunner({});
  EXPECT_TRUE(entry_shown);

  // Chart > Open: the Chart Database.
  w.Action("ChartOpen")->trigger();
  ASSERT_TRUE(ChartDBLoaded());
  ChartDatabaseDialog& db = ChartDB();
  ExpectMarked(db, {{"lblCtrlMouse", "lblRecords", "lblSelRecs", "chkReverseNames", "chkDescending", "btnComments",
                     "FileButton", "SearchButton", "btnPrint", "FindButton", "AllButton", "ClearButton",
                     "CancelButton", "PurgeButton", "CopyButton", "EditButton", "ViewButton"},
                    {"chkReverseNames", "chkDescending", "btnComments", "FileButton", "SearchButton", "btnPrint",
                     "FindButton", "AllButton", "ClearButton", "CancelButton", "EditButton", "MRUButton",
                     "ViewButton"},
                    {}});
  Picture(db, "marked_chart_database.png");
  db.hide();
}

TEST_F(EveryTextFromTheTableStartTest, LocalisedWindowsAndCodeTablesShowTheLanguageFile) {
  MainWindow& w = Start();
  ASSERT_TRUE(window_);

  {
    TaskListEditor editor(&w);
    ExpectMarked(editor, {{"Label1", "Label2", "lblBaseCharts", "Frame1", "frmSave", "optSave0", "optSave1",
                           "frameDate", "optDate0", "optDate1", "optDate2", "chkBack", "chkAdjust", "btnOK",
                           "btnQuit"},
                          {"btnOK", "btnQuit"},
                          {"cmbPeriod", "cmbAdjust"}});
    Picture(editor, "marked_task_list.png");
  }
  {
    StartDateDialog dialog(&w);
    ExpectMarked(dialog, {{"btnOK", "btnQuit"}, {"btnOK", "btnQuit"}, {"cmbPeriod", "cmbAdjust"}}, false);
  }
  for (const bool selected_only : {true, false}) {
    ExportWindow window(false, selected_only, &w);
    ExpectMarked(window, {{"lblType", "lblItem", "lblMultiple", "frmHeaders", "chkDetails", "chkTitles",
                           "btnASCII", "frmDelim", "optDelim0", "optDelim1", "frmDest", "optDest0", "optDest1",
                           "btnExport", "btnQuit", "btnBrowse"},
                          {"chkDetails", "chkTitles", "btnASCII", "btnExport", "btnQuit", "btnBrowse"},
                          {"lstType", "lstItem"}});
    if (selected_only) Picture(window, "marked_chart_export.png");
  }
  {
    PointsEditorWindow editor(&w);
    editor.PointsFileMode = 0;
    editor.LoadFileForEdit(home() + "none.ptx");
    editor.Prepare();
    ExpectMarked(editor, {{"Frame2", "Label3", "Label2", "btnFont", "Frame3", "Frame1", "optPType0", "optPType1",
                           "optPType2", "optPType3", "optPType4", "optPType5", "optPType6", "optPType7",
                           "optPType8", "optPType9", "btnFile", "btnAdd", "btnColor", "btnSave", "btnCancel",
                           "btnDel"},
                          {"btnCancel"},
                          {}});
    Picture(editor, "marked_extra_points.png");
  }

  // The code tables the start-up fills from the table.
  const ProgramTablesRecord& t = ProgramTables();
  const std::map<std::string, const std::vector<std::string>*> one_based = {
      {"EventTypeNames", &t.EventTypeNames},         {"HouseSystemNames", &t.HouseSystemNames},
      {"ChartTypeNames", &t.ChartTypeNames},         {"ChartMethodNames", &t.ChartMethodNames},
      {"DirectionRateNames", &t.DirectionRateNames}, {"DirectionTypeNames", &t.DirectionTypeNames}};
  for (const auto& [name, table] : one_based) {
    ASSERT_GT(table->size(), 1u) << name;
    for (std::size_t i = 1; i < table->size(); ++i) {
      EXPECT_EQ((*table)[i].rfind(kMark.toStdString(), 0), 0u) << name << " " << i << ": " << (*table)[i];
    }
  }
  const std::map<std::string, const std::vector<std::string>*> zero_based = {
      {"LunarPhaseNames", &t.LunarPhaseNames},   {"HemisphereNames", &t.HemisphereNames},
      {"QuadrantNames", &t.QuadrantNames},       {"ElementNames", &t.ElementNames},
      {"ModeNames", &t.ModeNames},               {"RayNames", &t.RayNames},
      {"HouseKindNames", &t.HouseKindNames},     {"BalanceStrengthNames", &t.BalanceStrengthNames},
      {"CoordinateNames", &t.CoordinateNames},   {"TemperamentNames", &t.TemperamentNames}};
  for (const auto& [name, table] : zero_based) {
    ASSERT_FALSE(table->empty()) << name;
    for (const std::string& entry : *table) EXPECT_EQ(entry.rfind(kMark.toStdString(), 0), 0u) << name << ": " << entry;
  }
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(t.QualityNames[i].rfind(kMark.toStdString(), 0), 0u) << i;
  const std::string mark = kMark.toStdString();
  for (std::size_t k = 0; k < 12; ++k) {
    EXPECT_EQ(SignAbbrevs()[k].rfind(mark, 0), 0u) << SignAbbrevs()[k];
    EXPECT_EQ(SignNames()[k].rfind(mark, 0), 0u) << SignNames()[k];
    EXPECT_EQ(MonthAbbrevs()[k].rfind(mark, 0), 0u) << MonthAbbrevs()[k];
    EXPECT_EQ(MonthNames()[k].rfind(mark, 0), 0u) << MonthNames()[k];
  }
  for (int p = 1; p <= kFixedPointCount; ++p) {
    EXPECT_EQ(PointName(p).rfind(mark, 0), 0u) << p << ": " << PointName(p);
    EXPECT_EQ(PointAbbreviation(p).rfind(mark, 0), 0u) << p << ": " << PointAbbreviation(p);
  }
}

// Every string number the program's sources ask for with numbers written out is in the English
// table, and so are the ranges that loops ask for.
TEST(EnglishStringTable, HoldsEveryNumberTheProgramAsksFor) {
  ResetResourceStrings();
  std::map<int, std::string> english;
  ASSERT_TRUE(LoadStringTableFile(test::SourceDataDir() + "strings/english.txt", english));

  std::map<int, std::string> asked;  // number -> where
  const QString root = QString::fromStdString(test::SourceDataDir()) + "..";
  const QRegularExpression single(
      R"((GetResString|GetResStringPart|SetCaptionFromRes)\s*\((?:[^,()]+,\s*)?(\d+)\s*,\s*(\d+)\s*[,)])");
  const QRegularExpression block(R"(\b(FromRes1?|FillArrayFromRes)\s*\((\d+)\s*,\s*(?:[^,()]+,\s*)?(\d+)\s*\))");
  const QRegularExpression localize(R"(LocalizeForm\s*\([^,]+,\s*(\d+)\s*\))");
  int files = 0;
  for (const char* folder : {"halcyra", "cyclorin", "plattera", "listorel"}) {
    QDirIterator it(root + "/" + folder, {"*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      if (path.endsWith("_test.cpp") || path.contains("/fuzz/")) continue;
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
      const QString text = QString::fromUtf8(file.readAll());
      ++files;
      const std::string where = QDir(root).relativeFilePath(path).toStdString();
      for (auto m = single.globalMatch(text); m.hasNext();) {
        const auto match = m.next();
        if (match.captured(2).toInt() == 0) continue;  // base 0 shows the numbers
        asked.emplace(match.captured(2).toInt() + match.captured(3).toInt(), where);
      }
      for (auto m = block.globalMatch(text); m.hasNext();) {
        const auto match = m.next();
        for (int k = 1; k <= match.captured(3).toInt(); ++k) asked.emplace(match.captured(2).toInt() + k, where);
      }
      // A localised window asks for its caption, string base + 1.
      for (auto m = localize.globalMatch(text); m.hasNext();) asked.emplace(m.next().captured(1).toInt() + 1, where);
    }
  }
  ASSERT_GT(files, 100);
  // Numbers computed in loops: what each loop runs over.
  const std::vector<std::tuple<int, int, const char*>> ranges = {
      {10001, 10053, "main toolbar"},          {290, 295, "task date periods"},
      {297, 299, "task date units"},           {216, 228, "task step kinds"},
      {231, 241, "task destinations"},         {1250, 1256, "export kinds"},
      {1270, 1282, "export items"},            {1302, 1310, "eclipse kinds"},
      {301, 328, "Arabic lunar mansions"},     {701, 727, "nakshatras"},
      {731, 758, "Chinese lunar mansions"},    {1508, 1516, "extra point types"},
      {1362, 1376, "chart entry labels"},      {1402, 1404, "chart database labels"},
      {1431, 1433, "chart database boxes"},    {1202, 1214, "chart export controls"},
      {262, 273, "task list controls"},        {101, 104, "common buttons"},
      {106, 110, "common buttons"},            {111, 116, "common buttons"},
      {118, 120, "common buttons"},           {331, 342, "signs"},
      {441, 452, "months"},                    {760, 810, "chart points"}};
  for (const auto& [first, last, what] : ranges) {
    for (int n = first; n <= last; ++n) asked.emplace(n, what);
  }
  for (const auto& [number, where] : asked) {
    EXPECT_TRUE(english.count(number)) << "string " << number << " (" << where << ") is missing";
  }
}

}  // namespace
}  // namespace hy
