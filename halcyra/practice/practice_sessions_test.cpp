// Receipts, the session timer's count, recordings and their files, and contacts in and out of the
// client list (comma-separated and vCard).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "halcyra/dynamicviews/csv_import.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/practice/appointment_records.h"
#include "halcyra/practice/client_records.h"
#include "halcyra/practice/contact_import.h"
#include "halcyra/practice/invoice_settings.h"
#include "halcyra/practice/practice_store.h"
#include "halcyra/practice/session_recording.h"
#include "halcyra/practice/session_timer.h"
#include "halcyra/practice/ui/audio_devices.h"
#include "halcyra/program/main_settings.h"
#include "tests/test_support.h"

namespace hy {
namespace {

namespace fs = std::filesystem;

class PracticeSessionsTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    InitFolders(0);
    // The path is set before the reset, so the settings belong to a file in this test's home and
    // start from their defaults.
    MainSettingsPath() = home() + "Halcyra9.ini";
    ResetMainSettings();
    ResetPracticeStore();
    ResetInvoiceSettings();
  }
  void TearDown() override {
    ResetInvoiceSettings();
    ResetPracticeStore();
    ResetMainSettings();
    ResetFolderTable();
    // The installed factories may hold references to locals of the test that has just ended, so
    // they must not survive it.
    SetAudioDevices({});
    TempHomeTest::TearDown();
  }
  // A client and a 90-minute appointment on Tuesday 5 March 2024 at 10:00.
  std::int32_t Book(const std::string& first, const std::string& last, std::int32_t seconds) {
    // The client is added first because the appointment stores the ID that comes back.
    const std::int32_t client = Clients().ClientAdd("", first, last, "1 High St", "", "Ely", "CB", "UK", "CB7 4",
                                                    "", "", "", "", "c@example.org", "", "", "", "", "", "");
    AppointmentClass& a = AppointmentList().NewAppointment();
    a.ClientID = client;
    a.Duration = seconds;
    a.SetAppointmentTime("2024/03/05 10:00:00 AM");
    return a.ID;
  }
  // The search resumes one character after each hit, so overlapping hits count as well: "aa"
  // occurs twice in "aaa".
  static int Count(const std::string& text, const std::string& piece) {
    int n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
  }
};

// ---- Receipts ----

TEST_F(PracticeSessionsTest, ReceiptChargesTheSessionWithTax) {
  InvoiceSettingsClass& settings = InvoiceSettings();
  settings.CurrencySymbol = "$";
  // 5400 seconds are 1.5 hours at the default rate of 60, so 90.00; 15% tax adds 13.50 and the
  // total is 103.50.
  const std::int32_t id = Book("Client", "One", 5400);
  const std::string rtf = settings.GenerateRtfReceipt(id);
  for (const char* piece : {"1 hour 30 min", "$90.00", "Tax (15%)", "$13.50", "$103.50", "Tuesday", "TOTAL",
                            "RECEIPT - APPOINTMENT OF Tuesday, ", "Date of invoice: ", "\\trowd"}) {
    EXPECT_NE(rtf.find(piece), std::string::npos) << piece;
  }
  // The date placeholder must have been replaced wherever a title used it.
  EXPECT_EQ(rtf.find("_date_"), std::string::npos);
  // An ID without an appointment gives an empty text, not a receipt with blanks in it.
  EXPECT_EQ(settings.GenerateRtfReceipt(id + 1), "");

  // No tax row at a rate of 0; 32-bit seconds charge sessions past nine hours in full.
  settings.TaxRate = 0;
  // 40000 seconds are 11 hours, 6 minutes and 40 seconds. The printed length drops the 40 seconds
  // but the charge counts them: 40000 / 3600 * 60 = 666.67, where 11 hours 6 minutes alone would
  // give 666.00.
  AppointmentList().AppointmentByID(id)->Duration = 40000;
  const std::string long_one = settings.GenerateRtfReceipt(id);
  EXPECT_EQ(long_one.find("Tax ("), std::string::npos);
  EXPECT_NE(long_one.find("11 hour 6 min"), std::string::npos);
  EXPECT_NE(long_one.find("$666.67"), std::string::npos);
  EXPECT_EQ(InvoiceSettingsClass::LengthText(40000), "11 hour 6 min");
}

