// The client and appointment records, their database files and the texts they are built from.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <filesystem>

#include "halcyra/foundation/folder_table.h"
#include "halcyra/practice/appointment_records.h"
#include "halcyra/practice/client_records.h"
#include "halcyra/practice/kv_date_time.h"
#include "halcyra/practice/practice_store.h"
#include "halcyra/practice/practice_text.h"
#include "platform/message_backend.h"
#include "platform/record_io.h"
#include "tests/file_permissions.h"
#include "tests/test_support.h"

namespace hy {
namespace {

namespace fs = std::filesystem;

// Runs the client and appointment lists from the texts they accept to the fixed-size records they
// store. The plain tests call value types and text functions directly; the fixture tests work in a
// temporary home, where a list is filled, saved and loaded into a second list for comparison.
// Other tests go through Clients() and AppointmentList(), the shared store that loads its files at
// first use and reports trouble through messages(). That store and the folder table outlive a
// single test, so the fixture resets them before and after each one, and a test that swaps files
// under the store must reset it too.
class PracticeRecordsTest : public test::TempHomeTest {
 protected:
  // The base comes first because the folders set up next lie below its home; TearDown goes the
  // opposite way, so the store is dropped while its folders are still known.
  void SetUp() override {
    TempHomeTest::SetUp();
    InitFolders(0);
    ResetPracticeStore();
  }
  void TearDown() override {
    ResetPracticeStore();
    ResetFolderTable();
    TempHomeTest::TearDown();
  }
  // Builds the bytes of a client file in memory, one record after another, so a test can store
  // what a list would not hand out itself, such as the same ID twice.
  static std::string ClientFile(std::initializer_list<std::int32_t> ids) {
    RecordWriter writer;
    for (std::int32_t id : ids) {
      ClientRecordClass c;
      c.ID = id;
      c.Firstname = "Client" + std::to_string(id);
      c.WriteToFile(writer);
    }
    return writer.Take();
  }
  // The Databases folder below the home, as WriteFile takes it.
  std::string Databases() const { return FolderPath(kFolderDatabases).substr(home().size()); }
  static std::int64_t Size(const std::string& path) { return QFileInfo(QString::fromStdString(path)).size(); }
};

TEST(DurationText, WrittenAndReadAsTheBookShowsIt) {
  const struct {
    std::int32_t seconds;
    const char* text;
    bool with_seconds;
  } written[] = {{0, "0 mins", false},        {1770, "30 mins", false},     {5400, "1 hr 30 mins", false},
                 {5429, "1 hr 30 mins", false}, {5430, "1 hr 31 mins", false}, {7229, "2 hrs 0 mins", false},
                 {36000, "10 hrs 0 mins", false}, {3909, "1:05:09", true},      {5415, "1:30:15", true}};
  for (const auto& row : written) {
    AppointmentClass a;
    a.Duration = row.seconds;
    EXPECT_EQ(a.DurationString(row.with_seconds), row.text) << row.seconds;
  }
  // A bare number counts as minutes, two parts with a colon as hours and minutes, and a decimal
  // comma is accepted: 1,5 hrs is 1.5 * 3600 = 5400. Mixing a unit with a colon gives 0.
  const struct {
    const char* text;
    std::int32_t seconds;
  } read[] = {{"90", 5400},      {"90 mins", 5400},       {"90 Min", 5400}, {"1 hr 30 mins", 5400},
              {"1:30", 5400},    {"2 hrs", 7200},         {"1:30:15", 5415}, {"1 hr: 30", 0},
              {"abc", 0},        {"10 hrs 0 mins", 36000}, {"12:00", 43200}, {" 1,5 hrs ", 5400}};
  for (const auto& row : read) {
    AppointmentClass a;
    // The odd starting value shows that an unreadable text sets the duration to 0 and does not
    // leave the old one standing.
    a.Duration = 99;
    a.SetDurationFromString(row.text);
    EXPECT_EQ(a.Duration, row.seconds) << row.text;
  }
}

TEST(DateTimeValue, StoredTextsReadBackAndCompareFieldByField) {
  KVDateTimeClass fresh;
  EXPECT_EQ(fresh.UniformDateTimeString(), "2000-01-01 00:00:00");
  EXPECT_EQ(fresh.TimeString24(false), " 0:00");
  KVDateTimeClass d;
  d.InitTo(2024, 3, 4, 13, 5, 7);
  EXPECT_EQ(d.WeekdayString(), "Monday");
  EXPECT_EQ(d.TimeString24(true), "13:05:07");
  EXPECT_EQ(d.UniformDateString(), "2024-03-04");

  // The year is written without padding, so the year 100 must come back as three digits. The last
  // text is a leap day, which exists in 2024.
  for (const char* text : {"1990-12-25 08:05:00", "100-02-28 23:59:59", "2024-02-29 00:00:00"}) {
    KVDateTimeClass v;
    ASSERT_TRUE(v.SetDateTime(text)) << text;
    EXPECT_EQ(v.UniformDateTimeString(), text);
  }
  KVDateTimeClass bc;
  // The first minus belongs to the year and the later ones separate the fields; a reader that
  // split at each minus would lose the sign or shift the month.
  ASSERT_TRUE(bc.SetDateTime("-1200-03-04 00:00:00"));
  EXPECT_EQ(bc.Year, -1200);
  EXPECT_EQ(bc.Month, 3);
  KVDateTimeClass written;
  ASSERT_TRUE(written.SetDateTime(FormatDateString(1990, 3, 4, 20, 30, 5)));
  EXPECT_EQ(written.UniformDateTimeString(), "1990-03-04 20:30:05");
  // 2023 is no leap year, so this day is refused although the same day of 2024 was read above.
  EXPECT_FALSE(IsDateText("2023-02-29"));
  EXPECT_FALSE(IsDateText("next tuesday"));
  KVDateTimeClass now;
  // Starting from year 1, a year above 2020 can only have come from the clock.
  now.Year = 1;
  EXPECT_TRUE(now.SetDateTime(""));
  EXPECT_GT(now.Year, 2020);

  KVDateTimeClass later = d;
  // Only the seconds differ, so Compare has to get through all the earlier, equal fields before it
  // finds the order.
  later.Second = 8;
  EXPECT_EQ(d.Compare(d), 0);
  EXPECT_EQ(d.Compare(later), -1);
  EXPECT_EQ(later.Compare(d), 1);
  EXPECT_TRUE(d.Matches(2024, 3, -1, -1, -1, -1));
  EXPECT_TRUE(d.Matches(-1, -1, -1, -1, -1, -1));
  EXPECT_TRUE(d.IsOnOrAfter(-1, -1, -1, -1, -1, -1));
}

TEST(AppointmentRanges, TheLastMinuteOfADayBelongsToThatDay) {
  KVDateTimeClass last_minute, next_midnight;
  last_minute.InitTo(2024, 3, 5, 23, 59, 0);
  next_midnight.InitTo(2024, 3, 6, 0, 0, 0);
  // 0 day, 1 month, 2 upcoming, 3 previous; the chosen day is 5 March 2024.
  EXPECT_TRUE(AppointmentInRange(last_minute, 0, 2024, 3, 5));
  // Any time on the chosen day that is as late as 23:59 still counts as upcoming and not as
  // previous, so the two ranges do not overlap here.
  EXPECT_TRUE(AppointmentInRange(last_minute, 2, 2024, 3, 5));
  EXPECT_FALSE(AppointmentInRange(last_minute, 3, 2024, 3, 5));
  EXPECT_FALSE(AppointmentInRange(next_midnight, 0, 2024, 3, 5));
  EXPECT_TRUE(AppointmentInRange(next_midnight, 2, 2024, 3, 5));
  EXPECT_FALSE(AppointmentInRange(next_midnight, 3, 2024, 3, 5));
  // The month range looks past the chosen day: 6 March belongs to the month of 5 March.
  EXPECT_TRUE(AppointmentInRange(next_midnight, 1, 2024, 3, 5));
}

TEST(ClientNames, SplitAtTheLastBlank) {
  // The two "in" columns are what the caller already holds. Without overwrite only an empty part
  // is filled, so Old stays and Weber is added. A single word yields no last name, and then the
  // last name passed in stays even with overwrite, as Kept shows.
  const struct {
    const char* name;
    const char* first_in;
    const char* last_in;
    bool overwrite;
    const char* first;
    const char* last;
  } rows[] = {{"Anna Maria Weber", "", "", true, "Anna Maria", "Weber"},
              {"Cher", "", "", true, "Cher", ""},
              {"Cher", "Old", "Kept", true, "Cher", "Kept"},
              {"Anna Weber", "Old", "", false, "Old", "Weber"},
              {"  Bo  Lind  ", "", "", false, "Bo", "Lind"}};
  for (const auto& r : rows) {
    std::string first = r.first_in, last = r.last_in;
    SplitName(r.name, first, last, r.overwrite);
    EXPECT_EQ(first, r.first) << r.name;
    EXPECT_EQ(last, r.last) << r.name;
  }
  // An unreadable date makes the whole result empty, whatever the time says, while an empty time
  // stands for midnight, written as 12:00:00 AM.
  EXPECT_EQ(ComposeDateTimeString("not a date", "10:00"), "");
  EXPECT_EQ(ComposeDateTimeString("4 Mar 1990", ""), "1990/03/4 12:00:00 AM");
  EXPECT_EQ(ComposeDateTimeString("4 Mar 1990", "8:30 pm"), "1990/03/4 08:30:00 PM");
}

TEST_F(PracticeRecordsTest, ClientsRoundTripThroughAPrivateFile) {
  ClientListClass list;
  ASSERT_TRUE(list.LoadClients());
  ClientRecordClass& a = list.NewClient();
  a.Firstname = "  Ada  ";
  // Ten characters more than the stored field keeps; the loaded name below has 50.
  a.Lastname = std::string(60, 'L');
  a.Notes = "line one\r\nline \"two\", with comma";
  a.SetBirthday("1990-12-25 08:05:00");
  a.SetCreatedTime("2020-01-02 03:04:05");
  // The reference a is used again further down, so the test relies on the list leaving earlier
  // records where they are when another is added.
  ClientRecordClass& b = list.NewClient();
  b.CompanyName = "Firm";
  ASSERT_TRUE(list.SaveClients());
  const std::string path = list.FilePath();
  // Two records of 2220 bytes each. The size does not depend on the length of the texts, which is
  // why long ones are cut.
  EXPECT_EQ(Size(path), 4440);
  // Client data is personal: the file is readable and writable by its owner alone, and the folder
  // is closed to everyone else.
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(FolderPath(kFolderDatabases)).permissions() & fs::perms::all, fs::perms::owner_all);

