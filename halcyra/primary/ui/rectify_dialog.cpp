/*
 * Lets the user type or step six linked values of one chart and writes the result to an adjusted
 * chart. The boxes show text only; the numbers live in the model's work record. A typed or stepped
 * value goes into that record, the model recalculates, and all six boxes are written again from
 * it. The texts remembered at opening and after each Apply are the baseline that tells whether OK
 * has anything to write.
 */
#include "halcyra/primary/ui/rectify_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/foundation/ui/date_box_steps.h"
#include "platform/ui/entry_keys.h"

namespace hy {
namespace {

// A zodiac position with its sign's symbol and the seconds: 24°♊01'48''.
std::string ZodiacGlyphText(double longitude) {
  return FormatPosition(longitude, 2, 2, true, false, true, false, false, false);
}

}  // namespace

// Positions count from 1, and 0 means that nothing has been chosen yet. The static keeps the
// choice after the dialog is gone, so the next one opens with it.
int& RectifyTimeStepIndex() {
  static int index = 0;
  return index;
}
int& RectifyAngleStepIndex() {
  static int index = 0;
  return index;
}

RectifyDialog::RectifyDialog(int slot, QWidget* parent) : QDialog(parent) {
  setObjectName("Rectify");
  model_.Load(slot);
  std::string name = ChartTable(slot).Record.Details.Name;
  // The stored name can hold NUL characters; cutting at the first keeps them and what follows out
  // of the window title.
  if (const auto cut = name.find('\0'); cut != std::string::npos) name.resize(cut);
  setWindowTitle(QString::fromStdString("Rectify Assist - " + name));

  auto* outer = new QHBoxLayout(this);
  auto* left = new QGridLayout;
  const char* labels[6] = {"Date", "Time", "MC", "Asc", "Lat", "Long"};
  auto* right = new QGridLayout;
  for (int i = 0; i < 6; ++i) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QString("TimMCAsc%1").arg(i));
    box->setMinimumWidth(120);
    // The filter sees the box's keys and focus changes before the box does, which is how Up and
    // Down become steps.
    box->installEventFilter(this);
    boxes_[static_cast<std::size_t>(i)] = box;
    auto* up = new QToolButton(this);
    up->setObjectName(QString("UpDown1_%1_up").arg(i));
    up->setArrowType(Qt::UpArrow);
    up->setAutoRepeat(true);
    auto* down = new QToolButton(this);
    down->setObjectName(QString("UpDown1_%1_down").arg(i));
    down->setArrowType(Qt::DownArrow);
    down->setAutoRepeat(true);
    // A text that cannot be read ends the press: the arrow's repeat would bring box after box.
    connect(up, &QToolButton::clicked, this, [this, i, up] {
      if (!StepField(i, -1)) EndArrowPress(up);
    });
    connect(down, &QToolButton::clicked, this, [this, i, down] {
      if (!StepField(i, +1)) EndArrowPress(down);
    });
    // Each leave of a box typed in (and Enter in it) takes its value; a bad one is reported at
    // every leave, not only the first, and keeps the focus. A box left as shown is not read again:
    // its value would be recalculated from the rounded text.
    FieldLeave::Check(box, {}, [this, i] {
      // An accepted value makes TakeField rewrite the boxes with setText, which clears their
      // modified marks, so it is not read twice. A refused one returns before that and stays
      // marked.
      return !boxes_[static_cast<std::size_t>(i)]->isModified() || TakeField(i);
    });
    auto* spin = new QVBoxLayout;
    spin->setSpacing(0);
    spin->addWidget(up);
    spin->addWidget(down);
    auto* label = new QLabel(labels[i], this);
    label->setBuddy(box);
    // Fields 0 to 3 fill the left grid; field 4 becomes row 0 and field 5 row 1 of the right one.
    QGridLayout* grid = i < 4 ? left : right;
    const int row = i < 4 ? i : i - 4;
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    grid->addLayout(spin, row, 2);
    if (i >= 4) {
      right_column_[static_cast<std::size_t>(i - 4)] = box;
    }
  }
  outer->addLayout(left);

  auto* buttons = new QVBoxLayout;
  auto* cancel = new QPushButton("&Cancel", this);
  cancel->setObjectName("CancelButton");
  options_ = new QPushButton("&More >>", this);
  options_->setObjectName("btnOptions");
  auto* apply = new QPushButton("&Apply", this);
  apply->setObjectName("btnApply");
  auto* ok = new QPushButton("&OK", this);
  ok->setObjectName("btnOK");
  transparent_ = new QCheckBox("Transparent", this);
  transparent_->setObjectName("chkTransparent");
  for (QWidget* w : {static_cast<QWidget*>(cancel), static_cast<QWidget*>(options_), static_cast<QWidget*>(apply),
                     static_cast<QWidget*>(ok), static_cast<QWidget*>(transparent_)})
    buttons->addWidget(w);
  buttons->addStretch();
  outer->addLayout(buttons);

  // One widget holds the latitude and longitude rows and both step lists, so that ToggleOptions
  // can show or hide them together through right_column_[2].
  auto* column = new QWidget(this);
  column->setObjectName("RightColumn");
  auto* column_layout = new QVBoxLayout(column);
  column_layout->setContentsMargins(0, 0, 0, 0);
  // The latitude and longitude rows were laid out in `right`; they move into the column.
  column_layout->addLayout(right);
  step_time_ = new QComboBox(column);
  step_time_->setObjectName("cmbStepTime");
  step_angle_ = new QComboBox(column);
  step_angle_->setObjectName("cmbStepAng");
  for (int i = 0; i < 5; ++i) {
    step_time_->addItem(kRectifyTimeStepNames[i], kRectifyTimeSteps[i]);
    step_angle_->addItem(kRectifyAngleStepNames[i], kRectifyAngleSteps[i]);
  }
  // With no choice made yet the third interval is taken: index 3, which is list position 2 after
  // the subtraction below.
  if (RectifyTimeStepIndex() == 0) RectifyTimeStepIndex() = 3;
  if (RectifyAngleStepIndex() == 0) RectifyAngleStepIndex() = 3;
  step_time_->setCurrentIndex(RectifyTimeStepIndex() - 1);
  step_angle_->setCurrentIndex(RectifyAngleStepIndex() - 1);
  // activated comes only from a choice by the user, so setting the current index above does not
  // write back to the stored index.
  connect(step_time_, &QComboBox::activated, this, [](int i) { RectifyTimeStepIndex() = i + 1; });
  connect(step_angle_, &QComboBox::activated, this, [](int i) { RectifyAngleStepIndex() = i + 1; });
  // The two captions stand centred above their lists.
  auto* time_caption = new QLabel("Time Step Interval", column);
  time_caption->setAlignment(Qt::AlignHCenter);
  auto* angle_caption = new QLabel("Angle Step Interval", column);
  angle_caption->setAlignment(Qt::AlignHCenter);
  column_layout->addWidget(time_caption);
  column_layout->addWidget(step_time_);
  column_layout->addWidget(angle_caption);
  column_layout->addWidget(step_angle_);
  column_layout->addStretch();
  right_column_[2] = column;
  outer->addWidget(column);

  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(options_, &QPushButton::clicked, this, &RectifyDialog::ToggleOptions);
  connect(apply, &QPushButton::clicked, this, [this] { ApplyChanges(); });
  // OK on unchanged texts closes without writing a chart, and a failed Apply keeps the dialog
  // open. Apply renews the remembered texts, so OK straight after it does not write a second time.
  connect(ok, &QPushButton::clicked, this, [this] {
    if (AnyChanged() && !ApplyChanges()) return;
    accept();
  });
  // Opacity runs from 0 to 1, so 192 of 255 gives about 0.75.
  connect(transparent_, &QCheckBox::toggled, this, [this](bool on) { setWindowOpacity(on ? 192.0 / 255.0 : 1.0); });

  // The boxes must be filled before their texts are remembered, or an untouched dialog would count
  // as changed.
  ShowFields();
  RememberTexts();
  ToggleOptions();  // opens narrow
}

