/*
 * Packs a user's charts and settings files into a zip, and on the receiving side checks such a
 * zip, unpacks it into a work folder, merges in the student's own files and renames the result to
 * the Teacher folder. Switching sides then copies no files: it points the folder table and the
 * main settings path at the other folder. The static state remembers which side is in use and
 * where the student's own settings file is. Functions that take an error text fill it when they
 * return false, and loading gives up its work folder on failure.
 */
#include "halcyra/userfiles/teacher_package.h"

#include <archive.h>
#include <archive_entry.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <memory>
#include <set>

#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/user_files_setup.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/startup.h"
#include "halcyra/userfiles/apply_user_file.h"
#include "halcyra/userfiles/user_file_commands.h"
#include "platform/deferred_library.h"
#include "platform/file_io.h"
#include "platform/profile.h"

namespace hy {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

struct TeacherState {
  bool use_teacher = false;
  std::string own_settings_path;  // the own main settings file while the teacher's is in use
};
TeacherState& State() {
  static TeacherState state;
  return state;
}

// Table entries from 7 upward are the user's subfolders, so entry 7 takes name 0 and entry 9 takes
// name 2. An entry below 7 would wrap to a huge index.
std::string Subfolder(const std::string& root, int entry) {
  return JoinFolderPath(root + FolderTable().user_subfolder_names[static_cast<std::size_t>(entry - 7)], "/");
}

// Regular files of a folder (not its subfolders), in name order.
QStringList FilesOf(const std::string& folder) {
  return QDir(Q(folder)).entryList(QDir::Files | QDir::NoSymLinks, QDir::Name);
}

// The archive library's functions, bound when a package is first read or written.
#define HY_ARCHIVE_FUNCTIONS(X) \
  X(archive_entry_free) \
  X(archive_entry_filetype) \
  X(archive_entry_hardlink) \
  X(archive_entry_new) \
  X(archive_entry_pathname) \
  X(archive_entry_set_filetype) \
  X(archive_entry_set_pathname) \
  X(archive_entry_set_perm) \
  X(archive_entry_set_size) \
  X(archive_entry_symlink) \
  X(archive_error_string) \
  X(archive_read_data_block) \
  X(archive_read_free) \
  X(archive_read_new) \
  X(archive_read_next_header) \
  X(archive_read_open_filename) \
  X(archive_read_support_format_zip) \
  X(archive_write_close) \
  X(archive_write_data) \
  X(archive_write_free) \
  X(archive_write_header) \
  X(archive_write_new) \
  X(archive_write_open) \
  X(archive_write_set_format_zip) \
  X(archive_write_set_options) \
  X(archive_write_zip_set_compression_deflate) \

HY_DEFERRED_FUNCTIONS(ArchiveLibrary, Archive, "The archive library (libarchive)", "libarchive.so.13",
                      HY_ARCHIVE_FUNCTIONS)

struct ArchiveReadCloser {
  // unique_ptr skips its deleter for a null pointer, so the empty result of a failed OpenZip makes
  // no library call.
  void operator()(archive* a) const { Archive().archive_read_free(a); }
};
struct ArchiveWriteCloser {
  void operator()(archive* a) const { Archive().archive_write_free(a); }
};
using ReadArchive = std::unique_ptr<archive, ArchiveReadCloser>;

ReadArchive OpenZip(const std::string& zip_path, std::string& error) {
  // A text here means the library could not be bound, so this test has to come before the first
  // call of any of its functions.
  if (!Archive().error.empty()) {
    error = Archive().error;
    return nullptr;
  }
  ReadArchive a(Archive().archive_read_new());
  Archive().archive_read_support_format_zip(a.get());
  if (Archive().archive_read_open_filename(a.get(), zip_path.c_str(), 64 * 1024) != ARCHIVE_OK) {
    // The library may have no message and return null, which must not be used to build a
    // std::string. The text is copied before the return frees the archive that owns it.
    error = "The file is not a teacher settings package: " + std::string(Archive().archive_error_string(a.get()) ? Archive().archive_error_string(a.get()) : "it could not be read");
    return nullptr;
  }
  return a;
}

// The entry's path made relative and checked: "" when it would leave the target folder.
std::string SafeEntryPath(const std::string& raw) {
  std::string path = raw;
  for (char& c : path) {
    // Backslashes are turned first so that the split below also sees the parts of a path like
    // "..\x".
    if (c == '\\') c = '/';
  }
  if (path.empty() || path.front() == '/') return {};
  if (path.size() >= 2 && path[1] == ':') return {};  // a drive letter
  std::string clean;
  std::size_t start = 0;
  // Empty and "." parts are dropped, so "Charts\.\a.cht" becomes "Charts/a.cht" and "Charts/"
  // becomes "Charts". A ".." refuses the whole path, even in "a/../b", which would stay inside. A
  // path of nothing but dropped parts, such as "./", also comes out empty and counts as refused.
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part == "..") return {};
    if (!part.empty() && part != ".") {
      if (part.find('\0') != std::string::npos) return {};
      if (!clean.empty()) clean += '/';
      clean += part;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return clean;
}

bool CopyIfPresent(const std::string& source, const std::string& target, std::string& error) {
  // A missing source counts as success and leaves the target as it is, so a caller that wants no
  // leftover there must delete the target first.
  if (!QFileInfo(Q(source)).isFile()) return true;
  return CopyUserFile(source, target, error);
}

// Files of `source` copied into `target` unless the target already has a file of that name.
bool CopyMissingFiles(const std::string& source, const std::string& target, std::string& error) {
  for (const QString& name : FilesOf(source)) {
    const std::string to = target + name.toStdString();
    if (QFileInfo::exists(Q(to))) continue;
    if (!CopyUserFile(source + name.toStdString(), to, error)) return false;
  }
  return true;
}

// The student's own values that the teacher's settings file must not replace.
bool KeepStudentSettings(const std::string& own_settings, const std::string& teacher_settings, std::string& error) {
  const ProfileDocument own = ProfileDocument::Load(own_settings);
  ProfileDocument teacher = ProfileDocument::Load(teacher_settings);
  if (teacher.unreadable()) {
    error = "The teacher's settings file could not be read.";
    return false;
  }
  const std::pair<const char*, const char*> place_keys[] = {
      {"Place", "Adelaide"}, {"Country", "Australia"}, {"TimeZone", "ACST -9:30"}, {"Latitude", "34°S55'"},
      {"Longitude", "138°E35'"}};
  for (const auto& [key, fallback] : place_keys) {
    // The fallback is written even when the student has no such key, because skipping it would
    // leave the teacher's place in the file. The Compliments keys below follow the same rule with
    // an empty text.
    teacher.Set(kMainSection, key, own.Get(kMainSection, key).value_or(fallback));
  }
  for (int n = 1; n <= 6; ++n) {
    const std::string key = "Compliments" + std::to_string(n);
    teacher.Set(kMainSection, key, own.Get(kMainSection, key).value_or(""));
  }
  // What starts programs stays the student's: a package never chooses what runs on their computer.
  for (const char* key : {"WordProcessor", "UseDefaultWP"}) {
    const auto value = own.Get(kMainSection, key);
    if (value) {
      teacher.Set(kMainSection, key, *value);
    } else {
      // Here a key the student lacks is removed instead of being given a fallback, so the
      // teacher's choice of program does not remain.
      teacher.RemoveKey(kMainSection, key);
    }
  }
  for (const char* section : {"Assistant", "External Programs"}) {
    // The section is emptied before the student's keys are copied in, since overwriting alone
    // would leave any entry that only the teacher has.
    teacher.RemoveSection(section);
    for (const std::string& key : own.Keys(section)) teacher.Set(section, key, own.Get(section, key).value_or(""));
  }
  return teacher.Save(teacher_settings, &error);
}

bool RemoveTree(const std::string& folder, std::string& error) {
  std::int32_t number = 0;
  std::string text;
  if (DeleteFolderTree(folder, number, text)) return true;
  error = "The folder " + folder + " could not be deleted: " + text;
  return false;
}

}  // namespace

