/*
 * Holds one program-wide flag, false until a caller sets it through the returned reference.
 */
#include "halcyra/wheel/grid_settings.h"

namespace hy {

bool& GridSettingsSaved() {
  static bool saved = false;
  return saved;
}

}  // namespace hy
