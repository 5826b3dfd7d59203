#pragma once
// Shared file services: path and name operations, opening files with one error report, read-only
// handling, copying, renaming and deleting files and folder trees, the stored form of texts in
// binary files, mailing files, and the list of recently used page files.
//
// Folder separators are '/'. Names that speak of a "backslash" keep their old names but mean the
// platform's separator.
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hy {

class RecordReader;
class RecordWriter;

// ---- Path and name operations (none touches the disk) ----

// True when the text contains a folder separator.
bool HasBackslash(std::string_view text);
// The text after the last separator; the whole path when there is none.
std::string FileNamePart(std::string_view path);
// The text before the last separator; empty when there is none.
std::string FolderPart(std::string_view path);
// The path without the extension of its file-name part (a dot in a folder name is not an extension).
std::string StripExtension(std::string_view path);
// The extension of the file-name part, without its dot; empty when there is none.
std::string ExtensionPart(std::string_view path);
// folder + name with exactly one separator between them; one trailing separator of the result is
// removed, so JoinPath(x, "/") is x with one trailing separator.
std::string JoinPath(std::string_view folder, std::string_view name);
std::string StripTrailingSlash(std::string_view path);
// True when the path has at most 256 characters.
bool IsPathLengthOk(std::string_view path);
// Short (8.3) names do not exist here: the path itself, cut at a NUL and trimmed.
std::string ShortFileName(std::string_view path);
std::string ShortFolderWithSlash(std::string_view folder);
std::string GetLongPath(std::string_view path);
// True when both paths name the same file: the same file on disk when both exist, else the same
// normalised path. Letter case counts, as it does on this system's file systems.
bool SameFile(const std::string& a, const std::string& b);

// ---- Opened files ----

// How OpenFileChecked opens a file (the numbers are the stored mode codes).
enum FileOpenMode : int {
  kOpenTextWrite = 1,   // new file, truncating an old one
  kOpenTextRead = 2,    // the file must exist
  kOpenTextAppend = 3,
  kOpenRandom = 4,      // records of a fixed length, read and write
  kOpenBinary = 5,      // byte positions, read and write
};

// An open file; closes itself. Positions are 0-based bytes; records are numbered from 1.
class FileHandle {
 public:
  FileHandle() = default;
  ~FileHandle();
  FileHandle(FileHandle&& other) noexcept;
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  explicit operator bool() const { return IsOpen(); }
  const std::string& path() const { return path_; }
  int mode() const { return mode_; }
  int record_length() const { return record_length_; }

  // Raw bytes; a short read returns fewer bytes and sets the error.
  std::string Read(std::size_t count);
  bool Write(std::string_view bytes);
  // One line without its CR/LF; false at the end of the file.
  bool ReadLine(std::string& line);
  bool Seek(std::int64_t position);
  std::int64_t Position() const;
  std::int64_t Size() const;
  bool AtEnd() const;
  // Random-access records (1-based); reading past the end gives nullopt-like empty text and false.
  bool ReadRecord(std::int64_t number, std::string& bytes);
  bool WriteRecord(std::int64_t number, std::string_view bytes);
  bool Flush();
  void Close();
  // The run-time error number of the last failure (0 when none).
  int error() const { return error_; }

 private:
  friend FileHandle OpenFileChecked(const std::string&, int, int, bool, bool);
  std::FILE* file_ = nullptr;
  std::string path_;
  int mode_ = 0;
  int record_length_ = 0;
  int error_ = 0;
};

// Opens a file in one of the FileOpenMode modes. Modes 1, 3, 4 and 5 create a missing file. On
// failure the handle is closed and, when `report` is set, the failure is reported: by the report a
// program has installed, else in the "File Open Error" box that names the path and the error. An
// unknown mode opens nothing.
FileHandle OpenFileChecked(const std::string& path, int mode, int record_length = 0, bool clear_read_only = false,
                           bool report = true);
// How this program reports a file that OpenFileChecked could not open (path, run-time error
// number). The companion programs report in their own form; unset: the "File Open Error" box.
using OpenFailureReport = std::function<void(const std::string& path, int error)>;
void SetOpenFailureReport(OpenFailureReport report);
// Closes the file (the handle becomes closed).
void CloseFileNum(FileHandle& file);
// The run-time error number for an errno value and a path ("File not found", "Path not found", ...).
int ErrorNumberFromErrno(int errno_value, const std::string& path);

// ---- Files on disk ----

// True when the path names a file that can be opened for reading.
bool FileExists(const std::string& path);
// Deletes the file when it exists; false with the error's description in `error` on failure.
bool DeleteFileIfExists(const std::string& path, std::string& error);
// True when the file exists and its owner may not write it.
bool IsReadOnly(const std::string& path);
// Gives the owner write permission.
void ClearReadOnly(const std::string& path);
// Makes sure `name` exists in folder `entry` of the folder table, copying the program's default copy
// from "User Files/<folder>/" of the program data folder when it is missing.
bool EnsureUserFile(const std::string& name, int entry);
// True when `path` lies in the program's own data folder (or a folder below it): a file shipped
// with the program, shared by its users and replaced by updates.
bool IsShippedFile(const std::string& path);
// Where a save of `path` goes: a shipped file is never written, so its save goes to the user's own
// copy of the same name in folder `entry` of the folder table (the folder is made when missing);
// any other path is its own target.
std::string SaveTargetFor(const std::string& path, int entry);
// The file to read for `path`: the user's own copy of a shipped file (same name, folder `entry` of
// the folder table) once a save has made one, else `path` itself.
std::string FileInForce(const std::string& path, int entry);
// The first free variant path_2.ext, path_3.ext, ... of the path (path_2 when it has no extension).
std::string UniqueFileName(const std::string& path);
// Renames a file and, for a ".cht" file, its ".chm" comments companion.
bool RenameFileWithCompanion(const std::string& old_path, const std::string& new_path);
// Copies a file (clearing read-only on the copy) and, for a ".cht" file, its ".chm" companion.
bool CopyChartFile(const std::string& source, const std::string& target);

// How CopyFolderFiles treats a file that already exists in the target folder.
enum CopyClashMode : int {
  kCopyKeepOldAsNumbered = 0,  // the old target file is renamed to a free numbered name
  kCopyAskUser = 1,            // Yes / No / Cancel (Cancel skips the rest of the pattern)
  kCopyOverwrite = 2,
};
// Copies the regular files of `source` that match `patterns` ("*.asp|*.pts", case ignored) into
// `target`, creating it when needed; `copied` grows by one per file copied. A failed copy offers
// Abort, Retry and Ignore.
void CopyFolderFiles(const std::string& source, const std::string& target, const std::string& patterns, int mode,
                     std::int32_t& copied);
// Copies a file, a folder tree (into target) or the files matching a wildcard name into the target
// folder, creating it when needed. 0 on success, else the run-time error number.
std::int32_t ShellCopyFiles(const std::string& source, const std::string& target, bool show_confirmations);
// Writes the text and CR LF as a new file (Windows-1252); errors are reported.
bool WriteTextFile(const std::string& path, const std::string& text);

// Deletes a folder with everything in it. Symbolic links inside are removed, never followed.
// DeleteFolderTree is true at once for a folder that does not exist and false for an empty path.
bool DeleteFolderTree(const std::string& folder, std::int32_t& error_number, std::string& error_text);
bool DeleteFolderContents(const std::string& folder, std::int32_t& error_number, std::string& error_text);

// Case-insensitive match of a file name against a wildcard pattern ('*' and '?').
bool WildcardMatch(std::string_view pattern, std::string_view name);

// ---- Searching folders for a file ----

// Bounds of a folder search: how deep, how many folders and how many matches (0 = no limit).
struct FileSearchLimits {
  int max_depth = 24;
  std::int64_t max_folders = 200000;
  std::size_t max_matches = 0;
};
// Full paths of the files below the roots whose names match `name_pattern` (a file name with '*' and '?',
// case ignored; any folder part of `name_pattern` is ignored). Shallow folders are searched first, entries
// in name order; unreadable folders are skipped and symbolic links to folders are not followed, so
// a search never loops.
std::vector<std::string> FindFilesUnder(const std::vector<std::string>& roots, const std::string& name_pattern,
                                        const FileSearchLimits& limits = FileSearchLimits());
// Searches `folder` and its subfolders and writes the matches, one full path a line, to a new
// `output_file` (which the caller reads).
void RunFileFind(const std::string& name_pattern, const std::string& folder, const std::string& output_file);
// The folders that stand for "all drives": the user's home folder and the mount points of removable
// and other drives. Tests may replace them.
std::vector<std::string>& FileSearchRoots();
void ResetFileSearchRoots();
// The folder (without a trailing '/') of the first file found under FileSearchRoots that matches
// `name_pattern`; empty when none.
void SearchDrivesForFile(const std::string& name_pattern, std::string& folder);

// ---- The image save dialog's formats ----

// The image-output options' current format (3 bitmap, 4 metafile, 5/6 JPEG, 7/8 GIF, 9/10 PDF) and
// the extension, with its dot, that metafile pictures are saved with.
struct ImageOutputOptions {
  int format = 3;
  std::string metafile_extension = ".svg";
};
ImageOutputOptions& ImageOutput();
struct ImageSaveFormat {
  std::string extension;  // without the dot
  std::string filter;     // file-dialog filter, "BMP Files (*.bmp)"
};
// The extension and filter of a format code; nullopt for a code the dialog does not know.
std::optional<ImageSaveFormat> ImageSaveFormatFor(int format, const std::string& metafile_extension);
// The name the dialog proposes: the name with its extension replaced.
std::string ProposedImageName(const std::string& name, const std::string& extension);

// ---- Stored texts in binary files (`LenString`: signed 32-bit length, then Windows-1252 bytes) ----

void WriteLenString(FileHandle& file, const std::string& text);
std::string ReadLenString(FileHandle& file);
void WriteLenString(RecordWriter& writer, const std::string& text);
std::string ReadLenString(RecordReader& reader);

// ---- Mail ----

// The mail service of the main window (subject, body, attachments joined by ';', recipients).
using SendMailFunction = std::function<void(const std::string& subject, const std::string& body,
                                            const std::string& attachments, const std::string& recipients)>;
void SetSendMailFunction(SendMailFunction send);
// The attachment list: the first item as it stands, then every further existing file after a ';'.
std::string MailAttachmentList(const std::vector<std::string>& items);
// Hands the files to the mail service with an empty recipient list; nothing without a service.
void SendFilesByMail(const std::string& subject, const std::string& body, const std::vector<std::string>& items);

// ---- Recently used page files ----

constexpr int kMaxRecentPages = 8;
struct RecentPageList {
  std::array<std::string, kMaxRecentPages + 1> entries;  // entries 1..8; [0] unused
  int count = 0;                                          // 0..8
};
RecentPageList& RecentPages();
void ResetRecentPages();
// The View menu's page items: item (1..8) gets a caption and is shown.
using RecentPageMenuFunction = std::function<void(int item, const std::string& caption)>;
void SetRecentPageMenuFunction(RecentPageMenuFunction update);
// Moves the page to the front of the list (the last falls off a full list) and refreshes the menu;
// an empty name only refreshes the menu. Names are compared ignoring case and kept as given.
void AddRecentPage(const std::string& page_file);

}  // namespace hy
