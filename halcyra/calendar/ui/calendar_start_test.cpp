// The calendar as a user meets it: the real start-up on a fresh HALCYRA_HOME, a chart at London
// cast through Chart > New, Dynamic > Calendar, the preferences (gardening by sign, the chart's
// own place, the point and aspect files chosen in the file-management window), the month of
// January 2025 with its Moon, phases and gardening advice, then the week and the day, the month
// printed to a PDF, the week exported as an iCalendar file, its interpretations report with the
// calendar's own texts, and copies of the picture to a file, a mail and the clipboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <QImage>
#include <QPainter>

#include <QDialog>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QTest>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/aspects/aspect_manager.h"
#include "halcyra/aspects/aspect_set_file.h"
#include "platform/file_io.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/void_of_course.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/calendar/calendar_request.h"
#include "halcyra/calendar/calendar_settings.h"
#include "halcyra/calendar/calendar_views.h"
#include "halcyra/calendar/gardening.h"
#include "halcyra/calendar/lunar_days.h"
#include "tests/text_places.h"
#include "halcyra/calendar/ui/calendar_options_dialog.h"
#include "halcyra/calendar/ui/calendar_picture.h"
#include "halcyra/calendar/ui/calendar_progress_panel.h"
#include "halcyra/calendar/ui/calendar_window.h"
#include "halcyra/chartwindows/page_image_output.h"
#include "halcyra/chartwindows/ui/copy_image_dialog.h"
#include "halcyra/userfiles/ui/file_manager_dialog.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/ui/print_wait.h"
#include "halcyra/foundation/ui/screen_fit.h"
#include "halcyra/foundation/ui/url_opener.h"

