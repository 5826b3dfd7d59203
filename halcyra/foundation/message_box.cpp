/*
 * Fills a MessageRequest for each box, hands it to the current message backend and returns the
 * button code that comes back. ShowMessage and ShowMessageWithHelp first offer the request to
 * KeepUntilDrawingEnds, and only a request that is not kept goes on to the pointer, the beep and
 * the box. The draw, printer and task reports compose a text and pass it to ShowMessage, so they
 * follow the same path, while CustomMsgBox goes straight to the backend without a beep. The sound
 * flag is the state they share.
 */
#include "halcyra/foundation/message_box.h"

#include <algorithm>
#include <cctype>

#include "halcyra/foundation/drawing_scope.h"
#include "halcyra/foundation/message_help_box.h"
#include "halcyra/foundation/output_messages.h"
#include "platform/message_backend.h"
#include "platform/message_help.h"

namespace hy {
namespace {
const char* const kCrLf = "\r\n";

// Buttons present in a style's group (tested 5, 4, 3, 2, 1 as all-bits matches, else 0).
int ButtonCountOfStyle(int style) {
  // The codes share bits, so a wider code must be tested before those it contains: 5 before 4 and
  // 1, 3 before 2 and 1. Style 51 is 48 + 3: 5 and 4 do not match, 3 does, which gives three
  // buttons.
  const int order[] = {5, 4, 3, 2, 1};
  for (int g : order) {
    if ((style & g) == g) return (g == 2 || g == 3) ? 3 : 2;
  }
  return 1;
}
}  // namespace

bool& SoundOption() {
  static bool on = true;
  return on;
}

void BeepIfEnabled() {
  if (SoundOption()) CurrentMessageBackend().Beep();
}

int ShowMessage(const std::string& prompt, int style, const std::string& title) {
  MessageRequest request;
  request.prompt = prompt;
  request.style = style;
  request.title = title;
  // Met while a page draws: shown when the drawing has ended, answered OK meanwhile.
  if (KeepUntilDrawingEnds(request, style >= 0)) return kIdOk;
  MessageBackend& backend = CurrentMessageBackend();
  backend.RestoreArrowCursor();
  if (style >= 0) BeepIfEnabled();
  // Named so that it lives until Show has returned; an unnamed temporary would be gone before the
  // box appears.
  const BoxShownNow box;
  return backend.Show(request).button;
}

int ShowMessageWithHelp(const std::string& prompt, int style, const std::string& title, const std::string& help_page) {
  MessageRequest request;
  request.prompt = prompt;
  // The help bit lies outside the group, icon and default-button bits, so those reach the backend
  // unchanged.
  request.style = style | kMbHelpButton;
  request.title = title;
  request.help_page = help_page;
  if (KeepUntilDrawingEnds(request, true)) return kIdOk;
  MessageBackend& backend = CurrentMessageBackend();
  backend.RestoreArrowCursor();
  BeepIfEnabled();
  const BoxShownNow box;
  return backend.Show(request).button;
}

std::string ErrorDescription(int error_code) {
  switch (error_code) {
    case 5: return "Invalid procedure call or argument";
    case 6: return "Overflow";
    case 7: return "Out of memory";
    case 9: return "Subscript out of range";
    case 11: return "Division by zero";
    case 13: return "Type mismatch";
    case 52: return "Bad file name or number";
    case 53: return "File not found";
    case 55: return "File already open";
    case 57: return "Device I/O error";
    case 58: return "File already exists";
    case 61: return "Disk full";
    case 62: return "Input past end of file";
    case 67: return "Too many files";
    case 68: return "Device unavailable";
    case 70: return "Permission denied";
    case 71: return "Disk not ready";
    case 75: return "Path/File access error";
    case 76: return "Path not found";
    case 380: return "Invalid property value";
    case 480: return "Can't create AutoRedraw image";
    case 482: return "Printer error";
    default: return "Application-defined or object-defined error";
  }
}

void ShowDrawError(const std::string& where, int error_code) {
  std::string text;
  switch (error_code) {
    case 482:
      // Leaves before ShowMessage, so there is neither a box nor a beep.
      return;
    case 480:
      text = "There is insufficient memory to create this chart or grid image. Choose the CLEAR IMAGES option "
             "from the VIEW menu to clear all existing images, and then try again.";
      break;
    case 380:
      text = "An error was encountered whilst attempting to draw or print a chart image. The most likely cause "
             "is that a required font is not available.";
      break;
    default:
      text = "Error whilst in " + where + kCrLf + kCrLf + ErrorDescription(error_code);
  }
  ShowMessage(text, kMbIconExclamation, "Draw Error");
}

void ShowPrinterNotOpened() { ShowMessage("The printer could not be opened.", kMbOk | kMbIconStop, "Print"); }

// Only builds the text; showing it is left to the caller.
std::string PdfNotWrittenText(const std::string& path, const std::string& reason) {
  return "Unable to write to file: " + path + kCrLf + kCrLf + "Reason: " + reason + kCrLf + kCrLf +
         "Please make sure you have closed your PDF viewer before trying again.";
}

void ShowTaskError(const std::string& command, int error_code) {
  std::string text = std::string("Unable to execute command.") + kCrLf + kCrLf + "Error " +
                     std::to_string(error_code) + ": " + ErrorDescription(error_code);
  // Only "File not found" gets the extra paragraph, because only there does the command's own name
  // help the user.
  if (error_code == 53) {
    std::string upper = command;
    // Taking unsigned char keeps bytes above 127 from reaching toupper as negative values, for
    // which its behaviour is undefined.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    text += std::string(kCrLf) + kCrLf + "File " + upper +
            " may be missing or in the wrong directory or have missing association.";
  }
  ShowMessage(text, kMbIconStop, "Task Error");
}

int CustomMsgBox(const std::string& prompt, int style, const std::string& title, const std::string& caption1,
                 const std::string& caption2, const std::string& caption3, const std::string& check_text,
                 bool& ticked) {
  MessageRequest request;
  request.prompt = prompt;
  request.style = style;
  request.title = title;
  // A caption for a button the style does not have is not applied.
  const int count = ButtonCountOfStyle(style);
  const std::string* captions[3] = {&caption1, &caption2, &caption3};
  for (int i = 0; i < 3; ++i) {
    // Style 4 gives a count of 2, so captions[2] keeps the request's initial value whatever
    // caption3 holds.
    if (i < count) request.captions[i] = *captions[i];
  }
  request.check_text = check_text;
  MessageBackend& backend = CurrentMessageBackend();
  backend.RestoreArrowCursor();
  const BoxShownNow box;
  const MessageAnswer answer = backend.Show(request);
  // An answer can carry a tick even when no check box was asked for, so the text is tested as
  // well.
  ticked = !check_text.empty() && answer.ticked;
  return answer.button;
}


}  // namespace hy
