/*
 * Runs the dialog that edits one ".ast" file of chosen asteroids beside a catalogue of those
 * available at the current location. The entries live in selected_ and available_; the two list
 * models hold sorted texts whose Data is an index into those vectors, so a change that shifts
 * entries must be followed by a model reset. Clicks move one asteroid and Quick Select moves a
 * range. While lists_ready_ is false, the click and location handlers return at once. The
 * selection is written only by Save, but a new location takes effect immediately.
 */
#include "halcyra/aspects/ui/asteroid_selection_editor.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <strings.h>
#include <unordered_set>

#include "halcyra/calc/asteroids.h"
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/file_dialogs.h"
#include "halcyra/foundation/ui/url_opener.h"
#include "platform/cp1252.h"
#include "platform/folders.h"
#include "ui_asteroid_selection_editor.h"

namespace hy {

// A sorted two-column list (the text before and after the tab of a list item), each row carrying
// the index of its entry; the texts are made on demand, so a catalogue of hundreds of thousands of
// asteroids lists quickly.
class AsteroidListModel : public QAbstractTableModel {
 public:
  // Data is the position in selected_ or available_, not the row number, so sorting can move a row
  // without losing its entry. It is -1 for the placeholder row that stands for no asteroid.
  struct Row {
    std::string First, Second;
    int Data = 0;
  };
  // The views are tree views, so a valid parent must report no rows; otherwise each asteroid would
  // appear to have children.
  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 2; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    const Row& r = rows_[static_cast<std::size_t>(index.row())];
    return QString::fromStdString(index.column() == 0 ? r.First : r.Second);
  }
  // Both columns are compared without regard to case. The second one breaks ties, so asteroids
  // with the same name are ordered by the text of their number.
  static bool Less(const Row& a, const Row& b) {
    const int c = strcasecmp(a.First.c_str(), b.First.c_str());
    if (c != 0) return c < 0;
    return strcasecmp(a.Second.c_str(), b.Second.c_str()) < 0;
  }
  // Takes rows in any order and sorts them before the views are told of the reset. The stable sort
  // keeps rows with equal texts in the order of their entries.
  void Reset(std::vector<Row> rows) {
    std::stable_sort(rows.begin(), rows.end(), Less);
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
  }
  // Returns the row where the new item landed, so the caller can make it current. The binary
  // search relies on rows_ being sorted by Less already, and the new row must have its columns in
  // the same order as the others. An item equal to existing ones goes after them.
  int Insert(Row row) {
    const auto at = std::upper_bound(rows_.begin(), rows_.end(), row, Less);
    const int pos = static_cast<int>(at - rows_.begin());
    beginInsertRows(QModelIndex(), pos, pos);
    rows_.insert(at, std::move(row));
    endInsertRows();
    return pos;
  }
  // The position must be an existing row. The Data of the other rows stays as it was, so the
  // caller must not shift the entries behind them.
  void Remove(int pos) {
    beginRemoveRows(QModelIndex(), pos, pos);
    rows_.erase(rows_.begin() + pos);
    endRemoveRows();
  }
  const std::vector<Row>& Rows() const { return rows_; }

 private:
  std::vector<Row> rows_;
};

