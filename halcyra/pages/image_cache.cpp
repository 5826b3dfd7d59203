#include "halcyra/pages/image_cache.h"

#include <QDir>
#include <QFileInfo>

#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/pages/picture_files.h"

namespace hy {

std::string ImageCache::CacheDir() const { return FolderPath(kFolderAppDataLocal) + "ImageCache/"; }

bool ImageCache::PrepareForCaching() const {
  const std::string dir = CacheDir();
  return FolderExists(dir) || MakeFolderPath(dir);
}

std::string ImageCache::Prefix(const std::string& file) const {
  std::string p = file;
  // Folder separators of both systems become "_", so one flat folder holds every picture's copies.
  for (char& c : p) {
    if (c == ':' || c == '\\' || c == '/') c = '_';
  }
  return p;
}

std::string ImageCache::GetCacheName(const std::string& file, int w, int h) const {
  return CacheDir() + Prefix(file) + "_" + std::to_string(w) + "x" + std::to_string(h) + ".bmp";
}

bool ImageCache::Contains(const std::string& file, int w, int h) const {
  const QFileInfo cache(QString::fromStdString(GetCacheName(file, w, h)));
  const QFileInfo picture(QString::fromStdString(file));
  return cache.exists() && picture.exists() && cache.lastModified() > picture.lastModified();
}

bool ImageCache::CreateCache(const std::string& file, int w, int h) const {
  if (!FileExists(file) || !FolderExists(CacheDir())) return false;
  const std::string name = GetCacheName(file, w, h);
  ScalePicture(file, name, w, h);
  return FileExists(name);
}

void ImageCache::ClearCache(const std::string& file, int w, int h) const {
  QFile::remove(QString::fromStdString(GetCacheName(file, w, h)));
}

void ImageCache::ClearCaches(const std::string& file) const {
  QDir dir(QString::fromStdString(CacheDir()));
  const QString pattern = QString::fromStdString(Prefix(file)) + "_*.bmp";
  for (const QString& name : dir.entryList(QStringList() << pattern, QDir::Files)) dir.remove(name);
}

void ImageCache::ClearAllCaches() const {
  QDir dir(QString::fromStdString(CacheDir()));
  for (const QString& name : dir.entryList(QStringList() << "*.bmp", QDir::Files)) dir.remove(name);
}

}  // namespace hy
