/*
 * Gives the rest of the program its desktop services on top of Qt and POSIX: system queries, text
 * and page geometry, colour arithmetic, sound, speech and the table of drawn page objects. Shared
 * state sits in function-local statics reached through accessors that return references, so
 * callers read and change the same record. Some of it must be refreshed by a call: the twips per
 * pixel by GetTwipsPerPixel, and the contrast colour by SetContrastColour after the background
 * changes. The speech engine is started lazily by the first SpeakText, and its answer is kept
 * until another engine is set. Queries that need a screen, keyboard or clipboard first check for a
 * QGuiApplication and give a neutral result without one.
 */
#include "halcyra/foundation/system_services.h"

#include <algorithm>
#include <cmath>

#include <unistd.h>

#include <QClipboard>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLibrary>
#include <QLocale>
#include <QPaintDevice>
#include <QPainter>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QStandardPaths>
#include <QStringList>

#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/registry.h"

namespace hy {
namespace {

// The speech engine's error output says that no sound could be played: its own "error:" lines, or
// the sound system finding no device.
bool NoAudioOutput(const std::string& errors) {
  // Goes through the output line by line, because "error:" counts only at the start of a line
  // while the other two texts count anywhere in it. A last line without a newline is still
  // examined.
  std::size_t at = 0;
  while (at < errors.size()) {
    std::size_t end = errors.find('\n', at);
    if (end == std::string::npos) end = errors.size();
    const std::string line = errors.substr(at, end - at);
    if (line.rfind("error:", 0) == 0 || line.find("Unknown PCM") != std::string::npos ||
        line.find("cannot find card") != std::string::npos)
      return true;
    at = end + 1;
  }
  return false;
}

// Speaks through the espeak-ng program when it is installed.
// espeak-ng in a process of its own. One process is kept: a new text stops the one still being
// spoken. A start that fails, or an engine that ends with an error (no audio device, for one), is
// reported, never passed over in silence.
class ProcessSpeechEngine : public SpeechEngine {
 public:
  // Looks the program up once and keeps its path. Speak depends on this, as an empty path makes it
  // return 0 at once.
  std::int16_t Init() override {
    program_ = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    return program_.isEmpty() ? 0 : 1;
  }
  // A result of 1 means only that the process has started; how the speech ended is learnt later in
  // the finished handler. Standard output is discarded, while the error output stays separate so
  // that the handler can examine it.
  std::int16_t Speak(const std::string& text) override {
    if (program_.isEmpty()) return 0;
    Stop();
    process_ = std::make_unique<QProcess>();
    QProcess* process = process_.get();
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->setStandardOutputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, [process](int code, QProcess::ExitStatus status) {
      // Stop sets "stopped" before it kills the process, so a text cut short on purpose raises no
      // message. A process that crashed or was killed from elsewhere also ends here in silence.
      if (status != QProcess::NormalExit || process->property("stopped").toBool()) return;
      const QByteArray errors = process->readAllStandardError();
      if (!errors.isEmpty()) std::fwrite(errors.constData(), 1, static_cast<std::size_t>(errors.size()), stderr);
      if (code != 0) {
        ShowMessage("Unable to run speech engine.", kMbOk | kMbIconExclamation, "Halcyra");
        return;
      }
      // Without a sound device the engine still ends well, having only printed its error: the
      // speech did not run all the same.
      if (NoAudioOutput(errors.toStdString()))
        ShowMessage("Unable to run speech engine.", kMbOk | kMbIconExclamation, "Halcyra");
    });
    // The "--" ends the options, so a text that begins with a dash is spoken and not taken for a
    // switch.
    process->start(program_, {QStringLiteral("--"), QString::fromStdString(text)});
    if (!process->waitForStarted(3000)) {
      process_.reset();
      return 0;
    }
    return 1;
  }
  void Stop() override {
    if (!process_) return;
    // The mark must be set before the kill, because waitForFinished can run the finished handler
    // while this function is still waiting.
    process_->setProperty("stopped", true);
    if (process_->state() != QProcess::NotRunning) {
      process_->kill();
      process_->waitForFinished(1000);
    }
    process_.reset();
  }