namespace {

// Limits the selection, and is also the largest number of available asteroids listed one by one.
constexpr int kSelectionLimit = 999999;
// Highest asteroid number Quick Select reaches. It applies in name order too, where the upper
// number bound keeps this value.
constexpr int kQuickNumberLimit = 32000;

// Holds the replacement for exec. It is empty until SetAsteroidEditorRunner fills it, and being a
// local static it is built on first use.
AsteroidEditorRunner& Runner() {
  static AsteroidEditorRunner runner;
  return runner;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Gives a folder exactly one trailing slash, so that two spellings of a path compare equal: "/a"
// and "/a//" both become "/a/". An empty folder becomes "/".
std::string Slashed(std::string folder) {
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder + "/";
}

// Puts the sort key in the first column. In number order the number is padded because rows are
// compared as text, where an unpadded "1000" would come before "433".
AsteroidListModel::Row RowOf(const AsteroidEntry& e, int data, bool by_name) {
  if (by_name) return {e.Name, e.Number, data};
  return {PaddedAsteroidNumber(e.Number), e.Name, data};
}

std::string Upper(std::string s) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // bytes above 127 would give where char is signed.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The catalogue of the current location; a location folder the program cannot write to (an
// installed one) keeps its catalogue in the user's local application-data folder.
std::string CatalogPath() {
  // The user's folder is made first, since the catalogue path may lie in it.
  MakeFolderPath(FolderPath(kFolderAppDataLocal));
  return AsteroidCatalogPath();
}

// The catalogues of all folders of one kind share one name in the user's folder: one built for
// another folder is no catalogue of this one.
bool CatalogueOfThisLocation(const std::string& catalogue) {
  // The marker of the source folder is the second line of the file. Binary mode leaves a carriage
  // return at the line end, so it is removed before the comparison. A file that is absent or has
  // fewer than two lines gives false, which makes the caller build the catalogue.
  std::ifstream in(catalogue, std::ios::binary);
  std::string line;
  if (!std::getline(in, line) || !std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return Cp1252ToUtf8(line) == AsteroidSourceMarker();
}

}  // namespace

AsteroidSelectionEditor::AsteroidSelectionEditor(const std::string& bare_name, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<::Ui::AsteroidSelectionEditorForm>()),
      selected_model_(std::make_unique<AsteroidListModel>()),
      available_model_(std::make_unique<AsteroidListModel>()) {
  ui_->setupUi(this);
  setObjectName("AstEdit");
  ui_->Filename->setText(Q(TrimBlanks(bare_name)));
  ui_->PointOn->setModel(selected_model_.get());
  ui_->PointOff->setModel(available_model_.get());
  QPalette p = ui_->PointOff->palette();
  p.setColor(QPalette::Base, palette().color(QPalette::Button));
  ui_->PointOff->setPalette(p);
  QPalette path_palette = ui_->txtPath->palette();
  path_palette.setColor(QPalette::Base, palette().color(QPalette::Button));
  ui_->txtPath->setPalette(path_palette);
  ui_->txtPath->setCursor(Qt::PointingHandCursor);
  ui_->txtPath->installEventFilter(this);
  // Without this, Enter in one of the text fields would also press a button of the dialog.
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);

  connect(ui_->PointOff, &QTreeView::clicked, this, [this](const QModelIndex& i) { ClickAvailable(i.row()); });
  connect(ui_->PointOn, &QTreeView::clicked, this, [this](const QModelIndex& i) { ClickSelected(i.row()); });
  connect(ui_->btnOnOff0, &QPushButton::clicked, this, [this] { QuickSelect(true); });
  connect(ui_->btnOnOff1, &QPushButton::clicked, this, [this] { QuickSelect(false); });
  connect(ui_->optOrder1, &QRadioButton::clicked, this, [this] { SetByName(true); });
  connect(ui_->optOrder0, &QRadioButton::clicked, this, [this] { SetByName(false); });
  // The position in this array is the location kind that ChooseLocation receives and
  // AsteroidSource stores. The clicked signal is not sent by setChecked, so the code can set these
  // buttons without starting a location change.
  QRadioButton* locations[] = {ui_->optLocation0, ui_->optLocation1, ui_->optLocation2};
  for (int i = 0; i < 3; ++i) {
    connect(locations[i], &QRadioButton::clicked, this, [this, i] { ChooseLocation(i); });
  }
  connect(ui_->btnRefresh, &QPushButton::clicked, this, [this] {
    if (ShowMessage("This will search for all asteroid files of this type and refresh the list of available asteroids.",
                    kMbOkCancel | kMbIconQuestion, "Halcyra") == kIdOk)
      UpdateAsteroidList(true);
  });
  for (QLineEdit* range : {ui_->txtRange0, ui_->txtRange1}) range->installEventFilter(this);
  connect(ui_->txtRange0, &QLineEdit::editingFinished, this, [this] { ValidateRange(0); });
  connect(ui_->txtRange1, &QLineEdit::editingFinished, this, [this] { ValidateRange(1); });
  connect(ui_->btnSave, &QPushButton::clicked, this, &AsteroidSelectionEditor::Save);
  connect(ui_->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Comes last because it fills the lists through the models and form fields set up above.
  Open();
}

// Defined here, where AsteroidListModel and the form are complete types and can be deleted.
AsteroidSelectionEditor::~AsteroidSelectionEditor() = default;

bool AsteroidSelectionEditor::ByName() const { return ui_->optOrder1->isChecked(); }

// Repaints at once, because the callers go on with long work that keeps the event loop from
// drawing the new text.
void AsteroidSelectionEditor::Status(const QString& text) {
  ui_->StatusBar1->showMessage(text);
  ui_->StatusBar1->repaint();
}

// Loads the selection first and the available asteroids second. lists_ready_ stays false
// throughout: UpdateAsteroidList puts back the value it found, which is false here, and the last
// line raises it.
void AsteroidSelectionEditor::Open() {
  lists_ready_ = false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  path_ = FileKindFolder(kFileKindAsteroids) + TrimBlanks(ui_->Filename->text().toStdString()) + ".ast";
  Status(Q("Reading selected asteroids from " + path_));
  std::string description;
  if (!ReadAsteroidListFile(path_, selected_, description)) {
    // A file that is there but cannot be read was named by the reader (and is never saved over).
    if (!FileExists(path_)) ShowMessage(ErrorDescription(53) + ": " + path_, kMbIconExclamation, "File Error");
    // Drops whatever a failed read may have left, so the window starts with an empty selection.
    selected_.clear();
  }
  ui_->txtDesc->setText(Q(description));
  QRadioButton* locations[] = {ui_->optLocation0, ui_->optLocation1, ui_->optLocation2};
  const int kind = Asteroids().AsteroidSource;
  // A stored source outside 0 to 2 shows the first location instead of indexing past the array.
  locations[kind >= 0 && kind <= 2 ? kind : 0]->setChecked(true);
  ui_->txtPath->setText(Q(FolderPath(kFolderAsteroids)));
  ui_->txtPath->setToolTip(ui_->txtPath->text());
  QApplication::restoreOverrideCursor();
  // The list update fills both lists already; filling them a second time here would only repeat it.
  UpdateAsteroidList(false);
  Status("Ready");
  lists_ready_ = true;
}

// Reloads the available list for the current folder. The catalogue is built again when force is
// set or when its marker names another location; otherwise the existing file is read, which spares
// the search.
void AsteroidSelectionEditor::UpdateAsteroidList(bool force) {
  const bool was_ready = lists_ready_;
  lists_ready_ = false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ui_->txtPath->setText(Q(FolderPath(kFolderAsteroids)));
  ui_->txtPath->setToolTip(ui_->txtPath->text());
  Status("Searching for all available asteroids...");
  const std::string catalogue = CatalogPath();
  if (force || !CatalogueOfThisLocation(catalogue)) {
    // The names are loaded just for the build and released right after it.
    ReadAsteroidNames();
    BuildAsteroidCatalog(catalogue);
    ClearAsteroidNames();
  }
  Status("Loading available asteroids...");
  // Lets the window redraw before the long read while holding back clicks and keys.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  std::string unused;
  // From here until FillAsteroidLists resets the model, the rows of the available list still carry
  // indexes into the old entries, so they must not be used for lookups.
  available_.clear();
  ReadAsteroidListFile(catalogue, available_, unused);
  FillAsteroidLists(true);
  Status("Ready");
  QApplication::restoreOverrideCursor();
  lists_ready_ = was_ready;
}

// Rebuilds both models from the vectors in the order the radio buttons show. With warn false, the
// message about too many available asteroids is left out, as when the order is merely switched.
void AsteroidSelectionEditor::FillAsteroidLists(bool warn) {
  const bool by_name = ByName();
  if (static_cast<int>(selected_.size()) > kSelectionLimit) {
    // Cuts from the end, before rows are made, so no row can point at an entry that was cut.
    selected_.resize(kSelectionLimit);
    ShowSelectionLimit();
  }
  std::vector<AsteroidListModel::Row> rows;
  rows.reserve(selected_.size());
  for (std::size_t i = 0; i < selected_.size(); ++i) {
    // Skips the blank entries left by ClickSelected, while i still counts them; Data therefore
    // remains a true position in selected_.
    if (!selected_[i].Number.empty()) rows.push_back(RowOf(selected_[i], static_cast<int>(i), by_name));
  }
  selected_model_->Reset(std::move(rows));
  if (static_cast<int>(available_.size()) > kSelectionLimit) {
    // With 999999 entries the list is still shown; with 1000000 this single row replaces it. Its
    // Data of -1 makes ClickAvailable and AvailableRowOf pass over it, and the disabled view tells
    // ClickSelected not to look for a match. The entries stay in available_ for Quick Select.
    available_model_->Reset({{"Too Many to Display", "", -1}});
    ui_->PointOff->setEnabled(false);
    if (warn)
      ShowMessage("There are too many asteroids to display individually. Please use the Quick Select options to "
                  "select them.",
                  kMbIconInformation, "Many Asteroids");
  } else {
    ui_->PointOff->setEnabled(true);
    std::vector<AsteroidListModel::Row> all;
    all.reserve(available_.size());
    for (std::size_t i = 0; i < available_.size(); ++i) {
      if (!available_[i].Number.empty()) all.push_back(RowOf(available_[i], static_cast<int>(i), by_name));
    }
    available_model_->Reset(std::move(all));
  }
  // The number column is as wide as six digits; the name takes the rest of the list.
  const int number_width = QFontMetrics(font()).horizontalAdvance(QString("00000000"));
  for (QTreeView* v : {ui_->PointOn, ui_->PointOff}) {
    QHeaderView* h = v->header();
    h->setStretchLastSection(false);
    h->setSectionResizeMode(by_name ? 0 : 1, QHeaderView::Stretch);
    h->setSectionResizeMode(by_name ? 1 : 0, QHeaderView::Fixed);
    v->setColumnWidth(by_name ? 1 : 0, number_width);
  }
  ShowCounts();
}

// The two counts come from different places: selected_ can contain blank entries, so its model is
// counted, while the available model may hold just the placeholder, so its vector is counted.
void AsteroidSelectionEditor::ShowCounts() {
  ui_->lblSelected->setText(QString("%1 Selected Asteroids").arg(selected_model_->rowCount()));
  ui_->lblAvailable->setText(QString("%1 Available Asteroids").arg(available_.size()));
}

void AsteroidSelectionEditor::ShowSelectionLimit() {
  ShowMessage("The limit of " + std::to_string(kSelectionLimit) +
                  " selected asteroids has been reached.\r\n\r\nIf you wish to select more asteroids then you will "
                  "need to put them into another file!",
              kMbIconExclamation, "Selection Limit");
}

// Follows the rows, not selected_, so the saved file has the order shown in the window, by name or
// by number.
std::vector<AsteroidEntry> AsteroidSelectionEditor::SelectedInListOrder() const {
  std::vector<AsteroidEntry> out;
  for (const auto& row : selected_model_->Rows()) {
    const AsteroidEntry& e = selected_[static_cast<std::size_t>(row.Data)];
    if (!e.Number.empty()) out.push_back(e);
  }
  return out;
}

// Searches row by row and returns the first match, or -1 when the asteroid is not in the current
// catalogue.
int AsteroidSelectionEditor::AvailableRowOf(const std::string& number) const {
  const auto& rows = available_model_->Rows();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].Data >= 0 && SameAsteroidNumber(available_[static_cast<std::size_t>(rows[r].Data)].Number, number))
      return static_cast<int>(r);
  }
  return -1;
}

