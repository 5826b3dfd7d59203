/*
 * Checks the small system services by their results: colour arithmetic, text and page placement,
 * list texts, the page-object table, speech, registry, libraries and clipboard. Several services
 * keep one state for the whole process, such as the contrast colours, the page-object table and
 * the speech engine, so a test that changes one of these puts it back or resets it at its end.
 * Speech is tested at two levels: a fake engine object shows when it is asked and what it is
 * given, and a shell script named espeak-ng on the PATH takes the place of the real process.
 */
#include "halcyra/foundation/system_services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <QClipboard>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "platform/message_backend.h"
#include "platform/registry.h"
#include "tests/test_support.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

TEST(Colours, BrightnessAndInverses) {
  EXPECT_EQ(ColourBrightness(Rgb(128, 128, 128)), 128);
  EXPECT_EQ(ColourBrightness(Rgb(1, 2, 200)), 200);
  EXPECT_EQ(ColourBrightness(Rgb(1, 2, 200) | 0x7F000000u), 200);  // flag bits are not colour
  EXPECT_EQ(InverseColour(Rgb(0, 0, 0)), Rgb(255, 255, 255));
  EXPECT_EQ(InverseColour(Rgb(255, 255, 255)), Rgb(1, 1, 1));
  // Each component is taken from 256 and not 255: 256 - 10 = 246, 256 - 0 is held to 255, and 256
  // - 200 = 56. White therefore gives 1, 1, 1 and not black.
  EXPECT_EQ(InverseColour(Rgb(10, 0, 200)), Rgb(246, 255, 56));
  EXPECT_EQ(InverseBrightnessColour(Rgb(255, 255, 255)), Rgb(0, 0, 0));
  // The largest component is 200, so the factor is (255 - 200) / 200 = 0.275: 200 becomes 55, 100
  // becomes 27.5, rounded to 28, and 0 stays 0.
  EXPECT_EQ(InverseBrightnessColour(Rgb(200, 100, 0)), Rgb(55, 28, 0));
  EXPECT_EQ(InverseBrightnessColour(Rgb(0, 0, 0)), Rgb(255, 255, 255));
}

TEST(Colours, ContrastFollowsTheBackground) {
  // The contrast state is shared by the process, so it is copied here and written back at the end.
  const ContrastState saved = Contrast();
  BackgroundColour() = Rgb(128, 128, 128);
  SetContrastColour();
  EXPECT_TRUE(Contrast().dark_background);
  EXPECT_EQ(Contrast().contrast, Rgb(255, 255, 255));
  // Brightness is the largest component, so red alone at 129 is enough to reach the limit; 128 in
  // all three, just before, is still dark.
  BackgroundColour() = Rgb(129, 0, 0);
  SetContrastColour();
  EXPECT_FALSE(Contrast().dark_background);
  EXPECT_EQ(Contrast().contrast, Rgb(0, 0, 0));
  Contrast() = saved;
}

TEST(FormText, PlacementBySide) {
  const QRectF control(100, 50, 80, 20);
  // text 30 wide, 10 high, 34 wide with its trailing blank, "X" 16 high: gap 2.
  const auto left = PlaceFormText(control, "Lat", 30, 10, 34, 16, 0);
  ASSERT_TRUE(left);
  // The width with the trailing blank is what counts here: 100 - 34 = 66. The height is centred on
  // the control: 50 + (20 - 10) / 2 = 55.
  EXPECT_DOUBLE_EQ(left->x, 66);
  EXPECT_DOUBLE_EQ(left->y, 55);
  EXPECT_EQ(left->text, "Lat");
  const auto right = PlaceFormText(control, "Lat", 30, 10, 34, 16, 1);
  // The text starts right at the control's edge, 100 + 80; the distance comes from the blank put
  // before the text.
  EXPECT_DOUBLE_EQ(right->x, 180);
  EXPECT_EQ(right->text, " Lat");
  const auto above = PlaceFormText(control, "Lat", 30, 10, 34, 16, 2);
  // Above and below, the text is centred by its plain width: 100 + (80 - 30) / 2 = 125. The gap of
  // 2 then applies: 50 - 10 - 2 = 38 above, 50 + 20 + 2 = 72 below.
  EXPECT_DOUBLE_EQ(above->x, 125);
  EXPECT_DOUBLE_EQ(above->y, 38);
  const auto below = PlaceFormText(control, "Lat", 30, 10, 34, 16, 3);
  EXPECT_DOUBLE_EQ(below->y, 72);
  EXPECT_FALSE(PlaceFormText(control, "Lat", 30, 10, 34, 16, 4));
  EXPECT_FALSE(PlaceFormText(control, "Lat", 30, 10, 34, 16, -1));

  // Side 4 paints nothing; side 0 paints left of the control only.
  QImage image(300, 120, QImage::Format_RGB32);
  // A new QImage has undefined pixels, so without the fill the search for painted pixels would
  // mean nothing.
  image.fill(Qt::white);
  {
    // The inner block ends the painter before the pixels are read.
    QPainter painter(&image);
    PaintFormText(painter, QRect(100, 50, 80, 20), "Lat", 4);
  }
  EXPECT_EQ(image.pixel(0, 0), QColor(Qt::white).rgb());
  bool any_dark = false;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) any_dark |= image.pixel(x, y) != QColor(Qt::white).rgb();
  }
  EXPECT_FALSE(any_dark);
  {
    QPainter painter(&image);
    PaintFormText(painter, QRect(100, 50, 80, 20), "Lat", 0);
  }
  // -1 means no painted column was found. Columns are visited from left to right, so the first hit
  // stays in leftmost_dark and the last one overwrites rightmost_dark.
  int leftmost_dark = -1, rightmost_dark = -1;
  for (int x = 0; x < image.width(); ++x) {
    for (int y = 0; y < image.height(); ++y) {
      if (image.pixel(x, y) != QColor(Qt::white).rgb()) {
        if (leftmost_dark < 0) leftmost_dark = x;
        rightmost_dark = x;
      }
    }
  }
  EXPECT_GE(leftmost_dark, 0);
  // The control begins at x = 100, so painted pixels must end before that column.
  EXPECT_LT(rightmost_dark, 100);
}