 private:
  QString program_;
  std::unique_ptr<QProcess> process_;
};

// Until init_done is set, an available of 0 means that the engine has not been asked yet.
// Afterwards it means that the engine cannot speak.
struct SpeechState {
  std::unique_ptr<SpeechEngine> engine = std::make_unique<ProcessSpeechEngine>();
  bool init_done = false;
  std::int16_t available = 0;
};

SpeechState& Speech() {
  static SpeechState state;
  return state;
}

}  // namespace

// ---- Registry, system and process ----

std::string RegReadString(std::uint32_t hive, const std::string& key_path, const std::string& value_name) {
  return RegistryReader().GetRegVal(hive, key_path, value_name);
}

// sysconf gives -1 for a value it cannot tell, and the result is then 0. Both factors are widened
// before the multiplication so that the product is formed in 64 bits.
std::uint64_t GetTotalPhysMem() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGESIZE);
  return pages > 0 && page_size > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size) : 0;
}

int GetMonitorCount() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 0;
  return static_cast<int>(QGuiApplication::screens().size());
}

// The modifier keys are asked from the system at the moment of the call, whereas the mouse buttons
// are those Qt knows from the events handled so far. A loop that waits on a button must therefore
// keep processing events.
bool IsKeyDown(int virtual_key) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  switch (virtual_key) {
    case kVkShift: return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    case kVkControl: return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    case kVkAlt: return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
    case kVkLeftButton: return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
    case kVkRightButton: return QGuiApplication::mouseButtons().testFlag(Qt::RightButton);
    case kVkMiddleButton: return QGuiApplication::mouseButtons().testFlag(Qt::MiddleButton);
    default: return false;
  }
}

bool IsDllFunctionAvailable(const std::string& function_name, const std::string& library_name) {
  QLibrary library(QString::fromStdString(library_name));
  if (!library.load()) return false;
  const bool found = library.resolve(function_name.c_str()) != nullptr;
  library.unload();
  return found;
}

ScreenTwipsRecord& ScreenTwips() {
  static ScreenTwipsRecord twips;
  return twips;
}

// There are 1440 twips to the inch, so 96 dots per inch give 15 twips per pixel and 144 give 10.
// Without a screen, or with a resolution that is not positive, the earlier values stay.
void GetTwipsPerPixel() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const double dpi_x = screen->logicalDotsPerInchX();
  const double dpi_y = screen->logicalDotsPerInchY();
  if (dpi_x > 0) ScreenTwips().x = static_cast<std::int32_t>(std::lround(1440.0 / dpi_x));
  if (dpi_y > 0) ScreenTwips().y = static_cast<std::int32_t>(std::lround(1440.0 / dpi_y));
}

float GetColourCount(const QPaintDevice& device) {
  return static_cast<float>(std::pow(2.0, static_cast<double>(device.depth())));
}

// ---- Window placement ----

WindowSizeLimits FormMinMaxLimits(int min_width, int min_height, int max_width, int max_height, int screen_width,
                                  int screen_height) {
  // A maximum of 0 stands for no limit of its own and becomes the screen size. The minimums are
  // passed on unchanged, 0 included.
  return {min_width, min_height, max_width == 0 ? screen_width : max_width,
          max_height == 0 ? screen_height : max_height};
}

// ---- Drawing ----

std::optional<FormTextPlacement> PlaceFormText(const QRectF& control, const std::string& text, double text_width,
                                               double text_height, double spaced_text_width, double x_height,
                                               int side) {
  // The result is the top left corner of the text. On the left side the width including a blank is
  // subtracted, so the text ends one blank before the control; on the right the blank is put into
  // the text itself. Above and below, an eighth of the given height keeps the distance: 16 gives
  // 2. Any other side gives no placement.
  const double gap = std::round(x_height / 8.0);
  const double centred_y = control.top() + (control.height() - text_height) / 2.0;
  const double centred_x = control.left() + (control.width() - text_width) / 2.0;
  switch (side) {
    case 0: return FormTextPlacement{control.left() - spaced_text_width, centred_y, text};
    case 1: return FormTextPlacement{control.left() + control.width(), centred_y, " " + text};
    case 2: return FormTextPlacement{centred_x, control.top() - text_height - gap, text};
    case 3: return FormTextPlacement{centred_x, control.top() + control.height() + gap, text};
    default: return std::nullopt;
  }
}