namespace hy {
namespace {

void CastLondonChart(MainWindow& w);

class CalendarStartTest : public test::ProgramRunTest {
 protected:
  // The program started, the London chart cast through Chart > New and Dynamic > Calendar opened.
  void StartWithCalendarOfLondon(CalendarWindow*& cal) {
    std::string stop;
    InstallFeatures();
    window_ = StartMainProgram("", nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
    CastLondonChart(*window_);
    window_->Action("mnuCalendar")->trigger();
    cal = CalendarWindowInstance();
    ASSERT_NE(cal, nullptr);
  }
  void TearDown() override {
    if (CalendarWindow* w = CalendarWindowInstance()) delete w;
    SetUrlOpener({});
    SetMailLauncher(nullptr);
    ProgramRunTest::TearDown();
  }
};

void CastLondonChart(MainWindow& w) {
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
  w.Action("ChartCreate")->trigger();
  SetAtlasModalRunner({});
}

// Runs `act` on the file-management window once it is shown modally; it is closed afterwards.
void WhenFileManagerShown(std::function<void(FileManagerDialog&)> act) {
  QTimer::singleShot(0, [act] {
    if (!FileManagerExists() || !FileManagerWindow().isVisible()) return;
    FileManagerDialog& d = FileManagerWindow();
    act(d);
    if (d.isVisible()) d.reject();
  });
}

void ChooseInFileManager(const std::string& file, std::string* kind) {
  WhenFileManagerShown([file, kind](FileManagerDialog& d) {
    *kind = d.findChild<QLabel*>("FileType")->text().toStdString();
    const std::vector<std::string> names = d.FileNames();
    const auto at = std::find(names.begin(), names.end(), file);
    ASSERT_NE(at, names.end()) << file;
    d.SetSelectedIndex(static_cast<int>(at - names.begin()));
    d.findChild<QPushButton*>("OKButton")->click();
  });
}

void ClickRow(SelectionFileBox* box, int row) {
  const QPointF at = box->RowRect(row).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, box->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box, &press);
}

// Answers "Copy Image To..." with an output code.
void AnswerCopyDialog(int code) {
  QTimer::singleShot(0, [code] {
    auto* dialog = qobject_cast<CopyImageDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->ChooseCode(code);
    dialog->findChild<QPushButton*>("btnOK")->click();
  });
}

std::string ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

using test::TextPlaces;

DateTimeRecord Day(int d) { return DateTimeRecord{2025, 1, static_cast<std::uint8_t>(d), 0, 0, 0}; }
std::string HM(const DateTimeRecord& t) { return std::to_string(t.Hour) + ":" + (t.Minute < 10 ? "0" : "") + std::to_string(t.Minute); }

TEST_F(CalendarStartTest, MonthWeekDayPrintedAndExportedFromTheMenu) {
  std::string stop;
  InstallFeatures();  // as main.cpp does
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  QAction* calendar = w.Action("mnuCalendar");
  ASSERT_TRUE(calendar);
  EXPECT_FALSE(calendar->isEnabled());  // no chart yet
  CastLondonChart(w);
  ASSERT_EQ(w.GetChartCount(), 1);
  ASSERT_TRUE(calendar->isEnabled());

  calendar->trigger();
  CalendarWindow* cal = CalendarWindowInstance();
  ASSERT_NE(cal, nullptr);
  EXPECT_TRUE(cal->isVisible());
  EXPECT_EQ(cal->windowTitle(), "Calendar");
  calendar->trigger();  // a second command focuses the same window
  EXPECT_EQ(CalendarWindowInstance(), cal);
  EXPECT_EQ(CalSettings().GardenType, 0);  // a fresh settings file shows no gardening

  // Preferences: gardening by sign, the radix chart's own place and a fixed zone; the transiting
  // points and the progressions' aspect set are chosen in the file-management window.
  std::string points_kind, aspects_kind;
  QTimer::singleShot(0, [this, &points_kind, &aspects_kind] {
    auto* dialog = qobject_cast<CalendarOptionsDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->GardeningBox()->setChecked(true);
    dialog->LocationOption(1)->setChecked(true);
    for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
      if (box->text() == "Auto DST") box->setChecked(false);
    EXPECT_EQ(dialog->PointFiles()->FileName(0), "sunout");
    EXPECT_EQ(dialog->PointFiles()->FileName(2), "plan&ch");
    ChooseInFileManager("outers.trp", &points_kind);
    ClickRow(dialog->PointFiles(), 0);
    EXPECT_EQ(dialog->WorkSettings().TrPoints, "outers");
    EXPECT_EQ(dialog->PointFiles()->FileName(0), "outers");
    ChooseInFileManager("stars.asp", &aspects_kind);
    ClickRow(dialog->AspectFiles(), 1);
    EXPECT_EQ(dialog->WorkSettings().PrAspects, "stars");
    // Cancel in the file-management window keeps the row's file.
    WhenFileManagerShown([](FileManagerDialog& d) { d.findChild<QPushButton*>("CancelButton")->click(); });
    ClickRow(dialog->AspectFiles(), 0);
    EXPECT_EQ(dialog->WorkSettings().TrAspects, "standard");
    // A set with its 3-D aspects on is taken, with a note that the calendar ignores the option.
    std::string bytes = ReadAll(QString::fromStdString(AspectSetFilePath("standard")));
    ASSERT_GT(bytes.size(), 88u);
    bytes[86] = bytes[87] = '\xff';  // TrueBody on
    const std::string threed = AspectSetFilePath("standard").substr(0, AspectSetFilePath("standard").rfind('/') + 1) + "threed.asp";
    ASSERT_TRUE(WriteFileAtomically(threed, bytes, nullptr));
    const std::size_t before = boxes_->shown.size();
    std::string transit_kind;
    ChooseInFileManager("threed.asp", &transit_kind);
    ClickRow(dialog->AspectFiles(), 0);
    EXPECT_EQ(dialog->WorkSettings().TrAspects, "threed");
    ASSERT_EQ(boxes_->shown.size(), before + 1);
    EXPECT_NE(boxes_->shown.back().prompt.find("3D aspects option switched on"), std::string::npos);
    // Enter on the row the keyboard is on chooses as a click does.
    EXPECT_NE(transit_kind.find("Transiting Aspect Set"), std::string::npos) << transit_kind;
    ChooseInFileManager("standard.asp", &transit_kind);
    dialog->AspectFiles()->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(dialog->AspectFiles(), &enter);
    EXPECT_EQ(dialog->WorkSettings().TrAspects, "standard");
    test::Screenshot(*dialog, "calendar_options_files.png");
    dialog->findChild<QPushButton*>("btnOK")->click();
  });
  const std::string program_aspects = AspectManager().AspectFile();
  cal->Action("mnuOptSettings")->trigger();
  EXPECT_NE(points_kind.find("Transiting Points"), std::string::npos) << points_kind;
  EXPECT_NE(aspects_kind.find("Progressing Aspect Set"), std::string::npos) << aspects_kind;
  EXPECT_EQ(AspectManager().AspectFile(), program_aspects);  // the program's own set is back
  EXPECT_EQ(CalSettings().GardenType, 1);
  EXPECT_EQ(CalSettings().UserSelectedSettings, 1);
  EXPECT_TRUE(CalSettings().UseFixedTimeZone);
  EXPECT_EQ(CalSettings().TrPoints, "outers");
  EXPECT_EQ(CalSettings().PrAspects, "stars");

  cal->Action("mnuView2")->trigger();
  EXPECT_EQ(cal->View(), 2);
  cal->DateField()->setDate(QDate(2025, 1, 8));
  EXPECT_EQ(CalendarState().CachedEndDate.Day, 31);
  // The month's run asked for the chosen files.
  ASSERT_GT(CalendarState().CalendarRunSettings.size(), 1u);
  EXPECT_EQ(CalendarState().CalendarRunSettings.back().Request.SelectionFiles[0], "outers");
  EXPECT_EQ(CalendarState().CalendarRunSettings.back().Request.SelectionFiles[4], "stars");
  const int slot = cal->RadixSlot();
  ASSERT_GT(slot, 0);
  EXPECT_EQ(ChartTable(slot).Record.Details.Name, "London Client");
  test::Screenshot(*cal, "calendar_month.png");
  for (const QSize size : {QSize(800, 600), QSize(1600, 1000)}) {
    cal->resize(size);
    test::Screenshot(*cal, size.width() == 800 ? "calendar_month_800.png" : "calendar_month_full.png");
  }

  // A day box too small for its events marks the overflow inside the events' area: nothing is drawn
  // in the top band left of the day's number.
  for (int day = 1; day <= 31; ++day) {
    QImage box_image(200, 60, QImage::Format_RGB32);
    box_image.fill(Qt::white);
    {
      QPainter p(&box_image);
      QRect box(0, 0, 200, 60);
      DrawCalendarDayBox(p, slot, true, box, 60, Day(day), false, 0);
    }
    int ink = 0;
    for (int y = 0; y < 13; ++y)
      for (int x = 2; x <= 12; ++x) ink += qGray(box_image.pixel(x, y)) < 200;
    EXPECT_EQ(ink, 0) << "day " << day;
  }

  // The Moon of 6..12 January 2025 at London (universal time in winter).
  struct MoonCase {
    int day;
    const char* ingress;
    const char* void_start;
  } moon_cases[] = {{6, "", ""}, {7, "22:11", "21:15"}, {8, "", ""}, {9, "", "22:50"},
                    {10, "1:06", ""}, {11, "", ""}, {12, "4:24", "0:03"}};
  for (const MoonCase& c : moon_cases) {
    MoonDayRecord moon;
    FindMoonSignAndVoidForDay(slot, Day(c.day), 0, moon);
    EXPECT_EQ(moon.SignChanges ? HM(moon.IngressTime) : "", c.ingress) << c.day;
    EXPECT_EQ(moon.VoidStarts ? HM(moon.VoidStartTime) : "", c.void_start) << c.day;
  }
  MoonDayRecord seventh, twelfth;
  FindMoonSignAndVoidForDay(slot, Day(7), 0, seventh);
  FindMoonSignAndVoidForDay(slot, Day(12), 0, twelfth);
  EXPECT_EQ(seventh.VoidAspectPoint, 7);  // square Mars
  EXPECT_EQ(seventh.VoidAspectNumber, 4);
  EXPECT_EQ(twelfth.VoidAspectPoint, 11);  // square Neptune
  EXPECT_EQ(twelfth.VoidAspectNumber, 4);
  struct PhaseCase {
    int day;
    const char* time;
  } phase_cases[] = {{6, "23:56"}, {13, "22:26"}, {21, "20:30"}, {29, "12:35"}};
  for (const PhaseCase& c : phase_cases) {
    PhaseDayRecord phase;
    FindLunarPhaseForDay(slot, Day(c.day), 0, phase);
    ASSERT_TRUE(phase.PhaseChanges) << c.day;
    const DateTimeRecord& t = phase.PhaseTime;
    const int minutes = t.Hour * 60 + t.Minute;
    const int hours = std::stoi(c.time), mins = std::stoi(std::string(c.time).substr(3));
    EXPECT_LE(std::abs(minutes - (hours * 60 + mins)), 1) << c.day << " " << HM(t);
  }
  struct GardenCase {
    int day;
    const char* heading;
  } garden_cases[] = {{8, "Root"}, {13, "No Gardening"}, {22, "Weeding and Harvesting"}};
  for (const GardenCase& c : garden_cases) {
    MoonDayRecord moon;
    PhaseDayRecord phase;
    FindMoonSignAndVoidForDay(slot, Day(c.day), 0, moon);
    FindLunarPhaseForDay(slot, Day(c.day), 0, phase);
    EXPECT_EQ(GardenAdviceRow(CalSettings().GardenType, phase, moon).Heading, c.heading) << c.day;
  }
  // The drawn month registered the advice as pointer tips.
  bool earth_tip = false;
  for (const std::string& text : CalendarState().HotSpotTexts) earth_tip |= text.find("Earth sign") != std::string::npos;
  EXPECT_TRUE(earth_tip);
  // The pointer resting on a day's advice shows it in a balloon titled "Gardening Tip".
  auto* picture = cal->findChild<CalendarPicture*>("Picture1");
  ASSERT_NE(picture, nullptr);
  for (const auto& [box, value] : CalendarState().HotSpots) {
    if (value >= 0) continue;
    QMouseEvent move(QEvent::MouseMove, QPointF(box.center()), picture->mapToGlobal(QPointF(box.center())),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &move);
    break;
  }
  ASSERT_TRUE(picture->Tip().Exists());
  EXPECT_EQ(picture->Tip().Title(), "Gardening Tip");
  EXPECT_EQ(picture->Tip().Style(), BalloonTip::kBalloon);
  ASSERT_NE(picture->Tip().Window(), nullptr);
  EXPECT_TRUE(picture->Tip().Window()->isVisible());
  // The calendar's own pale green behind the tip's text.
  const QImage balloon = picture->Tip().Window()->grab().toImage();
  EXPECT_EQ(balloon.pixelColor(balloon.width() - 4, balloon.height() / 2), QColor(247, 252, 203));
  test::Screenshot(*picture->Tip().Window(), "calendar_gardening_balloon.png");
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), picture->mapToGlobal(QPointF(1, 1)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(picture, &press);
  EXPECT_FALSE(picture->Tip().Exists());

  // The month printed to a PDF.
  const QString pdf_path = QString::fromStdString(home()) + "month.pdf";
  QPrinter pdf(QPrinter::HighResolution);
  pdf.setOutputFormat(QPrinter::PdfFormat);
  pdf.setOutputFileName(pdf_path);
  ASSERT_TRUE(cal->PrintCalendar(&pdf));
  QFile printed(pdf_path);
  ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
  EXPECT_TRUE(printed.read(4) == "%PDF");
  EXPECT_GT(printed.size(), 2000);
  // File > Print asks through the program's print dialog, which names the calendar.
  std::string print_title, print_prompt;
  bool queue_on = true;
  auto* poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [&, poll] {
    if (!PrintWaitExists() || !ThePrintWait().isVisible()) return;
    poll->stop();
    poll->deleteLater();
    print_title = ThePrintWait().windowTitle().toStdString();
    print_prompt = ThePrintWait().Message();
    queue_on = ThePrintWait().findChild<QPushButton*>("QueueButton")->isEnabled();
    ThePrintWait().findChild<QPushButton*>("CancelButton")->click();
  });
  poll->start();
  cal->Action("mnuPrint")->trigger();
  EXPECT_EQ(print_title, "Print Calendar");
  EXPECT_EQ(print_prompt, "Send calendar to printer?");
  EXPECT_FALSE(queue_on);

