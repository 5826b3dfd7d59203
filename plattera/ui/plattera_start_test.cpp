// Plattera as a new user meets it: the shipped single-wheel page opened from a folder with a blank
// in its name, a margin typed in the property grid, the wheel dragged on the preview, an object
// inserted, saved and read back equal, drawn by the main program's renderer; saving again keeps
// the bytes. Also the Debug switch's menus, object positions, and a damaged page file left whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QComboBox>
#include <QDialog>
#include <QTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QPrinter>
#include <QPageSize>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/pages/object_definitions.h"
#include "halcyra/pages/page_file.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/pages/rect_class.h"
#include "halcyra/pages/pages_test_fixture.h"
#include "plattera/page/editor_state.h"
#include "plattera/page/page_sizes.h"
#include "plattera/page/property_catalog.h"
#include "plattera/page/xml_export.h"
#include "plattera/ui/page_dialogs.h"
#include "plattera/ui/page_form.h"
#include "platform/file_io.h"
#include "platform/message_backend.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class PlatteraStartTest : public test::PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    ResetEditor();
    // What the main program leaves for the editor at its start.
    WriteObjectDefinitionFiles();
    ASSERT_TRUE(ReadObjectDefinitions(FolderPath(kFolderAppDataLocal) + "objects.dfn", PageObjectTypes()));
    ReadListColumnTables();
  }
  void TearDown() override {
    SetPageFileAsker({});
    ResetEditor();
    PagesTest::TearDown();
  }
  std::string CopyOfShipped(const std::string& relative) {
    const std::string path = home() + relative;
    MakeFolderPath(path.substr(0, path.rfind('/') + 1));
    QFile::remove(QString::fromStdString(path));
    EXPECT_TRUE(QFile::copy(QString::fromStdString(test::SourceDataDir() + "uni.pag"), QString::fromStdString(path)));
    return path;
  }
  static void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  // The menu of the menu bar with that title is shown.
  static bool MenuShown(PageForm& form, const QString& title) {
    for (QAction* a : form.menuBar()->actions()) {
      if (a->text() == title) return a->isVisible();
    }
    return false;
  }
  static void Shot(QWidget& w, const char* name) {
    if (const char* dir = std::getenv("HY_SCREENSHOT_DIR")) {
      w.show();
      QApplication::processEvents();
      w.grab().save(QString(dir) + "/" + name);
    }
  }
  static int ObjectOfClass(int class_id) {
    auto f = CurrentFormat();
    for (int i = 1; f && i <= f->NumObjects(); ++i) {
      if (f->Object(i)->ObjectClassID() == class_id) return i;
    }
    return 0;
  }
};