void PaintFormText(QPainter& painter, const QRect& control, const std::string& text, int side) {
  const QFontMetricsF metrics(painter.font());
  const QString q = QString::fromStdString(text);
  const auto placement = PlaceFormText(QRectF(control), text, metrics.horizontalAdvance(q), metrics.height(),
                                       metrics.horizontalAdvance(q + QLatin1Char(' ')), metrics.height(), side);
  if (!placement) return;
  // drawText at a point expects the baseline, while the placement holds the top edge, so the
  // ascent is added.
  painter.drawText(QPointF(placement->x, placement->y + metrics.ascent()), QString::fromStdString(placement->text));
}

PageMargins& PrinterMargins() {
  static PageMargins margins;
  return margins;
}

// Margins are fractions of the page, each enlarged by 0.005. With a page width of 1000 and margins
// of 0.05 on both sides, left is 55 and width 890. The window then runs from -55 to 890, which
// puts the origin at the top left corner of the area inside the margins.
PrinterArea GetPrinterArea(double page_width, double page_height, const PageMargins& margins) {
  PrinterArea area;
  area.left = (margins.left + 0.005) * page_width;
  const double right = (margins.right + 0.005) * page_width;
  area.top = (margins.top + 0.005) * page_height;
  const double bottom = (margins.bottom + 0.005) * page_height;
  area.width = page_width - area.left - right;
  area.height = page_height - area.top - bottom;
  area.window = QRectF(-area.left, -area.top, area.width + area.left, area.height + area.top);
  return area;
}

// Each side moves by d, so width and height shrink by twice that: 10 to 30 with d = 5 becomes 15
// to 25. A negative d enlarges the rectangle, and nothing stops the sides from crossing.
void ShrinkRect(RectL& rect, std::int32_t d) {
  rect.left += d;
  rect.top += d;
  rect.right -= d;
  rect.bottom -= d;
}

