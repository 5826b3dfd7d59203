#include "halcyra/chartwindows/ui/midpoint_orb_input.h"

#include <string>

#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/ui/user_input_request.h"
#include "halcyra/pages/ui/user_input_simple.h"
#include "halcyra/program/main_settings.h"

namespace hy {

bool AskMidpointOrb(QWidget* parent) {
  std::string text = FormatDegMin(MainSettings().DialOrb + 0.00007);
  const char* const prompt = "Enter the maximum orb within which midpoints may be found.";
  if (HasUserInputRunner()) {
    // The dialog checks the angle when the box is left and stays open on a text it cannot read;
    // "OK" means it stored the orb.
    return RunUserInput(parent, {"Midpoint Orb", prompt, text, kInputDialOrb}) == "OK";
  }
  if (!AskUserInput("Midpoint Orb", prompt, text)) return false;
  double value = 0;
  bool failed = false;
  ParseAngle(text, value, failed);
  if (failed) return false;
  MainSettings().DialOrb = value;
  WriteIniString(kSecProduct, "DialOrb", std::to_string(value));
  return true;
}

}  // namespace hy