TEST_F(PlatteraStartTest, ANewUserEditsTheShippedPageAndSavesIt) {
  const std::string path = CopyOfShipped("a folder/n.pag");
  PageForm form(ParseEditorCommandLine({path}));
  form.SkipCloseQuestion = true;
  form.resize(1000, 700);
  form.show();
  QApplication::processEvents();
  ASSERT_EQ(Editor().CurrentPageFile, path);
  EXPECT_TRUE(form.windowTitle().endsWith("n.pag")) << form.windowTitle().toStdString();
  auto format = CurrentFormat();
  ASSERT_TRUE(format);
  EXPECT_FALSE(MenuShown(form, "&Debug"));
  EXPECT_FALSE(MenuShown(form, "&Edit"));
  EXPECT_TRUE(MenuShown(form, "&Object"));

  // Page Properties: MarginLeft typed as 0.05.
  form.ChooseObjectEntry(0);
  const int margin = form.FindPropertyRow("MarginLeft");
  ASSERT_GT(margin, 0);
  form.TypePropertyValue(margin, "0.05");
  EXPECT_FLOAT_EQ(format->NewMargin(1), 0.05f);

  // The wheel dragged 40 pixels to the right on the preview.
  const int wheel = ObjectOfClass(2);
  ASSERT_GT(wheel, 0);
  const float x_before = format->Object(wheel)->Origin(1);
  const float y_before = format->Object(wheel)->Origin(2);
  const RectClass r = Editor().Geometry.objects[static_cast<std::size_t>(wheel - 1)];
  const int area_width = Editor().Geometry.area.Width();
  const QPoint centre(r.CenterX(), r.CenterY());
  Mouse(form.Preview(), QEvent::MouseButtonPress, centre, Qt::LeftButton);
  EXPECT_EQ(Editor().SelectedObject, wheel);
  Mouse(form.Preview(), QEvent::MouseMove, centre + QPoint(20, 0), Qt::LeftButton);
  Mouse(form.Preview(), QEvent::MouseMove, centre + QPoint(40, 0), Qt::LeftButton);
  Mouse(form.Preview(), QEvent::MouseButtonRelease, centre + QPoint(40, 0), Qt::NoButton);
  EXPECT_NEAR(format->Object(wheel)->Origin(1) - x_before, 40.0 / area_width, 1.5 / area_width);
  EXPECT_EQ(format->Object(wheel)->Origin(2), y_before);  // a purely horizontal drag

  // An object inserted: a chart title, selected and centred.
  const int count = format->NumObjects();
  {
    InsertObjectDialog insert(&form);
    int title_type = 0;
    for (int i = 1; i <= PageObjectTypes().Count(); ++i) {
      if (PageObjectTypes().Class(i) && PageObjectTypes().Class(i)->FullName() == "Chart Title") title_type = i;
    }
    ASSERT_TRUE(insert.HighlightType(title_type));
    Shot(insert, "plattera_insert.png");
    insert.Insert();
  }
  ASSERT_EQ(format->NumObjects(), count + 1);
  EXPECT_EQ(Editor().SelectedObject, count + 1);
  Shot(form, "plattera_edited.png");
  if (std::getenv("HY_SCREENSHOT_DIR")) {
    PageSizeDialog sizes(&form);
    Shot(sizes, "plattera_page_size.png");
    InsertObjectDialog insert(&form);
    if (insert.HighlightType(12)) {  // a flexible points list, whose columns are chosen
      insert.Insert();
      ColumnSelectionDialog columns(&form);
      Shot(columns, "plattera_columns.png");
    }
  }

  // Saved: the file reads back equal to the edited page, and the main program draws it.
  ASSERT_TRUE(PageIsChanged());
  ASSERT_TRUE(form.FileSave());
  EXPECT_FALSE(PageIsChanged());
  auto read = ReadPageFile(path, -1, true);
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->IsEqual(Editor().CurrentPage.get()));
  PutChart(1, 1, "Ada");
  QImage image(800, 600, QImage::Format_RGB32);
  std::string sizes;
  bool redraw = false, failed = true;
  RenderChartPage(kOutputScreen, &image, 0, path, sizes, 0, {-1}, redraw, false, failed);
  EXPECT_FALSE(failed);
  EXPECT_GT(test::InkShare(image, 0, 0, 800, 600), 0.01);
  // Saving the unchanged page writes the same bytes.
  const std::string bytes = ReadFile(path);
  ASSERT_TRUE(form.FileSave());
  EXPECT_EQ(ReadFile(path), bytes);
  for (const MessageRequest& m : messages().shown) ADD_FAILURE() << m.title << ": " << m.prompt;
}

TEST_F(PlatteraStartTest, TheDesktopsKeysAndOpenStartsAtTheShippedLayouts) {
  PageForm form(ParseEditorCommandLine({}));
  form.SkipCloseQuestion = true;
  auto keys = [&form](const char* name) {
    QAction* a = form.findChild<QAction*>(name);
    return a ? a->shortcut() : QKeySequence();
  };
  EXPECT_EQ(keys("mnuFileSave"), QKeySequence("Ctrl+S"));
  EXPECT_EQ(keys("mnuFileSaveAs"), QKeySequence("Ctrl+Shift+S"));
  EXPECT_EQ(keys("mnuExit"), QKeySequence("Ctrl+Q"));
  for (QAction* a : form.findChildren<QAction*>()) {
    EXPECT_NE(a->shortcut(), QKeySequence("Ctrl+X")) << a->objectName().toStdString();  // Cut, not Exit
  }

  // A new user's Pages folder holds no layouts: Open starts at the shipped ones, then at the
  // user's once there are some.
  std::vector<std::string> offered;
  SetPageFileAsker([&offered](QWidget*, bool save, std::string& name) {
    EXPECT_FALSE(save);
    offered.push_back(name);
    return false;
  });
  Editor().CurrentPageFile.clear();
  form.findChild<QAction*>("mnuFileOpen")->trigger();
  CopyOfShipped(FolderPath(kFolderPages).substr(home().size()) + "mine.pag");
  Editor().CurrentPageFile.clear();
  form.findChild<QAction*>("mnuFileOpen")->trigger();
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[0], test::SourceDataDir());
  EXPECT_EQ(offered[1], FolderPath(kFolderPages));
}