// Adds the clicked asteroid to the selection, or, if it is there already, scrolls to it and adds
// nothing.
void AsteroidSelectionEditor::ClickAvailable(int row) {
  if (!lists_ready_ || row < 0 || row >= available_model_->rowCount()) return;
  const int data = available_model_->Rows()[static_cast<std::size_t>(row)].Data;
  if (data < 0) return;
  const AsteroidEntry entry = available_[static_cast<std::size_t>(data)];
  // Numbers are compared as numbers (433 and 000433 are one asteroid), so none is selected twice.
  const auto& rows = selected_model_->Rows();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const AsteroidEntry& e = selected_[static_cast<std::size_t>(rows[r].Data)];
    // Entries without a positive number cannot be told apart by value, so for them both the number
    // text and the name must match.
    const bool same = AsteroidNumberValue(entry.Number) > 0 ? SameAsteroidNumber(e.Number, entry.Number)
                                                            : e.Number == entry.Number && e.Name == entry.Name;
    if (!e.Number.empty() && same) {
      lists_ready_ = false;
      ui_->PointOn->setCurrentIndex(selected_model_->index(static_cast<int>(r), 0));
      ui_->PointOn->scrollTo(selected_model_->index(static_cast<int>(r), 0));
      ui_->PointOff->clearSelection();
      lists_ready_ = true;
      return;
    }
  }
  // Counts rows instead of the size of selected_, because blank entries do not use up the limit.
  if (selected_model_->rowCount() >= kSelectionLimit) {
    ShowSelectionLimit();
    return;
  }
  lists_ready_ = false;
  selected_.push_back(entry);
  // The entry is appended, so existing indexes stay valid and its own is the last one; only the
  // row is placed by sort order.
  const int pos = selected_model_->Insert(RowOf(entry, static_cast<int>(selected_.size()) - 1, ByName()));
  ui_->PointOn->setCurrentIndex(selected_model_->index(pos, 0));
  ShowCounts();
  ui_->PointOff->clearSelection();
  lists_ready_ = true;
}

