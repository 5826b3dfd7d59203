#pragma once
// The file dialog of a file-valued object property: its title, filter and folder by value kind,
// and the name the property keeps of the chosen file.
#include <string>

namespace hy {

struct PropertyFileDialog {
  std::string Title;
  std::string Filter;   // Qt filter text
  std::string Folder;   // where the dialog starts
  std::string Pattern;  // initial name ("*.wh2"); empty for graphics
  std::string Name;     // a graphic's present file name, without its folder
};
PropertyFileDialog PropertyFileDialogFor(int kind, const std::string& property_name, const std::string& current,
                                         int num_charts);
// A file in the kind's standard folder keeps only its name; except for graphics, the extension
// (the part after the name's last dot) is dropped. Case and the dots of folders are kept.
std::string PropertyFileName(int kind, const std::string& chosen_path);

}  // namespace hy