  // The week of 6..12 January: no new calculation, the month's events cover it.
  cal->Action("mnuView1")->trigger();
  cal->DateField()->setDate(QDate(2025, 1, 9));
  EXPECT_EQ(cal->View(), 1);
  const int week_width = cal->width();
  test::Screenshot(*cal, "calendar_week.png");
  const QString ics_path = QString::fromStdString(home()) + "week.ics";
  cal->AskSavePath = [ics_path](const QString&, const QString& suggested, const QString&) {
    EXPECT_TRUE(suggested.endsWith("HY_Calendar.ics"));
    return ics_path;
  };
  cal->Action("mnuExpEvents1")->trigger();
  QFile ics(ics_path);
  ASSERT_TRUE(ics.open(QIODevice::ReadOnly));
  const std::string text = ics.readAll().toStdString();
  EXPECT_EQ(text.rfind("BEGIN:VCALENDAR\r\n", 0), 0u);
  const std::size_t void_at = text.find("SUMMARY:Moon goes void of course");
  ASSERT_NE(void_at, std::string::npos);
  EXPECT_NE(text.rfind("DTSTART:20250107T211500Z", void_at), std::string::npos);
  EXPECT_NE(text.find("DTSTART;VALUE=DATE:20250106\r\nDTEND;VALUE=DATE:20250107\r\n"), std::string::npos);
  EXPECT_NE(text.find("CATEGORIES:Halcyra\r\n"), std::string::npos);
  EXPECT_EQ(text.find("DTSTART;VALUE=DATE:20250113"), std::string::npos);  // the week ends on the 12th