// Removes the clicked asteroid from the selection and, when the available list is usable, shows
// where it is found there.
void AsteroidSelectionEditor::ClickSelected(int row) {
  if (!lists_ready_ || row < 0 || row >= selected_model_->rowCount()) return;
  const int idx = selected_model_->Rows()[static_cast<std::size_t>(row)].Data;
  AsteroidEntry& e = selected_[static_cast<std::size_t>(idx)];
  if (ui_->PointOff->isEnabled()) {
    // Must run before the entry is blanked below, since e refers to the entry itself and its
    // number would be gone.
    const int at = AvailableRowOf(e.Number);
    if (at >= 0) {
      lists_ready_ = false;
      ui_->PointOff->setCurrentIndex(available_model_->index(at, 0));
      ui_->PointOff->scrollTo(available_model_->index(at, 0));
      lists_ready_ = true;
    }
  }
  // Erasing would shift later entries: with rows pointing at 0, 1 and 2, erasing entry 1 would
  // leave the last row pointing past the end.
  e = AsteroidEntry{};  // a hole, compacted by Quick Select Off
  selected_model_->Remove(row);
  ShowCounts();
}

// Adds every available asteroid within the range fields, or removes every selected one within
// them. It works on the vectors and then rebuilds the selected list once, which is far cheaper
// than inserting or removing row by row.
void AsteroidSelectionEditor::QuickSelect(bool on) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool by_name = ByName();
  double lo = 0, hi = kQuickNumberLimit;
  std::string name_lo(18, '\x01'), name_hi(18, '\xFF');
  if (!by_name) {
    // Limits the values again here, because a new order puts 999999 into the field with setText,
    // which does not run ValidateRange. That text counts as 32000.
    lo = std::clamp(std::round(ParseNumber(ui_->txtRange0->text().toStdString())), 0.0, double(kQuickNumberLimit));
    hi = std::clamp(std::round(ParseNumber(ui_->txtRange1->text().toStdString())), 0.0, double(kQuickNumberLimit));
  } else {
    name_lo = Upper(ui_->txtRange0->text().toStdString()) + std::string(18, '\x01');
    // The padding of highest bytes makes the upper bound include all names that start with it:
    // with "Z" typed, "ZULU" still sorts below the bound.
    name_hi = Upper(ui_->txtRange1->text().toStdString()) + std::string(18, '\xFF');
  }
  auto in_range = [&](const AsteroidEntry& e) {
    const double n = std::round(AsteroidNumberValue(e.Number));
    if (n < lo || n > hi) return false;
    const std::string name = Upper(e.Name);
    auto cmp = [](const std::string& a, const std::string& b) {
      return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Bytes are compared unsigned so that accented letters, whose UTF-8 bytes are above 127,
        // sort after the plain letters and not before them.
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
      });
    };
    return !cmp(name, name_lo) && !cmp(name_hi, name);
  };
  // Key for finding duplicates, matching the rule in ClickAvailable: by number when it is
  // positive, otherwise by number text and name together, with a tab to keep the two apart.
  auto key = [](const AsteroidEntry& e) {
    return AsteroidNumberValue(e.Number) > 0 ? AsteroidNumberForSave(e.Number) : e.Number + "\t" + e.Name;
  };
  if (on) {
    std::unordered_set<std::string> have;
    int count = 0;
    for (const AsteroidEntry& e : selected_) {
      if (!e.Number.empty()) {
        have.insert(key(e));
        ++count;
      }
    }
    for (const AsteroidEntry& e : available_) {
      // The range is tested before the insertion, so an entry outside it never enters the set. A
      // failed insertion means the asteroid is selected already or appeared earlier in the
      // catalogue.
      if (e.Number.empty() || !in_range(e) || !have.insert(key(e)).second) continue;
      if (count >= kSelectionLimit) {
        ShowSelectionLimit();
        break;
      }
      selected_.push_back(e);
      ++count;
      if (count % 1000 == 0) Status(QString("Asteroids Loaded: %1").arg(count));
    }
  } else {
    Status("Removing asteroids...");
    for (AsteroidEntry& e : selected_) {
      if (!e.Number.empty() && in_range(e)) e = AsteroidEntry{};
    }
    // Closes the gaps, including those left by earlier clicks. This changes the indexes, so the
    // rows must be rebuilt below before any of them is used again.
    selected_.erase(std::remove_if(selected_.begin(), selected_.end(), [](const AsteroidEntry& e) { return e.Number.empty(); }),
                    selected_.end());
  }
  std::vector<AsteroidListModel::Row> rows;
  rows.reserve(selected_.size());
  for (std::size_t i = 0; i < selected_.size(); ++i) {
    if (!selected_[i].Number.empty()) rows.push_back(RowOf(selected_[i], static_cast<int>(i), by_name));
  }
  selected_model_->Reset(std::move(rows));
  ShowCounts();
  Status("Ready");
  QApplication::restoreOverrideCursor();
}

