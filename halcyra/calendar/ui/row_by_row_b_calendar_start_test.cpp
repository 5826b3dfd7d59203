// The calendar's exported events as a user meets them: a chart of "London Client" cast through
// Chart > New, Dynamic > Calendar on October 2025, Export > Send Calendar Events to a vCalendar
// and an iCalendar file, and the interpretations report. Long descriptions are folded at blanks
// into lines that a calendar program reads back whole; every event has its DESCRIPTION line; the
// texts written for a person ("%1 may be tempted ...") name the calendar's own radix person.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <string>
#include <vector>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calendar/calendar_request.h"
#include "halcyra/calendar/calendar_settings.h"
#include "halcyra/calendar/ui/calendar_window.h"
#include "halcyra/chartwindows/page_image_output.h"
#include "halcyra/chartwindows/ui/copy_image_dialog.h"
#include "halcyra/foundation/ui/url_opener.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/program/startup.h"

namespace hy {
namespace {

class RowByRowBCalendarStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    if (CalendarWindow* w = CalendarWindowInstance()) delete w;
    SetUrlOpener({});
    SetMailLauncher(nullptr);
    ProgramRunTest::TearDown();
  }
  // The program started, the London chart cast and the calendar opened on the month of October
  // 2025, when the transiting Mercury opposes the chart's Jupiter (25 Aries).
  CalendarWindow* StartOnOctober2025() {
    std::string stop;
    InstallFeatures();
    window_ = StartMainProgram("", nullptr, &stop, false);
    EXPECT_TRUE(window_) << stop;
    if (!window_) return nullptr;
    SetAtlasModalRunner([](QDialog& dialog) {
      dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
      dialog.findChild<QLineEdit*>("ChartName")->setText("London Client");
      dialog.findChild<QLineEdit*>("ChartDate")->setText("1 Jan 2000");
      dialog.findChild<QLineEdit*>("ChartTime")->setText("12:00");
      dialog.findChild<QComboBox*>("Placename")->setEditText("London");
      dialog.findChild<QLineEdit*>("Country")->setText("England");
      dialog.findChild<QLineEdit*>("Latitude")->setText("51N30");
      dialog.findChild<QLineEdit*>("Longitude")->setText("0W07");
      dialog.findChild<QLineEdit*>("TimezoneEntry")->setText("GMT");
      dialog.findChild<QPushButton*>("OK_Command")->click();
      return 0;
    });
    window_->Action("ChartCreate")->trigger();
    SetAtlasModalRunner({});
    window_->Action("mnuCalendar")->trigger();
    CalendarWindow* cal = CalendarWindowInstance();
    EXPECT_NE(cal, nullptr);
    if (!cal) return nullptr;
    cal->Action("mnuView2")->trigger();
    cal->DateField()->setDate(QDate(2025, 10, 3));
    return cal;
  }
  std::string Export(CalendarWindow& cal, const char* action, const char* name) {
    const QString path = QString::fromStdString(home()) + name;
    cal.AskSavePath = [path](const QString&, const QString&, const QString&) { return path; };
    cal.Action(action)->trigger();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
  }
};

// The physical lines of a file ended by CR LF.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(text.substr(at));
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