TEST_F(PracticeSessionsTest, ReceiptTextsCannotBreakTheDocument) {
  InvoiceSettingsClass& settings = InvoiceSettings();
  // Braces and backslashes are markup in RTF. They arrive here by two ways, typed into the title
  // and through the client's name that replaces the placeholder.
  settings.Title2 = "For _NAME_ {paid}";
  const std::int32_t id = Book("A{B}\\C", "", 3600);
  const std::string rtf = settings.GenerateRtfReceipt(id);
  // Walks the document as an RTF reader would: each unescaped brace opens or closes a group. The
  // depth may not fall below 0 on the way and must end at 0, or the rest of the receipt would be
  // lost or misread.
  int depth = 0;
  for (std::size_t i = 0; i < rtf.size(); ++i) {
    if (rtf[i] == '\\') {
      ++i;  // an escaped character or the first letter of a control word
      continue;
    }
    if (rtf[i] == '{') ++depth;
    if (rtf[i] == '}') --depth;
    ASSERT_GE(depth, 0) << i;
  }
  EXPECT_EQ(depth, 0);
  EXPECT_NE(rtf.find("A\\{B\\}\\\\C"), std::string::npos);
  // The inserted name is escaped exactly once. Escaping the title after the name was put in, on
  // top of escaping the name, would double its backslashes.
  EXPECT_NE(rtf.find("For A\\{B\\}\\\\C \\{paid\\}"), std::string::npos);

  // Plain text: the same content without any markup.
  MainSettings().RTFOn = false;
  const std::string txt = settings.GenerateRtfReceipt(id);
  EXPECT_EQ(txt.find("\\trowd"), std::string::npos);
  EXPECT_EQ(Count(txt, "\\"), 2);  // the client's own, in the title and the address
  EXPECT_NE(txt.find("Astrology Meeting"), std::string::npos);
  EXPECT_NE(txt.find("TOTAL"), std::string::npos);
  EXPECT_EQ(Count(txt, "\\cell"), 0);
}

TEST_F(PracticeSessionsTest, ReceiptSettingsKeepTheirKeys) {
  InvoiceSettingsClass& settings = InvoiceSettings();
  // These are the defaults, seen because the fresh settings file has no entries yet.
  EXPECT_EQ(settings.HourlyRate, 60);
  EXPECT_EQ(settings.NameType, 3);
  settings.HourlyRate = 75.5;
  settings.Title1 = "Receipt _date_";
  settings.NameType = 2;
  settings.SaveToIni();
  EXPECT_EQ(ReadIniString("Appointment", "Rate", ""), "75.5");
  EXPECT_EQ(ReadIniString("Appointment", "MainTitle", ""), "Receipt _date_");
  // Dropping the object forces the next InvoiceSettings() to read the file, so the values below
  // come from what was saved and not from memory.
  ResetInvoiceSettings();
  EXPECT_EQ(InvoiceSettings().HourlyRate, 75.5);
  EXPECT_EQ(InvoiceSettings().NameType, 2);
  // The placeholder is stored as typed; it is filled in only when a receipt is made.
  EXPECT_EQ(InvoiceSettings().Title1, "Receipt _date_");
}

// ---- Session timer ----