// The button is set first because FillAsteroidLists reads the order from it. The range fields are
// then replaced, as a name range means nothing in number order and the reverse.
void AsteroidSelectionEditor::SetByName(bool by_name) {
  (by_name ? ui_->optOrder1 : ui_->optOrder0)->setChecked(true);
  Status("Reordering asteroid list..");
  const bool was = lists_ready_;
  lists_ready_ = false;
  FillAsteroidLists(false);
  lists_ready_ = was;
  ui_->txtRange0->setText(by_name ? "A" : "1");
  ui_->txtRange1->setText(by_name ? "Z" : "999999");
  Status("Ready");
}

void AsteroidSelectionEditor::ValidateRange(int i) {
  QLineEdit* box = i == 0 ? ui_->txtRange0 : ui_->txtRange1;
  if (ByName()) {
    box->setText(box->text().trimmed().toUpper());
    return;
  }
  // A number typed (or the 999999 that a new order shows for no upper bound) is held to the
  // field's range once the field is left.
  double v = std::trunc(ParseNumber(box->text().toStdString()));
  // Must come before the conversion to an integer, which is undefined for values that are not
  // finite. A value of 12.7 ends as 12, -5 as 0 and 40000 as 32000.
  if (!std::isfinite(v) || v < 0) v = 0;
  if (v > kQuickNumberLimit) v = kQuickNumberLimit;
  box->setText(QString::number(static_cast<long long>(v)));
}