TEST(PrinterPage, AreaInsideTheMargins) {
  PageMargins margins;
  margins.left = 0.1f;
  margins.right = 0.045f;
  margins.top = 0.095f;
  margins.bottom = 0.0f;
  const PrinterArea area = GetPrinterArea(12000, 16000, margins);
  // Each margin is its fraction plus 0.005: left 0.105 * 12000 = 1260, top 0.1 * 16000 = 1600,
  // right 0.05 * 12000 = 600, bottom 0.005 * 16000 = 80. The fractions are floats, hence the
  // tolerance.
  EXPECT_NEAR(area.left, 1260, 1e-2);
  EXPECT_NEAR(area.top, 1600, 1e-2);
  EXPECT_NEAR(area.width, 12000 - 1260 - 600, 1e-2);
  EXPECT_NEAR(area.height, 16000 - 1600 - 80, 1e-2);
  EXPECT_NEAR(area.window.left(), -1260, 1e-2);
  EXPECT_NEAR(area.window.top(), -1600, 1e-2);
  EXPECT_NEAR(area.window.right(), area.width, 1e-2);
  EXPECT_NEAR(area.window.bottom(), area.height, 1e-2);
}

TEST(WindowLimits, ZeroMaximumMeansTheScreen) {
  const WindowSizeLimits limits = FormMinMaxLimits(640, 430, 0, 0, 1920, 1080);
  EXPECT_EQ(limits.min_width, 640);
  EXPECT_EQ(limits.min_height, 430);
  EXPECT_EQ(limits.max_width, 1920);
  EXPECT_EQ(limits.max_height, 1080);
  // Width and height are decided separately: a given maximum of 800 is kept although the height is
  // 0.
  EXPECT_EQ(FormMinMaxLimits(1, 2, 800, 0, 1920, 1080).max_width, 800);

  RectL rect{10, 20, 110, 220};
  ShrinkRect(rect, 5);
  EXPECT_EQ(rect.left, 15);
  EXPECT_EQ(rect.top, 25);
  EXPECT_EQ(rect.right, 105);
  EXPECT_EQ(rect.bottom, 215);
}

TEST(ListTexts, SkipOnlyTheMissingMark) {
  // Only a value exactly equal to -999 is left out; 0 and -999.5 are ordinary values and stay in
  // the list.
  EXPECT_EQ(ListTextsFromValues({1.5, -999, 0, 12, -999.5}, 0),
            (std::vector<std::string>{"1.5", "0", "12", "-999.5"}));
  const auto positions = ListTextsFromValues({-999, 45.5}, 1);
  ASSERT_EQ(positions.size(), 1u);
  EXPECT_EQ(ListTextsFromValues({45.5}, 2).size(), 1u);
  // An unknown format yields no text even for a valid value.
  EXPECT_TRUE(ListTextsFromValues({1}, 7).empty());
}

