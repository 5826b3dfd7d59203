/*
 * Keeps one shared flag, initially false, which callers change through the reference.
 */
#include "halcyra/program/dynamic_setup_list.h"

namespace hy {

bool& DynamicSetupListStale() {
  static bool stale = false;
  return stale;
}

}  // namespace hy