TEST_F(PlatteraStartTest, ThePrinterPageSizeIsThePrintersPrintableArea) {
  PageForm form(ParseEditorCommandLine({}));
  form.SkipCloseQuestion = true;
  PageSizeDialog sizes(&form);
  auto* setup = sizes.findChild<QPushButton*>("btnPrinter");
  ASSERT_TRUE(setup);
  auto box = [&sizes](int b) { return sizes.findChild<QLineEdit*>(QString("txtPixels%1").arg(b))->text().toInt(); };
  auto expect_printer_page = [&](const char* what) {
    QPrinter& printer = PageSetupPrinter();
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    EXPECT_EQ(box(0), area.width()) << what;
    EXPECT_EQ(box(1), area.height()) << what;
  };
  sizes.ChooseOption(0);
  EXPECT_FALSE(setup->isEnabled());  // only for the printer's page
  PageSetupPrinter().setPageSize(QPageSize(QPageSize::A4));
  sizes.ChooseOption(11);
  EXPECT_TRUE(setup->isEnabled());
  expect_printer_page("A4");
  EXPECT_GT(box(1), 1123);  // in the printer's own pixels, not the screen's
  // Printer Setup...: a page chosen there is the printer page's size.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog && dialog->objectName() == "PrinterPageSetup");
    bool chosen = false;
    for (QComboBox* sizes_box : dialog->findChildren<QComboBox*>()) {
      const int letter = sizes_box->findText("Letter", Qt::MatchContains);
      if (letter < 0 || chosen) continue;
      sizes_box->setCurrentIndex(letter);
      chosen = true;
    }
    EXPECT_TRUE(chosen);
    dialog->accept();
  });
  setup->click();
  EXPECT_EQ(PageSetupPrinter().pageLayout().pageSize().id(), QPageSize::Letter);
  expect_printer_page("Letter");
  PageSetupPrinter().setPageSize(QPageSize(QPageSize::A4));
}

// However a size box takes the focus (the "User Defined" option, a click, Tab), its text is
// selected, so the typed size replaces it; leaving it keeps the size within 385 to 10000.
TEST_F(PlatteraStartTest, ASizeBoxSelectsItsTextHoweverItTakesTheFocus) {
  PageForm form(ParseEditorCommandLine({}));
  form.SkipCloseQuestion = true;
  PageSizeDialog sizes(&form);
  sizes.show();
  QApplication::setActiveWindow(&sizes);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&sizes, test::kWaitBoundMs));
  auto* width = sizes.findChild<QLineEdit*>("txtPixels0");
  auto* height = sizes.findChild<QLineEdit*>("txtPixels1");
  ASSERT_TRUE(width && height);
  struct Way {
    const char* name;
    QLineEdit* box;
    std::function<void()> focus;
    const char* typed;
    const char* kept;
  };
  const Way ways[] = {
      {"User Defined", width, [&] { QTest::mouseClick(sizes.findChild<QRadioButton*>("optShape12"), Qt::LeftButton); },
       "100", "385"},
      {"a click", height, [&] { QTest::mouseClick(height, Qt::LeftButton, {}, QPoint(4, height->height() / 2)); },
       "20000", "10000"},
      {"Tab", height,
       [&] {
         width->setFocus();
         QTest::keyClick(width, Qt::Key_Tab);
       },
       "800", "800"},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    w.focus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.box->hasFocus() && w.box->selectedText() == w.box->text(); }, test::kWaitBoundMs))
        << w.box->selectedText().toStdString() << " of " << w.box->text().toStdString();
    QTest::keyClicks(w.box, w.typed);
    w.box->clearFocus();
    EXPECT_EQ(w.box->text().toStdString(), w.kept);
  }
}

TEST_F(PlatteraStartTest, ObjectsArePlacedAtTheRightEdgeByTheirShape) {
  const std::string path = CopyOfShipped("Pages/p.pag");
  PageForm form(ParseEditorCommandLine({path}));
  form.SkipCloseQuestion = true;
  auto format = CurrentFormat();
  ASSERT_TRUE(format);
  const int wheel = ObjectOfClass(2);        // a circle: its origin is its centre
  const int details = ObjectOfClass(9);      // a frame: its origin is its corner
  ASSERT_GT(wheel, 0);
  ASSERT_GT(details, 0);
  for (auto [index, expected] : {std::pair{wheel, 0.85f}, std::pair{details, 0.7f}}) {
    format->Object(index)->SetLength(1, 0.3f);
    Editor().SelectedObject = index;
    form.PositionObject(3);
    EXPECT_FLOAT_EQ(format->Object(index)->Origin(1), expected) << index;
  }
}

