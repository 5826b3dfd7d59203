/*
 * Builds the dialog that picks a returning point, the position it returns to and the number of
 * returns, and turns those choices into fields of the shared subsidiary request. Prepare copies in
 * the caller's choices and rebuilds the point list when the coordinates change. From then on the
 * widgets' signals keep the title, the position text and the enabled boxes in step with the chosen
 * row. OK runs Apply, and the dialog closes only when Apply returns true. The recent positions
 * live in recent_ from the constructor, which reads them, to the destructor, which writes them
 * back.
 */
#include "halcyra/subsidiary/ui/return_options_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/subsidiary/subsidiary.h"
#include "platform/ui/entry_keys.h"
#include "platform/ui/typed_number_box.h"

namespace hy {

namespace {

// Twelve entries at 30 degrees apart cover the whole circle, so an empty history offers 0, 30 and
// so on up to 330.
constexpr int kRecentPositions = 12;

// A whole-number box that takes any text typed: the number read from it, rounded to the nearest
// whole number (a half to the even one) and held to the box's range, so that "2.6" is 3 and 0 is 1.
class WholeNumberBox : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;

 protected:
  // A plain QSpinBox refuses a decimal point as it is typed, which would turn "2.6" into 26.
  // Accepting any text leaves the reading to valueFromText.
  QValidator::State validate(QString&, int&) const override { return QValidator::Acceptable; }
  int valueFromText(const QString& text) const override {
    const double v = std::nearbyint(ParseNumber(text.toStdString()));
    // The test is written as a negation so that a NaN also gives the minimum. Both limits are
    // checked before the cast, because casting a double outside the range of int is undefined.
    if (!(v >= minimum())) return minimum();
    return v > maximum() ? maximum() : static_cast<int>(v);
  }
};

// Remembers the text of the position box each time it takes the focus.
class FocusTextKeeper : public QObject {
 public:
  // The box is the parent, so the filter is deleted with it. kept_ refers to a string that belongs
  // to the window.
  FocusTextKeeper(QComboBox* box, QString& kept) : QObject(box), box_(box), kept_(kept) {}
  bool eventFilter(QObject*, QEvent* event) override {
    // A focus that comes back while a field's leave check is running is no new entry, so the text
    // kept before stays. The event is not consumed, and the box still handles it.
    if (event->type() == QEvent::FocusIn && !FieldLeaveRunning()) kept_ = box_->currentText();
    return false;
  }

 private:
  QComboBox* box_;
  QString& kept_;
};

}  // namespace

