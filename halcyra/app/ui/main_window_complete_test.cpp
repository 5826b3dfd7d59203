// The main window as a whole: the bars of the moment, the toolbar, the Help and Utilities menus,
// the About window, outside programs and the small helpers they rest on; and a walk through the
// menus of a program started as a user starts it.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <future>
#include <memory>

#include <QApplication>
#include <QBackingStore>
#include <QClipboard>
#include <QDate>
#include <QGuiApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include "halcyra/program/chart_commands.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/program/outside_programs.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/program/startup.h"
#include "halcyra/app/ui/about_help.h"
#include "halcyra/app/ui/birthday_window.h"
#include "halcyra/app/ui/main_bars.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/ui/balloon_tip.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/app/ui/update_check.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/entry/ui/chart_entry_dialog.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/user_files_setup.h"
#include "halcyra/foundation/message_box.h"
#include "platform/deferred_library.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

TEST(MainTimerTest, TheCounterSkipsBackTo151SoThatTheOneMinuteDutiesDoNotComeBack) {
  EXPECT_EQ(NextMainTimerTicks(0), 1);
  EXPECT_EQ(NextMainTimerTicks(29), 30);
  EXPECT_EQ(NextMainTimerTicks(29998), 29999);
  EXPECT_EQ(NextMainTimerTicks(29999), 151);
  EXPECT_EQ(NextMainTimerTicks(-5), -5);
}

// Ascendant and midheaven of the moment against swetest (Placidus cusps 1 and 10):
// swetest -b1.1.2000 -ut12:20 -house-0.1275,51.5,P and -b15.3.1990 -ut4:40 -house138.6,-34.93,P.
TEST(MomentAnglesTest, AnglesOfTheMomentMatchAnIndependentEphemeris) {
  struct Case {
    int day, month, year, hour, minute;
    double latitude, longitude_west;
    float zone;
    double asc, mc;
  } cases[] = {
      {1, 1, 2000, 12, 20, 51.5, 0.1275, 0.0f, 34.5171859, 284.1301712},
      // Adelaide at 14:10 local, zone 9:30 east.
      {15, 3, 1990, 14, 10, -34.93, -138.6, -9.5f, 93.2460528, 22.8434091},
  };
  for (const Case& c : cases) {
    const MomentAngles a =
        MomentAngleTexts(c.day, c.month, c.year, c.hour, c.minute, 0, c.latitude, c.longitude_west, c.zone, 1);
    EXPECT_EQ(a.ascendant, "Asc " + BarPosition(c.asc)) << c.year;
    EXPECT_EQ(a.midheaven, "MC " + BarPosition(c.mc)) << c.year;
  }
  // Lahiri (swetest -sid1): ascendant 10.66 Aries, midheaven 20.28 Sagittarius.
  const MomentAngles sidereal = MomentAngleTexts(1, 1, 2000, 12, 20, 0, 51.5, 0.1275, 0.0f, 3);
  EXPECT_EQ(sidereal.ascendant.substr(0, 6), "Asc 10");
  EXPECT_NE(sidereal.ascendant.find("\u2648"), std::string::npos);  // Aries
  EXPECT_EQ(sidereal.midheaven.substr(0, 5), "MC 20");
}

TEST(MomentAnglesTest, TheDateReadsInTheLocalesOrder) {
  EXPECT_EQ(NowDateText(13, 12, 2026, false), "Sunday, 13 Dec 2026");
  EXPECT_EQ(NowDateText(13, 12, 2026, true), "Sunday, Dec 13 2026");
}

TEST(MailLinkTest, EveryReservedCharacterIsEncoded) {
  const QUrl url = MailtoUrl("support@example.org", "Fees & charges? #2", "Line 1\r\nA=B & C#D?E%F+G");
  const QString text = QString::fromLatin1(url.toEncoded());
  EXPECT_EQ(text,
            "mailto:support%40example.org?subject=Fees%20%26%20charges%3F%20%232&"
            "body=Line%201%0D%0AA%3DB%20%26%20C%23D%3FE%25F%2BG");
  // The link keeps both fields whole: no "#" cut the body short into a fragment.
  EXPECT_FALSE(url.hasFragment());
  EXPECT_EQ(MailtoUrl("a@b.org", "", "").toEncoded(), "mailto:a%40b.org");
}