TEST_F(RowByRowBCalendarStartTest, VCalendarDescriptionsAreFoldedAtBlanks) {
  CalendarWindow* cal = StartOnOctober2025();
  ASSERT_TRUE(cal);
  const std::string vcs = Export(*cal, "mnuExpEvents2", "october.vcs");
  ASSERT_EQ(vcs.rfind("BEGIN:VCALENDAR\r\n", 0), 0u);
  const std::vector<std::string> lines = Lines(vcs);
  int descriptions = 0, folded = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("DESCRIPTION:", 0) != 0) {
      // Only a description is folded; no other line runs on.
      EXPECT_NE(lines[i].rfind(" ", 0), 0u) << "a continuation after " << lines[i - 1];
      continue;
    }
    ++descriptions;
    EXPECT_LE(lines[i].size(), 73u) << lines[i];
    // Read back as vCalendar reads a folded line: the line break goes, the blank stays.
    std::string whole = lines[i];
    while (i + 1 < lines.size() && lines[i + 1].rfind(" ", 0) == 0) {
      ++i;
      ++folded;
      EXPECT_LE(lines[i].size(), 75u) << lines[i];  // the blank and at most 74 characters
      EXPECT_NE(lines[i].rfind("  ", 0), 0u) << "more than one blank begins " << lines[i];
      whole += lines[i];
    }
    EXPECT_EQ(whole.find("\r"), std::string::npos);
  }
  EXPECT_GT(descriptions, 10);
  EXPECT_GT(folded, 0) << "no description was folded";
  // The Moon's text comes back whole, its line break as the two characters \n.
  const std::size_t moon = vcs.find("DESCRIPTION:The Moon in ");
  ASSERT_NE(moon, std::string::npos);
  std::string unfolded;
  for (std::size_t i = moon; i < vcs.size(); ++i) {
    if (vcs.compare(i, 3, "\r\n ") == 0) {
      i += 1;  // the blank that follows stays
      continue;
    }
    if (vcs.compare(i, 2, "\r\n") == 0) break;
    unfolded += vcs[i];
  }
  EXPECT_NE(unfolded.find("\\n"), std::string::npos) << unfolded;
  EXPECT_EQ(unfolded.find("  "), std::string::npos) << "a blank was doubled: " << unfolded;

  // Every event of the iCalendar file has its DESCRIPTION line, empty or not.
  const std::string ics = Export(*cal, "mnuExpEvents1", "october.ics");
  int events = 0, described = 0;
  for (const std::string& line : Lines(ics)) {
    events += line == "BEGIN:VEVENT";
    described += line.rfind("DESCRIPTION:", 0) == 0;
  }
  EXPECT_GT(events, 10);
  EXPECT_EQ(described, events);
}

TEST_F(RowByRowBCalendarStartTest, TextsForAPersonNameTheCalendarsRadixPerson) {
  CalendarWindow* cal = StartOnOctober2025();
  ASSERT_TRUE(cal);
  // Unfolded iCalendar text: CR LF and one blank removed.
  std::string ics = Export(*cal, "mnuExpEvents1", "october.ics");
  for (std::size_t at; (at = ics.find("\r\n ")) != std::string::npos;) ics.erase(at, 3);
  ASSERT_NE(ics.find("may be tempted to overcommit"), std::string::npos)
      << "no event of Mercury opposite the chart's Jupiter";
  EXPECT_NE(ics.find("London may be tempted to overcommit"), std::string::npos);
  EXPECT_EQ(ics.find(". may be tempted"), std::string::npos);

  // The interpretations report the same.
  QUrl opened;
  SetUrlOpener([&opened](const QUrl& url) {
    opened = url;
    return true;
  });
  cal->Action("mnuViewInterps")->trigger();
  QFile report(opened.toLocalFile());
  ASSERT_TRUE(report.open(QIODevice::ReadOnly)) << opened.toLocalFile().toStdString();
  const std::string text = report.readAll().toStdString();
  EXPECT_NE(text.find("London may be tempted to overcommit"), std::string::npos);
}

// A picture of the calendar sent by e-mail is titled as the calendar's, its text naming the
// program's version and its credits.
TEST_F(RowByRowBCalendarStartTest, APictureMailedFromTheCalendarIsTitledAsTheCalendars) {
  CalendarWindow* cal = StartOnOctober2025();
  ASSERT_TRUE(cal);
  static std::vector<std::string> mailed;
  mailed.clear();
  SetMailLauncher([](const std::vector<std::string>& arguments, std::string&) {
    mailed = arguments;
    return true;
  });
  const QString gif = QString::fromStdString(home()) + "october.gif";
  cal->AskSavePath = [gif](const QString&, const QString&, const QString&) { return gif; };
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<CopyImageDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->ChooseCode(8);  // a GIF by e-mail
    dialog->findChild<QPushButton*>("btnOK")->click();
  });
  cal->Action("mnuCopySend")->trigger();
  ASSERT_EQ(mailed.size(), 6u);
  EXPECT_EQ(mailed[0], "--subject");
  EXPECT_EQ(mailed[1], "Halcyra Calendar");
  EXPECT_EQ(mailed[3], "Output from Halcyra " + Startup().VersionText + "\r\n" + ProgramTables().CreditLine);
  EXPECT_EQ(mailed[5], gif.toStdString());
}