// Plattera started on a home where the main program has never run finds no column files there:
// its flexible lists offer the columns the main program writes into them all the same, in new
// lists and in the column chooser; so do column files a failed write left empty, and a column
// file that cannot be read, which is reported.
TEST_F(PlatteraStartTest, FlexibleListsHaveTheirColumnsBeforeTheMainProgramFirstStarts) {
  const int kLists[] = {12, 32, 33, 66, 67, 68, 69, 70};
  const char* kFiles[] = {"plist.dfn", "alist.dfn", "partlist.dfn", "starlist.dfn", "ringlist.dfn", "astrlist.dfn"};
  auto new_columns = [](int class_id) {
    std::vector<int> ids;
    const PageObjectClass* type = PageObjectTypes().Class(class_id);
    if (!type) return ids;
    auto o = CreateInstance(*type, nullptr, RectClass(0, 0, 800, 600));
    for (int slot = 1; slot < 64 && o->PL_Columns(slot) != 0; ++slot) ids.push_back(o->PL_Columns(slot));
    return ids;
  };
  // What a new list of each kind gets from the files the main program writes.
  std::map<int, std::vector<int>> written;
  for (int c : kLists) written[c] = new_columns(c);
  ASSERT_FALSE(written[12].empty());
  ASSERT_FALSE(written[32].empty());
  ASSERT_EQ(written[68].size(), 11u);

  const std::string points_file = FolderPath(kFolderAppDataLocal) + "plist.dfn";
  const struct {
    const char* home;
    bool files;       // the column files are there, empty
    bool unreadable;  // and the points-list file cannot be read
  } homes[] = {{"no column files", false, false},
               {"empty column files", true, false},
               {"an unreadable points-list file", true, true}};
  for (const auto& home : homes) {
    for (const char* name : kFiles) {
      const std::string path = FolderPath(kFolderAppDataLocal) + name;
      QFile::remove(QString::fromStdString(path));
      if (home.files) WriteFile("local/" + std::string(name), "");
      ASSERT_EQ(FileExists(path), home.files) << path;
    }
    messages().shown.clear();
    SimulateUnreadableFile(home.unreadable ? points_file : "");
    ReadListColumnTables();
    SimulateUnreadableFile("");
    if (home.unreadable) {
      ASSERT_EQ(messages().shown.size(), 1u);
      EXPECT_EQ(messages().shown[0].prompt.rfind("Error whilst reading file " + points_file + "\r\n\r\n", 0), 0u)
          << messages().shown[0].prompt;
      messages().shown.clear();
    }
    for (int c : kLists) EXPECT_EQ(new_columns(c), written[c]) << home.home << ", class " << c;

    PageForm form(ParseEditorCommandLine({}));
    form.SkipCloseQuestion = true;
    for (int c : {12, 32}) {
      {
        InsertObjectDialog insert(&form);
        ASSERT_TRUE(insert.HighlightType(c));
        insert.Insert();
      }
      ColumnSelectionDialog chooser(&form);
      auto* chosen = chooser.findChild<QListWidget*>("Objects");
      auto* unselected = chooser.findChild<QListWidget*>("Objects2");
      ASSERT_TRUE(chosen && unselected);
      EXPECT_EQ(chosen->count(), static_cast<int>(written[c].size())) << home.home << ", class " << c;
      EXPECT_EQ(chosen->count() + unselected->count(), c == 12 ? 63 : 14) << home.home << ", class " << c;
    }
    EXPECT_TRUE(messages().shown.empty()) << home.home;
  }
}