  // A partial record at the end is ignored.
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::Append));
  f.write("x");
  f.close();
  ClientListClass again;
  ASSERT_TRUE(again.LoadClients());
  ASSERT_EQ(again.Count(), 2);
  const ClientRecordClass* c = again.Client(1);
  EXPECT_EQ(c->Firstname, "Ada");
  EXPECT_EQ(c->Lastname, std::string(50, 'L'));
  EXPECT_EQ(c->Notes, a.Notes);
  ASSERT_TRUE(c->Birthday());
  EXPECT_EQ(c->Birthday()->UniformDateTimeString(), "1990-12-25 08:05:00");
  EXPECT_EQ(c->Created()->UniformDateTimeString(), "2020-01-02 03:04:05");
  // A birthday that was never set stays absent after loading and is not turned into a default
  // date, so callers must test the pointer before using it.
  EXPECT_FALSE(again.Client(2)->Birthday());
  ASSERT_TRUE(again.Client(2)->Created());  // none written: the moment of loading
  // With no first or last name the full name falls back to the company.
  EXPECT_EQ(again.Client(2)->FullName(), "Firm");

  const std::string csv = home() + "out.csv";
  ASSERT_TRUE(again.ExportToCSV(csv, true));
  const std::string text = ReadFile(csv);
  // The export turns double quotes inside a field into single ones, so they cannot end the quoted
  // field early; the line break is kept as it is.
  EXPECT_NE(text.find(",\"line one\r\nline 'two', with comma\"\r\n"), std::string::npos) << text;
  // The second client has nothing but a company name, and the export has no column for that, so
  // only the ID is left in the row.
  EXPECT_NE(text.find("2,,,,,,,,,,,,,,,,,,,,\r\n"), std::string::npos) << text;

  // A client without any content is refused with ID 0, and the count stays the same.
  EXPECT_EQ(again.ClientAdd("", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""), 0);
  EXPECT_EQ(again.Count(), 2);
  // Deleting the last clients leaves no file, and that is no failure.
  again.DeleteClient(1);
  again.DeleteClient(2);
  EXPECT_TRUE(again.SaveClients());
  EXPECT_FALSE(fs::exists(path));
}

