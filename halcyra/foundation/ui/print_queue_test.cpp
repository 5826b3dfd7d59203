#include "halcyra/foundation/ui/print_queue.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "halcyra/foundation/print_routines.h"
#include "halcyra/foundation/ui/print_wait.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class PrintQueueTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    PrintQueue().Clear(false);
    PrintQueueServices services;
    services.print_item = [this](const QueueItem& item) {
      printed.push_back(item.Job());
      statuses.push_back(ThePrintWait().Message());
      if (on_print) on_print();
      return true;
    };
    services.menus_changed = [this](bool on) { menus_on = on; };
    services.capture_settings = [this] {
      const int captured = setting;
      return std::function<void()>([this, captured] { setting = captured; });
    };
    SetPrintQueueServices(std::move(services));
    // A printer set up to print to a file, unless a test says otherwise.
    ProgramPrinter().setOutputFileName(QString::fromStdString(home() + "printer.pdf"));
  }
  void TearDown() override {
    ProgramPrinter().setOutputFileName(QString());
    SetPdfPathAsker({});
    PrintQueue().Clear(false);
    SetPrintQueueServices({});
    DestroyPrintWait();
    TempHomeTest::TearDown();
  }
  static QueueCharts Charts(std::initializer_list<int> ids) {
    QueueCharts charts{};
    std::size_t k = 1;
    for (int id : ids) charts[k++] = static_cast<std::int16_t>(id);
    return charts;
  }
  std::vector<std::string> printed, statuses;
  std::function<void()> on_print;
  bool menus_on = false;
  int setting = 0;
};

TEST_F(PrintQueueTest, JobsCountTheirCopiesAndPrintWithTheSettingsTheyWereQueuedWith) {
  setting = 1;
  PrintQueue().AddToQueue(" Report12 ", Charts({7}), 0, 0, 1, false);
  EXPECT_EQ(PrintQueue().QueueDescription(), "There are 1 items on the print queue.");
  PrintQueue().Clear(false);
  PrintQueue().AddToQueue(" Report12 ", Charts({7}), 0, 0, 3, false);
  EXPECT_TRUE(menus_on);
  setting = 2;
  PrintQueue().AddToQueue("/home/u/Pages/MyWheel.pag", Charts({7, 9, 0, 4}), 0, 0, 2, false);
  setting = 3;
  EXPECT_EQ(PrintQueue().QueueSize(), 5);
  EXPECT_EQ(PrintQueue().QueueDescription(), "There are 5 items on the print queue.");
  EXPECT_EQ(PrintQueue().Job(1).NiceJobString(), "Report12");
  EXPECT_EQ(PrintQueue().Job(2).NiceJobString(), "Mywheel.pag");
  // A page job keeps its path's case: file names are case-sensitive here.
  EXPECT_EQ(PrintQueue().Job(2).Job(), "/home/u/Pages/MyWheel.pag");

  std::vector<int> settings_seen;
  on_print = [&] { settings_seen.push_back(setting); };
  PrintQueue().PrintAll();
  ASSERT_EQ(printed.size(), 5u);
  EXPECT_EQ(settings_seen, (std::vector<int>{1, 1, 1, 2, 2}));
  EXPECT_EQ(statuses.front(), "Item 1 of 5 : Report12 - Chart 7");
  EXPECT_EQ(statuses.back(), "Item 5 of 5 : Mywheel.pag - Charts 7, 9, 4");
  EXPECT_EQ(setting, 3);  // the user's own settings are back
  EXPECT_EQ(PrintQueue().QueueSize(), 0);
  EXPECT_FALSE(menus_on);
  EXPECT_FALSE(ThePrintWait().isVisible());
}

