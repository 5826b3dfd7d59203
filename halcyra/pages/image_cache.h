#pragma once
// Scaled bitmap copies of the pictures of graphic page objects, one per picture and preview size,
// kept in "ImageCache/" of the local application-data folder while newer than their picture.
#include <string>

namespace hy {

class ImageCache {
 public:
  std::string CacheDir() const;
  bool PrepareForCaching() const;
  bool Contains(const std::string& file, int w, int h) const;
  std::string GetCacheName(const std::string& file, int w, int h) const;
  bool CreateCache(const std::string& file, int w, int h) const;
  void ClearCache(const std::string& file, int w, int h) const;
  void ClearCaches(const std::string& file) const;
  void ClearAllCaches() const;

 private:
  std::string Prefix(const std::string& file) const;
};

}  // namespace hy