// Switches the source of available asteroids: 0 is the program's own folder, 1 a folder the user
// finds or browses to, 2 the Swiss Ephemeris folder. The source and folder are program-wide
// settings and change here at once, without waiting for Save.
void AsteroidSelectionEditor::ChooseLocation(int kind) {
  if (!lists_ready_) return;
  AsteroidTables& t = Asteroids();
  bool changed = kind != t.AsteroidSource;
  t.AsteroidSource = static_cast<std::int16_t>(kind);
  // Used when no folder came out of the choice. The flag must be up again before the nested call,
  // which would otherwise return at once. The nesting ends there, since kind 0 does not use this
  // function.
  auto back_to_own = [&] {
    lists_ready_ = false;
    ui_->optLocation0->setChecked(true);
    lists_ready_ = true;
    ChooseLocation(0);
    t.AsteroidSource = 0;
  };
  if (kind == 0) {
    // The folder is compared as well as the kind, because the folder may differ even when the
    // source number is the same.
    if (Slashed(FolderPath(kFolderAsteroids)) != Slashed(OwnAsteroidFolder())) {
      SetFolderPath(kFolderAsteroids, OwnAsteroidFolder());
      changed = true;
    }
  } else if (kind == 2) {
    if (Slashed(FolderPath(kFolderAsteroids)) != Slashed(FolderPath(kFolderSwissEph))) {
      SetFolderPath(kFolderAsteroids, FolderPath(kFolderSwissEph));
      changed = true;
    }
  } else {
    const int answer = ShowMessage(
        "The available asteroids are those which are in Halcyra's own directories.\r\n\r\nIf you have installed "
        "Pottenger asteroids into another directory, then you may use that directory instead\r\n\r\nDo you wish the "
        "computer to search for the other directory into which asteroids have been installed?\r\n\r\nChoose YES to "
        "perform an automatic search.\r\nChoose NO to browse for the directory yourself.\r\nChoose CANCEL to return "
        "to Halcyra's own asteroid directory.",
        kMbYesNoCancel | kMbIconQuestion, "Asteroid Directory ");
    std::string folder;
    if (answer == kIdNo) {
      // The program's folder picker, starting in the documents folder the choice must lie in.
      folder = BrowseForFolder(this, "Select folder containing asteroid ephemeris subdirectories", 0, 5, false);
      // The folder must be one of the user's own, like a folder a file names.
      if (!folder.empty() && !IsPermittedAsteroidFolder(folder)) {
        ShowMessage("Asteroid ephemerides can only be used from your own folders (" +
                        FolderRootPath(FolderRoot::kDocuments) + " and below).",
                    kMbIconExclamation, "Asteroid Data Location");
        folder.clear();
      }
    } else if (answer == kIdYes) {
      Status("Searching for path...");
      bool found = false;
      folder = FindAstpathFolder(found);
      Status("Ready");
      if (!folder.empty()) {
        ShowMessage("The directory in which the Asteroid ephemerides have been found is " + folder,
                    kMbIconInformation, "Asteroid Data Location");
      } else {
        ShowMessage(found ? "The file ASTPATH that was found names no directory within your own folders."
                          : "No directory containing the file ASTPATH was found.",
                    kMbIconInformation, "Asteroid Data Location");
      }
    }
    folder = TrimBlanks(folder);
    // Reached with an empty folder after Cancel, a closed picker, a refused folder or a search
    // without result.
    if (folder.empty()) {
      back_to_own();
      return;
    }
    SetFolderPath(kFolderAsteroids, Slashed(folder));
    changed = true;
  }
  if (changed) UpdateAsteroidList(false);
}