TEST_F(PracticeSessionsTest, TimerCountsOnAMonotonicClockInThirtyTwoBits) {
  std::int64_t now = 1000;
  // The clock counts in milliseconds and is read through a reference, so each change of now below
  // is time passing for the timer.
  SetSessionClock([&now] { return now; });
  SessionTimerState timer;
  EXPECT_EQ(timer.ButtonCaption(), "Start");
  timer.StartPauseResume();
  now += 10000;
  timer.Tick();
  // The same button starts, pauses and resumes. This press pauses, and the 5000 ms that follow
  // must not be counted.
  timer.StartPauseResume();
  EXPECT_EQ(timer.ButtonCaption(), "Resume");
  now += 5000;
  timer.Tick();
  EXPECT_EQ(timer.ElapsedText(), "0:00:10");  // a pause stands still
  timer.StartPauseResume();
  now += 3000;
  timer.Tick();
  // 10 seconds before the pause and 3 after it; the 5 between are left out.
  EXPECT_EQ(timer.ElapsedText(), "0:00:13");
  EXPECT_EQ(timer.ElapsedWholeSeconds(), 13);
  now += 40000000;  // the display moves only at ticks
  EXPECT_EQ(timer.ElapsedText(), "0:00:13");
  timer.Tick();
  // 13 + 40000 = 40013 seconds, which is 11 * 3600 + 6 * 60 + 53.
  EXPECT_EQ(timer.ElapsedText(), "11:06:53");
  timer.Reset();
  EXPECT_EQ(timer.ElapsedText(), "0:00:00");
  timer.StartPauseResume();
  now += 40000000;
  timer.Tick();
  EXPECT_EQ(timer.ElapsedText(), "11:06:40");
  // Sets the clock back while the timer is running. Reset must forget the old starting point, or
  // the next start would count from a moment that now lies in the future.
  now += 59500 - 40000000;
  timer.Reset();
  timer.StartPauseResume();
  now += 59500;
  timer.Tick();
  EXPECT_EQ(timer.ElapsedText(), "0:01:00");  // halves to even: 59.5 -> 60
  EXPECT_EQ(SessionTimerState::FormatElapsed(3600), "1:00:00");
  // The installed function refers to the local now, so it has to be removed before the test
  // returns.
  SetSessionClock({});
}

// ---- Recordings ----

class FakeInput : public AudioInputDevice {
 public:
  // An input that delivers a given set of samples, or with works set to false refuses to start and
  // says why.
  explicit FakeInput(std::vector<std::int16_t> samples, bool works = true) : samples_(std::move(samples)), works_(works) {}
  bool Start(const PcmFormat& format, std::string& why) override {
    if (!works_) why = "No sound input device is connected.";
    started_format = format;
    return works_;
  }
  void Stop() override {}
  // Hands the samples over once and is empty afterwards, so polling and then stopping does not add
  // the same sound twice.
  std::vector<std::int16_t> TakeSamples() override { return std::exchange(samples_, {}); }
  PcmFormat started_format;

 private:
  std::vector<std::int16_t> samples_;
  bool works_;
};

// Kept outside the output device because the recorder owns that device; through this the test sees
// what was sent to it and moves playback forward by hand.
struct PlayedSound {
  std::size_t samples = 0;
  std::int64_t played = 0;
};

// Plays nothing: it notes how many samples it was given and reports the progress the test has set.
// The sound it refers to must outlive it.
class FakeOutput : public AudioOutputDevice {
 public:
  explicit FakeOutput(PlayedSound& sound) : sound_(sound) {}
  bool Start(const std::vector<std::int16_t>& samples, const PcmFormat&, std::string&) override {
    sound_.samples = samples.size();
    sound_.played = 0;
    return true;
  }
  void Stop() override {}
  void Pause() override {}
  void Resume() override {}
  std::int64_t PlayedFrames() const override { return sound_.played; }
  // Compares frames with samples, which is right for one channel, where both are the same number.
  bool Finished() const override { return sound_.played >= static_cast<std::int64_t>(sound_.samples); }

 private:
  PlayedSound& sound_;
};