TEST(PageObjects, RecordsGrowPerKind) {
  // The table is shared by the process; the counts below hold only when it starts empty.
  ResetPageObjectHitTable();
  EXPECT_TRUE(NewPageObjectRecord(0));
  EXPECT_TRUE(NewPageObjectRecord(3));
  EXPECT_TRUE(NewPageObjectRecord(3));
  EXPECT_TRUE(NewPageObjectRecord(17));
  EXPECT_FALSE(NewPageObjectRecord(18));
  EXPECT_FALSE(NewPageObjectRecord(-1));
  EXPECT_EQ(PageObjectHitTable().kinds[3].count, 2);
  ASSERT_EQ(PageObjectHitTable().kinds[3].records.size(), 2u);
  EXPECT_TRUE(PageObjectHitTable().kinds[3].records[1].in_use);
  EXPECT_EQ(PageObjectHitTable().kinds[17].count, 1);
  EXPECT_EQ(PageObjectHitTable().kinds[1].count, 0);
  ResetPageObjectHitTable();
}

// Reports through pointers to the test's own variables, because the engine object itself is handed
// over to SetSpeechEngine. Those variables must outlive the engine, so the test replaces it before
// it returns.
class FakeSpeech : public SpeechEngine {
 public:
  FakeSpeech(int* inits, std::vector<std::string>* spoken, std::int16_t available)
      : inits_(inits), spoken_(spoken), available_(available) {}
  std::int16_t Init() override {
    ++*inits_;
    return available_;
  }
  std::int16_t Speak(const std::string& text) override {
    spoken_->push_back(text);
    // An unusual answer, so that the test can tell that SpeakText passes on the engine's result
    // and not a fixed 1.
    return 7;
  }

 private:
  int* inits_;
  std::vector<std::string>* spoken_;
  std::int16_t available_;
};

TEST(Speech, InitialisedOnceAndLinesJoined) {
  int inits = 0;
  std::vector<std::string> spoken;
  SetSpeechEngine(std::make_unique<FakeSpeech>(&inits, &spoken, 1));
  EXPECT_FALSE(SpeechInitDone());
  EXPECT_EQ(SpeakText("Sun in Aries\r\nMoon in Leo"), 7);
  EXPECT_EQ(SpeakText("again"), 7);
  EXPECT_EQ(inits, 1);
  EXPECT_EQ(spoken, (std::vector<std::string>{"Sun in Aries; Moon in Leo", "again"}));

  // Speech that failed once is not asked again.
  SetSpeechEngine(std::make_unique<FakeSpeech>(&inits, &spoken, 0));
  EXPECT_EQ(SpeakText("x"), 0);
  EXPECT_EQ(SpeakText("y"), 0);
  // The counter runs over both engines: one Init for the first and one for the second, although
  // each was given two texts.
  EXPECT_EQ(inits, 2);
  EXPECT_TRUE(SpeechInitDone());
  EXPECT_EQ(SpeechAvailable(), 0);
  EXPECT_EQ(spoken.size(), 2u);
  // Drops the fake, which points to local variables, and brings back the default engine.
  SetSpeechEngine(nullptr);
}

class SystemTest : public test::TempHomeTest {};

TEST_F(SystemTest, RegistryValuesAndLibraries) {
  EXPECT_EQ(RegReadString(kHiveLocalMachine, "Software\\Maker\\Halcyra", "Path"), "");
  ASSERT_TRUE(RegistryReader().SetRegVal(kHiveLocalMachine, "Software\\Maker\\Halcyra", "Path", "/opt/h"));
  EXPECT_EQ(RegReadString(kHiveLocalMachine, "Software\\Maker\\Halcyra", "Path"), "/opt/h");

  EXPECT_TRUE(IsDllFunctionAvailable("cos", "libm.so.6"));
  // Two separate ways to fail: here the library loads but lacks the function, below the library
  // itself cannot be loaded.
  EXPECT_FALSE(IsDllFunctionAvailable("no_such_function_here", "libm.so.6"));
  EXPECT_FALSE(IsDllFunctionAvailable("cos", "libno-such-library.so"));
}

TEST(SystemInfo, MemoryScreensAndClipboard) {
  EXPECT_GT(GetTotalPhysMem(), 0u);
  EXPECT_GE(GetMonitorCount(), 1);
  // 65 is not among the VirtualKey codes, so it is reported as not held down.
  EXPECT_FALSE(IsKeyDown(65));
  GetTwipsPerPixel();
  EXPECT_GT(ScreenTwips().x, 0);

  QImage picture(40, 30, QImage::Format_RGB32);
  // Format_RGB32 has 32 bits per pixel, so the result is 2^32, written as 2^24 * 2^8; a float
  // holds this power of two exactly.
  EXPECT_FLOAT_EQ(GetColourCount(picture), 16777216.0f * 256.0f);
  picture.fill(Qt::red);
  EXPECT_FALSE(CopyPictureToClipboard(QImage()));
  ASSERT_TRUE(CopyPictureToClipboard(picture));
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(40, 30));
}

