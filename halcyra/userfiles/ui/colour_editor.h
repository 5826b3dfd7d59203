#pragma once
// "Edit Colors" (`ColorEdit`): the colours of one colour file (signs, sign fills, points, aspects,
// nakshatra lines or fills) as a grid of glyphs drawn in their colours. An item is chosen with the
// mouse or the arrow keys; "Color..." changes it, dragging one item onto another copies its
// colour; Save writes the colours back and the wheels redraw with them.
#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QRadioButton;
class QPushButton;

namespace hy {

class ColourGrid;

class ColourEditor : public QDialog {
 public:
  // Edits the file `path` of colour-file kind `kind` (0..5); `name` is shown in the name box.
  ColourEditor(int kind, const std::string& path, const std::string& name, QWidget* parent = nullptr);

  // False when the file could not be read (the message was shown; the dialog is not to be shown).
  bool Loaded() const { return loaded_; }
  int ItemCount() const { return static_cast<int>(colours_.size()) - 1; }
  int Rows() const;
  int Columns() const;
  int SelectedItem() const { return selected_; }
  std::uint32_t Colour(int item) const { return colours_.at(static_cast<std::size_t>(item)); }
  const std::string& ItemName(int item) const { return names_.at(static_cast<std::size_t>(item)); }
  int GlyphPointSize() const { return ItemCount() > 36 ? 18 : 24; }

  void Select(int item);
  // The arrow keys of the grid.
  void MoveSelection(int key);
  // A drag from the selected item released over `item` copies the colour.
  void DropOn(int item);
  // "Color...": asks for the selected item's colour.
  void ChooseColour();
  void SetColour(int item, std::uint32_t colour);
  // Save: false (the dialog stays open) when the file could not be written.
  bool Save();
  void SetReverse(bool reverse);

 private:
  friend class ColourGrid;
  void LoadItems(int kind);

  std::string path_;
  int kind_ = 0;
  bool loaded_ = false;
  bool reverse_ = false;
  int selected_ = 1;
  std::vector<std::uint32_t> colours_;  // 1..ItemCount
  std::vector<QString> glyphs_;
  std::vector<std::string> names_;
  ColourGrid* grid_ = nullptr;
  QLabel* name_label_ = nullptr;
  QLineEdit* file_name_ = nullptr;
  QRadioButton* normal_ = nullptr;
  QRadioButton* reverse_button_ = nullptr;
};

// The colour dialog of "Color..." (initial colour, title): the chosen colour, or false for Cancel.
using ColourAsker = std::function<bool(QWidget* parent, std::uint32_t& colour, const std::string& title)>;
void SetColourAsker(ColourAsker asker);

// Opens the editor modally on a colour file (the file-management window's Edit).
void EditColourFile(QWidget* parent, int kind, const std::string& path, const std::string& name);
// Creates a colour file of the kind filled with black and opens the editor on it.
bool CreateColourFile(QWidget* parent, int kind, const std::string& path, const std::string& name);

}  // namespace hy
