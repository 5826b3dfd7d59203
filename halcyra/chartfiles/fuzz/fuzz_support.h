#pragma once
// Set-up shared by the fuzz targets: message boxes are recorded, never shown, and the record of
// shown boxes is cleared each run so memory stays flat; files go to one private temporary folder,
// which is also HALCYRA_HOME, so nothing outside it is read or written.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "halcyra/foundation/folder_table.h"
#include "platform/file_io.h"
#include "platform/message_backend.h"

namespace hy::fuzz {

inline RecordingMessageBackend& QuietMessages() {
  static RecordingMessageBackend* backend = [] {
    auto b = std::make_unique<RecordingMessageBackend>();
    auto* raw = b.get();
    SetMessageBackend(std::move(b));
    return raw;
  }();
  backend->shown.clear();
  backend->answers.clear();
  return *backend;
}

// The run's private folder, ending in '/'. In memory where the system offers it: every save
// flushes to disk, which would otherwise bound the runs a second.
inline const std::string& Folder() {
  static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                               ? QStringLiteral("/dev/shm/halcyra-fuzz-XXXXXX")
                               : QDir::tempPath() + QStringLiteral("/halcyra-fuzz-XXXXXX"));
  static const std::string path = [] {
    std::string p = dir.path().toStdString() + "/";
    ::setenv("HALCYRA_HOME", p.c_str(), 1);
    return p;
  }();
  return path;
}

inline std::string Bytes(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Writes the bytes as a file of the private folder and returns its path.
inline std::string WriteInput(const std::string& name, const std::string& bytes) {
  const std::string path = Folder() + name;
  WriteFileAtomically(path, bytes);
  return path;
}

// Sets up the program's folder table inside the private folder once, for readers that find their
// files by folder (the catalogue, glyph and weights files, the interpretation files).
inline void UserFolders() {
  static const bool ready = [] {
    Folder();  // HALCYRA_HOME first: the folders are made inside it
    InitFolders(0);
    return true;
  }();
  (void)ready;
}

// Writes the bytes as a file of one of the program's folders and returns its path.
inline std::string WriteInFolder(int folder, const std::string& name, const std::string& bytes) {
  UserFolders();
  MakeFolderPath(FolderPath(folder));
  const std::string path = JoinFolderPath(FolderPath(folder), name);
  WriteFileAtomically(path, bytes);
  return path;
}

}  // namespace hy::fuzz