ReturnOptionsWindow::ReturnOptionsWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("Returns");
  setWindowTitle("Advanced Return Selections");
  auto* grid = new QGridLayout(this);
  points_ = new QListWidget(this);
  points_->setObjectName("Planet1List");
  grid->addWidget(points_, 0, 0, 3, 1);

  frame_position_ = new QGroupBox("Return To", this);
  frame_position_->setObjectName("FramePosition");
  auto* fp = new QGridLayout(frame_position_);
  natal_position_ = new QRadioButton("Natal Position", frame_position_);
  natal_position_->setObjectName("OptionNatalPosition");
  user_position_ = new QRadioButton("Position or Ingress", frame_position_);
  user_position_->setObjectName("OptionUserPosition");
  positions_ = new QComboBox(frame_position_);
  positions_->setObjectName("Positions");
  positions_->setEditable(true);
  // The twelve positions typed last, most recent first; the entries never typed are the starts of
  // the signs, the ingresses.
  recent_.assign(kRecentPositions, -999);
  ReadIniNumArray("Returns", "UserPos", recent_);
  int missing = 0;
  // Only the unfilled entries advance the counter: with three positions stored, the other nine
  // become 0, 30 and so on up to 240.
  for (double& v : recent_)
    if (v == -999) v = 30.0 * missing++;
  FillListFromArray(recent_, positions_, 2);
  positions_->setEditText(QString::fromStdString(FormatZodiacPosSecs(recent_[0])));
  // Starts equal to the text shown, so that leaving the box unchanged adds nothing to the recent
  // list.
  entered_text_ = positions_->currentText();
  // Both the box and its inner line edit are watched, so that the text is kept whichever of them
  // receives the focus event.
  positions_->installEventFilter(new FocusTextKeeper(positions_, entered_text_));
  if (positions_->lineEdit()) positions_->lineEdit()->installEventFilter(new FocusTextKeeper(positions_, entered_text_));
  FieldLeave::Watch(positions_, [this](QWidget*) { PositionLeft(); });
  harmonic_ = new WholeNumberBox(frame_position_);
  harmonic_->setObjectName("Harmonic");
  // Apply stores the harmonic in a byte, so 255 is the highest value that fits; 300 would wrap to
  // 44.
  harmonic_->setRange(1, 255);
  fp->addWidget(natal_position_, 0, 0, 1, 2);
  fp->addWidget(user_position_, 1, 0, 1, 2);
  fp->addWidget(positions_, 2, 0, 1, 2);
  fp->addWidget(new QLabel("Harmonic", frame_position_), 3, 0);
  fp->addWidget(harmonic_, 3, 1);
  grid->addWidget(frame_position_, 0, 1);

  auto* which = new QGroupBox("Which Return/s", this);
  auto* fw = new QGridLayout(which);
  current_ = new QRadioButton("C&urrent Return", which);
  current_->setObjectName("OptionCurrent");
  next_ = new QRadioButton("Ne&xt Return", which);
  next_->setObjectName("OptionNext");
  nearest_ = new QRadioButton("&Nearest Return", which);
  nearest_->setObjectName("OptionNearest");
  // The count is read as a plain number reads a text: its leading number ("3abc" is 3), rounded
  // (a half to the even neighbour), 1 when below.
  count_ = new TypedNumberBox(
      [](const std::string& typed) {
        const double n = RoundHalfEven(TypedLeadingNumber(typed));
        return n > 255 ? 255 : n < 1 ? 1 : static_cast<int>(n);
      },
      which);
  count_->setObjectName("NumReturns");
  count_->setRange(1, 255);
  fw->addWidget(current_, 0, 0, 1, 2);
  fw->addWidget(next_, 1, 0, 1, 2);
  fw->addWidget(nearest_, 2, 0, 1, 2);
  fw->addWidget(new QLabel("Number of Returns", which), 3, 0);
  fw->addWidget(count_, 3, 1);
  grid->addWidget(which, 1, 1);

  auto* special = new QGroupBox("Special Options", this);
  auto* fs = new QHBoxLayout(special);
  precessed_ = new QCheckBox("Pr&ec. Corr.", special);
  precessed_->setObjectName("CheckPrecessed");
  converse_ = new QCheckBox("Con&verse", special);
  converse_->setObjectName("CheckConverse");
  fs->addWidget(precessed_);
  fs->addWidget(converse_);
  grid->addWidget(special, 2, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("OKButton");
  buttons->button(QDialogButtonBox::Ok)->setText("&OK");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("CancelButton");
  buttons->button(QDialogButtonBox::Cancel)->setText("&Cancel");
  grid->addWidget(buttons, 3, 0, 1, 2);
  // A refused Apply leaves the dialog open with everything typed still in it. accept() emits
  // accepted, on which the subsidiary dialog goes on to make the charts.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (Apply()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(points_, &QListWidget::currentRowChanged, this, [this] { PointClicked(); });
  // With a typed position in use, a single click only changes the returning point. A double click
  // also copies that point's longitude from the current chart into the position box.
  connect(points_, &QListWidget::itemDoubleClicked, this, [this] {
    const int p = SelectedPoint();
    if (user_position_->isChecked() && p > 0 && CurrentChart() >= 1)
      positions_->setEditText(QString::fromStdString(FormatZodiacPosSecs(ChartTable(CurrentChart()).Longitude[p])));
  });
  connect(natal_position_, &QRadioButton::toggled, this, [this] { PositionModeChanged(); });
  natal_position_->setChecked(true);
  PositionModeChanged();
}

// Writes recent_ as it stands, including the ingresses that filled empty entries.
ReturnOptionsWindow::~ReturnOptionsWindow() { WriteIniNumArray("Returns", "UserPos", recent_); }

// The typed position is read as an angle (its own message for a text it does not know, which
// then stands for 0 degrees) and shown as a zodiac position; a new one heads the recent list.
void ReturnOptionsWindow::PositionLeft() {
  double value = 0;
  bool failed = false;
  ParseAngle(positions_->currentText().toStdString(), value, failed);
  if (failed) value = 0;
  const QString text = QString::fromStdString(FormatZodiacPosSecs(value));
  positions_->setEditText(text);
  // The formatted texts are compared, not the angles, so retyping the same position in another
  // form adds no second entry. The callback clears the box to refill its list, which also drops
  // the edit text, so the text is put back last.
  if (text != entered_text_) {
    AddRecentValue(value, recent_, [this, &text](const std::vector<double>& values) {
      positions_->clear();
      FillListFromArray(values, positions_, 2);
      positions_->setEditText(text);
    });
  }
  entered_text_ = text;
}