void AsteroidSelectionEditor::OpenFolder() {
  const std::string folder = ui_->txtPath->text().toStdString();
  // Checked first so that a missing folder gives a message instead of a request to open it.
  if (!QFileInfo(Q(folder)).isDir()) {
    ShowMessage("The folder " + folder + " does not exist.", kMbIconExclamation, "Asteroid Data Location");
    return;
  }
  OpenUrl(QUrl::fromLocalFile(Q(folder)));
}

// Opens the folder when the path field is clicked and selects the text of a range field when it
// gains focus. The events are passed on, so the fields keep their normal behaviour.
bool AsteroidSelectionEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->txtPath && event->type() == QEvent::MouseButtonRelease) OpenFolder();
  if ((watched == ui_->txtRange0 || watched == ui_->txtRange1) && event->type() == QEvent::FocusIn) {
    // The whole text, a click's focus included (after the press, which would place the cursor).
    auto* range = static_cast<QLineEdit*>(watched);
    range->selectAll();
    // The range field is the timer's context object, so the call is dropped if the field is
    // destroyed first.
    QTimer::singleShot(0, range, [range] {
      if (range->hasFocus()) range->selectAll();
    });
  }
  return QDialog::eventFilter(watched, event);
}

// Writes the selection and closes the window on success. On failure saved_ is not set and the
// dialog stays open for another attempt.
void AsteroidSelectionEditor::Save() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Status(Q("Writing to file: " + path_));
  const std::string description = TrimBlanks(ui_->txtDesc->text().toStdString());
  ui_->txtDesc->setText(Q(description));
  std::string error;
  const bool ok = WriteAsteroidSelectionFile(path_, description, SelectedInListOrder(), &error);
  // Restored before a possible error message, which would otherwise appear under the wait cursor.
  QApplication::restoreOverrideCursor();
  Status("Ready");
  if (!ok) {
    // The selection stays in the window; the old file is untouched.
    ShowMessage("The asteroid selection could not be saved to " + path_ + (error.empty() ? "" : ": " + error) +
                    ". Your changes are still in the window.",
                kMbIconExclamation, "Asteroid Selection");
    return;
  }
  // The engine reads its asteroid file again before the next calculation.
  Asteroids().LastAsteroidCount = 0;
  Asteroids().LastAsteroidFile.clear();
  // Set before accept, so that Saved already gives the right answer when the dialog ends.
  saved_ = true;
  accept();
}

// Returns the previous runner so that a caller can put it back. An empty runner brings back exec.
AsteroidEditorRunner SetAsteroidEditorRunner(AsteroidEditorRunner runner) {
  AsteroidEditorRunner old = std::move(Runner());
  Runner() = std::move(runner);
  return old;
}

// The result comes from Saved and not from the dialog code, so it means the same whether exec or a
// runner showed the window.
bool EditAsteroidSelectionFile(QWidget* parent, const std::string& bare_name) {
  AsteroidSelectionEditor editor(bare_name, parent);
  if (Runner()) Runner()(editor);
  else editor.exec();
  return editor.Saved();
}

}  // namespace hy
