/*
 * Builds the superimposition dialog on a choice owned by the caller and writes each click straight
 * into it. The widgets are first set from the choice and then connected, and SetType finally
 * brings the type buttons and the options group into step. The caller reads the result from its
 * own choice once the dialog has closed.
 */
#include "halcyra/primary/ui/superimposition_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/text_utils.h"

namespace hy {

// Keeps a reference to the choice, so the caller's object must outlive the dialog.
SuperimpositionDialog::SuperimpositionDialog(SuperimpositionChoice& choice, QWidget* parent)
    : QDialog(parent), choice_(choice) {
  setObjectName("frmSuper");
  setWindowTitle("Chart Superimposition");
  // A point of 0 means none stored yet. The default 22 goes into the caller's choice even if the
  // user changes nothing.
  if (choice_.Point == 0) choice_.Point = 22;
  if (choice_.Point2 == 0) choice_.Point2 = 22;
  auto* layout = new QVBoxLayout(this);

  auto* frame1 = new QGroupBox("SuperImposition &Type", this);
  frame1->setObjectName("Frame1");
  auto* f1 = new QVBoxLayout(frame1);
  types_ = new QButtonGroup(this);
  const char* names[3] = {"&Zodiacal (Normal)", "By &Sign of Selected Points", "By Exact &Position of Selected Points"};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QRadioButton(names[i], frame1);
    b->setObjectName(QString("optSuper%1").arg(i));
    // The button's id is the type number itself, so idClicked can be connected directly to
    // SetType.
    types_->addButton(b, i);
    f1->addWidget(b);
  }
  layout->addWidget(frame1);

  options_ = new QGroupBox("S&uperImposition Options", this);
  options_->setObjectName("Frame2");
  auto* form = new QFormLayout(options_);
  base_ = new QComboBox(options_);
  base_->setObjectName("cmbPoint");
  super_ = new QComboBox(options_);
  super_->setObjectName("cmbPoint2");
  for (QComboBox* list : {base_, super_}) {
    for (int p = 1; p <= NumPoints(); ++p) list->addItem(QString::fromStdString(PointName(p)), p);
    // House cusps carry 100 plus the house number as data, 101 to 112, which keeps them apart from
    // the point numbers.
    for (int n = 1; n <= 12; ++n)
      list->addItem(QString::fromStdString(OrdinalText(static_cast<double>(n)) + " House Cusp"), 100 + n);
  }
  // The lists are searched by data because their row differs from the stored number: point 22 is
  // in row 21. A number not in the list gives -1, which leaves the list without a selection.
  base_->setCurrentIndex(base_->findData(choice_.Point));
  super_->setCurrentIndex(super_->findData(choice_.Point2));
  form->addRow("&Base Point", base_);
  form->addRow("Super&Imposition Point", super_);
  auto* show = new QCheckBox("&Display SuperImposed Positions", options_);
  show->setObjectName("chkSuper");
  show->setChecked(choice_.ShowImposed);
  auto* radix = new QCheckBox("Use &Radix Point in Subsidiary Charts", options_);
  radix->setObjectName("chkRadix");
  radix->setChecked(choice_.UseRadixPoint);
  form->addRow(show);
  form->addRow(radix);
  layout->addWidget(options_);

  auto* ok = new QPushButton("&OK", this);
  ok->setObjectName("btnOK");
  ok->setDefault(true);
  layout->addWidget(ok, 0, Qt::AlignRight);

  connect(types_, &QButtonGroup::idClicked, this, &SuperimpositionDialog::SetType);
  connect(base_, &QComboBox::activated, this, [this](int i) { choice_.Point = base_->itemData(i).toInt(); });
  connect(super_, &QComboBox::activated, this, [this](int i) { choice_.Point2 = super_->itemData(i).toInt(); });
  connect(show, &QCheckBox::toggled, this, [this](bool on) { choice_.ShowImposed = on; });
  connect(radix, &QCheckBox::toggled, this, [this](bool on) { choice_.UseRadixPoint = on; });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  // A stored type outside 0 to 2 falls back to 0, the zodiacal one.
  SetType(choice_.Type >= 0 && choice_.Type <= 2 ? choice_.Type : 0);
}

// Checking a button from code does not send idClicked, so this does not call itself again. The
// points and check boxes are enabled only for types 1 and 2.
void SuperimpositionDialog::SetType(int type) {
  choice_.Type = type;
  if (types_->button(type)) types_->button(type)->setChecked(true);
  options_->setEnabled(type != 0);
}

}  // namespace hy