// A new ID is taken above the highest in use, not from the first gap: with 1, 1 and 10 the second
// record becomes 11, not 2, and so cannot collide with a later record. CheckIDs returns false when
// it had to change something and true once the IDs are distinct.
TEST_F(PracticeRecordsTest, RepeatedIdsAreRenumberedAboveEveryIdInUse) {
  const std::string path = WriteFile(Databases() + "myClients", ClientFile({1, 1, 10}));
  ClientListClass list;
  ASSERT_TRUE(list.LoadClients());
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.HighestID(), 10);
  EXPECT_FALSE(list.CheckIDs());
  EXPECT_EQ(list.Client(2)->ID, 11);
  EXPECT_EQ(list.NewClient().ID, 12);
  EXPECT_TRUE(list.CheckIDs());

  // The store repairs at first use and says so.
  EXPECT_EQ(Clients().Client(2)->ID, 11);
  // The list above was never saved, so the store met the same duplicates in the file and arrived
  // at the same 11 by itself.
  ASSERT_FALSE(messages().shown.empty());
  EXPECT_EQ(messages().shown.back().prompt, "Duplicate Client IDs detected and fixed");
  (void)path;
}

TEST_F(PracticeRecordsTest, AnUnreadableFileIsNeverOverwritten) {
  // Something that cannot be read as a file stands where the databases belong.
  const std::string clients = FolderPath(kFolderDatabases) + "myClients";
  const std::string appointments = FolderPath(kFolderDatabases) + "myAppointments";
  // A folder under the file's name cannot be opened as a file by any user, so this part also holds
  // when the tests run as root.
  fs::create_directories(clients);
  fs::create_directories(appointments);
  EXPECT_EQ(Clients().Count(), 0);
  EXPECT_EQ(AppointmentList().Count(), 0);
  ASSERT_EQ(messages().shown.size(), 2u);
  EXPECT_NE(messages().shown[1].prompt.find("impossible to open the appointments database file in "), std::string::npos);
  Clients().NewClient().Firstname = "New";
  // After a failed load the list holds only what was added since; saving it would replace records
  // that could not be read. The refusal is reported, one message for each list.
  EXPECT_FALSE(Clients().SaveClients());
  AppointmentList().NewAppointment();
  EXPECT_FALSE(AppointmentList().SaveAppointments());
  ASSERT_EQ(messages().shown.size(), 4u);
  EXPECT_NE(messages().shown[2].prompt.find("is not overwritten"), std::string::npos);
  EXPECT_TRUE(fs::is_directory(clients));

  // A file without read permission (not for root, who reads it anyway).
  ResetPracticeStore();
  // This succeeds because the folder of that name is empty; a file can then take its place.
  fs::remove(clients);
  const std::string file = WriteFile(Databases() + "myClients", ClientFile({1, 2}));
  fs::permissions(file, fs::perms::none);
  // Opening the file as a probe tells whether the permissions bind this user; if they do not, the
  // case cannot be set up and is skipped.
  if (!QFile(QString::fromStdString(file)).open(QIODevice::ReadOnly)) {
    EXPECT_EQ(Clients().Count(), 0);
    EXPECT_FALSE(Clients().SaveClients());
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    // Both records of 2220 bytes are still there after the refused save.
    EXPECT_EQ(Size(file), 4440);
  }
}

