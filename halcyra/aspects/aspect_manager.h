#pragma once
// The program-wide choice of the aspect-set file that is loaded as the active set: one file for
// each kind of work (standard, fixed stars, Arabic parts, asteroids), temporary sets for one job,
// and the file the aspect-set editor is to open. File names are bare names of files in the
// aspect-sets folder, without the ".asp" extension.
#include <string>

namespace hy {

enum AspectFileKind : int {
  kAspectFileNone = 0,
  kAspectFileStandard = 1,
  kAspectFileStars = 2,
  kAspectFileParts = 3,
  kAspectFileAsteroids = 4,
  kAspectFileTemporary = 5,
};

class AspectManagerClass {
 public:
  const std::string& AspectFile() const { return current_; }
  const std::string& BaseAspectFile() const { return standard_; }
  const std::string& StarFile() const { return stars_; }
  const std::string& PartFile() const { return parts_; }
  const std::string& AsteroidFile() const { return asteroids_; }
  const std::string& EditFile() const { return edit_; }
  void SetEditFile(const std::string& name) { edit_ = name; }
  int CurrentType() const { return current_type_; }

  // Reads "AspectFileName", "AspectStarName", "AspectAstName" and "AspectPartName" of the product
  // section (empty file: the main settings file); the current file becomes the standard file.
  void ReadIni(const std::string& settings_file);
  // The same from values already read (each trimmed of blanks).
  void SetIniValues(const std::string& standard, const std::string& stars, const std::string& asteroids,
                    const std::string& parts);
  // Writes the four keys in the order AspectFileName, AspectStarName, AspectAstName, AspectPartName.
  void SaveIni(const std::string& settings_file) const;

  // Back to the standard file; reloads (messages off) only when something changed.
  void ResetAspectFile(bool reload);
  // Makes the file of kind 2, 3 or 4 current (the standard file for any other kind); reloads
  // whenever asked.
  void SetCurrentFileType(int kind, bool reload);
  // Makes a file current for one job (kind 5); reloads only when the file changed.
  void SetTempAspects(const std::string& file, bool reload);
  // Stores the user's choice for kind 1..5 (0: the current kind); with reload the active set is
  // loaded again with the reader's messages on.
  void SetAspectFile(const std::string& file, int kind, bool reload);

 private:
  int current_type_ = kAspectFileNone;
  std::string standard_ = "standard";
  std::string stars_ = "stars";
  std::string parts_ = "parts";
  std::string asteroids_ = "asteroid";
  std::string current_ = "standard";
  std::string edit_;
};

// The one manager of the run, created on first use (start-up creates it before the settings are
// read).
AspectManagerClass& AspectManager();
void ResetAspectManager();

}  // namespace hy