  // The desktop calendar gets the same events through the file opener.
  QUrl opened;
  SetUrlOpener([&opened](const QUrl& url) {
    opened = url;
    return true;
  });
  // Its options ask the category label of the new entries; Cancel exports nothing.
  auto answer_options = [](const QString& label, bool ok) {
    QTimer::singleShot(0, [label, ok] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_TRUE(dialog && dialog->objectName() == "frmOutlook");
      dialog->findChild<QLineEdit*>("txtAddCategory")->setText(label);
      dialog->findChild<QPushButton*>(ok ? "btnOK" : "btnCancel")->click();
    });
  };
  answer_options("Never used", false);
  cal->Action("mnuExpEvents0")->trigger();
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_EQ(CalSettings().AddCategory, "Halcyra");
  answer_options("  Sky Diary ", true);
  cal->Action("mnuExpEvents0")->trigger();
  EXPECT_TRUE(opened.toLocalFile().endsWith(".ics"));
  EXPECT_EQ(CalSettings().AddCategory, "Sky Diary");
  {
    QFile sent(opened.toLocalFile());
    ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
    EXPECT_NE(sent.readAll().toStdString().find("CATEGORIES:Sky Diary\r\n"), std::string::npos);
  }
  // No calendar program takes the file: the user is told where the events were kept.
  SetUrlOpener([](const QUrl&) { return false; });
  const std::size_t boxes = boxes_->shown.size();
  answer_options("Sky Diary", true);
  boxes_->QueueAnswer(kIdNo);  // the folder is not wanted
  cal->Action("mnuExpEvents0")->trigger();
  ASSERT_EQ(boxes_->shown.size(), boxes + 1);
  const std::string kept = FolderPath(kFolderReports) + "HY_Calendar.ics";
  EXPECT_NE(boxes_->shown.back().prompt.find(kept), std::string::npos) << boxes_->shown.back().prompt;
  EXPECT_NE(ReadAll(QString::fromStdString(kept)).find("CATEGORIES:Sky Diary\r\n"), std::string::npos);
  SetUrlOpener([&opened](const QUrl& url) {
    opened = url;
    return true;
  });

  // The week's interpretations report: rich text for the word processor, the radix chart named,
  // the Moon's sign in the calendar's own words (not the transit file's, which speak to a person).
  cal->Action("mnuViewInterps")->trigger();
  ASSERT_TRUE(opened.toLocalFile().endsWith("calendar.rtf")) << opened.toLocalFile().toStdString();
  const std::string report = ReadAll(opened.toLocalFile());
  EXPECT_EQ(report.rfind("{\\rtf1", 0), 0u);
  EXPECT_NE(report.find("{\\ul {\\b HALCYRA INTERPRETATIONS}}"), std::string::npos);
  EXPECT_NE(report.find("London Client"), std::string::npos);
  EXPECT_NE(report.find("{\\b Calendar Events}"), std::string::npos);
  EXPECT_NE(report.find("{\\i Event: Moon in Aries}"), std::string::npos);
  EXPECT_NE(report.find("The Moon in Aries"), std::string::npos);  // the text names the Moon by its long name
  EXPECT_NE(report.find("People want to act"), std::string::npos);
  EXPECT_EQ(report.find("may feel eager to"), std::string::npos);
  EXPECT_TRUE(report.ends_with("\\par }\r\n"));