std::string OwnUserFilesFolder() {
  // The start-up folder is preferred to the table because PointUserFilesAt overwrites the table's
  // entry when the teacher's side is entered.
  const std::string& initial = Startup().InitialUserFolder;
  return initial.empty() ? FolderPath(kFolderUserFiles) : JoinFolderPath(initial, "/");
}

std::string TeacherFolder() { return OwnUserFilesFolder() + "Teacher/"; }

// Setting the flag through this reference moves no paths and runs no hooks; SwitchTeacherSettings
// does the complete change.
bool& UseTeacherSettings() { return State().use_teacher; }

// Changes the table in memory only: the root and all entries from 7 up move together, and no
// folder is created or checked.
void PointUserFilesAt(const std::string& folder) {
  FolderTableRecord& t = FolderTable();
  const std::string root = JoinFolderPath(folder, "/");
  t.paths[kFolderUserFiles] = root;
  for (int entry = 7; entry < kFolderCount; ++entry) t.paths[static_cast<std::size_t>(entry)] = Subfolder(root, entry);
}

// Spaces inside the name become '_' and other signs are dropped, so " Star School 2. " gives
// "Star_School_2". Losing '/' and '.' keeps the result a single file name. A name without any
// usable sign comes out empty, which CreateTeacherPackage refuses.
std::string TeacherPackageBaseName(const std::string& typed) {
  const QString name = Q(typed).trimmed();
  QString kept;
  for (const QChar c : name) {
    if (c == ' ') {
      kept += '_';
    } else if (c.isLetterOrNumber() || c == '_' || c == '-') {
      kept += c;
    }
  }
  return kept.toStdString();
}

