// The page catalogue: any bytes are read as "PageCatalog.txt", walked and saved again.
#include <cstdint>
#include <string>

#include "halcyra/chartfiles/fuzz/fuzz_support.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/pages/page_catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hy::fuzz::QuietMessages();
  hy::fuzz::UserFolders();
  const std::string bytes = hy::fuzz::Bytes(data, size);
  hy::WriteFileAtomically(hy::PageCatalog::CatalogFilePath(), bytes);
  hy::PageCatalog catalog;
  catalog.LoadUserSettings();
  for (int i = 0; i < catalog.NumPages(); ++i) {
    catalog.PageName(i);
    catalog.FullPagePath(i);
    catalog.PageCategory(i);
  }
  for (int i = 0; i < catalog.NumCategories(); ++i) {
    catalog.CategoryName(i);
    catalog.CategoryPages(i);
  }
  catalog.SaveUserSettings();
  return 0;
}