  // Copies of the picture: a PDF file, an SVG sent by mail, the clipboard.
  const QString copy_pdf = QString::fromStdString(home()) + "week_copy.pdf";
  cal->AskSavePath = [copy_pdf](const QString&, const QString& suggested, const QString&) {
    EXPECT_TRUE(suggested.endsWith("HYCalendar.pdf"));
    return copy_pdf;
  };
  AnswerCopyDialog(9);  // a PDF file
  cal->Action("mnuCopySend")->trigger();
  EXPECT_EQ(ReadAll(copy_pdf).substr(0, 4), "%PDF");
  static std::vector<std::string> mailed;
  mailed.clear();
  SetMailLauncher([](const std::vector<std::string>& arguments, std::string&) {
    mailed = arguments;
    return true;
  });
  const QString copy_gif = QString::fromStdString(home()) + "week_copy.gif";
  cal->AskSavePath = [copy_gif](const QString&, const QString&, const QString&) { return copy_gif; };
  AnswerCopyDialog(8);  // a GIF by e-mail
  cal->Action("mnuCopySend")->trigger();
  ASSERT_FALSE(mailed.empty());
  EXPECT_EQ(mailed.back(), copy_gif.toStdString());
  EXPECT_EQ(ReadAll(copy_gif).substr(0, 4), "GIF8");
  // A copy that cannot be written is not mailed.
  mailed.clear();
  const std::size_t messages = boxes_->shown.size();
  cal->AskSavePath = [this](const QString&, const QString&, const QString&) {
    return QString::fromStdString(home()) + "no such folder/week.pdf";
  };
  AnswerCopyDialog(10);  // a PDF by e-mail
  cal->Action("mnuCopySend")->trigger();
  EXPECT_TRUE(mailed.empty());
  EXPECT_EQ(boxes_->shown.size(), messages + 1);
  AnswerCopyDialog(2);  // the clipboard's vector picture
  cal->Action("mnuCopySend")->trigger();
  const QMimeData* clip = QApplication::clipboard()->mimeData();
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(clip->hasImage());
  EXPECT_NE(clip->data("image/svg+xml").indexOf("<svg"), -1);

  cal->Action("mnuView0")->trigger();
  EXPECT_EQ(cal->View(), 0);
  // Each view opens at its own size: the day a narrow column, not the week's wide band.
  EXPECT_LT(cal->width(), week_width);
  EXPECT_GE(cal->width(), cal->minimumWidth());
  test::Screenshot(*cal, "calendar_day.png");
  cal->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(CalendarWindowInstance(), nullptr);
}

// Each view opens, on a fresh home, at its own size and place: the day a column of 4605 x 5385
// twips (widened to its minimum of 320 pixels) centred across the screen, the week a band 4905
// twips high (raised to its minimum of 350 pixels) across the whole width at the left edge, the month the whole screen from its top left corner. The day's narrow column shows
// the three view buttons whole, with the date controls right after the third.
// Every text of a month's day boxes stays inside its box at a small, a middle and a large screen's
// size: the phase lines with their times and places, the eclipse lines, the gardening advice and
// the event lines at each font size, with and without exact times.
TEST_F(CalendarStartTest, MonthTextStaysInsideItsDayBoxes) {
  CalendarWindow* cal = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartWithCalendarOfLondon(cal));
  cal->Action("mnuView2")->trigger();
  auto* picture = cal->findChild<CalendarPicture*>();
  ASSERT_NE(picture, nullptr);
  const int slot = cal->RadixSlot();
  ASSERT_GT(slot, 0);
  // March 2025 with its two eclipses and two days folded into the first row; December 2026.
  Clock24Hour() = false;
  CalSettings().GardenType = 1;
  const DateTimeRecord months[] = {{2025, 3, 1, 0, 0, 0}, {2026, 12, 1, 0, 0, 0}};
  struct Case {
    QSize window;
    int font_size;
    bool exact_times;
  } cases[] = {{{800, 600}, 1, false}, {{800, 600}, 2, true}, {{1280, 800}, 1, false},
               {{1280, 800}, 2, true}, {{1920, 1080}, 0, false}, {{1920, 1080}, 2, true}};
  for (const DateTimeRecord& month : months) {
    for (const Case& c : cases) {
      cal->resize(c.window);
      QCoreApplication::processEvents();
      CalSettings().FontSizeIndex = c.font_size;
      CalSettings().ExactTimes = c.exact_times;
      TextPlaces page(picture->size());
      {
        QPainter p(&page);
        CalendarOutput out;
        out.Mode = kCalScreen;
        out.Painter = &p;
        out.Area = QRect(QPoint(0, 0), picture->size());
        ShowCalendarMonth(slot, month, out);
      }
      const std::string where = std::to_string(month.Month) + "/" + std::to_string(month.Year) + " at " +
                                std::to_string(c.window.width()) + "x" + std::to_string(c.window.height()) + ", size " +
                                std::to_string(c.font_size) + (c.exact_times ? ", exact times" : "");
      bool third_quarter = false, eclipse = false;
      for (const TextPlaces::Text& t : page.Texts) {
        third_quarter = third_quarter || t.Words.startsWith("Third Quarter");
        eclipse = eclipse || t.Words.contains("Eclipse");
        // The outline is drawn one pixel left of and above the box, over the box's right and bottom edge.
        const QRectF inside = QRectF(t.Cell).adjusted(-0.5, -0.5, 1.5, 1.5);
        EXPECT_TRUE(inside.contains(t.Rect)) << where << ": \"" << t.Words.toStdString() << "\" at ("
                                               << t.Rect.left() << "," << t.Rect.top() << ")-(" << t.Rect.right() << ","
                                               << t.Rect.bottom() << ") in box (" << t.Cell.left() << "," << t.Cell.top()
                                               << ")-(" << t.Cell.right() << "," << t.Cell.bottom() << ")";
      }
      // An event line's type text ("Tr-Na") and the comma before a short entry have their own room:
      // the point glyphs after them and the entry before them keep clear (their ink may touch).
      auto own_room = [](const TextPlaces::Text& t) { return t.Words.startsWith("Tr-") || t.Words == ","; };
      for (std::size_t i = 0; i < page.Texts.size(); ++i) {
        for (std::size_t j = i + 1; j < page.Texts.size(); ++j) {
          const TextPlaces::Text &a = page.Texts[i], &b = page.Texts[j];
          if (a.Cell != b.Cell || !(own_room(a) || own_room(b))) continue;
          const QRectF common =
              a.Rect.adjusted(0.5, 0.5, -0.5, -0.5).intersected(b.Rect.adjusted(0.5, 0.5, -0.5, -0.5));
          EXPECT_TRUE(common.isEmpty()) << where << ": \"" << b.Words.toStdString() << "\" at (" << b.Rect.left()
                                        << "," << b.Rect.top() << ") over \"" << a.Words.toStdString() << "\" at ("
                                        << a.Rect.left() << "," << a.Rect.top() << ")-(" << a.Rect.right() << ","
                                        << a.Rect.bottom() << ")";
        }
      }
      EXPECT_TRUE(third_quarter) << where;
      EXPECT_EQ(eclipse, month.Month == 3) << where;
    }
  }
}