// "Columns..." stands on the preview only beside a selected flexible list: whatever takes that
// selection away (another entry of the object list, a page size added or chosen, a new page)
// takes the button away with it.
TEST_F(PlatteraStartTest, TheColumnsButtonGoesWithTheSelectedFlexibleList) {
  const std::string path = CopyOfShipped("pages/c.pag");
  PageForm form(ParseEditorCommandLine({path}));
  form.SkipCloseQuestion = true;
  form.resize(1000, 700);
  form.show();
  QApplication::processEvents();
  auto* button = form.findChild<QPushButton*>("btnEditColumns");
  auto* sizes = form.findChild<QListWidget*>("lstSize");
  ASSERT_TRUE(button && sizes);
  {
    InsertObjectDialog insert(&form);
    ASSERT_TRUE(insert.HighlightType(12));
    insert.Insert();
  }
  const int list = Editor().SelectedObject;
  const int wheel = ObjectOfClass(2);
  ASSERT_GT(list, 0);
  ASSERT_GT(wheel, 0);
  const struct {
    const char* what;
    std::function<void()> act;
  } steps[] = {
      {"the page entry chosen", [&form] { form.ChooseObjectEntry(0); }},
      {"the wheel chosen", [&form, wheel] { form.ChooseObjectEntry(wheel); }},
      {"a page size added",
       [&form] {
         PageSizeDialog size(&form);
         size.ChooseOption(0);
         size.Ok();
       }},
      {"the first page size chosen", [sizes] { sizes->setCurrentRow(0); }},
      {"a new page", [&form] { form.FileNew(); }},
  };
  for (const auto& step : steps) {
    form.ChooseObjectEntry(list);
    ASSERT_TRUE(button->isVisible()) << step.what;
    step.act();
    EXPECT_FALSE(button->isVisible()) << step.what;
  }
}

TEST_F(PlatteraStartTest, DebugSwitchShowsItsMenusAndADamagedPageKeepsItsBytes) {
  {
    PageForm debug(ParseEditorCommandLine({"/Debug"}));
    debug.SkipCloseQuestion = true;
    debug.show();
    EXPECT_TRUE(MenuShown(debug, "&Debug"));
    EXPECT_TRUE(MenuShown(debug, "&Edit"));
    EXPECT_TRUE(Editor().CurrentPageFile.empty());
    EXPECT_EQ(debug.windowTitle(), "Plattera - New Page");
  }
  const std::string damaged = WriteFile("Pages/damaged.pag", std::string("\x07\x00", 2) + std::string(500, 'x'));
  const std::string before = ReadFile(damaged);
  int asked = 0;
  SetPageFileAsker([&asked](QWidget*, bool save, std::string&) {
    asked += save ? 1 : 0;
    return false;  // the user cancels the Save As dialog
  });
  PageForm form(ParseEditorCommandLine({damaged}));
  form.SkipCloseQuestion = true;
  ASSERT_FALSE(messages().shown.empty());
  EXPECT_EQ(messages().shown.front().title, "Open Error");
  EXPECT_TRUE(Editor().CurrentPageFile.empty());
  EXPECT_EQ(form.windowTitle(), "Plattera - New Page");
  EXPECT_FALSE(form.FileSave());
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(ReadFile(damaged), before);
}

// A shipped page is never written: its first Save goes to the user's Pages folder under the same
// name and says so, later saves go there without a word, and the shipped file keeps its bytes. A
// new page's first Save As opens in the user's Pages folder, made when missing.
TEST_F(PlatteraStartTest, ASavedShippedPageBecomesTheUsersOwnCopy) {
  const std::string shipped = FolderPath(kFolderProgram) + "square.pag";
  const std::string own = FolderPath(kFolderPages) + "square.pag";
  const std::string shipped_bytes = ReadFile(shipped);
  ASSERT_FALSE(shipped_bytes.empty());
  QFile::remove(QString::fromStdString(own));
  PageForm form(ParseEditorCommandLine({shipped}));
  form.SkipCloseQuestion = true;
  form.show();
  QApplication::processEvents();
  ASSERT_EQ(Editor().CurrentPageFile, shipped);
  form.ChooseObjectEntry(0);
  const int margin = form.FindPropertyRow("MarginLeft");
  ASSERT_GT(margin, 0);
  form.TypePropertyValue(margin, "0.07");
  ASSERT_TRUE(form.FileSave());
  EXPECT_EQ(ReadFile(shipped), shipped_bytes);
  EXPECT_EQ(Editor().CurrentPageFile, own);
  auto copy = ReadPageFile(own, -1, true);
  ASSERT_TRUE(copy);
  EXPECT_TRUE(copy->IsEqual(Editor().CurrentPage.get()));
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_NE(messages().shown[0].prompt.find(own), std::string::npos) << messages().shown[0].prompt;
  form.TypePropertyValue(margin, "0.08");
  ASSERT_TRUE(form.FileSave());
  EXPECT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(ReadFile(shipped), shipped_bytes);

  // Save As of a shipped page offers the user's copy; one chosen in the program's folder is turned
  // aside the same way.
  std::vector<std::string> offered;
  SetPageFileAsker([&offered, shipped](QWidget*, bool save, std::string& name) {
    EXPECT_TRUE(save);
    offered.push_back(name);
    name = shipped;
    return true;
  });
  Editor().CurrentPageFile = shipped;
  ASSERT_TRUE(form.FileSaveAs());
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0], own);
  EXPECT_EQ(Editor().CurrentPageFile, own);
  EXPECT_EQ(ReadFile(shipped), shipped_bytes);

  // A fresh home has no Pages folder yet: a new page's Save As opens in it all the same.
  QDir(QString::fromStdString(FolderPath(kFolderPages))).removeRecursively();
  SetPageFileAsker([&offered](QWidget*, bool, std::string& name) {
    offered.push_back(name);
    return false;
  });
  form.FileNew();
  EXPECT_FALSE(form.FileSaveAs());
  ASSERT_EQ(offered.size(), 2u);
  std::string pages = FolderPath(kFolderPages);
  if (pages.back() != '/') pages += '/';
  EXPECT_EQ(offered[1], pages);
  EXPECT_TRUE(QDir(QString::fromStdString(pages)).exists());
}