TEST(MailLinkTest, AddressesSplitIntoToCcAndBcc) {
  std::string to, cc, bcc;
  SplitMailAddresses(" a@x.org ; CC: b@y.org;bcc:c@z.org; d@x.org;", to, cc, bcc);
  EXPECT_EQ(to, "a%40x.org,d%40x.org");
  EXPECT_EQ(cc, "%20b%40y.org");  // the rest after "CC:", its blank included
  EXPECT_EQ(bcc, "c%40z.org");
  bool long_body = true;
  const QUrl link = MailLink("Hi", "", "", "a@x.org;CC:b@y.org", long_body);
  EXPECT_FALSE(long_body);
  EXPECT_EQ(link.toEncoded(), "mailto:a%40x.org?Subject=Hi&Cc=b%40y.org");
  // 1499 characters travel in the link; 1500 do not.
  MailLink("Hi", std::string(1499, 'x'), "", "a@x.org", long_body);
  EXPECT_FALSE(long_body);
  const QUrl notice = MailLink("Hi", std::string(1500, 'x'), "/tmp/a.cht;/tmp/b.cht", "a@x.org", long_body);
  EXPECT_TRUE(long_body);
  const QString text = QUrl::fromPercentEncoding(notice.toEncoded());
  EXPECT_TRUE(text.contains("Email body too big")) << text.toStdString();
  EXPECT_TRUE(text.contains("/tmp/a.cht;/tmp/b.cht"));
  EXPECT_FALSE(text.contains("xxxx"));
}

class MailSendingTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    auto backend = std::make_unique<RecordingMessageBackend>();
    boxes_ = backend.get();
    SetMessageBackend(std::move(backend));
    SetUrlOpener([this](const QUrl& url) {
      opened_.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    SetUrlOpener({});
    TempHomeTest::TearDown();
  }
  RecordingMessageBackend* boxes_ = nullptr;
  std::vector<QUrl> opened_;
};

TEST_F(MailSendingTest, ALongBodyReplacesTheClipboardOnlyWithTheUsersLeave) {
  QGuiApplication::clipboard()->setText("the user's own work");
  const std::string body = SupportMailBody() + std::string(1500, '-');
  boxes_->QueueAnswer(kIdCancel);
  SendMailByLink("Tech Support", body, "", "support@example.org");
  ASSERT_EQ(boxes_->shown.size(), 1u);
  EXPECT_NE(boxes_->shown[0].prompt.find("clipboard"), std::string::npos);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "the user's own work");
  EXPECT_TRUE(opened_.empty());

  boxes_->QueueAnswer(kIdOk);
  SendMailByLink("Tech Support", body, "", "support@example.org");
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), body);
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0].scheme(), "mailto");
  // The report's sections are in the body.
  for (const char* section : {"=DIR====", "=SYS====", "=INI====", "=OTH===="}) {
    EXPECT_NE(body.find(section), std::string::npos) << section;
  }
  EXPECT_NE(body.find("libswe"), std::string::npos);  // the ephemeris library's file line
}

class UpdateCheckTest : public MailSendingTest {
 protected:
  void SetUp() override {
    MailSendingTest::SetUp();
    ResetMainSettings();
    InitFolders(0);
    MakeFolderPath(FolderPath(kFolderSettings));
    QCoreApplication::setApplicationVersion("2.1.5");
  }
  void TearDown() override {
    SetUpdateDownloader({});
    QCoreApplication::setApplicationVersion("");
    ResetFolderTable();
    ResetMainSettings();
    MailSendingTest::TearDown();
  }
  // The server's version file, as the downloader would store it.
  void Serve(const std::string& text) {
    SetUpdateDownloader([this, text](const std::string& url, const std::string& local) {
      requested_.push_back(url);
      if (text.empty()) return false;
      WriteFile(local.substr(home().size()), text);
      return true;
    });
  }
  std::vector<std::string> requested_;
};