TEST_F(CalendarStartTest, EachViewOpensAtItsOwnSizeAndPlace) {
  CalendarWindow* cal = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartWithCalendarOfLondon(cal));
  ASSERT_EQ(cal->View(), 0);
  QCoreApplication::processEvents();
  const QRect free = cal->screen()->availableGeometry();
  // The window with the window manager's frame round it (none on this display: the room the
  // program leaves for one).
  auto outer = [cal] {
    return cal->frameGeometry() != cal->geometry() ? cal->frameGeometry() : FrameAllowedRound(cal->geometry());
  };
  EXPECT_EQ(cal->size(), QSize(320, 359));
  EXPECT_LE(std::abs(outer().center().x() - free.center().x()), 1) << outer().x();

  auto* toolbar = cal->findChild<QToolBar*>("Toolbar1");
  ASSERT_NE(toolbar, nullptr);
  auto* overflow = toolbar->findChild<QToolButton*>("qt_toolbar_ext_button");
  EXPECT_TRUE(!overflow || !overflow->isVisible()) << "the toolbar hides buttons behind its \u00bb";
  int third_right = 0;
  for (const char* name : {"Btn000", "Btn001", "Btn002"}) {
    QAction* button = cal->findChild<QAction*>(name);
    ASSERT_NE(button, nullptr) << name;
    QWidget* shown = toolbar->widgetForAction(button);
    ASSERT_TRUE(shown && shown->isVisible()) << name;
    third_right = shown->mapTo(cal, QPoint(shown->width(), 0)).x();
  }
  QWidget* minus = cal->findChild<QWidget*>("btnChangeDay0");
  QWidget* plus = cal->findChild<QWidget*>("btnChangeDay1");
  EXPECT_GE(minus->mapTo(cal, QPoint(0, 0)).x(), third_right);
  EXPECT_LE(plus->mapTo(cal, QPoint(plus->width(), 0)).x(), cal->width());

  // As wide (and, for the month, as high) as the screen leaves room for the window and the frame
  // allowed round it.
  const QSize allowance = WindowFrameAllowance();
  cal->Action("mnuView1")->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(outer().left(), free.left());
  EXPECT_GE(outer().width(), free.width() - allowance.width());
  EXPECT_LE(outer().right(), free.right());
  EXPECT_EQ(cal->height(), 350);

  cal->Action("mnuView2")->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(outer().topLeft(), free.topLeft());
  EXPECT_GE(outer().width(), free.width() - allowance.width());
  EXPECT_GE(outer().height(), free.height() - allowance.height());
  EXPECT_TRUE(free.contains(outer()));
  cal->close();
}

// A date typed into the date box is taken once, when the typing ends (Enter or the focus leaving
// the box), read whole by the program's date parser; a date that does not exist is refused with
// the date message and the box shows the date in use again. The arrows and the drop-down calendar
// still change the date at once.
TEST_F(CalendarStartTest, ADateTypedIntoTheBoxIsTakenOnceWhenTheTypingEnds) {
  CalendarWindow* cal = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartWithCalendarOfLondon(cal));
  DateOrderMonthFirst() = false;  // the user's date order: day first
  QDateEdit* box = cal->DateField();
  cal->SetViewDate(DateTimeRecord{2026, 12, 16, 0, 0, 0});
  int changes = 0;
  QObject::connect(box, &QDateEdit::dateChanged, cal, [&changes] { ++changes; });
  struct Typed {
    const char* text;
    bool by_enter;  // else by leaving the box
    QDate taken;    // invalid: refused
  };
  for (const Typed& t : {Typed{"1 Mar 2027", true, QDate(2027, 3, 1)}, Typed{"15 3 2027", false, QDate(2027, 3, 15)},
                         Typed{"31 Feb 2027", true, QDate()}}) {
    SCOPED_TRACE(t.text);
    const QDate before = box->date();
    const std::size_t boxes = boxes_->shown.size();
    changes = 0;
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, t.text);
    EXPECT_EQ(changes, 0) << "the date changed while it was typed";
    EXPECT_EQ(box->text(), QString(t.text));
    if (t.by_enter) {
      QTest::keyClick(box, Qt::Key_Return);
    } else {
      // The focus leaves the box (Tab, or a click elsewhere), as the window system tells it.
      QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
      QApplication::sendEvent(box, &leave);
    }
    if (t.taken.isValid()) {
      EXPECT_EQ(changes, 1);
      EXPECT_EQ(box->date(), t.taken);
      EXPECT_EQ(boxes_->shown.size(), boxes);
    } else {
      EXPECT_EQ(changes, 0);
      EXPECT_EQ(box->date(), before);
      ASSERT_EQ(boxes_->shown.size(), boxes + 1);
      EXPECT_EQ(boxes_->shown.back().title, "Error in Date");
    }
    EXPECT_EQ(box->text(), box->locale().toString(box->date(), box->displayFormat()));
    EXPECT_EQ(QDate(cal->ViewDate().Year, cal->ViewDate().Month, cal->ViewDate().Day), box->date());
  }

  // The arrow steps the date at once, one change a press; so does a day chosen in the drop-down.
  changes = 0;
  const QDate stepped_from = box->date();
  QTest::keyClick(box, Qt::Key_Up);
  EXPECT_EQ(changes, 1);
  EXPECT_NE(box->date(), stepped_from);
  EXPECT_EQ(QDate(cal->ViewDate().Year, cal->ViewDate().Month, cal->ViewDate().Day), box->date());
  changes = 0;
  emit box->calendarWidget()->clicked(QDate(2027, 4, 2));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(box->date(), QDate(2027, 4, 2));
  EXPECT_EQ(QDate(cal->ViewDate().Year, cal->ViewDate().Month, cal->ViewDate().Day), QDate(2027, 4, 2));
  cal->close();
}