bool CopyPictureToClipboard(const QImage& picture) {
  if (picture.isNull() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  clipboard->setImage(picture);
  return true;
}

// ---- Colours ----

std::uint8_t ColourBrightness(std::uint32_t colour) {
  // Red is the lowest byte, then green, then blue. Brightness is the largest of the three and not
  // a weighted mean, so pure blue counts as bright as white.
  const int r = colour & 255, g = (colour >> 8) & 255, b = (colour >> 16) & 255;
  return static_cast<std::uint8_t>(std::max({r, g, b}));
}

std::uint32_t InverseColour(std::uint32_t colour) {
  const int r = colour & 255, g = (colour >> 8) & 255, b = (colour >> 16) & 255;
  // Subtracting from 256 would turn a component of 0 into 256, which does not fit a byte, hence
  // the cap at 255. A component of 255 becomes 1.
  return Rgb(std::min(256 - r, 255), std::min(256 - g, 255), std::min(256 - b, 255));
}

std::uint32_t InverseBrightnessColour(std::uint32_t colour) {
  const int r = colour & 255, g = (colour >> 8) & 255, b = (colour >> 16) & 255;
  const int m = std::max({r, g, b});
  // Black has no proportions to keep and would divide by zero, so it becomes white directly.
  // Otherwise one factor scales the three parts, which keeps the hue: (51, 17, 0) has m = 51 and
  // factor 4, giving (204, 68, 0). The largest part becomes 255 - m, so no part leaves the byte
  // range.
  if (m == 0) return Rgb(255, 255, 255);
  const double factor = static_cast<double>(255 - m) / m;
  auto scale = [factor](int c) { return static_cast<int>(std::lround(c * factor)); };
  return Rgb(scale(r), scale(g), scale(b));
}

ContrastState& Contrast() {
  static ContrastState state;
  return state;
}

// Writing through this reference does not update the contrast colour; SetContrastColour must be
// called afterwards.
std::uint32_t& BackgroundColour() { return Contrast().background; }

void SetContrastColour() {
  ContrastState& state = Contrast();
  // A brightness of 128 still counts as dark and gets white, and 129 is the first to get black.
  state.dark_background = ColourBrightness(state.background) < 129;
  state.contrast = state.dark_background ? Rgb(255, 255, 255) : Rgb(0, 0, 0);
}

// ---- List texts ----

std::vector<std::string> ListTextsFromValues(const std::vector<double>& values, int format) {
  std::vector<std::string> texts;
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  for (double value : values) {
    // Empty entries are left out, so positions in the result need not match those in values. An
    // unknown format gives an empty list.
    if (value == -999) continue;
    switch (format) {
      case 0: texts.push_back(locale.toString(value, 'g', 15).toStdString()); break;
      // The small addition lifts a value lying a hair under a whole one, such as 29.999995, to
      // just above it.
      case 1: texts.push_back(FormatZodiacPos(value + 0.00001)); break;
      case 2: texts.push_back(FormatZodiacPosSecs(value + 0.00001)); break;
      default: break;
    }
  }
  return texts;
}

// ---- Sound and speech ----

void PlaySoundFile(const std::string& file_name, int flag) {
  (void)flag;
  if (file_name.empty() || !QFileInfo::exists(QString::fromStdString(file_name))) return;
  // The first player found is started without waiting for it. When it fails to play, the others
  // are not tried.
  for (const char* player : {"pw-play", "paplay", "aplay"}) {
    const QString exe = QStandardPaths::findExecutable(QString::fromLatin1(player));
    if (exe.isEmpty()) continue;
    QProcess::startDetached(exe, {QString::fromStdString(file_name)});
    return;
  }
}

void SetSpeechEngine(std::unique_ptr<SpeechEngine> engine) {
  SpeechState& state = Speech();
  // A null engine brings back the default one. Clearing the two fields makes the next SpeakText
  // initialise the new engine before using it.
  state.engine = engine ? std::move(engine) : std::make_unique<ProcessSpeechEngine>();
  state.init_done = false;
  state.available = 0;
}

std::int16_t SpeakText(const std::string& text) {
  SpeechState& state = Speech();
  if (!state.init_done) {
    state.available = state.engine->Init();
    state.init_done = true;
  }
  if (state.available == 0) return 0;
  // One text at a time: the last one stops before the next is spoken.
  state.engine->Stop();
  // Line ends become "; ", so lines are spoken as separate parts of one text.
  return state.engine->Speak(ReplaceAll("\r\n", "; ", text));
}

// Does nothing before the first SpeakText, and so never initialises an engine merely to stop it.
void StopSpeaking() {
  SpeechState& state = Speech();
  if (state.init_done && state.available != 0) state.engine->Stop();
}

bool SpeechInitDone() { return Speech().init_done; }
std::int16_t SpeechAvailable() { return Speech().available; }

// ---- Drawn page objects ----

PageObjectHitTableRecord& PageObjectHitTable() {
  static PageObjectHitTableRecord table;
  return table;
}

void ResetPageObjectHitTable() { PageObjectHitTable() = PageObjectHitTableRecord(); }

bool NewPageObjectRecord(int kind) {
  if (kind < 0 || kind > kPageObjectKinds) return false;
  // Kind 0 is accepted but leaves no record, so true does not prove that the table has grown. For
  // the other kinds the count is raised first and the records are sized to it, which keeps the two
  // equal; the new record is the last one.
  if (kind == 0) return true;
  PageObjectKindEntry& entry = PageObjectHitTable().kinds[kind];
  ++entry.count;
  entry.records.resize(static_cast<std::size_t>(entry.count));
  entry.records.back().in_use = true;
  return true;
}

}  // namespace hy