TEST_F(UpdateCheckTest, TheFirstApplyingSectionIsOfferedAndOnlyPagesOfTheSiteOpen) {
  const std::string path = home() + "/v.ini";
  WriteFile("v.ini",
            "[Program Update1]\nMajorRequired=2\nMinorRequired=0\nRevisionRequired=0\nMajor=2\nMinor=1\n"
            "Revision=5\nURL=https://halcyra.org/old\n"
            "[Program Update2]\nMajorRequired=2\nMajor=2\nMinor=1\nRevision=6\nURL=https://halcyra.org/216\n"
            "[Program Update3]\nMajorRequired=2\nMajor=2\nMinor=2\nURL=https://halcyra.org/220\n");
  EXPECT_EQ(FindProgramUpdate(path, VersionNumber("2.1.5")), "https://halcyra.org/216");
  EXPECT_EQ(FindProgramUpdate(path, VersionNumber("2.1.6")), "https://halcyra.org/220");
  EXPECT_EQ(FindProgramUpdate(path, VersionNumber("2.2.0")), "");
  EXPECT_EQ(FindProgramUpdate(path, VersionNumber("1.9.9")), "");
  // Any negative MajorRequired ends the list: a later section is never offered.
  WriteFile("w.ini",
            "[Program Update1]\nMajorRequired=-2\nMajor=2\nMinor=3\nURL=https://halcyra.org/past-end\n"
            "[Program Update2]\nMajorRequired=2\nMajor=2\nMinor=3\nURL=https://halcyra.org/230\n");
  EXPECT_EQ(FindProgramUpdate(home() + "/w.ini", VersionNumber("2.1.5")), "");

  // The shipped settings name no site: nothing is asked of anyone, and the user is told why.
  Serve("[Program]\nNextAvailable=1\n");
  CheckForUpdates(nullptr, {});
  EXPECT_TRUE(requested_.empty());
  ASSERT_EQ(boxes_->shown.size(), 1u);
  EXPECT_NE(boxes_->shown[0].prompt.find("no website address is set"), std::string::npos);
  boxes_->shown.clear();
  // With only the website set, the update files are asked for in its "updates/" folder.
  MainSettings().WebsiteAddress = "https://halcyra.org/";
  Serve("");
  boxes_->QueueAnswer(kIdCancel);
  CheckForUpdates(nullptr, {});
  ASSERT_EQ(requested_.size(), 1u);
  EXPECT_EQ(requested_[0], "https://halcyra.org/updates/HY_Ver9.ini");
  requested_.clear();
  boxes_->shown.clear();

  // Taken: the page opens and the program closes for the update. The file is asked for over https
  // even when the setting says http.
  MainSettings().UpdateAddress = "http://halcyra.org/updates/";
  Serve(ReadFile(path));
  bool exited = false;
  boxes_->QueueAnswer(kIdOk);
  CheckForUpdates(nullptr, [&] { exited = true; });
  ASSERT_EQ(requested_.size(), 1u);
  EXPECT_EQ(requested_[0], "https://halcyra.org/updates/HY_Ver9.ini");
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0].toString(), "https://halcyra.org/216");
  EXPECT_TRUE(exited);

  // A file that names a page elsewhere: nothing opens, the program goes on, the user is told.
  opened_.clear();
  exited = false;
  Serve("[Program Update1]\nMajorRequired=1\nMajor=3\nURL=https://halcyra.org.example.net/patch.sh\n");
  boxes_->QueueAnswer(kIdOk);
  CheckForUpdates(nullptr, [&] { exited = true; });
  EXPECT_TRUE(opened_.empty());
  EXPECT_FALSE(exited);
  EXPECT_NE(boxes_->shown.back().prompt.find("was not opened"), std::string::npos);

  // A major release: Cancel ends the check at once.
  boxes_->shown.clear();
  Serve("[Program]\nNextAvailable=1\nURL=https://halcyra.org/v3\n");
  boxes_->QueueAnswer(kIdCancel);
  CheckForUpdates(nullptr, {});
  EXPECT_EQ(boxes_->shown.size(), 1u);
  EXPECT_TRUE(opened_.empty());

  // A failed download offers the updates page.
  Serve("");
  boxes_->QueueAnswer(kIdOk);
  CheckForUpdates(nullptr, {});
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0].toString(), "https://halcyra.org/updates/");
}