// A month's events are calculated under the "Calendar Progress" panel; its Cancel stops the run at
// the next step, the panel goes and the calendar and the program's current chart stay in use, a
// stopped month being calculated again when it is shown next.
TEST_F(CalendarStartTest, CancelInTheProgressPanelStopsTheMonthAndTheWindowStaysInUse) {
  std::string stop;
  InstallFeatures();
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  CastLondonChart(*window_);
  window_->Action("mnuCalendar")->trigger();
  CalendarWindow* cal = CalendarWindowInstance();
  ASSERT_NE(cal, nullptr);
  cal->SetViewDate(DateTimeRecord{2025, 1, 1, 0, 0, 0});
  cal->Action("mnuView2")->trigger();

  // The engine yields after every step: the first yield that finds the panel up presses Cancel.
  int panels_seen = 0;
  bool press = true;
  SetSearchYield([&] {
    CalendarProgressPanel* panel = CalendarProgressPanelInstance();
    if (!panel || !panel->isVisible()) return;
    if (++panels_seen > 1 || !press) return;
    EXPECT_EQ(panel->windowTitle(), "Calendar Progress");
    EXPECT_EQ(panel->size(), QSize(433, 80));
    EXPECT_EQ(panel->CancelButton()->text(), "&Cancel");
    EXPECT_LT(panel->Bar()->value(), 100);
    test::Screenshot(*panel, "calendar_progress.png");
    panel->CancelButton()->click();
  });
  const int current = CurrentChart();
  const int current_id = ChartTable(current).ChartId;
  cal->ChangeDay(1);  // February: not calculated yet
  ASSERT_GE(panels_seen, 1);
  // The program is still on its chart (the dynamic reports and the chart views ask for one).
  EXPECT_EQ(CurrentChart(), current);
  EXPECT_EQ(ChartTable(CurrentChart()).ChartId, current_id);
  const int stopped_lines = DynamicReport(kCalendarRequestKind).TranLines();
  EXPECT_EQ(CalendarProgressPanelInstance(), nullptr);
  EXPECT_FALSE(CancelRequested());
  EXPECT_TRUE(cal->isVisible());
  EXPECT_TRUE(cal->isEnabled());

  // Shown again, the stopped month is calculated in full.
  panels_seen = 0;
  press = false;
  cal->RefreshCalendar();
  EXPECT_GE(panels_seen, 1);
  EXPECT_GT(DynamicReport(kCalendarRequestKind).TranLines(), stopped_lines);
  EXPECT_EQ(CalendarProgressPanelInstance(), nullptr);
  SetSearchYield([] { QCoreApplication::processEvents(); });

  // A fraction beyond the end shows 100 percent.
  CalendarProgressPanel panel;
  panel.SetFraction(1.7);
  EXPECT_EQ(panel.Bar()->value(), 100);
  panel.SetFraction(0.999);
  EXPECT_EQ(panel.Bar()->value(), 99);
  cal->close();
}

// The screen's colour scheme chosen with a dark background: the calendar's picture is drawn on
// that background with its lines and texts in the background's contrast colour, as the charts are;
// a printed calendar stays black on white.
class SecondLookCalendarStartTest : public CalendarStartTest {};