// The page editor's part of the walk through the searches and the companions: the shipped page
// translated to XML as its readers expect the file, a drag given up with Escape, the column
// chooser's arrow, and the caption of a page saved under a folder with capitals.
class AsWrittenSearchToCompanionsStartTest : public PlatteraStartTest {};

TEST_F(AsWrittenSearchToCompanionsStartTest, ThePageEditorAsWritten) {
  const std::string path = CopyOfShipped("pages/n.pag");
  PageForm form(ParseEditorCommandLine({path}));
  form.SkipCloseQuestion = true;
  form.resize(1000, 700);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form, test::kWaitBoundMs));
  auto format = CurrentFormat();
  ASSERT_TRUE(format);

  // Debug > Translate to XML: CR LF lines, the root on the first line, empty containers opened
  // and closed.
  ASSERT_TRUE(TranslateCurrentPageToXml());
  const std::string xml = ReadFile(home() + "pages/n.xml");
  EXPECT_EQ(xml.rfind("<HalcyraPageDesign>\r\n", 0), 0u) << xml.substr(0, 30);
  std::size_t lf = 0, crlf = 0;
  for (std::size_t i = 0; i < xml.size(); ++i) {
    if (xml[i] != '\n') continue;
    ++lf;
    crlf += i > 0 && xml[i - 1] == '\r';
  }
  EXPECT_GT(lf, 20u);
  EXPECT_EQ(crlf, lf);
  EXPECT_EQ(xml.find("/>"), std::string::npos);

  // A drag given up with Escape: the release commits nothing.
  const int wheel = ObjectOfClass(2);
  ASSERT_GT(wheel, 0);
  const float x_before = format->Object(wheel)->Origin(1);
  const RectClass r = Editor().Geometry.objects[static_cast<std::size_t>(wheel - 1)];
  const QPoint centre(r.CenterX(), r.CenterY());
  Mouse(form.Preview(), QEvent::MouseButtonPress, centre, Qt::LeftButton);
  Mouse(form.Preview(), QEvent::MouseMove, centre + QPoint(40, 0), Qt::LeftButton);
  QTest::keyClick(&form, Qt::Key_Escape);
  Mouse(form.Preview(), QEvent::MouseButtonRelease, centre + QPoint(40, 0), Qt::NoButton);
  EXPECT_EQ(format->Object(wheel)->Origin(1), x_before);

  // The column chooser of a flexible points list: the arrow follows the list that has the focus,
  // also after a double-click has moved an entry.
  {
    InsertObjectDialog insert(&form);
    ASSERT_TRUE(insert.HighlightType(12));
    insert.Insert();
  }
  ColumnSelectionDialog columns(&form);
  columns.show();
  QApplication::setActiveWindow(&columns);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&columns, test::kWaitBoundMs));
  ASSERT_EQ(QApplication::activeWindow(), &columns);
  auto* chosen = columns.findChild<QListWidget*>("Objects");
  auto* unselected = columns.findChild<QListWidget*>("Objects2");
  auto* move = columns.findChild<QPushButton*>("btnMove");
  ASSERT_TRUE(chosen && unselected && move);
  ASSERT_GT(chosen->count(), 1);
  const int chosen_before = chosen->count();
  chosen->setFocus();
  EXPECT_EQ(move->text(), "-->");
  chosen->setCurrentRow(0);
  emit chosen->itemDoubleClicked(chosen->item(0));  // removed: the unselected list takes the focus
  EXPECT_EQ(chosen->count(), chosen_before - 1);
  EXPECT_EQ(move->text(), "<--");
  move->click();  // puts it back, as the arrow says
  EXPECT_EQ(chosen->count(), chosen_before);
  unselected->setFocus();
  EXPECT_EQ(move->text(), "<--");
  chosen->setFocus();
  EXPECT_EQ(move->text(), "-->");
  // Its captions are those of the unselected list and of the sort choice.
  QStringList captions;
  for (QLabel* label : columns.findChildren<QLabel*>()) captions << label->text();
  captions.sort();
  EXPECT_EQ(captions, QStringList({"Sort list by", "Unselected Items"}));
  // The scroll bar beside the chosen list stands at the highlighted column's place; moving it moves
  // that column there, and OK stores the new order.
  auto* order = columns.findChild<QScrollBar*>("VScroll1");
  ASSERT_TRUE(order);
  chosen->setCurrentRow(1);
  EXPECT_TRUE(order->isEnabled());
  EXPECT_EQ(order->minimum(), 0);
  EXPECT_EQ(order->maximum(), chosen->count() - 1);
  EXPECT_EQ(order->value(), 1);
  const QString second = chosen->item(1)->text();
  std::vector<int> order_ids;
  for (int i = 0; i < chosen->count(); ++i) order_ids.push_back(chosen->item(i)->data(Qt::UserRole).toInt());
  order->setValue(chosen->count() - 1);
  EXPECT_EQ(chosen->item(chosen->count() - 1)->text(), second);
  EXPECT_EQ(chosen->currentRow(), chosen->count() - 1);
  order->setValue(0);
  EXPECT_EQ(chosen->item(0)->text(), second);
  std::rotate(order_ids.begin(), order_ids.begin() + 1, order_ids.begin() + 2);
  columns.Ok();
  auto list = CurrentFormat()->Object(Editor().SelectedObject);
  ASSERT_TRUE(list);
  for (std::size_t i = 0; i < order_ids.size(); ++i) EXPECT_EQ(list->PL_Columns(static_cast<int>(i) + 1), order_ids[i]) << i;

  // Saved as under a folder with capitals: the caption keeps them.
  MakeFolderPath(home() + "MyPages/");
  SetPageFileAsker([this](QWidget*, bool, std::string& name) {
    name = home() + "MyPages/Natal Wheel.pag";
    return true;
  });
  ASSERT_TRUE(form.FileSaveAs());
  EXPECT_TRUE(form.windowTitle().contains("Natal Wheel.pag")) << form.windowTitle().toStdString();
  EXPECT_FALSE(form.windowTitle().contains("natal")) << form.windowTitle().toStdString();
}

