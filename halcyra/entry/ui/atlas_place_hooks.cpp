/*
 * Routes the place search to the atlas through three replaceable hooks. A place lookup fills the
 * shared lookup window with text, runs its search and copies the outcome from LookedUpPlace(),
 * while a zone change queries the atlas history directly. During the search a scoped guard may
 * answer lists in the user's stead.
 */
#include "halcyra/entry/ui/atlas_place_hooks.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>

#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/illinois_rule.h"
#include "halcyra/entry/place_lookup.h"
#include "halcyra/entry/ui/atlas_lookup_dialog.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/date_parse.h"

namespace hy {
namespace {

// Strips blanks and NULs from the end only, so "GMT  " becomes "GMT"; an all-blank string ends up
// empty.
std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

// Without a screen nobody can answer the country or place list that MainLookup may show: such a
// list counts as cancelled instead of waiting for ever. A runner that is already installed (tests
// that answer the lists) is left alone.
class HeadlessListGuard {
 public:
  HeadlessListGuard() {
    // The current runner can be seen only by swapping it out, so the early return must put it
    // back.
    AtlasModalRunner current = SetAtlasModalRunner(nullptr);
    if (current || !Headless()) {
      SetAtlasModalRunner(std::move(current));
      return;
    }
    installed_ = true;
    SetAtlasModalRunner([](QDialog& dialog) {
      dialog.reject();
      return static_cast<int>(QDialog::Rejected);
    });
  }
  ~HeadlessListGuard() {
    if (installed_) SetAtlasModalRunner(nullptr);
  }
  // A copy's destructor would remove the runner while the original still relies on it.
  HeadlessListGuard(const HeadlessListGuard&) = delete;
  HeadlessListGuard& operator=(const HeadlessListGuard&) = delete;

 private:
  static bool Headless() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
  }
  bool installed_ = false;
};

bool AtlasMainLookup(const std::string& place_and_country, const DateTimeRecord& moment, PlaceRecord& record,
                     bool& chose_country) {
  AtlasLookupDialog& window = AtlasLookupWindow();
  window.PlaceBox()->setText(QString::fromStdString(place_and_country));
  window.DateBox()->setText(QString::fromStdString(DateText(moment, 0)));
  window.TimeBox()->setText(QString::fromStdString(TimeText(moment)));
  bool found = false, std_table = false, list_shown = false;
  {
    // The inner block ends the guard right after the search, so later dialogs don't inherit the
    // automatic cancel.
    HeadlessListGuard guard;
    window.MainLookup(found, std_table, list_shown, true);
  }
  chose_country = list_shown;
  // Copied even when nothing was found, so callers must check the result before using record.
  record = LookedUpPlace();
  if (found) WarnIfIllinoisStandardTime(record.Country, moment, record.Zone.ZoneHours);
  return found;
}

bool AtlasZoneChange(const DateTimeRecord& moment, std::int16_t first_code, std::int16_t second_code,
                     double longitude, ZoneRecord& zone) {
  float hours = 0.0f;
  std::string abbreviation;
  bool failed = false;
  LookupAtlasTimeChange(moment.Year, moment.Month, moment.Day, moment.Hour, moment.Minute, first_code, second_code,
                        longitude, hours, abbreviation, failed);
  // On failure zone keeps its previous hours and abbreviation.
  if (failed) return false;
  zone.ZoneHours = hours;
  zone.ZoneAbbrev = TrimRight(abbreviation);
  return true;
}

}  // namespace

void RegisterAtlasPlaceLookup() {
  AtlasPlaceHooks& hooks = AtlasPlaceLookupHooks();
  // Read at each call, so switching the option needs no new registration.
  hooks.use_atlas = [] { return AtlasBinding().UseAtlas; };
  hooks.main_lookup = AtlasMainLookup;
  hooks.zone_change = AtlasZoneChange;
}

void UnregisterAtlasPlaceLookup() { AtlasPlaceLookupHooks() = {}; }

}  // namespace hy