// Takes the same codes that Apply writes to WhichOne: 0 is current, 1 nearest and anything else
// next. The harmonic, the count and the position mode keep their values from the previous use.
void ReturnOptionsWindow::Prepare(int which_one, bool precessed, bool converse) {
  (which_one == 0 ? current_ : which_one == 1 ? nearest_ : next_)->setChecked(true);
  precessed_->setChecked(precessed);
  converse_->setChecked(converse);
  const int coords = CurrentChart() >= 1 ? ChartTable(CurrentChart()).Record.Coordinates : 1;
  // The list, and the point chosen in it, stay while the current chart's coordinates do.
  if (coords == list_coordinates_) return;
  list_coordinates_ = coords;
  points_->clear();
  point_map_.clear();
  for (int k = 1; k <= NumPoints(); ++k) {
    const int p = k == 1 ? 3 : k == 3 ? 1 : k;  // the Sun before the Moon
    // Together these tests drop points 20 to 26, 36 to 44 and 48 whatever the coordinates. With
    // the next two tests the list begins 3, 1, 4, 5 for coordinates 1 and 2, 4, 5 for coordinates
    // 2. Rows therefore do not match point numbers, and point_map_ must gain one entry for each
    // item added.
    if (p == 20 || p == 21 || (p >= 22 && p <= 26) || (p >= 37 && p <= 44) || p == 36 || p == 48) continue;
    if (coords == 2 && (p == 1 || p == 3)) continue;
    if (coords == 1 && p == 2) continue;
    points_->addItem(QString::fromStdString(TrimBlanks(PointNameState().PointNames[p])));
    point_map_.push_back(p);
  }
  // Chosen only after the map is complete, because the row change calls PointClicked, which looks
  // the point up through it.
  if (points_->count() > 0) points_->setCurrentRow(0);
}

// Returns 0 when no row is chosen; the callers here take that as no point.
int ReturnOptionsWindow::SelectedPoint() const {
  const int row = points_->currentRow();
  return row >= 0 && row < static_cast<int>(point_map_.size()) ? point_map_[row] : 0;
}

void ReturnOptionsWindow::PointClicked() {
  const int p = SelectedPoint();
  if (p <= 0) return;
  frame_position_->setTitle(
      QString::fromStdString("Return " + TrimBlanks(PointNameState().PointLongNames[p]) + " To"));
  // For a natal return the box only displays the chart's own position; Apply does not read it in
  // that mode.
  if (natal_position_->isChecked() && CurrentChart() >= 1)
    positions_->setEditText(QString::fromStdString(FormatZodiacPosSecs(ChartTable(CurrentChart()).Longitude[p])));
}

// Disabled boxes keep their contents, so switching to the other mode and back loses nothing.
void ReturnOptionsWindow::PositionModeChanged() {
  const bool natal = natal_position_->isChecked();
  positions_->setEnabled(!natal);
  harmonic_->setEnabled(natal);
  precessed_->setEnabled(natal);
  converse_->setEnabled(natal);
}

// Runs twice for one OK when the subsidiary dialog is waiting for it: once from the button, and
// again after that dialog has cleared the request. It must therefore give the same result each
// time from the widgets alone.
bool ReturnOptionsWindow::Apply() {
  SubsidiaryRequestRecord& req = SubsidiaryRequest();
  ReturnChoices& choices = ReturnRequest();
  choices.WhichOne = current_->isChecked() ? 0 : next_->isChecked() ? 2 : 1;
  count_->interpretText();  // a count typed and OK pressed by its key, the focus still in the box
  choices.ReturnCount = count_->value();
  // Stays at -1 for a return to the natal position.
  choices.UserPosition = -1;
  if (user_position_->isChecked()) {
    double v = 0;
    bool failed = false;
    ParseAngle(positions_->currentText().toStdString(), v, failed);
    // Leaves before the request is touched, though the return choices above are already written.
    if (failed) return false;
    choices.UserPosition = v;
  }
  // 5 is the method the subsidiary dialog gives its "Advanced & Ingress..." entry.
  req.Method = 5;
  req.TypeParam2 = static_cast<std::uint8_t>(SelectedPoint());
  req.TypeParam3 = 0;
  req.Harmonic = static_cast<std::uint8_t>(harmonic_->value());
  // Bit 1 is precession and bit 2 converse, so both ticked give 3. The subsidiary dialog uses the
  // same bits.
  req.Options = static_cast<std::uint8_t>((precessed_->isChecked() ? 1 : 0) | (converse_->isChecked() ? 2 : 0));
  // Without a chosen point the request is refused and the dialog stays open.
  return req.TypeParam2 > 0;
}

}  // namespace hy