// Width and Height typed with Enter for an object added by Object > Add New Object: a wheel takes
// them; a text object's box follows its text at its font size (the grid refits text objects after
// each commit), so its typed size gives way to the text's.
TEST_F(AsWrittenSearchToCompanionsStartTest, WidthAndHeightTypedForAnAddedObject) {
  const std::string path = CopyOfShipped("pages/w.pag");
  PageForm form(ParseEditorCommandLine({path}));
  form.SkipCloseQuestion = true;
  form.resize(1000, 700);
  form.show();
  QApplication::setActiveWindow(&form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form, test::kWaitBoundMs));
  auto format = CurrentFormat();
  {
    InsertObjectDialog insert(&form);
    ASSERT_TRUE(insert.HighlightType(2));
    insert.Insert();
  }
  const int added = Editor().SelectedObject;
  ASSERT_GT(added, 0);
  form.ChooseObjectEntry(added);
  auto type_in = [&form](const char* row_name, const char* text) {
    const int row = form.FindPropertyRow(row_name);
    ASSERT_GT(row, 0) << row_name;
    emit form.findChild<QTableWidget*>("PropertyList")->cellClicked(row - 1, 1);
    auto* value = form.findChild<QComboBox*>("cmbProperty");
    value->setFocus();
    value->lineEdit()->selectAll();
    QTest::keyClicks(value, text);
    QTest::keyClick(value, Qt::Key_Return);
  };
  type_in("Width", "0.3");
  EXPECT_FLOAT_EQ(format->Object(added)->Length(1), 0.3f);
  type_in("Height", "0.25");
  EXPECT_FLOAT_EQ(format->Object(added)->Length(2), 0.25f);
  type_in("Anchor X", "0.1");
  EXPECT_FLOAT_EQ(format->Object(added)->Origin(1), 0.1f);
}

