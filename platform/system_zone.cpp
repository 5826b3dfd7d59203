/*
 * Reads the override on each call, so a change takes effect at once; while it is empty, Qt
 * answers.
 */
#include "platform/system_zone.h"

#include <QTimeZone>

namespace hy {
namespace {
std::string& ZoneOverride() {
  static std::string id;
  return id;
}
}  // namespace

std::string SystemTimeZoneId() {
  if (!ZoneOverride().empty()) return ZoneOverride();
  return QTimeZone::systemTimeZoneId().toStdString();
}

void SetSystemTimeZoneId(const std::string& id) { ZoneOverride() = id; }

}  // namespace hy