// In a folder the user made read-only the databases are not saved, and the folder and the files
// stay as they were: no permission is given back to make the save go through.
TEST_F(PracticeRecordsTest, AReadOnlyFolderIsLeftAsItWas) {
  const std::string clients = WriteFile(Databases() + "myClients", ClientFile({1, 2}));
  const std::string before = ReadFile(clients);
  const std::string folder = FolderPath(kFolderDatabases);
  // The store has to load before the folder is closed, so that the failure below comes from
  // writing and not from reading.
  ASSERT_EQ(Clients().Count(), 2);
  Clients().NewClient().Firstname = "Later";
  AppointmentList().NewAppointment();
  // Read and search permission let existing files be found and read, but no file can be created,
  // renamed or removed in the folder.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
  {
    test::HeldToFilePermissions held;
    EXPECT_FALSE(Clients().SaveClients());
    EXPECT_FALSE(AppointmentList().SaveAppointments());
  }
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_exec);
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
  EXPECT_EQ(ReadFile(clients), before);
  EXPECT_FALSE(fs::exists(folder + "myAppointments"));
  // Counted from the end, the last two messages belong to the two saves, clients first, whatever
  // was shown before them.
  ASSERT_GE(messages().shown.size(), 2u);
  EXPECT_NE(messages().shown[messages().shown.size() - 2].prompt.find("could not be saved"), std::string::npos);
  EXPECT_NE(messages().shown.back().prompt.find("could not be saved"), std::string::npos);
}