std::vector<PackageFile> TeacherPackageFiles(const std::vector<std::string>& chart_files) {
  std::vector<PackageFile> files;
  auto add = [&files](int entry, const QString& name) {
    const std::string label = FolderTable().user_subfolder_names[static_cast<std::size_t>(entry - 7)];
    // The entry starts with the subfolder's name and not its full path, so it unpacks to the place
    // where Subfolder looks on the student's side.
    files.push_back({label + "/" + name.toStdString(), FolderPath(entry) + name.toStdString()});
  };
  for (const std::string& chart : chart_files) {
    // A chart name that fails this test is left out without an error.
    if (IsPlainFileName(chart)) add(kFolderCharts, Q(chart));
  }
  for (int entry : {kFolderAspects, kFolderPointsColors, kFolderPages, kFolderWheelsDials, kFolderAlmutensDignities,
                    kFolderTasks, kFolderSettings}) {
    for (const QString& name : FilesOf(FolderPath(entry))) {
      if (entry == kFolderPages) {
        // The "Art_" rule applies to .pag files only and minds the case: Natal.PAG and Art_1.ini
        // go in, Art_1.pag stays out.
        const bool page = name.endsWith(".pag", Qt::CaseInsensitive) && !name.startsWith("Art_");
        if (!page && !name.endsWith(".ini", Qt::CaseInsensitive)) continue;
      }
      add(entry, name);
    }
  }
  return files;
}

bool WriteZipPackage(const std::vector<PackageFile>& files, const std::string& zip_path, std::string& error) {
  if (!Archive().error.empty()) {
    error = Archive().error;
    return false;
  }
  std::unique_ptr<archive, ArchiveWriteCloser> a(Archive().archive_write_new());
  Archive().archive_write_set_format_zip(a.get());
  Archive().archive_write_zip_set_compression_deflate(a.get());
  Archive().archive_write_set_options(a.get(), "zip:compression-level=9");
  // The whole archive is built in memory and zip_path is written only once it is complete, so a
  // failure on the way leaves an earlier package there untouched.
  std::string bytes;
  // The library takes a plain C function pointer, so the lambda captures nothing and reaches the
  // buffer through the data argument.
  auto write_cb = [](archive*, void* data, const void* buffer, size_t length) -> la_ssize_t {
    static_cast<std::string*>(data)->append(static_cast<const char*>(buffer), length);
    return static_cast<la_ssize_t>(length);
  };
  if (Archive().archive_write_open(a.get(), &bytes, nullptr, write_cb, nullptr) != ARCHIVE_OK) {
    error = Archive().archive_error_string(a.get()) ? Archive().archive_error_string(a.get()) : "The package could not be started.";
    return false;
  }
  std::set<std::string> folders;
  auto add_entry = [&](const std::string& name, bool folder, const std::string* content) {
    std::unique_ptr<archive_entry, void (*)(archive_entry*)> e(Archive().archive_entry_new(), Archive().archive_entry_free);
    Archive().archive_entry_set_pathname(e.get(), name.c_str());
    Archive().archive_entry_set_filetype(e.get(), folder ? AE_IFDIR : AE_IFREG);
    Archive().archive_entry_set_perm(e.get(), folder ? 0755 : 0644);
    Archive().archive_entry_set_size(e.get(), content ? static_cast<la_int64_t>(content->size()) : 0);
    if (Archive().archive_write_header(a.get(), e.get()) != ARCHIVE_OK) return false;
    // An empty file or a folder is complete with its header alone. A write shorter than the
    // content counts as a failure.
    if (content && !content->empty() &&
        Archive().archive_write_data(a.get(), content->data(), content->size()) != static_cast<la_ssize_t>(content->size())) {
      return false;
    }
    return true;
  };
  // The folder entries go in ahead of the files, so a subfolder with nothing to pack still exists
  // after unpacking.
  for (int entry : {kFolderCharts, kFolderAspects, kFolderPointsColors, kFolderPages, kFolderWheelsDials,
                    kFolderAlmutensDignities, kFolderTasks, kFolderSettings}) {
    const std::string folder = FolderTable().user_subfolder_names[static_cast<std::size_t>(entry - 7)] + "/";
    if (!add_entry(folder, true, nullptr)) {
      error = "The package could not be written.";
      return false;
    }
    folders.insert(folder);
  }
  for (const PackageFile& file : files) {
    std::string read_error;
    const auto content = ReadWholeFile(file.source, &read_error);
    if (!content) {
      error = "The file " + file.source + " could not be read: " + read_error;
      return false;
    }
    if (!add_entry(file.entry, false, &*content)) {
      error = "The package could not be written: " + std::string(Archive().archive_error_string(a.get()) ? Archive().archive_error_string(a.get()) : "");
      return false;
    }
  }
  // Closing writes the zip's central directory at the end of the buffer, so the bytes are not a
  // complete package before this succeeds.
  if (Archive().archive_write_close(a.get()) != ARCHIVE_OK) {
    error = "The package could not be completed.";
    return false;
  }
  return WriteFileAtomically(zip_path, bytes, &error);
}