// Enter in the value box of a row that offers a list takes the item the typed text names, as a
// choice of that item would.
class SecondLookPropertyEnterStartTest : public PlatteraStartTest {};

TEST_F(SecondLookPropertyEnterStartTest, EnterOnATypedItemChoosesThatItem) {
  const std::string path = CopyOfShipped("pages/t.pag");
  PageForm form(ParseEditorCommandLine({path}));
  form.SkipCloseQuestion = true;
  form.resize(1000, 700);
  form.show();
  QApplication::setActiveWindow(&form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form, test::kWaitBoundMs));
  int titled = 0;
  for (int i = 1; i <= PageObjectTypes().Count() && titled == 0; ++i) {
    const PageObjectClass* t = PageObjectTypes().Class(i);
    if (t && !t->Group().empty() && t->OCUFlag(kOcuTitleLine)) titled = i;
  }
  ASSERT_GT(titled, 0);
  {
    InsertObjectDialog insert(&form);
    ASSERT_TRUE(insert.HighlightType(titled));
    insert.Insert();
  }
  const int added = Editor().SelectedObject;
  ASSERT_GT(added, 0);
  auto object = CurrentFormat()->Object(added);
  form.ChooseObjectEntry(added);
  const int row = form.FindPropertyRow("Title Line");
  ASSERT_GT(row, 0);
  auto* value = form.findChild<QComboBox*>("cmbProperty");
  auto type_in = [&](const char* text) {
    emit form.findChild<QTableWidget*>("PropertyList")->cellClicked(row - 1, 1);
    value->setFocus();
    value->lineEdit()->selectAll();
    QTest::keyClicks(value, text);
    QTest::keyClick(value, Qt::Key_Return);
  };
  struct Case {
    const char* typed;
    bool stored;
  };
  for (const Case& c : {Case{"False", false}, Case{"True", true}, Case{"false", false}, Case{" TRUE ", true}}) {
    type_in(c.typed);
    EXPECT_EQ(object->TitleOn(), c.stored) << c.typed;
    EXPECT_EQ(value->currentText(), c.stored ? "True" : "False") << c.typed;
  }
  // A text that names no item beeps.
  const int beeps = messages().beeps;
  type_in("maybe");
  EXPECT_EQ(messages().beeps, beeps + 1);
}

// The Delete key pressed in the object list (which sends the delete character with it, as the
// desktop does) asks before it deletes the chosen object; the first object is not deleted by it.
class SecondLookDeleteKeyStartTest : public PlatteraStartTest {};

TEST_F(SecondLookDeleteKeyStartTest, DeleteInTheObjectListAsksFirst) {
  const std::string path = CopyOfShipped("pages/d.pag");
  PageForm form(ParseEditorCommandLine({path}));
  form.SkipCloseQuestion = true;
  form.resize(1000, 700);
  form.show();
  QApplication::setActiveWindow(&form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form, test::kWaitBoundMs));
  for (int type : {2, 2}) {
    InsertObjectDialog insert(&form);
    ASSERT_TRUE(insert.HighlightType(type));
    insert.Insert();
  }
  auto format = CurrentFormat();
  const int count = format->NumObjects();
  ASSERT_GE(count, 2);
  auto* objects = form.findChild<QComboBox*>("cmbObjects");
  auto press_delete = [objects] {
    objects->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f)));
    QApplication::sendEvent(objects, &press);
  };
  objects->setCurrentIndex(count);
  messages().QueueAnswer(kIdCancel);
  press_delete();
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].title, "Confirm deletion");
  EXPECT_EQ(format->NumObjects(), count);
  objects->setCurrentIndex(count);
  messages().QueueAnswer(kIdOk);
  press_delete();
  EXPECT_EQ(messages().shown.size(), 2u);
  EXPECT_EQ(format->NumObjects(), count - 1);
  objects->setCurrentIndex(1);
  press_delete();
  EXPECT_EQ(messages().shown.size(), 2u);
  EXPECT_EQ(format->NumObjects(), count - 1);
}

}  // namespace
}  // namespace hy
