#include "halcyra/pages/page_browser_hook.h"

namespace hy {

PageBrowserRunner& PageBrowserOpener() {
  static PageBrowserRunner runner;
  return runner;
}

}  // namespace hy