bool CreateTeacherPackage(const std::string& teacher_name, const std::vector<std::string>& chart_files,
                          std::string& zip_path, std::string& error) {
  const std::string base = TeacherPackageBaseName(teacher_name);
  if (base.empty()) {
    error = "The teacher's name must hold letters or digits.";
    return false;
  }
  // The path is handed back even if the writing then fails; a refused name leaves zip_path as the
  // caller had it.
  zip_path = OwnUserFilesFolder() + base + ".zip";
  return WriteZipPackage(TeacherPackageFiles(chart_files), zip_path, error);
}

// Reads the package from start to end without writing anything. Loading and unpacking both call it
// first, so a refused package makes no files or folders.
bool CheckTeacherPackage(const std::string& zip_path, std::string& error) {
  ReadArchive a = OpenZip(zip_path, error);
  if (!a) return false;
  archive_entry* e = nullptr;
  std::size_t count = 0;
  std::uint64_t total = 0;
  int r = ARCHIVE_OK;
  while ((r = Archive().archive_read_next_header(a.get(), &e)) == ARCHIVE_OK) {
    const char* raw = Archive().archive_entry_pathname(e);
    const std::string name = raw ? raw : "";
    if (++count > kTeacherPackageMaxEntries) {
      error = "The package holds more than 10,000 files.";
      return false;
    }
    if (SafeEntryPath(name).empty()) {
      error = "The package names a file outside its own folders: " + name;
      return false;
    }
    const auto type = Archive().archive_entry_filetype(e);
    // A hard link can carry the type of a regular file, so the link fields are tested as well as
    // the type.
    if ((type != AE_IFREG && type != AE_IFDIR) || Archive().archive_entry_hardlink(e) || Archive().archive_entry_symlink(e)) {
      error = "The package holds a link or a device entry: " + name;
      return false;
    }
    // The sizes are counted as the data is read, not as the entry claims.
    const void* buffer = nullptr;
    std::size_t size = 0;
    la_int64_t offset = 0;
    int d = ARCHIVE_OK;
    while ((d = Archive().archive_read_data_block(a.get(), &buffer, &size, &offset)) == ARCHIVE_OK) {
      // The total runs over all entries and is tested after each block, so reading stops at the
      // first block past the limit and not after a huge entry has been expanded.
      total += size;
      if (total > kTeacherPackageMaxBytes) {
        error = "The package unpacks to more than 1 GiB.";
        return false;
      }
    }
    // Only a clean end of the data is accepted; any other code, a warning included, refuses the
    // package. The same holds for the end of the entry list below.
    if (d != ARCHIVE_EOF) {
      error = "The package is damaged: " + name;
      return false;
    }
  }
  if (r != ARCHIVE_EOF) {
    error = "The package is damaged.";
    return false;
  }
  return true;
}

