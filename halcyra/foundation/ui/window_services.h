#pragma once
// Widget helpers the windows share: placement, finding windows by name, and small control and
// list helpers. (Wheel scrolling, tool tips, size grips and the disabled look of a control are
// Qt's own for every window.)
#include <string>
#include <vector>

class QAbstractButton;
class QAbstractItemView;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTreeView;
class QWidget;

namespace hy {

void SetTopMost(QWidget* window, bool on);
// About three quarters opaque when on.
void SetFormTransparency(QWidget* window, bool on);
// The window a command was given from: the modal window running, else the active one (other than
// `self`); nullptr when neither.
QWidget* OpeningWindow(const QWidget* self = nullptr);
// A window kept for the run and opened from several places belongs to the window it is opened
// from this time (so that the window manager keeps it in front of that window and returns there
// when it closes); nullptr: to no window. Hidden, it is moved at once; shown, it stays where it is.
// A window that stays open after its opener's command ends (`outlives_modal`: the report window,
// the interpretations) never belongs to a modal dialog, which closes first and may take it along:
// it belongs to the window the dialog was opened from.
void BelongTo(QWidget& window, QWidget* opener, bool outlives_modal = false);
// A visible window is restored from minimised and activated; a hidden one is shown.
void ShowAndActivate(QWidget* window);
// Shows the window in front and gives it the keyboard: a minimised one is restored first (to its
// maximised or normal size), since raising a window left minimised shows nothing.
void BringToFront(QWidget* window);
// The window's placement from the window-placement file, in screen twips: centred at its present
// size when none is stored, `default_state` (0 normal, 2 maximised) then. Call before the window
// is shown.
void RestoreWindowPlacement(QWidget* window, const std::string& name, int default_state);
// Writes the window's placement (a minimised window writes nothing).
void SaveWindowPlacement(const QWidget* window, const std::string& name);
// Minimum and maximum size of a window in pixels; a maximum of 0 is the screen's size.
void FormMinMaxHook(QWidget* window, int min_width, int min_height, int max_width, int max_height);

// True when a top-level window of that object name exists; with `unload_it` the first such window
// is closed and deleted.
bool IsFormLoaded(const std::string& name, bool unload_it);
void CloseFormsNamed(const std::string& name);

// Selects the text without its trailing blanks; when the box is getting the focus by a click, the
// text stays selected after the click.
void SelectAllText(QLineEdit* text_box);
// From now on the field (a text box, a number box or an editable list box) selects its whole text
// whenever the user enters it, by Tab and by a click alike, so that what is typed replaces it.
void SelectTextOnEntry(QWidget* field);
void SetCheckValue(QCheckBox* check_box, bool on);
// The one way a caption turns bold or plain: only the boldness of the control's font changes, its
// family and size stay.
void SetFontBold(QWidget* widget, bool on);
// Ticked with a bold caption, or unticked with a normal one.
void SetCheckBold(QCheckBox* check_box, bool on);
// From now on the caption of a check box or option button is bold while it is ticked or chosen and
// normal otherwise, however it changes (so of a group of options only the chosen one is bold).
void BoldWhileChecked(QAbstractButton* button);

// Adds the values' texts (see ListTextsFromValues) to the combo box.
void FillListFromArray(const std::vector<double>& values, QComboBox* combo_box, int format);
// Adds every non-empty text, in order.
void FillListFromStrings(const std::vector<std::string>& texts, QComboBox* combo_box);
// Selects the first entry whose item data equals the value; nothing changes when none does.
void SelectComboIndex(QComboBox* combo_box, int item_data);
// The current width of each column, in column order.
std::vector<int> GetListViewColumnWidths(const QTreeView* list_view);
// Widens each column that is narrower than its title or the texts it holds, so that a date or a
// place is never cut short; wider columns (a user's own widths) stay as they are.
void WidenColumnsToTexts(QTreeView* list_view);
int SelectedItemCount(const QAbstractItemView* list_view);
float CountSelectedItems(const QAbstractItemView* list_view);

}  // namespace hy