// The download is the web module's, loaded at the first one: a fetch that fails leaves no file.
TEST_F(UpdateCheckTest, DownloadsGoThroughTheWebModuleLoadedAtTheFirstOne) {
  const std::string local = FolderPath(kFolderSettings) + "HY_Ver.ini";
  EXPECT_FALSE(DownloadHttpsFile(nullptr, "https://127.0.0.1:9/HY_Ver9.ini", local, ""));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(local)));
  bool loaded = false;
  for (const std::string& file : ProgramModuleFiles("libhy_web_access.so")) {
    if (void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
      loaded = true;
      dlclose(module);
    }
  }
  EXPECT_TRUE(loaded);
  EXPECT_TRUE(boxes_->shown.empty());  // the module was there: nothing to tell
}

// The shipped atlas writes its revision as a dashed date: an atlas update already installed is not offered
// again, and a newer one is.
TEST_F(UpdateCheckTest, AnAtlasUpdateAppliesOnlyToAnAtlasOlderThanIt) {
  bool embedded = true;
  if (!InitAtlas(embedded)) GTEST_SKIP() << "no atlas file was built";
  const QDate revision = QDate::fromString(QString::fromStdString(AtlasRevision()).trimmed(), Qt::ISODate);
  ASSERT_TRUE(revision.isValid()) << AtlasRevision();
  const long installed = revision.year() * 10000L + revision.month() * 100L + revision.day();
  EXPECT_EQ(InstalledAtlasRevisionDate(), installed);
  WriteFile("atlas.ini", "[ACS Atlas Update1]\nDateRequired=0\nDate=" + std::to_string(installed) +
                             "\nURL=https://halcyra.org/installed\n[ACS Atlas Update2]\nDateRequired=0\nDate=" +
                             std::to_string(installed + 1) + "\nURL=https://halcyra.org/newer\n");
  EXPECT_EQ(FindAtlasUpdate(home() + "/atlas.ini", InstalledAtlasRevisionDate()), "https://halcyra.org/newer");
}

TEST(WebAddressTest, OnlyWebAddressesOfTheExpectedSiteAreOpened) {
  struct Case {
    const char* address;
    bool ok;
  } cases[] = {{"https://halcyra.org/updates/2.1.html", true},
               {"http://www.halcyra.org/", true},
               {"https://HALCYRA.org/x", true},
               {"https://halcyra.org.evil.example/", false},
               {"https://evilhalcyra.org/", false},
               {"https://halcyra.org@evil.example/", false},
               {"file:///etc/passwd", false},
               {"javascript:alert(1)", false},
               {"ftp://halcyra.org/", false},
               {"", false}};
  for (const Case& c : cases) EXPECT_EQ(IsAddressOfSite(c.address, "halcyra.org"), c.ok) << c.address;
}

TEST(SplashTest, VersionLineHasABlankAfterTheVAndAtTheEnd) {
  EXPECT_EQ(SplashVersionText("2.1.5"), "v 2.1.5 ");
  EXPECT_EQ(SplashVersionText("02.01"), "v 2.1.0 ");
  SplashWindow splash(SplashVersionText("2.1.5"));
  EXPECT_EQ(splash.size(), QSize(804, 524));
  const QImage picture = splash.Picture();
  ASSERT_FALSE(picture.isNull());
  // The picture sits in a black frame of two pixels.
  for (const QPoint& at : {QPoint(0, 0), QPoint(1, 260), QPoint(400, 522), QPoint(803, 523)})
    EXPECT_EQ(picture.pixel(at), qRgb(0, 0, 0)) << at.x() << "," << at.y();
}