bool UnpackTeacherPackage(const std::string& zip_path, const std::string& target, std::string& error) {
  if (!CheckTeacherPackage(zip_path, error)) return false;
  // The check has read its own handle to the end, so the package is opened a second time to go
  // through the entries again.
  ReadArchive a = OpenZip(zip_path, error);
  if (!a) return false;
  archive_entry* e = nullptr;
  while (Archive().archive_read_next_header(a.get(), &e) == ARCHIVE_OK) {
    const std::string path = SafeEntryPath(Archive().archive_entry_pathname(e));
    const std::string full = JoinFolderPath(target, path);
    if (Archive().archive_entry_filetype(e) == AE_IFDIR) {
      if (!MakeFolderPath(JoinFolderPath(full, "/"))) {
        error = "The folder " + full + " could not be made.";
        return false;
      }
      continue;
    }
    std::string content;
    const void* buffer = nullptr;
    std::size_t size = 0;
    la_int64_t offset = 0;
    while (Archive().archive_read_data_block(a.get(), &buffer, &size, &offset) == ARCHIVE_OK) {
      content.append(static_cast<const char*>(buffer), size);
    }
    // The parent folder is taken from the file's path because a package need not hold folder
    // entries: ".../Charts/a.cht" makes ".../Charts/".
    const std::string folder = full.substr(0, full.find_last_of('/') + 1);
    if (!MakeFolderPath(folder) || !WriteFileAtomically(full, content, &error)) {
      // MakeFolderPath is not given the error text, so an empty text here is taken to mean that
      // the folder step failed.
      if (error.empty()) error = "The folder " + folder + " could not be made.";
      return false;
    }
  }
  return true;
}

bool LoadTeacherSettings(const std::string& zip_path, std::string& error) {
  if (!CheckTeacherPackage(zip_path, error)) return false;
  const std::string own = OwnUserFilesFolder();
  const std::string work = own + "Teacher.unpacking/";
  // Clears what an interrupted load may have left, so its files do not mix with this package's.
  if (!RemoveTree(work, error)) return false;
  // An error from the clean-up goes into a separate text, so the caller still gets the reason for
  // the failure itself.
  auto fail = [&work](std::string&) {
    std::string ignored;
    RemoveTree(work, ignored);
    return false;
  };
  if (!MakeFolderPath(work)) {
    error = "Could not create temporary folder: " + work + ".";
    return false;
  }
  if (!UnpackTeacherPackage(zip_path, work, error)) return fail(error);
  for (int entry = 7; entry < kFolderCount; ++entry) {
    // Subfolders the package lacks are made here, because the copies below need their targets.
    if (entry != kFolderReports && !MakeFolderPath(Subfolder(work, entry))) {
      error = "Could not create temporary folder: " + Subfolder(work, entry) + ".";
      return fail(error);
    }
  }
  // The student's own interpretations, maps and charts sit beside the teacher's without
  // replacing any of them.
  for (int entry : {kFolderInterpretations, kFolderMaps, kFolderCharts}) {
    if (!CopyMissingFiles(Subfolder(own, entry), Subfolder(work, entry), error)) return fail(error);
  }
  const std::string own_settings = Subfolder(own, kFolderSettings);
  const std::string settings = Subfolder(work, kFolderSettings);
  // Ambrel4.ini is not in the list removed below, so the package's copy stays when the student has
  // none.
  if (!CopyIfPresent(own_settings + "Ambrel4.ini", settings + "Ambrel4.ini", error)) return fail(error);
  // Halcyra9.mnu is deleted before the student's is copied in; otherwise the teacher's menu would
  // stay whenever the student has none.
  for (const char* name : {"Birthday.ini", "kvhylink.ini", "kvhyupdt.ini", "kvhyuser.ini", "Halcyra9.mnu"}) {
    QFile::remove(Q(settings + name));
  }
  // The Utilities menu starts programs: it stays the student's own.
  if (!CopyIfPresent(own_settings + "Halcyra9.mnu", settings + "Halcyra9.mnu", error)) return fail(error);
  // While the teacher's side is in use MainSettingsPath() names the teacher's file, so the path
  // saved at the switch is taken instead.
  const std::string own_main = State().own_settings_path.empty() ? MainSettingsPath() : State().own_settings_path;
  if (!KeepStudentSettings(own_main, settings + "Halcyra9.ini", error)) return fail(error);
  // The rename comes last, so a failure in an earlier step leaves the Teacher folder alone. It
  // does not merge: with files already in that folder it fails and the work folder is removed.
  if (!QDir().rename(Q(JoinFolderPath(work, "")), Q(JoinFolderPath(TeacherFolder(), "")))) {
    error = "The teacher folder " + TeacherFolder() + " could not be made.";
    return fail(error);
  }
  return true;
}