// The events handed to the desktop calendar end with the information sound; given up in the
// options, they make none.
TEST_F(RowByRowBCalendarStartTest, EventsSentToTheDesktopCalendarEndWithTheInformationSound) {
  CalendarWindow* cal = StartOnOctober2025();
  ASSERT_TRUE(cal);
  QUrl opened;
  SetUrlOpener([&opened](const QUrl& url) {
    opened = url;
    return true;
  });
  auto answer_options = [](bool ok) {
    QTimer::singleShot(0, [ok] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_TRUE(dialog && dialog->objectName() == "frmOutlook");
      dialog->findChild<QPushButton*>(ok ? "btnOK" : "btnCancel")->click();
    });
  };
  const int beeps = boxes_->beeps;
  const std::size_t boxes = boxes_->shown.size();
  answer_options(false);
  cal->Action("mnuExpEvents0")->trigger();
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_EQ(boxes_->beeps, beeps);
  answer_options(true);
  cal->Action("mnuExpEvents0")->trigger();
  EXPECT_TRUE(opened.toLocalFile().endsWith(".ics"));
  EXPECT_EQ(boxes_->beeps, beeps + 1);
  EXPECT_EQ(boxes_->shown.size(), boxes);
}

// An event whose aspect has no text of its own is described by its title and a line break, the
// line its text would have begun; the text's line break is the two characters \n in both files.
TEST_F(RowByRowBCalendarStartTest, AnEventWithoutATextIsDescribedByItsTitleAndALineBreak) {
  CalendarWindow* cal = StartOnOctober2025();
  ASSERT_TRUE(cal);
  for (const char* action : {"mnuExpEvents2", "mnuExpEvents1"}) {
    std::string text = Export(*cal, action, "october.cal");
    for (std::size_t at; (at = text.find("\r\n ")) != std::string::npos;) text.erase(at, action[12] == '2' ? 2 : 3);
    const std::vector<std::string> lines = Lines(text);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "DESCRIPTION:Transiting Venus Trine Radix South Node\\n"),
              lines.end())
        << action;
    // An event with a text keeps the text after the line break.
    EXPECT_NE(text.find("DESCRIPTION:Transiting Mercury Opposition Radix Jupiter\\n"), std::string::npos) << action;
  }
}

// A day without any chosen event (no Moon's sign, no void period, no phase, no event kind) still
// gives a whole file: its head and its end, and no message; the report its heading alone. A save
// dialog given up writes nothing.
TEST_F(RowByRowBCalendarStartTest, ADayWithoutEventsGivesTheFileHeadAndEndAlone) {
  CalendarWindow* cal = StartOnOctober2025();
  ASSERT_TRUE(cal);
  CalendarSettings& s = CalSettings();
  s.PrtMoonIngress = false;
  s.PrtVOCEvent = false;
  for (int i = 1; i <= 9; ++i) s.CalEvents[static_cast<std::size_t>(i)] = false;
  ResetCalendarCache();
  cal->Action("mnuView0")->trigger();
  cal->DateField()->setDate(QDate(2025, 10, 3));  // between the first quarter and the full Moon
  const std::size_t boxes = boxes_->shown.size();
  EXPECT_EQ(Export(*cal, "mnuExpEvents2", "empty.vcs"), "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nEND:VCALENDAR\r\n");
  const std::string ics = Export(*cal, "mnuExpEvents1", "empty.ics");
  EXPECT_EQ(ics.rfind("BEGIN:VCALENDAR\r\n", 0), 0u);
  EXPECT_TRUE(ics.ends_with("METHOD:PUBLISH\r\nEND:VCALENDAR\r\n")) << ics;
  EXPECT_EQ(boxes_->shown.size(), boxes);

  // Cancel in the save dialog: no file.
  bool asked = false;
  cal->AskSavePath = [&asked](const QString&, const QString&, const QString&) {
    asked = true;
    return QString();
  };
  cal->Action("mnuExpEvents1")->trigger();
  EXPECT_TRUE(asked);
  EXPECT_EQ(boxes_->shown.size(), boxes);

  QUrl opened;
  SetUrlOpener([&opened](const QUrl& url) {
    opened = url;
    return true;
  });
  cal->Action("mnuViewInterps")->trigger();
  QFile report(opened.toLocalFile());
  ASSERT_TRUE(report.open(QIODevice::ReadOnly)) << opened.toLocalFile().toStdString();
  const std::string text = report.readAll().toStdString();
  EXPECT_NE(text.find("Calendar Events"), std::string::npos);
  EXPECT_EQ(text.find("Date & Time"), std::string::npos);
}

}  // namespace
}  // namespace hy