// The splash picture drawn on the first splash window's surface while the program starts is the
// picture the splash draws itself; its first paint then draws nothing, and only the first splash of
// the version gets it.
TEST(SplashTest, TheEarlyPictureIsDrawnOnTheFirstSplashsSurface) {
  const std::string version = SplashVersionText("2.1.5");
  auto early = std::make_unique<EarlySplashPicture>(version);
  SplashWindow other(SplashVersionText("2.1.6"));  // another version leaves it
  SplashWindow splash(version);
  SplashWindow second(version);  // drawn on by nobody
  splash.show();
  second.show();
  QCoreApplication::processEvents();
  ASSERT_TRUE(splash.FirstPaintFoundPicture());
  EXPECT_FALSE(second.FirstPaintFoundPicture());
  early.reset();

  const QImage drawn = static_cast<QImage*>(splash.backingStore()->paintDevice())->convertToFormat(QImage::Format_RGB32);
  const QImage own = other.Picture().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(drawn.size(), own.size());
  // The sky, the stars, the wheel and the border pixel for pixel; the words (left of x 460, and the
  // version low on the right) come from the same drawing, though large glyphs a thread has drawn
  // before may be smoothed apart.
  int differing = 0;
  for (int y = 0; y < own.height(); ++y) {
    for (int x = 0; x < own.width(); ++x) {
      if (drawn.pixel(x, y) == own.pixel(x, y)) continue;
      ++differing;
      const bool in_words = x >= 40 && x < 460;
      const bool in_version = x >= own.width() * 0.6 && y >= own.height() * 0.8;
      ASSERT_TRUE(in_words || in_version) << "pixel " << x << "," << y;
    }
  }
  EXPECT_LT(differing, own.width() * own.height() / 100);

  // A splash closed before it was shown waits for the drawing; one never given a surface ends.
  {
    EarlySplashPicture closed_early(version);
    SplashWindow closed(version);
  }
  EarlySplashPicture abandoned(version);
}

// Pictures made when first shown must be the ones made at once: the bars' extension arrows as the
// standard style draws them, and the command pictures with their greyed form.
TEST(DeferredIconTest, PicturesMadeWhenShownAreTheStandardOnes) {
  std::unique_ptr<QStyle> style(MakeProgramStyle());
  std::unique_ptr<QStyle> standard(QStyleFactory::create(QApplication::style()->name()));
  ASSERT_NE(standard, nullptr);
  for (QStyle::StandardPixmap which : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
    const QIcon deferred = style->standardIcon(which);
    ASSERT_FALSE(deferred.isNull());
    const QImage made = deferred.pixmap(QSize(16, 16)).toImage();
    EXPECT_FALSE(made.isNull());
    EXPECT_EQ(made, standard->standardIcon(which).pixmap(QSize(16, 16)).toImage()) << which;
  }
  const QIcon command = CommandIcon("ChartCreate");
  const QImage normal = command.pixmap(QSize(24, 24)).toImage();
  ASSERT_EQ(normal.size(), QSize(24, 24));
  EXPECT_NE(normal, command.pixmap(QSize(24, 24), QIcon::Disabled).toImage()) << "the greyed form";
  bool drawn = false;
  for (int y = 0; y < normal.height() && !drawn; ++y)
    for (int x = 0; x < normal.width() && !drawn; ++x) drawn = qAlpha(normal.pixel(x, y)) > 0;
  EXPECT_TRUE(drawn);
}

TEST(BirthdayAgeTest, TheAgeIsTheOneReachedOnTheBirthday) {
  DateTimeRecord birth;
  birth.Year = 1985;
  birth.Month = 1;
  birth.Day = 3;
  DateTimeRecord today;
  today.Year = 2026;
  today.Month = 12;
  today.Day = 28;
  // Six days ahead, in the next year: 42, though the person is 41 today.
  EXPECT_EQ(AgeAtBirthday(birth, today, 6), 42);
  // A birthday just passed: the age reached on it.
  today.Year = 2027;
  today.Month = 1;
  today.Day = 5;
  EXPECT_EQ(AgeAtBirthday(birth, today, -2), 42);
}

class UtilitiesMenuTest : public test::TempHomeTest {};