namespace {
std::vector<std::function<void(bool)>>& SwitchHooks() {
  static std::vector<std::function<void(bool)>> hooks;
  return hooks;
}
}  // namespace

// Hooks run in the order they were added and cannot be taken out again, so whatever one captures
// must outlive the last switch.
void AddTeacherSwitchHook(std::function<void(bool use_teacher)> hook) { SwitchHooks().push_back(std::move(hook)); }

bool SwitchTeacherSettings(bool use_teacher) {
  TeacherState& s = State();
  // Tested before the comparison with the current side, so asking for the teacher's side fails
  // once its folder is gone, even if that side is in use. Going back needs no folder.
  if (use_teacher && !FolderExists(TeacherFolder())) return false;
  if (use_teacher == s.use_teacher) return true;
  if (use_teacher) {
    // The own path must be saved before it is overwritten, and the table moved before the new path
    // is built from its settings folder.
    s.own_settings_path = MainSettingsPath();
    PointUserFilesAt(TeacherFolder());
    MainSettingsPath() = FolderPath(kFolderSettings) + "Halcyra9.ini";
  } else {
    PointUserFilesAt(OwnUserFilesFolder());
    if (!s.own_settings_path.empty()) MainSettingsPath() = s.own_settings_path;
    s.own_settings_path.clear();
  }
  s.use_teacher = use_teacher;
  // The current files of the dynamic reports' point selections are each side's own: the side left
  // keeps its names, the side entered gets back its own (the teacher's start from the user's).
  static DynamicPointFileNames kept[2];
  static bool has[2] = {false, false};
  // Slot 0 is the student's side and slot 1 the teacher's. The first switch to the teacher saves
  // slot 0 and, with slot 1 still unset, leaves the names unchanged; switching back saves slot 1
  // and restores slot 0. This relies on the early return above, since a repeated call for the same
  // side would save its names in the other slot.
  kept[use_teacher ? 0 : 1] = DynamicPointFiles();
  has[use_teacher ? 0 : 1] = true;
  if (has[use_teacher ? 1 : 0]) DynamicPointFiles() = kept[use_teacher ? 1 : 0];
  // The hooks come last, so they find the paths, the flag and the file names already set for the
  // new side.
  for (const auto& hook : SwitchHooks()) hook(use_teacher);
  // The settings in memory are kept as they are: the switch changes where files are found, and a
  // preference changed since the last save is not thrown away by reading the settings file again.
  return true;
}

bool RemoveTeacherSettings(std::string& error) {
  // Going back first means the folder table no longer points into the folder that is about to be
  // deleted. The stored flag is cleared even if the deletion then fails.
  SwitchTeacherSettings(false);
  WriteIniNumber(kMainSection, "UseTeacherSettings", 0);
  return RemoveTree(TeacherFolder(), error);
}

// Does more than describe the menu: when the Teacher folder has disappeared, it switches back to
// the user's side and clears the stored flag, writing only if the flag is not already 0. Fields
// not set here keep their defaults.
TeacherMenuState ApplyTeacherMenu(bool is_teacher) {
  TeacherMenuState m;
  m.show_create = is_teacher;
  if (FolderExists(TeacherFolder())) {
    m.switch_enabled = true;
    m.remove_enabled = true;
    m.switch_checked = UseTeacherSettings();
    m.settings_commands_enabled = !UseTeacherSettings();
  } else {
    if (UseTeacherSettings()) SwitchTeacherSettings(false);
    if (ReadIniNumber(kMainSection, "UseTeacherSettings", 0) != 0) WriteIniNumber(kMainSection, "UseTeacherSettings", 0);
  }
  return m;
}

const char* TeacherSwitchCaption(bool use_teacher) {
  // The caption tells which side is in use now, not what choosing the entry will do; '&' marks the
  // shortcut letter.
  return use_teacher ? "&Teacher settings are being used" : "&User settings are being used";
}

}  // namespace hy
