#pragma once
// The catalogue of page layout files in named categories, kept in "PageCatalog.txt" of the user's
// Pages folder. It covers the shipped pages (folder-table entry 0) and the user's own (entry 10),
// and is brought in step with the files on disk each time it is loaded.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "halcyra/pages/int_table.h"

namespace hy {

inline constexpr const char* kAddedRecently = "Added Recently";

class PageCatalog {
 public:
  std::int16_t NumPages() const { return num_pages_; }
  std::string PageName(int i) const;
  void SetPageName(int i, const std::string& name);
  std::int32_t PagePath(int i) const;
  std::string FullPagePath(int i) const;
  std::int16_t NumCategories() const { return num_categories_; }
  std::string CategoryName(int i) const;
  void SetCategoryName(int i, const std::string& name);
  // The catalogue's own list of category i (nullptr outside the storage).
  IntTable* CategoryPages(int i);
  std::int16_t PageCategory(int i) const;
  bool ChangedSinceLoad() const { return changed_; }
  void SetChangedSinceLoad(bool v) { if (v) changed_ = true; }

  void Clear();
  bool LoadUserSettings();
  void SaveUserSettings();
  std::int16_t LookupPageFullPath(const std::string& path) const;
  std::int16_t LookupPage(const std::string& name, std::int32_t folder) const;
  std::int16_t LookupCategory(const std::string& name) const;
  bool ClearDeletedPages();
  std::int16_t ScanForNewPages(int folder, const std::string& category_name);
  void MoveCategory(int page, int from_category, int to_category);
  std::int16_t AddCategory(const std::string& name);
  std::int16_t AddPage(const std::string& name, std::int32_t folder, int category, std::int16_t& position);
  void DeleteCategory(int category);
  void DeletePage(int page);

  // The catalogue file's path.
  static std::string CatalogFilePath();

 private:
  struct Page {
    std::string name;
    std::int32_t folder = 0;
    std::int16_t category = 0;
  };
  struct Category {
    std::string name;
    std::shared_ptr<IntTable> pages;
  };
  int NewCategorySlot(const std::string& name);
  int NewPageSlot();
  int FindOrAddCategory(const std::string& name);
  bool ReadCatalogFile();
  bool ImportPagesIni();

  std::vector<Page> pages_ = std::vector<Page>(10);
  std::vector<Category> categories_ = std::vector<Category>(10);
  std::int16_t num_pages_ = 0;
  std::int16_t num_categories_ = 0;
  bool changed_ = false;
};

}  // namespace hy