// A job given up after a corrupt entry skips its other copies, and they count no item.
TEST_F(PrintQueueTest, ACopyNotPrintedCountsNoItem) {
  PrintQueue().AddToQueue("Report1", Charts({1}), 0, 0, 3, false);
  PrintQueue().AddToQueue("Report2", Charts({2}), 0, 0, 2, false);
  SetPrintQueueServices({.print_item = [this](const QueueItem& item) {
                           statuses.push_back(ThePrintWait().Message());
                           return item.Job() != "report1";
                         }});
  PrintQueue().PrintAll();
  EXPECT_EQ(statuses, (std::vector<std::string>{"Item 1 of 5 : Report1 - Chart 1", "Item 1 of 5 : Report2 - Chart 2",
                                                "Item 2 of 5 : Report2 - Chart 2"}));
  EXPECT_EQ(PrintQueue().QueueSize(), 0);
}

// The files of a run of documents to one file name.
TEST_F(PrintQueueTest, FurtherDocumentsToAFileAreNumberedBesideIt) {
  const struct {
    const char* path;
    int n;
    const char* file;
  } cases[] = {
      {"/r/out.pdf", 1, "/r/out.pdf"},        {"/r/out.pdf", 2, "/r/out (2).pdf"},
      {"/r/out.x.pdf", 12, "/r/out.x (12).pdf"}, {"/r.d/out", 3, "/r.d/out (3)"},
      {"/r/.pdf", 2, "/r/.pdf (2)"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberedDocumentFile(c.path, c.n), c.file) << c.path << " " << c.n;
}

TEST_F(PrintQueueTest, CancelStopsAfterTheCurrentCopyAndKeepsWhatWasNotPrinted) {
  PrintQueue().AddToQueue("Report1", Charts({1}), 0, 0, 3, false);
  PrintQueue().AddToQueue("Report2", Charts({2}), 0, 0, 2, false);
  on_print = [&] {
    if (printed.size() == 2) ThePrintWait().findChild<QPushButton*>("CancelButton")->click();
  };
  PrintQueue().PrintAll();
  EXPECT_EQ(printed.size(), 2u);
  ASSERT_EQ(PrintQueue().JobCount(), 2);
  EXPECT_EQ(PrintQueue().Job(1).NumCopies(), 1);
  EXPECT_EQ(PrintQueue().Job(2).NumCopies(), 2);
  EXPECT_EQ(PrintQueue().QueueSize(), 3);
  EXPECT_TRUE(menus_on);
  // The rest prints in the next run.
  on_print = {};
  PrintQueue().PrintAll();
  EXPECT_EQ(printed.size(), 5u);
  EXPECT_EQ(PrintQueue().QueueSize(), 0);
}

TEST_F(PrintQueueTest, ThePrintDialogPrintsEachCopyAsADocumentAndQueuesWithItsCopies) {
  ProgramPrinter().setOutputFileName(QString::fromStdString(home() + "out.pdf"));
  std::vector<int> copies_printed;
  PrintRequest request("Test", "Print Test", kPrintPrompt);
  request.document_kind = "A kind of output whose name is far too long";
  request.print = [&](QPrinter& printer, int copy) {
    copies_printed.push_back(copy);
    EXPECT_EQ(printer.docName().size(), 31);
    return true;
  };
  int queued = 0;
  request.queue = [&](int copies) { queued = copies; };
  PrintWait& dialog = ThePrintWait();
  dialog.SetRequest(request);
  EXPECT_EQ(PrintCaller(), "Test");
  dialog.findChild<QSpinBox*>("txtCopies")->setValue(3);
  const int documents = PrintedDocumentCount();
  dialog.findChild<QPushButton*>("OKButton")->click();
  EXPECT_EQ(copies_printed, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(PrintedDocumentCount() - documents, 3);
  EXPECT_TRUE(dialog.Printed());
  EXPECT_EQ(messages().beeps, 1);  // the sound option is on by default

  dialog.findChild<QSpinBox*>("txtCopies")->setValue(4);
  dialog.findChild<QPushButton*>("QueueButton")->click();
  EXPECT_EQ(queued, 4);
  EXPECT_EQ(messages().shown.back().title, "Add to Print Queue?");
  // A window that cannot queue its printout has no Queue button to press.
  request.queue = {};
  dialog.SetRequest(request);
  EXPECT_FALSE(dialog.findChild<QPushButton*>("QueueButton")->isEnabled());
  // Black only leaves colours off the page.
  dialog.findChild<QWidget*>("optColor1")->setProperty("checked", true);
  EXPECT_EQ(PrintColourDepth(), 2.0f);
  ProgramPrinter().setOutputFileName(QString());
}

// The prompt stands once, above the status box; the box starts empty at every showing, whatever
// the last caller or a queue run left in it.
TEST_F(PrintQueueTest, CopiesBeyondTheRangeAreCorrectedAsTheyAreTyped) {
  PrintWait& dialog = ThePrintWait();
  auto* copies = dialog.findChild<QSpinBox*>("txtCopies");
  ASSERT_NE(copies, nullptr);
  auto* text = copies->findChild<QLineEdit*>();
  ASSERT_NE(text, nullptr);
  const struct {
    const char* typed;
    const char* shown;
    int value;
  } cases[] = {{"150", "99", 99}, {"0", "1", 1}, {"-5", "1", 1}, {"42", "42", 42}, {"99", "99", 99}};
  for (const auto& c : cases) {
    text->clear();
    QTest::keyClicks(copies, c.typed);
    // Looked at with the focus still in the box: nothing has left it yet.
    EXPECT_EQ(text->text().toStdString(), c.shown) << c.typed;
    EXPECT_EQ(dialog.Copies(), c.value) << c.typed;
  }
}

TEST_F(PrintQueueTest, TheStatusBoxStartsEmptyAndNeverRepeatsThePrompt) {
  PrintWait& dialog = ThePrintWait();
  auto* status = dialog.findChild<QLabel*>("Status");
  ASSERT_NE(status, nullptr);
  const std::pair<const char*, const char*> callers[] = {
      {"EclipseFind", "Send the Eclipse Report to the Printer?"},
      {"TimeMap", "Send map to printer?"},
  };
  for (const auto& [caller, prompt] : callers) {
    dialog.SetRequest(PrintRequest(caller, "Print", prompt));
    dialog.show();
    EXPECT_EQ(dialog.Message(), prompt);
    EXPECT_TRUE(status->text().isEmpty()) << caller << ": " << status->text().toStdString();
    ShowStatusText("Printing page 2...");
    EXPECT_EQ(status->text(), "Printing page 2...");
    dialog.hide();
  }
  dialog.EnterQueueMode();
  EXPECT_TRUE(status->text().isEmpty()) << status->text().toStdString();
  dialog.LeaveQueueMode();

  // Shown by a caller, it stands at its laid-out size, not a window's default 640 x 480.
  QWidget caller;
  caller.resize(900, 700);
  caller.show();
  QSize shown;
  QTimer::singleShot(0, &dialog, [&] {
    shown = dialog.size();
    dialog.reject();
  });
  ShowPrintDialog(&caller, PrintRequest("TimeMap", "Print Time Map", "Send map to printer?"));
  ASSERT_TRUE(shown.isValid());
  EXPECT_LT(shown.height(), 400);
}

TEST_F(PrintQueueTest, WithNoPrinterSetUpThePrintoutGoesToAPdfFileTheUserNames) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has a printer";
  ProgramPrinter().setOutputFileName(QString());
  NoPrinterNoticeGiven() = false;
  std::vector<std::string> suggested;
  std::string answer = home() + "chart";  // typed without its extension
  SetPdfPathAsker([&](QWidget*, const std::string& path) {
    suggested.push_back(path);
    return answer;
  });
  int copies_printed = 0;
  PrintRequest request("Test", "Print", kPrintPrompt);
  request.document_kind = "Chart Page";
  request.print = [&](QPrinter& printer, int) {
    ++copies_printed;
    QPainter painter(&printer);
    painter.drawText(100, 100, "a page");
    return painter.end();
  };
  PrintWait& dialog = ThePrintWait();
  dialog.SetRequest(request);
  dialog.findChild<QSpinBox*>("txtCopies")->setValue(2);
  dialog.findChild<QPushButton*>("OKButton")->click();
  EXPECT_TRUE(dialog.Printed());
  EXPECT_EQ(copies_printed, 2);
  ASSERT_EQ(suggested.size(), 1u);
  EXPECT_NE(suggested[0].find("Halcyra - Chart Page.pdf"), std::string::npos);
  // Each copy a document, each in its own file.
  EXPECT_EQ(ReadFile(answer + ".pdf").substr(0, 4), "%PDF");
  EXPECT_EQ(ReadFile(answer + " (2).pdf").substr(0, 4), "%PDF");
  EXPECT_TRUE(ProgramPrinter().outputFileName().isEmpty()) << "the next printout asks again";
  // The user was told, before the file dialog, why the printout goes to a file.
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_NE(messages().shown[0].prompt.find("No printer is installed"), std::string::npos);

  // Cancelled in the file dialog: nothing printed, nothing said.
  answer.clear();
  dialog.SetRequest(request);
  const std::size_t boxes = messages().shown.size();
  dialog.findChild<QPushButton*>("OKButton")->click();
  EXPECT_FALSE(dialog.Printed());
  EXPECT_EQ(copies_printed, 2);
  EXPECT_EQ(messages().shown.size(), boxes);
  SetPdfPathAsker({});
}

TEST_F(PrintQueueTest, WithNoPrinterSetUpEachQueuedJobGoesToAPdfFileAndNoneIsLost) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has a printer";
  ProgramPrinter().setOutputFileName(QString());
  std::vector<std::string> suggested;
  std::vector<std::string> answers = {home() + "page.pdf", home() + "transits.pdf", ""};
  SetPdfPathAsker([&](QWidget*, const std::string& path) {
    suggested.push_back(path);
    const std::string answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  });
  // A job prints as the program's jobs do: on the printer SetPrinterDevice readies.
  on_print = [] {
    QPrinter* printer = SetPrinterDevice(0, "Chart Page");
    ASSERT_TRUE(printer);
    QPainter painter(printer);
    painter.drawText(100, 100, "a page");
  };
  PrintQueue().AddToQueue(home() + "Pages/uni.pag", Charts({1}), 0, 0, 2, false);
  PrintQueue().AddToQueue("transits", Charts({1}), 0, 0, 1, true);
  PrintQueue().AddToQueue("Report12", Charts({1}), 0, 0, 1, false);
  PrintQueue().PrintAll();
  // One file for each job, its second copy beside it; the third job's file was not named, so it
  // stays on the queue.
  EXPECT_EQ(printed, (std::vector<std::string>{home() + "Pages/uni.pag", home() + "Pages/uni.pag", "transits"}));
  ASSERT_EQ(suggested.size(), 3u);
  EXPECT_NE(suggested[0].find("Halcyra - Uni.pdf"), std::string::npos) << suggested[0];
  EXPECT_EQ(ReadFile(home() + "page.pdf").substr(0, 4), "%PDF");
  EXPECT_EQ(ReadFile(home() + "page (2).pdf").substr(0, 4), "%PDF");
  EXPECT_EQ(ReadFile(home() + "transits.pdf").substr(0, 4), "%PDF");
  ASSERT_EQ(PrintQueue().JobCount(), 1);
  EXPECT_EQ(PrintQueue().Job(1).Job(), "report12");
  EXPECT_TRUE(menus_on);
  EXPECT_TRUE(ProgramPrinter().outputFileName().isEmpty()) << "the next printout asks again";
  // The only word the user gets is the once-a-run notice that printouts go to files.
  for (const MessageRequest& m : messages().shown) {
    if (m.prompt.find("No printer is installed") == std::string::npos) ADD_FAILURE() << m.title << ": " << m.prompt;
  }
}

}  // namespace
}  // namespace hy
