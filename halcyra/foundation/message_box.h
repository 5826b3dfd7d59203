#pragma once
// The one way the program shows messages, questions and error reports.
#include <string>

namespace hy {

// Button codes returned by the boxes.
enum MessageButton { kIdOk = 1, kIdCancel = 2, kIdAbort = 3, kIdRetry = 4, kIdIgnore = 5, kIdYes = 6, kIdNo = 7 };

// Styles: button group | icon | default button.
enum MessageStyle {
  kMbOk = 0, kMbOkCancel = 1, kMbAbortRetryIgnore = 2, kMbYesNoCancel = 3, kMbYesNo = 4, kMbRetryCancel = 5,
  kMbIconStop = 16, kMbIconQuestion = 32, kMbIconExclamation = 48, kMbIconInformation = 64,
  kMbDefButton2 = 256, kMbDefButton3 = 512,
};

// The preferences' "Sound" option (on by default); BeepIfEnabled reads it.
bool& SoundOption();

// Restores the arrow pointer, beeps for a style of 0 or more when sound is on, shows the box and
// returns the button code pressed.
int ShowMessage(const std::string& prompt, int style, const std::string& title);

void BeepIfEnabled();

// Reports a failure of chart or grid drawing or printing; code 482 (printer error) shows nothing.
void ShowDrawError(const std::string& where, int error_code);

// Reports that an outside program, document or command line failed to start.
void ShowTaskError(const std::string& command, int error_code);

// A box whose buttons may carry the caller's captions (empty = the standard caption) and that can
// show a check box (empty text = none). `ticked` is false when no check box was shown.
int CustomMsgBox(const std::string& prompt, int style, const std::string& title, const std::string& caption1,
                 const std::string& caption2, const std::string& caption3, const std::string& check_text,
                 bool& ticked);

// The standard description of a run-time error code ("File not found" for 53, ...).
std::string ErrorDescription(int error_code);

}  // namespace hy