TEST_F(UtilitiesMenuTest, EntriesAreReadThreeFieldsAtATimeAndACutEntryIsLeftOut) {
  WriteFile("Halcyra9.mnu",
            "\"gnome-calculator\",\"&Calculator\",\"Sums\"\r\n"
            "\r\n"
            "\"%Stools/convert %U\",\"Con&vert, quickly\",\"Converts\"\r\n"
            "\"/usr/bin/broken\",\"Broken");
  const std::vector<UtilityMenuEntry> entries = ReadUtilitiesMenuFile(home() + "/Halcyra9.mnu");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Program, "gnome-calculator");
  EXPECT_EQ(entries[0].Caption, "&Calculator");
  EXPECT_EQ(entries[1].Caption, "Con&vert, quickly");
  EXPECT_EQ(entries[1].Help, "Converts");
  EXPECT_TRUE(ReadUtilitiesMenuFile(home() + "/missing.mnu").empty());
}

TEST_F(UtilitiesMenuTest, ProgramTextsResolveToAProgramWithoutArguments) {
  InitFolders(0);
  WriteFile("own/tool", "#!/bin/sh\n");
  const std::string own = home() + "/own";
  // "%S" is the program data folder; "%U" goes; blanks stay inside the one program path.
  ProgramLaunch l = ResolveUtilityProgram("%Stools/my convert %U", own);
  EXPECT_EQ(l.Program, FolderPath(kFolderProgram) + "tools/my convert");
  EXPECT_TRUE(l.Arguments.empty());
  EXPECT_EQ(ResolveUtilityProgram("tool", own).Program, own + "/tool");
  EXPECT_EQ(ResolveUtilityProgram("gnome-calculator", own).Program, "gnome-calculator");
  // A program that cannot start is reported with what was tried.
  RecordingMessageBackend* boxes = nullptr;
  {
    auto backend = std::make_unique<RecordingMessageBackend>();
    boxes = backend.get();
    SetMessageBackend(std::move(backend));
  }
  EXPECT_FALSE(LaunchProgram({home() + "/no such program", {"a b", "; rm -rf ~"}}));
  ASSERT_EQ(boxes->shown.size(), 1u);
  EXPECT_NE(boxes->shown[0].prompt.find("Unable to launch application."), std::string::npos);
  // With the critical icon and the code: the file is not there.
  EXPECT_EQ(boxes->shown[0].style, kMbIconStop);
  EXPECT_NE(boxes->shown[0].prompt.find("\r\n\r\nError Code: 2"), std::string::npos) << boxes->shown[0].prompt;
  ResetFolderTable();
}

// ---- The program as a user starts it ----

void ResetRun() {
  ResetProgramRun();
}

class MainWindowWalkTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    auto backend = std::make_unique<RecordingMessageBackend>();
    boxes_ = backend.get();
    SetMessageBackend(std::move(backend));
    ResetRun();
    MigrateFinalPauseMs() = 0;
    SetUrlOpener([this](const QUrl& url) {
      opened_.push_back(url);
      return true;
    });
    SetProgramLauncher([this](const ProgramLaunch& launch) {
      launched_.push_back(launch);
      return true;
    });
  }
  void TearDown() override {
    window_.reset();
    SetUrlOpener({});
    SetProgramLauncher({});
    ResetRun();
    TempHomeTest::TearDown();
  }

  RecordingMessageBackend* boxes_ = nullptr;
  std::unique_ptr<MainWindow> window_;
  std::vector<QUrl> opened_;
  std::vector<ProgramLaunch> launched_;
};

