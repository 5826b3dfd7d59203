#pragma once
// A task's "Select file" step: makes a user data file current exactly as the dialog for that kind
// of file would. The windows and subsystems that hold the file in force register what they do.
#include <functional>
#include <string>

namespace hy {

struct TaskFileHooks {
  // The interpretations window applies the displayed points again at its next activation.
  std::function<void()> ClearInterpPointsApplied;
  // The aspect-set manager: file name, aspect kind 0..5, load the active set.
  std::function<void(const std::string& name, int aspect_kind, bool load)> SetAspectFile;
  // Colour files: sub-kind 0 signs, 1 sign fills, 2 points, 3 aspects, 4 nakshatras, 5 nakshatra
  // fills; the name becomes current and `colour_count` colours are read from `path`.
  std::function<void(int sub_kind, const std::string& name, const std::string& path, int colour_count)> ReadColourFile;
  std::function<void()> BuildAspectIndex;
  // The design file of the current number of charts.
  std::function<void(const std::string& file)> SetWheelDesignFile;
  std::function<void(const std::string& path)> SetDialDesignFile;
  // The current interpretation sort and its file; then its path is worked out again.
  std::function<void(int sort, const std::string& name)> SetInterpretationFile;
  std::function<void()> InterpFilePath;
  // The chart database window's boxes, the current chart file and the mark that makes the window
  // read its chart list again.
  std::function<void(const std::string& name, const std::string& extension)> SetChartFile;
  // The place window's file box and the current place file; then the file is loaded.
  std::function<void(const std::string& name)> SetPlaceFile;
  std::function<void()> LoadPlaceFile;
  // Kinds 9 to 13: the current Arabic parts, asteroid, fixed-star, extra-bodies or extra-ring file;
  // for 9, 11 and 12 the registrant also empties what it holds of the old file.
  std::function<void(int kind, const std::string& name)> SetDataFile;
};
void SetTaskFileHooks(TaskFileHooks hooks);

// kind and sub-kind are `FileKind` codes; name is a bare file name (no folder, no extension).
void ApplyTaskSelections(int kind, int sub_kind, const std::string& extension, const std::string& name);

}  // namespace hy