TEST_F(SecondLookCalendarStartTest, ADarkScreenBackgroundCarriesTheCalendarAsItDoesTheCharts) {
  CalendarWindow* cal = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartWithCalendarOfLondon(cal));
  ColourScheme dark;
  LoadColourScheme(dark, 0, "Dark Background");
  ASSERT_LT(std::max({dark.BackColor & 0xFFu, (dark.BackColor >> 8) & 0xFFu, (dark.BackColor >> 16) & 0xFFu}), 128u);
  ApplyColourScheme(dark, 0);
  const QColor ground(dark.BackColor & 0xFF, (dark.BackColor >> 8) & 0xFF, (dark.BackColor >> 16) & 0xFF);
  auto* picture = cal->findChild<CalendarPicture*>();
  ASSERT_NE(picture, nullptr);
  for (const char* view : {"mnuView0", "mnuView2"}) {
    cal->Action(view)->trigger();
    QCoreApplication::processEvents();
    const QImage image = picture->Image();
    ASSERT_FALSE(image.isNull()) << view;
    int on_ground = 0, white = 0, black = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c == ground) ++on_ground;
        else if (c == Qt::white) ++white;
        else if (c == Qt::black) ++black;
      }
    const int all = image.width() * image.height();
    EXPECT_GT(on_ground, all / 2) << view << ": the picture is not on the background colour";
    EXPECT_GT(white, 20) << view << ": no text or line in the contrast colour";
    // Black is left only in the Moon's shadow.
    EXPECT_LT(black, all / 100) << view;
  }
  // On paper the calendar is black on white whatever the screen shows.
  QImage paper(1000, 700, QImage::Format_RGB32);
  paper.fill(Qt::white);
  {
    QPainter p(&paper);
    CalendarOutput out;
    out.Mode = kCalPrinter;
    out.Painter = &p;
    out.Area = paper.rect();
    ShowCalendarMonth(cal->RadixSlot(), DateTimeRecord{2025, 1, 1, 0, 0, 0}, out);
  }
  int ground_on_paper = 0, black_on_paper = 0;
  for (int y = 0; y < paper.height(); ++y)
    for (int x = 0; x < paper.width(); ++x) {
      const QColor c = paper.pixelColor(x, y);
      ground_on_paper += c == ground;
      black_on_paper += c == Qt::black;
    }
  EXPECT_EQ(ground_on_paper, 0);
  EXPECT_GT(black_on_paper, 1000);
  cal->close();
  ColourScheme light;
  LoadColourScheme(light, 0, "Light Background");
  ApplyColourScheme(light, 0);
}

// The Moon's sign ingress of a calendar day is timed in the radix chart's zodiac whatever the
// program's default zodiac: a tropical chart under a sidereal default keeps its tropical ingress,
// and a sidereal chart gets its own (Lahiri: the Moon enters Aries at 12:20 UT on 7 January 2025).
TEST_F(SecondLookCalendarStartTest, TheMoonsIngressIsInTheChartsZodiacWhateverTheDefault) {
  CalendarWindow* cal = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartWithCalendarOfLondon(cal));
  const int slot = cal->RadixSlot();
  ASSERT_GT(slot, 0);
  const int kept_default = CalcOptions().Ayanamsa;
  const std::uint8_t kept_zodiac = ChartTable(slot).Record.Zodiac;
  struct Case {
    int chart_zodiac, default_zodiac, day;
    const char* ingress;
  } cases[] = {{1, 1, 7, "22:11"}, {1, 3, 7, "22:11"}, {1, 3, 10, "1:06"}, {1, 3, 12, "4:24"},
               {3, 1, 7, "12:20"}, {3, 3, 7, "12:20"}};
  for (const Case& c : cases) {
    ChartTable(slot).Record.Zodiac = static_cast<std::uint8_t>(c.chart_zodiac);
    CalcOptions().Ayanamsa = c.default_zodiac;
    ClearVoidOfCourseCache();
    MoonDayRecord moon;
    FindMoonSignAndVoidForDay(slot, Day(c.day), 0, moon);
    ASSERT_TRUE(moon.SignChanges) << c.chart_zodiac << " " << c.default_zodiac << " " << c.day;
    const int minutes = moon.IngressTime.Day == c.day ? moon.IngressTime.Hour * 60 + moon.IngressTime.Minute : -9999;
    const int wanted = std::stoi(c.ingress) * 60 + std::stoi(std::string(c.ingress).substr(std::string(c.ingress).find(':') + 1));
    EXPECT_LE(std::abs(minutes - wanted), 2) << "chart zodiac " << c.chart_zodiac << ", default " << c.default_zodiac
                                              << ", day " << c.day << ": " << HM(moon.IngressTime) << " on day "
                                              << int(moon.IngressTime.Day);
  }
  ChartTable(slot).Record.Zodiac = kept_zodiac;
  CalcOptions().Ayanamsa = kept_default;
  cal->close();
}

// Escape and the title bar's close button on "Calendar Progress" ask for the stop as Cancel does:
// the panel does not go away while the month is calculated on unseen.
TEST_F(SecondLookCalendarStartTest, EscapeOrClosingTheProgressPanelStopsTheRunAsCancelDoes) {
  CalendarWindow* cal = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartWithCalendarOfLondon(cal));
  cal->SetViewDate(DateTimeRecord{2025, 1, 1, 0, 0, 0});
  cal->Action("mnuView2")->trigger();
  for (const bool by_escape : {true, false}) {
    SCOPED_TRACE(by_escape ? "Escape" : "close");
    int panels_seen = 0;
    SetSearchYield([&] {
      CalendarProgressPanel* panel = CalendarProgressPanelInstance();
      if (!panel || !panel->isVisible() || ++panels_seen > 1) return;
      if (by_escape) QTest::keyClick(panel, Qt::Key_Escape);
      else panel->close();
    });
    cal->ChangeDay(1);  // the next month: not calculated yet
    SetSearchYield([] { QCoreApplication::processEvents(); });
    ASSERT_GE(panels_seen, 1);
    EXPECT_EQ(CalendarProgressPanelInstance(), nullptr);
    EXPECT_FALSE(CancelRequested());
    const int stopped_lines = DynamicReport(kCalendarRequestKind).TranLines();
    cal->RefreshCalendar();  // a stopped month is calculated again in full
    EXPECT_LT(stopped_lines, DynamicReport(kCalendarRequestKind).TranLines());
  }
  cal->close();
}

}  // namespace
}  // namespace hy