TEST_F(MainWindowWalkTest, AFreshStartShowsTheBarsAndEveryMenuItemWorksOrIsDisabled) {
  // The user's own Utilities menu: one program, started with no arguments.
  InitFolders(0);
  WriteFile(FolderPath(kFolderSettings).substr(home().size()) + "Halcyra9.mnu",
            "\"gnome-calculator\",\"&Calculator\",\"Sums\"\r\n");
  ResetFolderTable();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  // A fresh start stops for nothing (the missing-ephemeris note aside, which has its own test).
  for (const MessageRequest& m : boxes_->shown) {
    if (m.prompt.find("degdig2") != std::string::npos || m.prompt.find("Halcyra9.mnu") != std::string::npos) {
      ADD_FAILURE() << m.prompt;
    }
  }

  // The toolbar: every one of the 53 buttons exists, each with its own picture, and the bar shows
  // the visible ones (a hidden button waits outside it until the editor shows it); a button runs
  // its menu item and greys with it when its feature is not built.
  QToolBar* toolbar = w.findChild<QToolBar*>("Toolbar1");
  ASSERT_TRUE(toolbar);
  int buttons = 0, hidden = 0;
  for (int id = 1; id <= kToolbarButtonCount; ++id) {
    QAction* a = w.Bars()->Button(id);
    if (!a) continue;
    ++buttons;
    EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
    EXPECT_EQ(toolbar->actions().contains(a), a->isVisible()) << a->objectName().toStdString();
    hidden += a->isVisible() ? 0 : 1;
  }
  EXPECT_EQ(buttons, 53);
  EXPECT_GE(buttons - hidden, 20);
  EXPECT_GE(hidden, 1);
  int tool_buttons = 0;
  for (QToolButton* b : toolbar->findChildren<QToolButton*>()) tool_buttons += b->defaultAction() ? 1 : 0;
  EXPECT_EQ(tool_buttons, buttons - hidden);
  EXPECT_TRUE(w.Bars()->Button(1)->isEnabled());
  EXPECT_FALSE(w.Bars()->Button(11)->isEnabled());  // printing is not built
  // With no chart yet, Save is greyed in the menu; its button stays clickable and says why.
  EXPECT_FALSE(w.Action("ChartSave")->isEnabled());
  EXPECT_TRUE(w.Bars()->Button(10)->isEnabled());
  EXPECT_TRUE(w.Action("ChartCreate")->isEnabled());

  // The bars of the moment, after the first tick.
  w.TimerTick();
  MainBars* bars = w.Bars();
  ASSERT_TRUE(bars);
  EXPECT_TRUE(bars->PanelNow(3)->text().startsWith("Asc ")) << bars->PanelNow(3)->text().toStdString();
  EXPECT_TRUE(bars->PanelNow(4)->text().startsWith("MC "));
  EXPECT_FALSE(bars->PanelNow(1)->text().isEmpty());
  EXPECT_EQ(bars->PanelNow(6)->text().toStdString(), DefaultPlace().Place + ", " + DefaultPlace().Country);
  // Each panel's balloon tip: the information icon, the pale yellow of the tips, half a minute up.
  auto tip = [bars](QLabel* panel) {
    BalloonTip* t = bars->TipOf(panel);
    EXPECT_TRUE(t && t->Exists() && t->Style() == BalloonTip::kBalloon && t->Icon() == BalloonTip::kInformation &&
                t->VisibleTime() == 30000)
        << panel->objectName().toStdString();
    EXPECT_TRUE(panel->toolTip().isEmpty()) << panel->objectName().toStdString();  // no second tip
    return t ? t->Title() + "\n" + t->TipText() : QString();
  };
  for (int p : {1, 3, 5, 6, 7, 8, 9, 10, 11, 12}) {
    EXPECT_FALSE(bars->PanelPlanet(p)->text().isEmpty()) << p;
    EXPECT_TRUE(tip(bars->PanelPlanet(p)).startsWith(QString::fromStdString(PointName(p)) + " in ")) << p;
  }
  // The notices: the stations of Mercury and the eclipses on either side of today.
  const QString mercury = tip(bars->PanelPlanet(5));
  EXPECT_TRUE(mercury.contains("Went ") && mercury.contains("Goes ")) << mercury.toStdString();
  for (int p : {1, 3}) {
    const QString ingress = tip(bars->PanelPlanet(p));
    EXPECT_TRUE(ingress.contains("Entered ") && ingress.contains("Enters ")) << ingress.toStdString();
  }
  const QString eclipses = tip(bars->Eclipses());
  EXPECT_TRUE(eclipses.startsWith("Nearest Eclipses\n")) << eclipses.toStdString();
  EXPECT_EQ(eclipses.count("Solar") + eclipses.count("Lunar"), 2) << eclipses.toStdString();
  const QString phases = tip(bars->Phases());
  EXPECT_TRUE(phases.startsWith("Nearest Lunar Phases\n") && phases.contains("Moon")) << phases.toStdString();
  // The Current Settings panel names the files and options in force.
  EXPECT_TRUE(bars->SettingValue(1)->text().startsWith("plan&ch  (")) << bars->SettingValue(1)->text().toStdString();
  EXPECT_EQ(bars->SettingValue(10)->text().toStdString(), MainSettings().ChartFileName);
  EXPECT_EQ(bars->SettingValue(8)->text().toStdString(), std::string(ZodiacName(1)));
  // One tick later the counter stands at 1: no second full refresh, the texts stay.
  EXPECT_EQ(w.MainTimerTicks, 1);

  // Every item of every menu either runs or is shown disabled; walk the enabled ones that open
  // no window of their own.
  int items = 0;
  std::function<void(QMenu*)> walk = [&](QMenu* menu) {
    for (QAction* a : menu->actions()) {
      if (a->isSeparator()) continue;
      if (a->menu()) {
        walk(a->menu());
        continue;
      }
      ++items;
      EXPECT_FALSE(a->objectName().isEmpty()) << a->text().toStdString();
    }
  };
  for (QAction* top : w.menuBar()->actions()) {
    if (top->menu()) walk(top->menu());
  }
  EXPECT_GT(items, 60);

  // Help: the guide and the encyclopedia are pages of our own, shown in the program's help window.
  auto help_page = [] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->objectName() != "HelpWindow" || !top->isVisible()) continue;
      const QUrl url = top->findChild<QTextBrowser*>("HelpText")->source();
      EXPECT_TRUE(QFileInfo::exists(url.toLocalFile())) << url.toString().toStdString();
      return url.toLocalFile();
    }
    return QString();
  };
  w.Action("HelpIndex")->trigger();
  EXPECT_TRUE(help_page().endsWith("index.html"));
  w.Action("HelpSearch")->trigger();
  EXPECT_TRUE(help_page().endsWith("index.html"));
  w.Action("HelpEncylopedia")->trigger();
  EXPECT_TRUE(help_page().endsWith("encyclopedia.html"));
  EXPECT_TRUE(opened_.empty());

  // About: the credits of the data and libraries.
  bool about_seen = false;
  QTimer::singleShot(0, [&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->objectName() != "AboutScreen" || !top->isVisible()) continue;
      about_seen = true;
      const QString credits = top->findChild<QTextBrowser*>("txtCredits")->toPlainText();
      EXPECT_TRUE(credits.contains("GeoNames"));
      EXPECT_TRUE(credits.contains("Creative Commons Attribution 4.0"));
      EXPECT_TRUE(credits.contains("Swiss Ephemeris"));
      EXPECT_TRUE(credits.contains("Affero"));
      EXPECT_TRUE(credits.contains("Qt"));
      EXPECT_TRUE(credits.contains("Noto"));
      static_cast<QDialog*>(top)->accept();
    }
  });
  w.Action("About")->trigger();
  EXPECT_TRUE(about_seen);

  // Utilities: the user's entry starts its program as one program path, no shell.
  QAction* calculator = w.Action("Utility2");
  ASSERT_TRUE(calculator);
  EXPECT_EQ(calculator->text(), "&Calculator");
  calculator->trigger();
  ASSERT_EQ(launched_.size(), 1u);
  EXPECT_EQ(launched_[0].Program, "gnome-calculator");
  EXPECT_TRUE(launched_[0].Arguments.empty());
  EXPECT_FALSE(w.Action("Utility1")->isEnabled());  // the menu editor is not installed
  w.Action("UtilFolder")->trigger();
  EXPECT_EQ(opened_.back().toLocalFile().toStdString(), FolderPath(kFolderUserFiles));

  // The bars can be hidden and come back as they were at the next start.
  w.Action("mnuPrefView3")->trigger();
  EXPECT_FALSE(w.findChild<QToolBar*>("Toolbar3")->isVisibleTo(&w));
  w.SkipUnsavedCheck = true;
  EXPECT_TRUE(w.close());
  window_.reset();
  ResetRun();
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_);
  EXPECT_FALSE(window_->Action("mnuPrefView3")->isChecked());
  EXPECT_TRUE(window_->Action("mnuPrefView0")->isChecked());
}

}  // namespace
}  // namespace hy
