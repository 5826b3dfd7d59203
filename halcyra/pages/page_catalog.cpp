#include "halcyra/pages/page_catalog.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/folders.h"

namespace hy {
namespace {

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

bool ParseInt(const std::string& text, long& value) {
  const std::string t = TrimBlanks(text);
  if (t.empty()) return false;
  std::size_t used = 0;
  try {
    value = std::stol(t, &used);
  } catch (...) {
    return false;
  }
  return used == t.size();
}

}  // namespace

std::string PageCatalog::CatalogFilePath() { return FolderPath(kFolderPages) + "PageCatalog.txt"; }

std::string PageCatalog::PageName(int i) const {
  return i >= 1 && i <= static_cast<int>(pages_.size()) ? pages_[i - 1].name : std::string();
}

void PageCatalog::SetPageName(int i, const std::string& name) {
  if (i < 1 || i > static_cast<int>(pages_.size())) return;
  pages_[i - 1].name = name;
  changed_ = true;
}

std::int32_t PageCatalog::PagePath(int i) const {
  return i >= 1 && i <= static_cast<int>(pages_.size()) ? pages_[i - 1].folder : 0;
}

std::string PageCatalog::FullPagePath(int i) const {
  const std::int32_t folder = PagePath(i);
  if (folder < 0 || folder >= kFolderCount) return "";
  // A shipped page that the user has edited is saved as their own copy in the Pages folder (the
  // program's folder is not theirs to write): that copy is the page they mean.
  if (folder == kFolderProgram && !FolderPath(kFolderPages).empty()) {
    const std::string own = MatchFileNameNoCase(FolderPath(kFolderPages) + PageName(i) + ".pag");
    if (FileExists(own)) return own;
  }
  const std::string dir = FolderPath(folder);
  const std::string path = dir + PageName(i) + ".pag";
  if (dir.empty() || FileExists(path)) return path;
  // Page names are matched without regard to case within their folder.
  const QString wanted = QString::fromStdString(PageName(i) + ".pag");
  const QStringList found =
      QDir(QString::fromStdString(dir)).entryList(QStringList() << wanted, QDir::Files);
  for (const QString& name : found) {
    if (name.compare(wanted, Qt::CaseInsensitive) == 0) return dir + name.toStdString();
  }
  return path;
}

std::string PageCatalog::CategoryName(int i) const {
  return i >= 1 && i <= static_cast<int>(categories_.size()) ? categories_[i - 1].name : std::string();
}

void PageCatalog::SetCategoryName(int i, const std::string& name) {
  if (i < 1 || i > static_cast<int>(categories_.size())) return;
  if (categories_[i - 1].name == name) return;
  categories_[i - 1].name = name;
  changed_ = true;
}

IntTable* PageCatalog::CategoryPages(int i) {
  if (i < 1 || i > static_cast<int>(categories_.size())) return nullptr;
  if (!categories_[i - 1].pages) categories_[i - 1].pages = std::make_shared<IntTable>();
  return categories_[i - 1].pages.get();
}

std::int16_t PageCatalog::PageCategory(int i) const {
  return i >= 1 && i <= static_cast<int>(pages_.size()) ? pages_[i - 1].category : 0;
}

void PageCatalog::Clear() {
  for (auto& c : categories_) c.pages.reset();
  num_pages_ = 0;
  num_categories_ = 0;
  changed_ = false;
}

int PageCatalog::NewCategorySlot(const std::string& name) {
  if (num_categories_ + 1 > static_cast<int>(categories_.size())) categories_.resize(num_categories_ + 1 + 10);
  ++num_categories_;
  categories_[num_categories_ - 1] = {name, std::make_shared<IntTable>()};
  return num_categories_;
}

int PageCatalog::NewPageSlot() {
  if (num_pages_ + 1 > static_cast<int>(pages_.size())) pages_.resize(num_pages_ + 1 + 10);
  ++num_pages_;
  pages_[num_pages_ - 1] = {};
  return num_pages_;
}

int PageCatalog::FindOrAddCategory(const std::string& name) {
  const int found = LookupCategory(name);
  return found > 0 ? found : NewCategorySlot(name);
}

std::int16_t PageCatalog::LookupPage(const std::string& name, std::int32_t folder) const {
  for (int i = 1; i <= num_pages_; ++i) {
    if (pages_[i - 1].folder == folder && AsciiEqualNoCase(pages_[i - 1].name, name)) {
      return static_cast<std::int16_t>(i);
    }
  }
  return 0;
}

std::int16_t PageCatalog::LookupCategory(const std::string& name) const {
  for (int i = 1; i <= num_categories_; ++i) {
    if (AsciiEqualNoCase(categories_[i - 1].name, name)) return static_cast<std::int16_t>(i);
  }
  return 0;
}

std::int16_t PageCatalog::LookupPageFullPath(const std::string& path_in) const {
  const std::string path = TrimBlanks(path_in);
  if (path.size() < 4 || !AsciiEqualNoCase(path.substr(path.size() - 4), ".pag")) return 0;
  const std::size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return 0;
  const std::string name = path.substr(slash + 1, path.size() - 4 - slash - 1);
  std::string folder_part = path.substr(0, slash + 1);
  if (folder_part.back() == '\\') folder_part.back() = '/';
  int folder;
  if (AsciiEqualNoCase(folder_part, FolderPath(kFolderPages))) {
    folder = kFolderPages;
  } else if (AsciiEqualNoCase(folder_part, FolderPath(kFolderProgram))) {
    folder = kFolderProgram;
  } else {
    return 0;
  }
  const std::int16_t page = LookupPage(name, folder);
  // The user's copy of a shipped page is listed as the shipped page.
  return page != 0 || folder != kFolderPages ? page : LookupPage(name, kFolderProgram);
}

bool PageCatalog::ReadCatalogFile() {
  num_pages_ = 0;
  num_categories_ = 0;
  auto bytes = ReadWholeFile(CatalogFilePath());
  if (!bytes) return false;
  int current = 0;
  int pages_read = 0;
  for (const std::string& raw : SplitLines(Cp1252ToUtf8(*bytes))) {
    if (!raw.empty() && raw[0] == '[') {
      current = NewCategorySlot(raw.size() >= 2 ? raw.substr(1, raw.size() - 2) : "");
      continue;
    }
    const std::size_t comma = raw.rfind(',');
    if (comma == std::string::npos || comma == 0) continue;
    long folder = 0;
    if (!ParseInt(raw.substr(comma + 1), folder)) return false;
    const std::string name = raw.substr(0, comma);
    if (current == 0) current = NewCategorySlot(kAddedRecently);
    int page = LookupPage(name, static_cast<std::int32_t>(folder));
    if (page == 0) {
      page = NewPageSlot();
      pages_[page - 1] = {name, static_cast<std::int32_t>(folder), static_cast<std::int16_t>(current)};
    }
    CategoryPages(current)->Append(static_cast<std::int16_t>(page));
    ++pages_read;
  }
  return pages_read > 0;
}

bool PageCatalog::ImportPagesIni() {
  num_pages_ = 0;
  num_categories_ = 0;
  if (!EnsureUserFile("pages.ini", kFolderPages)) return false;
  auto bytes = ReadWholeFile(FolderPath(kFolderPages) + "pages.ini");
  if (!bytes) return false;
  std::vector<bool> has_category;
  for (const std::string& raw : SplitLines(Cp1252ToUtf8(*bytes))) {
    const std::string line = TrimNull(raw);
    if (line.size() < 5) continue;
    if (line.front() == '[' && line.back() == ']') {
      const int page = NewPageSlot();
      const char flag = line[line.size() - 2];
      pages_[page - 1] = {line.substr(1, line.size() - 4), flag == '0' ? kFolderPages : kFolderProgram, 0};
      has_category.resize(page, false);
    } else if (line.rfind("Category=", 0) == 0 && num_pages_ > 0) {
      const int category = FindOrAddCategory(line.substr(9));
      pages_[num_pages_ - 1].category = static_cast<std::int16_t>(category);
      CategoryPages(category)->Append(num_pages_);
      has_category[num_pages_ - 1] = true;
    }
  }
  int added = 0;
  for (int i = 1; i <= num_pages_; ++i) {
    if (has_category[i - 1]) continue;
    if (added == 0) added = FindOrAddCategory(kAddedRecently);
    pages_[i - 1].category = static_cast<std::int16_t>(added);
    CategoryPages(added)->Append(static_cast<std::int16_t>(i));
  }
  return true;
}

bool PageCatalog::LoadUserSettings() {
  bool result = ReadCatalogFile();
  if (!result) {
    // A Pages folder that never had a catalogue starts an empty one: the scans below fill it.
    const bool never_had_one = !FileExists(CatalogFilePath()) && !FileExists(FolderPath(kFolderPages) + "pages.ini");
    result = ImportPagesIni() || never_had_one;
    changed_ = true;
  }
  ScanForNewPages(kFolderProgram, kAddedRecently);
  ScanForNewPages(kFolderPages, kAddedRecently);
  ClearDeletedPages();
  if (changed_ && result) SaveUserSettings();
  return result;
}

void PageCatalog::SaveUserSettings() {
  std::string text;
  for (int c = 1; c <= num_categories_; ++c) {
    text += "[" + categories_[c - 1].name + "]\r\n";
    IntTable* list = CategoryPages(c);
    for (int k = 1; k <= list->Count(); ++k) {
      const int page = list->Value(k);
      text += PageName(page) + "," + std::to_string(PagePath(page)) + "\r\n";
    }
  }
  MakeFolderPath(FolderPath(kFolderPages));
  WriteFileAtomically(CatalogFilePath(), Utf8ToCp1252(text));
  changed_ = false;
}

std::int16_t PageCatalog::ScanForNewPages(int folder, const std::string& category_name) {
  const std::string dir = FolderPath(folder);
  if (dir.empty()) return 0;
  QDir qdir(QString::fromStdString(dir));
  // Page files may be spelled in any case on this system.
  const QStringList files = qdir.entryList(QStringList() << "*.pag", QDir::Files, QDir::Name);
  int added = 0;
  int category = 0;
  for (const QString& file : files) {
    const std::string name = StripExtension(file.toStdString());
    if (LookupPage(name, folder) != 0) continue;
    // The user's copy of a shipped page is that page, not a new one.
    if (folder == kFolderPages && LookupPage(name, kFolderProgram) != 0) continue;
    if (category == 0) category = FindOrAddCategory(category_name);
    const int page = NewPageSlot();
    pages_[page - 1] = {name, folder, static_cast<std::int16_t>(category)};
    CategoryPages(category)->Append(static_cast<std::int16_t>(page));
    ++added;
  }
  if (added > 0) changed_ = true;
  return static_cast<std::int16_t>(added);
}

bool PageCatalog::ClearDeletedPages() {
  std::vector<int> map(num_pages_ + 1, 0);
  int next = 0;
  bool any_gone = false;
  for (int i = 1; i <= num_pages_; ++i) {
    if (FileExists(FullPagePath(i))) {
      map[i] = ++next;
    } else {
      any_gone = true;
    }
  }
  if (!any_gone) return false;
  changed_ = true;
  for (int c = 1; c <= num_categories_; ++c) {
    IntTable* list = CategoryPages(c);
    int k = 0;
    for (int j = 1; j <= list->Count(); ++j) {
      const int page = list->Value(j);
      const int mapped = page >= 1 && page <= num_pages_ ? map[page] : 0;
      if (mapped != 0) list->SetValue(++k, static_cast<std::int16_t>(mapped));
    }
    list->SetCount(k);
  }
  for (int i = 1; i <= num_pages_; ++i) {
    if (map[i] != 0) pages_[map[i] - 1] = pages_[i - 1];
  }
  num_pages_ = static_cast<std::int16_t>(next);
  return true;
}

void PageCatalog::MoveCategory(int page, int from_category, int to_category) {
  changed_ = true;
  if (page >= 1 && page <= num_pages_) pages_[page - 1].category = static_cast<std::int16_t>(to_category);
  if (IntTable* from = CategoryPages(from_category)) from->DeleteValue(static_cast<std::int16_t>(page), true);
  if (IntTable* to = CategoryPages(to_category)) {
    if (to->Lookup(static_cast<std::int16_t>(page)) == 0) to->Append(static_cast<std::int16_t>(page));
  }
}

std::int16_t PageCatalog::AddCategory(const std::string& name) {
  const int found = LookupCategory(name);
  if (found > 0) return static_cast<std::int16_t>(found);
  changed_ = true;
  return static_cast<std::int16_t>(NewCategorySlot(name));
}

std::int16_t PageCatalog::AddPage(const std::string& name, std::int32_t folder, int category, std::int16_t& position) {
  const int page = NewPageSlot();
  pages_[page - 1] = {name, folder, static_cast<std::int16_t>(category)};
  IntTable* list = CategoryPages(category);
  if (list) {
    list->Append(static_cast<std::int16_t>(page));
    position = list->Count();
  }
  changed_ = true;
  return static_cast<std::int16_t>(page);
}

void PageCatalog::DeleteCategory(int category) {
  if (category < 1 || category > num_categories_) return;
  if (CategoryPages(category)->Count() != 0) return;
  for (int c = category; c < num_categories_; ++c) categories_[c - 1] = categories_[c];
  categories_[num_categories_ - 1] = {};
  --num_categories_;
  for (int i = 1; i <= num_pages_; ++i) {
    if (pages_[i - 1].category >= category) --pages_[i - 1].category;
  }
  changed_ = true;
}

void PageCatalog::DeletePage(int page) {
  if (page < 1 || page > num_pages_) return;
  for (int i = page; i < num_pages_; ++i) pages_[i - 1] = pages_[i];
  --num_pages_;
  for (int c = 1; c <= num_categories_; ++c) {
    IntTable* list = CategoryPages(c);
    list->DeleteValue(static_cast<std::int16_t>(page), true);
    for (int j = 1; j <= list->Count(); ++j) {
      if (list->Value(j) > page) list->SetValue(j, static_cast<std::int16_t>(list->Value(j) - 1));
    }
  }
  changed_ = true;
}

}  // namespace hy
