#pragma once
// The atlas place picker: a list of countries and states or of the places of one, through which
// the atlas lists let the user choose. The choice is left in the program-wide pick state.
#include <QDialog>

#include <functional>
#include <optional>
#include <string>

#include "halcyra/entry/atlas_lists.h"

class QLabel;
class QTreeWidget;
class QPushButton;

namespace hy {

// What the list holds.
enum AtlasPickModeKind : int { kPickCountries = 0, kPickPlaces = 1, kPickCountriesForPlace = 2 };

struct AtlasPickState {
  int mode = kPickCountries;
  std::optional<int> choice;  // atlas index of the chosen entry; empty: no choice
  int choice_list = -1;       // the chosen place's country or state, when the list spans several
  std::string country;        // the country or state whose places are listed / the chosen entry
  std::string place;          // the typed place of a filtered country list
};
AtlasPickState& AtlasPick();

class AtlasPlacePicker : public QDialog {
  Q_OBJECT
 public:
  explicit AtlasPlacePicker(QWidget* parent = nullptr);

  // Fills the list (in the order given) and highlights an entry (from 1). A place entry's county
  // (after its tab) goes into a column of its own.
  void Fill(const AtlasList& list);
  QTreeWidget* list() const { return list_; }
  // "Change State...": runs the country list for another country (set by the lookup dialog).
  static std::function<void(const std::string& country)>& ChangeStateHandler();

  void reject() override;
  // Places the picker just below `field` (the field the place was typed in), kept on its screen.
  void PlaceBelow(const QWidget* field);

 private:
  void OnHighlight(int row);
  void OnSelect();
  void OnChangeState();

  QTreeWidget* list_ = nullptr;
  QLabel* details_ = nullptr;
  QPushButton* select_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* state_ = nullptr;
};

}  // namespace hy