TEST_F(PracticeRecordsTest, AppointmentsKeepEmptyPlacesAndTheirLengths) {
  AppointmentListClass list;
  ASSERT_TRUE(list.LoadAppointments());
  for (int i = 0; i < 3; ++i) {
    AppointmentClass& a = list.NewAppointment();
    a.ClientID = 7;
    a.SetAppointmentTime("2024-03-05 10:00:00");
    a.SetCreatedTime("");
    a.SetModifiedTime("");
    a.SetDurationFromString("10 hrs 0 mins");
  }
  // An ID of 0 marks an empty place. It is saved as a record of zeros, so the file still has three
  // records, 3 * 1370 = 4110 bytes, and loading skips it.
  list.Appointment(2)->ID = 0;
  ASSERT_TRUE(list.SaveAppointments());
  const std::string path = list.FilePath();
  EXPECT_EQ(Size(path), 4110);
  const std::string bytes = ReadFile(path);
  EXPECT_EQ(bytes.substr(1370, 1370), std::string(1370, '\0'));

  AppointmentListClass again;
  ASSERT_TRUE(again.LoadAppointments());
  ASSERT_EQ(again.Count(), 2);
  // Positions close up but IDs do not: the third appointment is now second in the list and still
  // has ID 3. The next new one gets 4, not the freed 2.
  EXPECT_EQ(again.Appointment(2)->ID, 3);
  // 36000 seconds is more than a signed 16-bit field could hold (32767).
  EXPECT_EQ(again.Appointment(1)->Duration, 36000);
  EXPECT_EQ(again.Appointment(1)->ADate()->UniformDateTimeString(), "2024-03-05 10:00:00");
  EXPECT_EQ(again.NewAppointment().ID, 4);

  ClientListClass clients;
  // The client list is empty, so client 7 cannot be found and the description starts with the
  // marker instead of failing.
  EXPECT_EQ(again.Appointment(1)->BriefDesc(clients).rfind("<MISSING CLIENT> ", 0), 0u);
  again.DeleteClientAppointments(7);
  // The two loaded appointments of client 7 are gone; the one added above was never given that
  // client and stays.
  EXPECT_EQ(again.Count(), 1);
}

TEST_F(PracticeRecordsTest, AChartBecomesAClientWithTrimmedFields) {
  DateTimeRecord moment;
  moment.Year = 1985;
  moment.Month = 7;
  moment.Day = 9;
  moment.Hour = 14;
  moment.Minute = 20;
  // The chart's texts arrive padded with blanks to a fixed width and must be stored without them;
  // the single name is split at its last blank.
  const std::int32_t id = AddClientFromChart("Ms.", "Anna Maria Weber", "Birth certificate             ", moment,
                                             "Hamburg             ", "Germany             ");
  ASSERT_GT(id, 0);
  const ClientRecordClass* c = Clients().ClientByID(id);
  EXPECT_EQ(c->Title, "Ms.");
  EXPECT_EQ(c->Firstname, "Anna Maria");
  EXPECT_EQ(c->Lastname, "Weber");
  EXPECT_EQ(c->Notes, "Birth certificate");
  EXPECT_EQ(c->Birthplace, "Hamburg");
  EXPECT_EQ(c->Birthcountry, "Germany");
  EXPECT_EQ(c->Birthday()->UniformDateTimeString(), "1985-07-09 14:20:00");
  // A name of blanks only creates no client and returns 0, so callers must check the ID before
  // looking the client up.
  EXPECT_EQ(AddClientFromChart("", "   ", "", moment, "", ""), 0);
  EXPECT_EQ(Clients().Count(), 1);
}

}  // namespace
}  // namespace hy
