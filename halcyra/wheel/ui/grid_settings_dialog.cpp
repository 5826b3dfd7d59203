/*
 * Builds a small modal form over a settings object that it edits in place. The constructor fills
 * the controls from the settings, takes a snapshot and only then connects the signals. From there
 * each click writes its value straight into the settings and calls the redraw callback, so the
 * opener sees the effect while the dialog is open. Leaving by the exit button only raises the
 * saved flag, while any other way out passes through reject, which restores the snapshot.
 */
#include "halcyra/wheel/ui/grid_settings_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace hy {

// Keeps a reference to the settings, so that object must outlive the dialog. The redraw callback
// may be empty, since each handler tests it before the call.
GridSettingsDialog::GridSettingsDialog(GridAngleSettings& settings, std::function<void()> redraw_chart_view,
                                       QWidget* parent)
    : QDialog(parent), settings_(settings), redraw_(std::move(redraw_chart_view)) {
  setObjectName("frmGridSettings");
  setWindowTitle("Grid Settings");

  show_angles_ = new QCheckBox("Show angles in aspect grid", this);
  show_angles_->setObjectName("chkShowAngles");

  auto* frame1 = new QGroupBox(this);
  frame1->setObjectName("Frame1");
  angle_in_ = new QLabel("Angle in:", frame1);
  angle_in_->setObjectName("lblAngleIn");
  decimal_ = new QRadioButton("Decimal", frame1);
  decimal_->setObjectName("optDecimal");
  dms_ = new QRadioButton("DMS", frame1);
  dms_->setObjectName("optDMS");
  auto* row1 = new QHBoxLayout(frame1);
  row1->addWidget(angle_in_);
  row1->addWidget(decimal_);
  row1->addWidget(dms_);
  row1->addStretch();

  // Radio buttons exclude each other among siblings of one parent, so each pair needs its own
  // group box; in a shared one, picking a base would clear the unit.
  auto* frame2 = new QGroupBox(this);
  frame2->setObjectName("Frame2");
  angle_base_ = new QLabel("Angle base:", frame2);
  angle_base_->setObjectName("lblAngleBase");
  to180_ = new QRadioButton("to 180", frame2);
  to180_->setObjectName("optTo180");
  to360_ = new QRadioButton("to 360", frame2);
  to360_->setObjectName("optTo360");
  auto* row2 = new QHBoxLayout(frame2);
  row2->addWidget(angle_base_);
  row2->addWidget(to180_);
  row2->addWidget(to360_);
  row2->addStretch();

  auto* buttons = new QDialogButtonBox(this);
  // The roles only arrange the buttons. The box's own accepted and rejected signals stay
  // unconnected, and the clicks are wired singly below.
  QPushButton* exit = buttons->addButton("&Exit", QDialogButtonBox::AcceptRole);
  exit->setObjectName("btnSave");
  exit->setDefault(true);
  QPushButton* cancel = buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
  cancel->setObjectName("btnCancel");

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(show_angles_);
  layout->addWidget(frame1);
  layout->addWidget(frame2);
  layout->addWidget(buttons);

  // Loading: the controls show the settings, nothing is redrawn.
  loading_ = true;
  show_angles_->setChecked(settings_.ShowAnglesInGrid != 0);
  (settings_.AngleInDMS ? dms_ : decimal_)->setChecked(true);
  (settings_.AngleBaseTo180 ? to180_ : to360_)->setChecked(true);
  UpdateEnabling();
  // The snapshot is read back from the controls, so a stored -1 is held as 1.
  loaded_.ShowAnglesInGrid = show_angles_->isChecked() ? 1 : 0;
  loaded_.AngleInDMS = dms_->isChecked();
  loaded_.AngleBaseTo180 = to180_->isChecked();
  loading_ = false;

  connect(show_angles_, &QCheckBox::clicked, this, &GridSettingsDialog::OnShowAngles);
  connect(decimal_, &QRadioButton::clicked, this, &GridSettingsDialog::OnAngleIn);
  connect(dms_, &QRadioButton::clicked, this, &GridSettingsDialog::OnAngleIn);
  connect(to180_, &QRadioButton::clicked, this, &GridSettingsDialog::OnAngleBase);
  connect(to360_, &QRadioButton::clicked, this, &GridSettingsDialog::OnAngleBase);
  connect(exit, &QPushButton::clicked, this, &GridSettingsDialog::OnExit);
  connect(cancel, &QPushButton::clicked, this, &GridSettingsDialog::OnCancel);
}

// Reads the setting and not the check box, so a caller must store the new value first, as
// OnShowAngles does.
void GridSettingsDialog::UpdateEnabling() {
  const bool on = settings_.ShowAnglesInGrid != 0;
  for (QWidget* w : {static_cast<QWidget*>(angle_in_), static_cast<QWidget*>(angle_base_),
                     static_cast<QWidget*>(decimal_), static_cast<QWidget*>(dms_), static_cast<QWidget*>(to180_),
                     static_cast<QWidget*>(to360_)}) {
    w->setEnabled(on);
  }
}

void GridSettingsDialog::OnShowAngles() {
  if (loading_) return;
  settings_.ShowAnglesInGrid = show_angles_->isChecked() ? 1 : 0;
  UpdateEnabling();
  update();
  if (redraw_) redraw_();
}

void GridSettingsDialog::OnAngleIn() {
  if (loading_) return;
  settings_.AngleInDMS = dms_->isChecked();
  if (redraw_) redraw_();
}

void GridSettingsDialog::OnAngleBase() {
  if (loading_) return;
  settings_.AngleBaseTo180 = to180_->isChecked();
  if (redraw_) redraw_();
}

// The values are already in place by now, so only the flag is left to set, before accept closes
// the dialog.
void GridSettingsDialog::OnExit() {
  GridSettingsSaved() = true;
  accept();
}

void GridSettingsDialog::OnCancel() { reject(); }

void GridSettingsDialog::reject() {
  // The values go back; the chart view keeps what it shows until its next redraw.
  settings_ = loaded_;
  QDialog::reject();
}

}  // namespace hy
