/*
 * Uses the file window as a picker whose answer arrives in one shared string, emptied beforehand
 * so that an earlier path cannot pass for a new choice.
 */
#include "halcyra/foundation/chart_destination.h"

#include "halcyra/foundation/file_kinds.h"

namespace hy {

std::string& ReturnedText() {
  static std::string text;
  return text;
}

std::string ChooseChartDestination(int sub_kind, const std::string& name) {
  ReturnedText().clear();
  const std::size_t dot = name.rfind('.');
  // A leading dot starts no extension: ".abc" stays whole.
  const bool has_extension = dot != std::string::npos && dot > 0;
  SetupFileList(kFileKindChartDialogs, has_extension ? name.substr(0, dot) : name, sub_kind,
                has_extension ? name.substr(dot) : std::string());
  std::string chosen = ReturnedText();
  ReturnedText().clear();
  return chosen;
}

}  // namespace hy