// Flips the width state, which starts as true, so the constructor's call hides the column. Both
// caption endings are three characters long, a space and two arrows, so chop(3) removes either:
// "&More >>" becomes "&More" and then "&More <<". A new ending must keep that length.
void RectifyDialog::ToggleOptions() {
  wide_ = !wide_;
  right_column_[2]->setVisible(wide_);
  QString caption = options_->text();
  caption.chop(3);
  options_->setText(caption + (wide_ ? " <<" : " >>"));
  adjustSize();
}

// Formats one value of the work record into its box. setText also clears the box's modified mark,
// so a text written here is not taken for typing.
void RectifyDialog::ShowField(int i) {
  const RectifyWork& w = model_.Work();
  QString text;
  switch (i) {
    case 0: text = QString::fromStdString(FormatDate(w.Day, w.Month, w.Year, w.CalendarFlag, false)); break;
    case 1: text = QString::fromStdString(FormatTime(w.Hour, w.Minute, w.Second, false, true, false)); break;
    case 2: text = QString::fromStdString(ZodiacGlyphText(w.MC)); break;
    case 3: text = QString::fromStdString(ZodiacGlyphText(w.Ascendant)); break;
    case 4: text = QString::fromStdString(FormatLatitude(w.Latitude)); break;
    default: text = QString::fromStdString(FormatLongitude(w.Longitude)); break;
  }
  boxes_[static_cast<std::size_t>(i)]->setText(text);
}

