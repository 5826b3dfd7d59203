/*
 * Remembers one aspect-set name per kind of work, plus the current name and kind, and reloads the
 * active set when a switch asks for it. Settings come in through ReadIni, which hands them to
 * SetIniValues, and go out through SaveIni. The switching methods update the name and kind first
 * and call Reload last, because Reload passes the loader no file name.
 */
#include "halcyra/aspects/aspect_manager.h"

#include <memory>

#include "halcyra/aspects/aspect_set_file.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"

namespace hy {
namespace {

constexpr const char* kProductSection = "Halcyra";

std::unique_ptr<AspectManagerClass>& Holder() {
  static std::unique_ptr<AspectManagerClass> manager;
  return manager;
}

void Reload(bool show_messages) {
  bool failed = false;
  LoadAspectSet(show_messages, failed, std::string());
}

}  // namespace

AspectManagerClass& AspectManager() {
  if (!Holder()) Holder() = std::make_unique<AspectManagerClass>();
  return *Holder();
}

void ResetAspectManager() { Holder().reset(); }

void AspectManagerClass::ReadIni(const std::string& settings_file) {
  auto key = [&](const char* name, const char* def) {
    return ReadIniString(kProductSection, name, def, settings_file);
  };
  SetIniValues(key("AspectFileName", "standard"), key("AspectStarName", "stars"), key("AspectAstName", "asteroid"),
               key("AspectPartName", "parts"));
}

// Leaves current_type_ alone, so at start-up the kind is still 0 after the settings are read.
void AspectManagerClass::SetIniValues(const std::string& standard, const std::string& stars,
                                      const std::string& asteroids, const std::string& parts) {
  standard_ = TrimBlanks(standard);
  stars_ = TrimBlanks(stars);
  asteroids_ = TrimBlanks(asteroids);
  parts_ = TrimBlanks(parts);
  current_ = standard_;
}

void AspectManagerClass::SaveIni(const std::string& settings_file) const {
  WriteIniString(kProductSection, "AspectFileName", standard_, settings_file);
  WriteIniString(kProductSection, "AspectStarName", stars_, settings_file);
  WriteIniString(kProductSection, "AspectAstName", asteroids_, settings_file);
  WriteIniString(kProductSection, "AspectPartName", parts_, settings_file);
}

void AspectManagerClass::ResetAspectFile(bool reload) {
  // Compared before the fields are overwritten. At start-up the names agree but kind 0 differs
  // from 1, so the first reset loads.
  const bool changed = current_ != standard_ || current_type_ != kAspectFileStandard;
  current_type_ = kAspectFileStandard;
  current_ = standard_;
  if (reload && changed) Reload(false);
}

void AspectManagerClass::SetCurrentFileType(int kind, bool reload) {
  current_type_ = kind;
  switch (kind) {
    case kAspectFileStars: current_ = stars_; break;
    case kAspectFileParts: current_ = parts_; break;
    case kAspectFileAsteroids: current_ = asteroids_; break;
    default: current_ = standard_; break;
  }
  if (reload) Reload(false);
}

void AspectManagerClass::SetTempAspects(const std::string& file, bool reload) {
  current_type_ = kAspectFileTemporary;
  // The kind is already 5 here, so a later ResetAspectFile sees a change even when the name stayed
  // the same.
  if (file == current_) return;
  current_ = file;
  if (reload) Reload(false);
}

void AspectManagerClass::SetAspectFile(const std::string& file, int kind, bool reload) {
  if (kind == 0) kind = current_type_;
  switch (kind) {
    case kAspectFileStandard: standard_ = file; break;
    case kAspectFileStars: stars_ = file; break;
    case kAspectFileParts: parts_ = file; break;
    case kAspectFileAsteroids: asteroids_ = file; break;
    case kAspectFileTemporary: current_ = file; break;
    default: break;
  }
  // Storing a name for another kind leaves the current file alone: kind 4 while kind 1 is current
  // changes asteroids_ and nothing else.
  if (kind == current_type_) current_ = file;
  if (reload) Reload(true);
}

}  // namespace hy
