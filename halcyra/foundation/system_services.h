#pragma once
// Small system services the windows share: the mouse-wheel rule of the report windows, registry
// reads, memory figures, starting programs, key states, screen measures, text beside controls,
// printable page area, colour arithmetic for contrast, list texts, sound, speech and the table of
// drawn page objects. Widget helpers are in ui/window_services.h.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QRectF>
#include <QTransform>

class QImage;
class QPainter;
class QPaintDevice;
class QRect;

namespace hy {

// ---- Registry, system and process ----

// A value of the registry stand-in; empty when the key or value does not exist.
std::string RegReadString(std::uint32_t hive, const std::string& key_path, const std::string& value_name);

// The total physical memory in bytes (64-bit: today's memory does not fit 32 bits).
std::uint64_t GetTotalPhysMem();

// The number of screens; 0 without a graphical application.
int GetMonitorCount();
// Virtual-key codes the program asks about.
enum VirtualKey : int {
  kVkLeftButton = 1, kVkRightButton = 2, kVkMiddleButton = 4,
  kVkShift = 16, kVkControl = 17, kVkAlt = 18,
};
// True while the key or mouse button is held down; other keys are never reported down.
bool IsKeyDown(int virtual_key);
// True when the shared library loads and exports the function.
bool IsDllFunctionAvailable(const std::string& function_name, const std::string& library_name);

// Twips (1/1440 inch) per screen pixel, stored by GetTwipsPerPixel.
struct ScreenTwipsRecord {
  std::int32_t x = 15;
  std::int32_t y = 15;
};
ScreenTwipsRecord& ScreenTwips();
void GetTwipsPerPixel();
// 2 to the power of the device's bits per pixel.
float GetColourCount(const QPaintDevice& device);

// ---- Window placement rules ----

// The size limits a window enforces: a maximum of 0 means the screen's size.
struct WindowSizeLimits {
  int min_width = 0, min_height = 0, max_width = 0, max_height = 0;
};
WindowSizeLimits FormMinMaxLimits(int min_width, int min_height, int max_width, int max_height, int screen_width,
                                  int screen_height);

// ---- Drawing ----

// Where PaintFormText prints: the top-left corner of the text and the text printed. Sides: 0 left
// of the control, 1 right, 2 above, 3 below; any other side prints nothing.
struct FormTextPlacement {
  double x = 0;
  double y = 0;
  std::string text;
};
std::optional<FormTextPlacement> PlaceFormText(const QRectF& control, const std::string& text, double text_width,
                                               double text_height, double spaced_text_width, double x_height,
                                               int side);
// Prints text beside a control (its geometry in the painter's coordinates) with the painter's font.
void PaintFormText(QPainter& painter, const QRect& control, const std::string& text, int side);

// Page margins as fractions of the page ("LMargin", "RMargin", "TMargin", "BMargin").
struct PageMargins {
  float left = 0, right = 0, top = 0, bottom = 0;
};
PageMargins& PrinterMargins();
// The printable area of a page of the given size (any unit): each margin is its fraction + 0.005
// of the page. `window` is the logical rectangle the whole page is given, (-left, -top) to
// (width, height), so that drawing at (0, 0) starts at the margins.
struct PrinterArea {
  double width = 0, height = 0, left = 0, top = 0;
  QRectF window;
};
PrinterArea GetPrinterArea(double page_width, double page_height, const PageMargins& margins = PrinterMargins());

struct RectL {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};
void ShrinkRect(RectL& rect, std::int32_t d);

// Puts the picture on the clipboard; false (nothing copied) for an empty picture.
bool CopyPictureToClipboard(const QImage& picture);

// ---- Colours (RGB, red in the lowest byte) ----

inline constexpr std::uint32_t Rgb(int r, int g, int b) {
  return static_cast<std::uint32_t>(r & 255) | (static_cast<std::uint32_t>(g & 255) << 8) |
         (static_cast<std::uint32_t>(b & 255) << 16);
}
// The largest of red, green and blue.
std::uint8_t ColourBrightness(std::uint32_t colour);
// RGB(256 - r, 256 - g, 256 - b), each held to 255.
std::uint32_t InverseColour(std::uint32_t colour);
// Same hue, inverted brightness: each component times (255 - m) / m, m the largest. Black, which
// has no hue, gives white.
std::uint32_t InverseBrightnessColour(std::uint32_t colour);

// The screen background of the current colour scheme and what is derived from it.
struct ContrastState {
  std::uint32_t background = Rgb(255, 255, 255);  // BackgroundColour
  bool dark_background = false;                    // DarkBackground
  std::uint32_t contrast = Rgb(0, 0, 0);           // ContrastColour
};
ContrastState& Contrast();
std::uint32_t& BackgroundColour();
// Dark when the background's brightness is below 129; the contrast colour is then white, else black.
void SetContrastColour();

// ---- List texts ----

// The texts FillListFromArray adds: values equal to -999 are left out; format 0 the number itself,
// 1 a zodiac position in degrees and minutes, 2 with seconds (both of value + 0.00001).
std::vector<std::string> ListTextsFromValues(const std::vector<double>& values, int format);

// ---- Sound and speech ----

// Plays a sound file without waiting, through the system's sound player; errors are ignored.
void PlaySoundFile(const std::string& file_name, int flag = 0);

// The speech facility: Init is asked once a run (non-zero: speech works), Speak gets each text.
class SpeechEngine {
 public:
  virtual ~SpeechEngine() = default;
  virtual std::int16_t Init() = 0;
  virtual std::int16_t Speak(const std::string& text) = 0;
  // Stops the text being spoken, if any.
  virtual void Stop() {}
};
// Replaces the speech facility (the default runs espeak-ng when it is installed) and forgets the
// answer of an earlier initialisation.
void SetSpeechEngine(std::unique_ptr<SpeechEngine> engine);
// Speaks the text with CR LF pairs read as "; "; 0 and nothing spoken without working speech or
// when the engine cannot start. A new text stops the one still being spoken.
std::int16_t SpeakText(const std::string& text);
// Stops the text being spoken (nothing when speech was never started).
void StopSpeaking();
bool SpeechInitDone();
std::int16_t SpeechAvailable();

// ---- Drawn page objects ----

inline constexpr int kPageObjectKinds = 17;
struct PageObjectRecord {
  bool in_use = false;  // set when the record is added; the renderer fills the rest of its data
};
struct PageObjectKindEntry {
  std::int16_t count = 0;
  std::vector<PageObjectRecord> records;  // `count` records
};
// Entries 1..17 by page-object kind; [0] unused.
struct PageObjectHitTableRecord {
  PageObjectKindEntry kinds[kPageObjectKinds + 1];
};
PageObjectHitTableRecord& PageObjectHitTable();
void ResetPageObjectHitTable();
// Adds a record to a kind's list (kind 0 does nothing). False for a kind outside 0..17.
bool NewPageObjectRecord(int kind);

}  // namespace hy