void RectifyDialog::ShowFields() {
  for (int i = 0; i < 6; ++i) ShowField(i);
}

void RectifyDialog::RememberTexts() {
  for (int i = 0; i < 6; ++i) previous_[static_cast<std::size_t>(i)] = boxes_[static_cast<std::size_t>(i)]->text().trimmed();
}

// Compares the trimmed texts and not the numbers behind them, so a value changed and then put back
// to the same text counts as unchanged.
bool RectifyDialog::AnyChanged() const {
  for (int i = 0; i < 6; ++i)
    if (boxes_[static_cast<std::size_t>(i)]->text().trimmed() != previous_[static_cast<std::size_t>(i)]) return true;
  return false;
}

// Parses into local variables first, so a text that fails leaves the work record as it was and
// only brings the focus back. On success the record is updated, the model recalculates, and all
// six boxes are shown again, because one value can move the others.
bool RectifyDialog::TakeField(int i) {
  RectifyWork& w = model_.Work();
  const std::string text = boxes_[static_cast<std::size_t>(i)]->text().trimmed().toStdString();
  bool failed = false;
  switch (i) {
    case 0: {
      std::int16_t d = 0, m = 0, y = 0, cal = 0;
      ParseDate(text, d, m, y, failed, cal, true, 0, 0);
      if (failed) break;
      w.Day = d; w.Month = m; w.Year = y; w.CalendarFlag = cal;
      model_.RecalcAngles();
      break;
    }
    case 1: {
      std::int16_t h = 0, m = 0, s = 0;
      ParseTime(text, h, m, s, failed, true);
      if (failed) break;
      w.Hour = h; w.Minute = m; w.Second = s;
      model_.RecalcAngles();
      break;
    }
    case 2: case 3: {
      double v = 0;
      ParseAngle(text, v, failed);
      if (failed) break;
      // The MC and the Ascendant each have their own model call; the other four fields are inputs
      // from which RecalcAngles works.
      if (i == 2) { w.MC = v; model_.ApplyMCChange(); } else { w.Ascendant = v; model_.ApplyAscendantChange(); }
      break;
    }
    case 4: case 5: {
      double v = 0;
      if (i == 4) ParseLatitude(text, v, failed); else ParseLongitude(text, v, failed);
      if (failed) break;
      // Latitude is held between the poles: a parsed 95 would be stored as 90.
      if (i == 4) w.Latitude = std::clamp(v, -90.0, 90.0); else w.Longitude = v;
      model_.RecalcAngles();
      break;
    }
    default: break;
  }
  if (failed) {
    boxes_[static_cast<std::size_t>(i)]->setFocus();
    return false;
  }
  ShowFields();
  return true;
}