// The espeak-ng process: a new text stops the one being spoken, and an engine that ends with an error
// (as it does without an audio device) is reported.
TEST(Speech, TheEngineProcessIsStoppedByTheNextTextAndItsFailureReported) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string folder = dir.path().toStdString();
  const std::string program = folder + "/espeak-ng";
  const std::string log = folder + "/spoken";
  // Each call overwrites the script, so the next text spoken meets a new behaviour. The stream is
  // closed before the file is made executable, so the whole script is on disk when it is started.
  auto write_engine = [&](const std::string& body) {
    std::ofstream out(program);
    out << "#!/bin/sh\n" << body;
    out.close();
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  };
  // Speaks for a while (longer than the test waits), noting each text.
  write_engine("echo \"$2\" >> '" + log + "'\nexec sleep 30\n");
  const QByteArray path = qgetenv("PATH");
  // The folder goes in front, so the script is found before an installed espeak-ng.
  qputenv("PATH", QByteArray::fromStdString(folder) + ":" + path);
  auto backend = std::make_unique<RecordingMessageBackend>();
  // The backend is moved away in the next line; this pointer stays usable for reading the recorded
  // boxes until the previous backend is put back at the end.
  RecordingMessageBackend* boxes = backend.get();
  auto previous = SetMessageBackend(std::move(backend));
  // Forgets an earlier initialisation, so speech is asked for anew with the changed PATH.
  SetSpeechEngine(nullptr);
  EXPECT_EQ(SpeakText("first"), 1);
  EXPECT_EQ(SpeakText("second"), 1);
  auto spoken = [&] {
    std::ifstream in(log);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  // The script writes in its own time, so the log is polled. Only the second text is looked for,
  // as the first process may be stopped before it has written.
  test::WaitFor([&spoken] { return spoken().find("second\n") != std::string::npos; });
  EXPECT_NE(spoken().find("second\n"), std::string::npos) << "the text is handed to the engine";
  StopSpeaking();
  // Lets waiting events run, so that a box shown for the stopped process would be recorded before
  // the check.
  QCoreApplication::processEvents();
  EXPECT_TRUE(boxes->shown.empty()) << "a stopped text is no failure";

  write_engine("exit 1\n");
  EXPECT_EQ(SpeakText("third"), 1);
  test::WaitFor([&boxes] { return !boxes->shown.empty(); });
  ASSERT_EQ(boxes->shown.size(), 1u);
  EXPECT_EQ(boxes->shown[0].prompt, "Unable to run speech engine.");
  StopSpeaking();

  // Without an audio device the engine ends with 0, having printed its errors: the user is told, in
  // the same words.
  write_engine("echo \"ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM default\" >&2\n"
               "echo \"error: No such file or directory\" >&2\nexit 0\n");
  boxes->shown.clear();
  EXPECT_EQ(SpeakText("fourth"), 1);
  test::WaitFor([&boxes] { return !boxes->shown.empty(); });
  ASSERT_EQ(boxes->shown.size(), 1u);
  EXPECT_EQ(boxes->shown[0].prompt, "Unable to run speech engine.");
  EXPECT_EQ(boxes->shown[0].title, "Halcyra");
  // Spoken well, nothing is said.
  write_engine("exit 0\n");
  boxes->shown.clear();
  EXPECT_EQ(SpeakText("fifth"), 1);
  // That no box comes cannot be waited for, so events are processed for at least half a second, 25
  // rounds with 20 ms of sleep each.
  for (int i = 0; i < 25; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(20);
  }
  EXPECT_TRUE(boxes->shown.empty());
  StopSpeaking();
  qputenv("PATH", path);
  SetMessageBackend(std::move(previous));
  SetSpeechEngine(nullptr);
}

}  // namespace
}  // namespace hy

namespace hy {
namespace {

// The print dialog's chime is shipped with the program's data, a wave file the players read.
TEST(Sound, PrintDialogChimeIsAWaveFileOfTheProgramData) {
  // The name is appended directly, so SourceDataDir has to end with a separator.
  std::ifstream in(test::SourceDataDir() + "sparkle.wav", std::ios::binary);
  ASSERT_TRUE(in) << test::SourceDataDir();
  // Filled with zeros, so a file shorter than 12 bytes fails the comparisons below. Bytes 4 to 7
  // hold the RIFF size and are not compared.
  char header[12] = {};
  in.read(header, sizeof header);
  EXPECT_EQ(std::string(header, 4), "RIFF");
  EXPECT_EQ(std::string(header + 8, 4), "WAVE");
  PlaySoundFile(test::SourceDataDir() + "no-such-sound.wav");  // a missing file plays nothing
}

}  // namespace
}  // namespace hy
