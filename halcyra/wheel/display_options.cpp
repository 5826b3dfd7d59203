/*
 * Keeps one shared set of display switches, loads and saves them as settings, and passes changes
 * on to the windows. A change goes through SetParam, which stores it, tells the listener and then
 * has UpdateForms run the installed refreshers. Reading settings fills the switches directly,
 * without telling the listener or redrawing.
 */
#include "halcyra/wheel/display_options.h"

#include <memory>

#include "halcyra/foundation/request_scope.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/user_files_setup.h"

namespace hy {
namespace {

std::unique_ptr<DisplayOptionsClass>& Holder() {
  static auto options = std::make_unique<DisplayOptionsClass>();
  return options;
}

}  // namespace

DisplayOptionsClass& DisplayOptions() { return *Holder(); }
// The new object has no refreshers, no listener and all switches off, so these must be set up
// again. References obtained from DisplayOptions before the reset are no longer valid.
void ResetDisplayOptions() { Holder() = std::make_unique<DisplayOptionsClass>(); }

void DisplayOptionsClass::SetRefresher(int window, std::function<void()> refresher) {
  if (window >= 1 && window <= 4) refreshers_[window] = std::move(refresher);
}

void DisplayOptionsClass::UpdateForms() {
  // One change, every window showing charts drawn again: what their drawings meet is told once.
  const RequestScope request;
  for (int w = 1; w <= 4; ++w) {
    if (refreshers_[w]) refreshers_[w]();
  }
}

void DisplayOptionsClass::ReadINISettings(const std::string& file) {
  // This key stores the opposite of the switch, hence the == test: a missing key reads as 0 and
  // turns proportional houses on. For the other keys every nonzero number means on, so 1 is read
  // like -1.
  switches_[1] = ReadIniNumber(kMainSection, "NonPropHouses", 0.0, file) == 0.0;
  switches_[2] = ReadIniNumber(kMainSection, "ExpandHouses", -1.0, file) != 0.0;
  switches_[3] = ReadIniNumber(kMainSection, "AspectLines", -1.0, file) != 0.0;
  switches_[4] = ReadIniNumber(kMainSection, "AspectGlyphs", -1.0, file) != 0.0;
  switches_[5] = ReadIniNumber(kMainSection, "ShowNodalOpposition", 0.0, file) != 0.0;
}

void DisplayOptionsClass::SaveINISettings(const std::string& file) const {
  WriteIniNumber(kMainSection, "NonPropHouses", switches_[1] ? 0 : -1, file);
  WriteIniNumber(kMainSection, "ExpandHouses", switches_[2] ? -1 : 0, file);
  WriteIniNumber(kMainSection, "AspectLines", switches_[3] ? -1 : 0, file);
  WriteIniNumber(kMainSection, "AspectGlyphs", switches_[4] ? -1 : 0, file);
  WriteIniNumber(kMainSection, "ShowNodalOpposition", switches_[5] ? -1 : 0, file);
}

void DisplayOptionsClass::SetParam(int n, bool value) {
  // Unchanged values stop here, so setting a switch twice costs one redraw.
  if (n < 1 || n > 5 || switches_[n] == value) return;
  switches_[n] = value;
  // The value is stored before the listener and the refreshers run, so both see the new state.
  if (listener_) listener_(n, value);
  UpdateForms();
}

std::string DisplayOptionsClass::SetOnOffCaption(const std::string& caption, bool checked) {
  std::string text = TrimBlanks(caption);
  // " On" is matched with its blank and "Off" without it, and in both cases three characters are
  // replaced: "Lines Off" keeps its blank and gets "On", "Lines On" loses the blank and gets "
  // Off". Captions with neither ending are only trimmed.
  const std::string tail = text.size() >= 3 ? text.substr(text.size() - 3) : text;
  if (checked && tail == "Off") {
    text = text.substr(0, text.size() - 3) + "On";
  } else if (!checked && tail == " On") {
    text = text.substr(0, text.size() - 3) + " Off";
  }
  return text;
}

void DisplayOptionsClass::MenuToggle(MenuItemState& item, int n) {
  // The item's own mark is flipped, not the stored switch, so a stale item may match the switch
  // afterwards and cause no redraw.
  item.checked = !item.checked;
  SetParam(n, item.checked);
  item.caption = SetOnOffCaption(item.caption, item.checked);
}

void DisplayOptionsClass::MenuUpdate(MenuItemState& item, int n) const {
  item.checked = GetParam(n);
  item.caption = SetOnOffCaption(item.caption, item.checked);
}

}  // namespace hy