TEST_F(PracticeSessionsTest, RecordingsAppendToAPrivateWaveFile) {
  Book("Client", "One", 0);
  const std::string name = RecordingFileName(*AppointmentList().Appointment(1), Clients());
  // The name is made of the appointment's day and the client's first and last name.
  EXPECT_EQ(name, EnsureRecordingsFolder() + "2024-03-05_Client_One.wav");
  EXPECT_EQ(fs::status(EnsureRecordingsFolder()).permissions() & fs::perms::all, fs::perms::owner_all);

  // The factory reads this variable each time a device is made, so changing it later alters the
  // length of the next recording.
  std::size_t seconds = 2;
  SetAudioDevices({[&seconds] { return std::make_unique<FakeInput>(std::vector<std::int16_t>(16000 * seconds, 7)); },
                   {}});
  SessionRecorderEngine engine;
  engine.SetPath(name);
  std::string why;
  ASSERT_TRUE(engine.Record(why)) << why;
  engine.Poll();
  // 32000 samples at 16000 a second are 2000 ms, and they count as soon as Poll has fetched them,
  // before any stop.
  EXPECT_EQ(engine.LengthMs(), 2000);
  EXPECT_TRUE(engine.RecordingChanged());
  // Saved without a Stop before it, so Save has to cope with a recording that is still running.
  ASSERT_TRUE(engine.Save(why)) << why;
  std::int64_t frames = 0;
  PcmFormat format;
  ASSERT_TRUE(WaveFileInfo(name, frames, format));
  EXPECT_EQ(frames, 32000);
  EXPECT_EQ(format.sample_rate, 16000);
  EXPECT_EQ(fs::status(name).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  // Recording again goes on at the end, in the file's own form.
  seconds = 1;
  ASSERT_TRUE(engine.Record(why));
  // No Poll this time: Stop itself must fetch what the device still holds. The 16000 new samples
  // follow the 32000 saved ones, giving 48000 frames or 3000 ms.
  engine.Stop();
  ASSERT_TRUE(engine.Save(why));
  ASSERT_TRUE(WaveFileInfo(name, frames, format));
  EXPECT_EQ(frames, 48000);
  EXPECT_EQ(engine.LengthMs(), 3000);

  // Playback from a position, to the end, and from the start again when asked at the end.
  PlayedSound sound;
  SetAudioDevices({[&seconds] { return std::make_unique<FakeInput>(std::vector<std::int16_t>(16000 * seconds, 7)); },
                   [&sound] { return std::make_unique<FakeOutput>(sound); }});
  ASSERT_TRUE(engine.Play(1000, why)) << why;
  // Starting at 1000 ms skips 16000 of the 48000 samples, and only the rest goes to the device.
  EXPECT_EQ(sound.samples, 32000u);
  sound.played = 8000;
  // The device counts from where playback began, so the start is added: 1000 ms plus 8000 / 16000
  // of a second is 1500 ms.
  EXPECT_EQ(engine.PositionMs(), 1500);
  sound.played = 32000;
  // The end is noticed by polling; until Poll runs, the recorder has not yet gone back to stopped.
  engine.Poll();
  EXPECT_EQ(engine.CurrentMode(), SessionRecorderEngine::Mode::kStopped);
  ASSERT_TRUE(engine.Play(engine.LengthMs(), why));
  EXPECT_EQ(sound.samples, 48000u);
  engine.Stop();

  // Unsaved sound is dropped on request; nothing to record from is said, not hidden.
  ASSERT_TRUE(engine.Record(why));
  engine.Stop();
  EXPECT_TRUE(engine.RecordingChanged());
  engine.Discard();
  // The second just recorded is gone and the length is that of the saved file again.
  EXPECT_EQ(engine.LengthMs(), 3000);
  SetAudioDevices({[] { return std::make_unique<FakeInput>(std::vector<std::int16_t>{}, false); }, {}});
  EXPECT_FALSE(engine.Record(why));
  EXPECT_EQ(why, "No sound input device is connected.");
  SetAudioDevices({});
  // Cleared so that the check below cannot pass on the text left by the failure before it.
  why.clear();
  EXPECT_FALSE(engine.Record(why));
  EXPECT_FALSE(why.empty());
}

TEST_F(PracticeSessionsTest, TheSystemSoundDevicesComeFromTheSoundModule) {
  // The program's own devices are loaded from the sound module at their first use. Whether this
  // machine has a microphone or speakers is not the question: only that the module was found.
  InstallSystemAudioDevices();
  const std::unique_ptr<AudioInputDevice> input = InstalledAudioDevices().input();
  const std::unique_ptr<AudioOutputDevice> output = InstalledAudioDevices().output();
  ASSERT_TRUE(input && output);
  std::string why;
  // A refusal to start is accepted as long as its reason is not a module that failed to load; the
  // output is judged the same way.
  if (!input->Start(PcmFormat{}, why)) EXPECT_EQ(why.find("cannot be loaded"), std::string::npos) << why;
  input->Stop();
  why.clear();
  if (!output->Start(std::vector<std::int16_t>(160, 0), PcmFormat{}, why))
    EXPECT_EQ(why.find("cannot be loaded"), std::string::npos) << why;
  output->Stop();
  SetAudioDevices({});
}

TEST_F(PracticeSessionsTest, RecordingNamesStayInTheirFolderAndField) {
  const std::int32_t id = Book("../../etc/x", "a:b*c?\"d\"", 0);
  const std::string name = RecordingFileName(*AppointmentList().AppointmentByID(id), Clients());
  const std::string folder = EnsureRecordingsFolder();
  ASSERT_EQ(name.rfind(folder, 0), 0u) << name;
  EXPECT_EQ(name.substr(folder.size()).find('/'), std::string::npos) << name;
  // Each character that could separate folders or is refused by some file systems becomes one
  // underscore, while dots inside a longer name stay. Without slashes the leading dots cannot lead
  // out of the folder.
  EXPECT_EQ(name.substr(folder.size()), "2024-03-05_.._.._etc_x_a_b_c__d_.wav");

  // A name this long would exceed the path limit. It is shortened in front of the extension, so
  // the file is still recognised as a wave file.
  Clients().ClientByID(AppointmentList().AppointmentByID(id)->ClientID)->Firstname = std::string(300, 'n');
  const std::string long_name = RecordingFileName(*AppointmentList().AppointmentByID(id), Clients());
  EXPECT_LE(long_name.size(), kMaxRecordingPath);
  EXPECT_EQ(long_name.substr(long_name.size() - 4), ".wav");
  // Alone, two dots mean the parent folder, so here the dots are replaced as well.
  EXPECT_EQ(SafeFileNamePart(".."), "__");

  EXPECT_EQ(FormatRecordingTime(45200), "45.2 seconds");
  // Milliseconds in, and the form grows with the length: 125000 is 2 minutes and 5.0 seconds. From
  // an hour on the minutes get two digits, while the seconds are not padded.
  EXPECT_EQ(FormatRecordingTime(125000), "2:5.0");
  EXPECT_EQ(FormatRecordingTime(3725000), "1:02:5.0");
}

// ---- Contacts ----

TEST_F(PracticeSessionsTest, HeadersMapOntoClientFields) {
  CSVImportClass table;
  std::string message;
  ASSERT_TRUE(table.SetTable({"First Name", "Last Name", "E-mail Address", "Phone", "Mobile Phone", "Postal Code"},
                             {{"a"}}, "x.csv", message));
  // The result is indexed by client field and holds the table's column counted from 1; 0 means
  // that no column feeds the field.
  const ImportColumns columns = AutoMapColumns(table);
  EXPECT_EQ(columns[1], 1);
  EXPECT_EQ(columns[2], 2);
  EXPECT_EQ(columns[14], 0);
  EXPECT_EQ(columns[10], 4);
  EXPECT_EQ(columns[12], 0);
  EXPECT_EQ(columns[8], 6);
  EXPECT_TRUE(FieldMatchesHeader(11, "PhoneWork"));
  EXPECT_EQ(ImportFieldName(12), "Cell/Mobile");
  EXPECT_EQ(ImportFieldName(13), "Fax");
  // A fraction is cut off, not rounded, and whatever does not give a column of at least 1 becomes
  // 0, the mark for no column.
  for (const auto& [text, column] : std::initializer_list<std::pair<const char*, int>>{
           {"2.7", 2}, {"abc", 0}, {"0", 0}, {"-1", 0}, {" 3 ", 3}, {"", 0}}) {
    EXPECT_EQ(ColumnFromText(text), column) << text;
  }
}

TEST_F(PracticeSessionsTest, ImportSplitsNamesAndComposesBirthDates) {
  CSVImportClass table;
  std::string message;
  // The rows cover a full name with date and time in one cell, a full name beside a separate first
  // name with the time in its own column, and a row with a date but no name.
  ASSERT_TRUE(table.SetTable({"Name", "First Name", "Birthday", "Birth Time"},
                             {{"Ann Marie Smith", "", "1984-06-02 14:30:00", ""},
                              {"Bo Lind", "Bodil", "1990-12-25", "08:05"},
                              {"", "", "1990-12-25", ""}},
                             "x.csv", message));
  ImportColumns columns = AutoMapColumns(table);
  EXPECT_EQ(columns[3], 1);
  const ContactImportResult result = ImportContacts(table, columns, Clients());
  // The row without a name is passed over, although it has a birthday, and does not stop the
  // import.
  EXPECT_EQ(result.imported, 2);
  EXPECT_EQ(result.last_row_id, 0);  // the last row had no name
  ASSERT_EQ(Clients().Count(), 2);
  const ClientRecordClass& ann = *Clients().Client(1);
  EXPECT_EQ(ann.Firstname, "Ann Marie");
  EXPECT_EQ(ann.Lastname, "Smith");
  ASSERT_TRUE(ann.Birthday());
  EXPECT_EQ(ann.Birthday()->UniformDateTimeString(), "1984-06-02 14:30:00");
  const ClientRecordClass& bo = *Clients().Client(2);
  EXPECT_EQ(bo.Firstname, "Bodil");  // the First Name column wins
  // The full name still supplies the last name, since its own column is missing; only the part
  // that was already filled is left alone.
  EXPECT_EQ(bo.Lastname, "Lind");
  ASSERT_TRUE(bo.Birthday());
  // Date and time from two columns are joined into one moment.
  EXPECT_EQ(bo.Birthday()->UniformDateTimeString(), "1990-12-25 08:05:00");
}

TEST_F(PracticeSessionsTest, ExportedListsImportBackEqual) {
  ClientListClass& clients = Clients();
  clients.ClientAdd("Mrs.", "Ann", "Smith", "1 High St", "Flat 2", "Ely", "Cambs", "UK", "CB7 4", "0123",
                    "0456", "0789", "0999", "ann@example.org", "ann.example.org", "Met at a fair, twice.\nCalls on Mondays; late.",
                    "1984/06/02 02:30:00 PM", "Leeds", "England", "ann.s");
  // Letters outside ASCII, given as UTF-8 bytes, must survive both file formats.
  clients.ClientAdd("", "B\xC3\xB8rge", "M\xC3\xB8ller", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "");
  // Compares the fields that both formats carry. IDs and creation times are left out, since the
  // importing list assigns its own.
  auto same = [](const ClientRecordClass& a, const ClientRecordClass& b, const char* how) {
    for (auto field : {&ClientRecordClass::Title, &ClientRecordClass::Firstname, &ClientRecordClass::Lastname,
                       &ClientRecordClass::Address1, &ClientRecordClass::Address2, &ClientRecordClass::City,
                       &ClientRecordClass::State, &ClientRecordClass::Country, &ClientRecordClass::Zip,
                       &ClientRecordClass::PhoneHome, &ClientRecordClass::PhoneWork, &ClientRecordClass::Mobile,
                       &ClientRecordClass::Fax, &ClientRecordClass::Email, &ClientRecordClass::Website,
                       &ClientRecordClass::Skype, &ClientRecordClass::Notes, &ClientRecordClass::Birthplace,
                       &ClientRecordClass::Birthcountry}) {
      EXPECT_EQ(a.*field, b.*field) << how;
    }
    // Both birthdays must be present or both absent; this has to be settled before they are
    // dereferenced.
    ASSERT_EQ(!a.Birthday(), !b.Birthday()) << how;
    if (a.Birthday()) EXPECT_EQ(a.Birthday()->UniformDateTimeString(), b.Birthday()->UniformDateTimeString()) << how;
  };

  const std::string csv = home() + "HYContacts.csv";
  ASSERT_TRUE(clients.ExportToCSV(csv, true));
  const std::string vcf = home() + "HYContacts.vcf";
  ASSERT_TRUE(ExportToVCard(clients, vcf));
  EXPECT_NE(ReadFile(vcf).find("VERSION:3.0\r\n"), std::string::npos);
  // Comma, semicolon and line break have a meaning in a vCard, so they are escaped with a
  // backslash and the note stays on one logical line.
  EXPECT_NE(ReadFile(vcf).find("NOTE:Met at a fair\\, twice.\\nCalls on Mondays\\; late."), std::string::npos);

  for (const std::string& path : {csv, vcf}) {
    CSVImportClass table;
    std::string message;
    const bool read = path == vcf ? ReadVCardFile(path, table, message) : table.ReadFile(path, message);
    ASSERT_TRUE(read) << message;
    // The comma-separated file writes the note's line break as it is, and a line break ends a line
    // of such a file also inside quotes: the note's second line is a row of its own, without a
    // name, which adds no client. The vCard escapes the break and keeps the whole note.
    const bool cut = path == csv;
    ASSERT_EQ(table.NumRows(), cut ? 3 : 2) << path;
    ClientListClass back;
    const ContactImportResult result = ImportContacts(table, AutoMapColumns(table), back);
    ASSERT_EQ(result.imported, 2) << path;
    ASSERT_EQ(back.Count(), 2) << path;
    if (cut) {
      // The closing quote is on the next line, so the opening one is taken as part of the text.
      // Once this is checked the full note is put back, and the comparison below can still cover
      // all the other fields.
      EXPECT_EQ(back.Client(1)->Notes, "\"Met at a fair, twice.");
      back.Client(1)->Notes = clients.Client(1)->Notes;
    }
    same(*clients.Client(1), *back.Client(1), path.c_str());
    same(*clients.Client(2), *back.Client(2), path.c_str());
  }
}

TEST_F(PracticeSessionsTest, VCardsOfOtherAddressBooksRead) {
  // The first card has bare parameters and a quoted-printable note, where =0D=0A is a line break
  // in the text and a = at the end of a line joins it to the next. The second ends its lines with
  // a bare line feed, puts a group name before EMAIL and folds the address: a line that starts
  // with a blank continues the one before.
  const std::string path = WriteFile("book.vcf",
                                     "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Doe;Jane;Q;Dr.;\r\n"
                                     "TEL;WORK;VOICE:555-1\r\nTEL;CELL:555-2\r\n"
                                     "NOTE;ENCODING=QUOTED-PRINTABLE:Line one=0D=0ALine =\r\ntwo\r\nEND:VCARD\r\n"
                                     "BEGIN:VCARD\nVERSION:4.0\nFN:Max Mustermann\nitem1.EMAIL;TYPE=work:max@\n example.org\n"
                                     "BDAY:19700101\nEND:VCARD\n");
  CSVImportClass table;
  std::string message;
  ASSERT_TRUE(ReadVCardFile(path, table, message)) << message;
  ASSERT_EQ(table.NumRows(), 2);
  ClientListClass clients;
  EXPECT_EQ(ImportContacts(table, AutoMapColumns(table), clients).imported, 2);
  const ClientRecordClass& jane = *clients.Client(1);
  EXPECT_EQ(jane.Title, "Dr.");
  // The parts of N come in the order family, given, additional, prefix; the additional name joins
  // the first name and the prefix becomes the title.
  EXPECT_EQ(jane.Firstname, "Jane Q");
  EXPECT_EQ(jane.PhoneWork, "555-1");
  EXPECT_EQ(jane.Mobile, "555-2");
  EXPECT_EQ(jane.Notes, "Line one\r\nLine two");
  const ClientRecordClass& max = *clients.Client(2);
  // This card has no N, so the formatted name is split at its last blank.
  EXPECT_EQ(max.Firstname, "Max");
  EXPECT_EQ(max.Lastname, "Mustermann");
  EXPECT_EQ(max.Email, "max@example.org");
  ASSERT_TRUE(max.Birthday());
  // The birthday is written without separators and still has to be read as year, month and day.
  EXPECT_EQ(max.Birthday()->UniformDateString(), "1970-01-01");

  // A file without a single card is an error with a message for the user, not a successful import
  // of nothing.
  EXPECT_FALSE(ReadVCardFile(WriteFile("empty.vcf", "hello\n"), table, message));
  EXPECT_NE(message.find("is empty or not in the right format\n"), std::string::npos);
}

}  // namespace
}  // namespace hy