// Steps one field by the chosen interval and shows all boxes again. For fields 2 to 5 the box text
// is first read into the work record, so a step also picks up typing that was not yet taken.
bool RectifyDialog::StepField(int i, int direction) {
  // An arrow's repeat under the box of a step: that step answers for the press.
  if (stepping_) return false;
  // The stored index counts from 1 and the array from 0: index 3 picks element 2. The clamp turns
  // an index still at 0 into 1, which keeps the subtraction inside the array.
  const int time_step = kRectifyTimeSteps[std::clamp(RectifyTimeStepIndex(), 1, 5) - 1];
  const int angle_step = kRectifyAngleSteps[std::clamp(RectifyAngleStepIndex(), 1, 5) - 1];
  RectifyWork& w = model_.Work();
  if (i >= 2) {
    // A step starts from what the box now says; a box that does not parse is left alone.
    const std::string text = boxes_[static_cast<std::size_t>(i)]->text().trimmed().toStdString();
    double v = 0;
    bool failed = false;
    // Set only around the parse, which can put up a message and let events run, so that a second
    // step arriving meanwhile is turned away above.
    stepping_ = true;
    if (i <= 3) ParseAngle(text, v, failed);
    else if (i == 4) ParseLatitude(text, v, failed);
    else ParseLongitude(text, v, failed);
    stepping_ = false;
    if (failed) return false;
    if (i == 2) w.MC = v;
    if (i == 3) w.Ascendant = v;
    if (i == 4) w.Latitude = v;
    if (i == 5) w.Longitude = v;
  }
  switch (i) {
    case 0: model_.StepDate(direction); break;
    case 1: model_.StepTime(direction, time_step); break;
    case 2: model_.StepMC(direction, angle_step); break;
    case 3: model_.StepAscendant(direction, angle_step); break;
    case 4: model_.StepLatitude(direction, angle_step); break;
    default: model_.StepLongitude(direction, angle_step); break;
  }
  ShowFields();
  return true;
}

bool RectifyDialog::ApplyChanges() {
  // A date that does not check stops Apply: nothing is written.
  if (boxes_[0]->text().trimmed() != previous_[0] && !TakeField(0)) return false;
  setCursor(Qt::WaitCursor);
  const int slot = model_.Apply();
  unsetCursor();
  // No slot means that no chart was written: the remembered texts stay as they were, so the
  // changes still count as open, and the handler is not told.
  if (slot == 0) return false;
  // The boxes are shown and remembered before the handler runs, so the dialog already has its new
  // baseline when the handler updates the page behind it.
  ShowFields();
  RememberTexts();
  if (applied_) applied_(ChartTable(slot).ChartId);
  return true;
}

// Up and Down step the box's field and are swallowed even when the step fails, so the box never
// handles them itself.
bool RectifyDialog::eventFilter(QObject* watched, QEvent* event) {
  for (int i = 0; i < 6; ++i) {
    if (watched != boxes_[static_cast<std::size_t>(i)]) continue;
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
        StepField(i, key->key() == Qt::Key_Up ? -1 : +1);
        return true;
      }
    } else if (event->type() == QEvent::FocusIn && i != 3) {
      // Queued so that the selection is made after the box has finished its own handling of the
      // focus event. The Ascendant box, field 3, is left out.
      QMetaObject::invokeMethod(boxes_[static_cast<std::size_t>(i)], &QLineEdit::selectAll, Qt::QueuedConnection);
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Turns the chart id into a slot and returns 0 at once when there is none. The applied slot is
// read after exec whichever button closed the dialog, so a Cancel that follows an Apply still
// returns the adjusted chart's id.
int OpenRectifyDialog(QWidget* parent, int chart_id, std::function<void(int new_id)> on_apply) {
  const int slot = GetChartSlot(chart_id);
  if (slot <= 0) return 0;
  RectifyDialog dialog(slot, parent);
  dialog.SetAppliedHandler(std::move(on_apply));
  dialog.exec();
  const int applied = dialog.AppliedSlot();
  return applied ? ChartTable(applied).ChartId : 0;
}

}  // namespace hy
