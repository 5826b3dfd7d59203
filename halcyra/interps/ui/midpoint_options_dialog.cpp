#include "halcyra/interps/ui/midpoint_options_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "halcyra/foundation/angle_format.h"
#include "halcyra/interps/interp_reports.h"

namespace hy {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string AngleText(double value) { return FormatPosition(value, 0, 1, true, false, false, false, false, true); }

}  // namespace

frmMidpMod::frmMidpMod(QWidget* parent) : QDialog(parent) {
  setObjectName("frmMidpMod");
  setWindowTitle("Midpoint Report Options");
  cmbModAng = new QComboBox(this);
  cmbModAng->setObjectName("cmbModAng");
  cmbModAng->setEditable(true);
  cmbModAng->setMinimumContentsLength(10);
  // The list has no caption of its own; screen readers still name it.
  cmbModAng->setAccessibleName("Modulus");
  lblOrb = new QLabel("Orb", this);
  lblOrb->setObjectName("lblOrb");
  txbOrbAng = new QLineEdit(this);
  txbOrbAng->setObjectName("txbOrbAng");
  lblOrb->setBuddy(txbOrbAng);
  btnOK = new QPushButton("&OK", this);
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);
  btnCancel = new QPushButton("&Cancel", this);
  btnCancel->setObjectName("btnCancel");

  auto* grid = new QGridLayout;
  grid->addWidget(cmbModAng, 0, 1);
  grid->addWidget(lblOrb, 1, 0);
  grid->addWidget(txbOrbAng, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addSpacing(6);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // Wide enough for its caption beside the title bar's buttons, which a fixed-size window would cut.
  layout->addStrut(fontMetrics().horizontalAdvance(windowTitle()) + 140);

  connect(btnOK, &QPushButton::clicked, this, [this] { OkClicked(); });
  connect(btnCancel, &QPushButton::clicked, this, &frmMidpMod::reject);
  Load();
}

void frmMidpMod::Load() {
  const AngleMarks& marks = AngleMarkGlyphs();
  cmbModAng->addItem(Q("22" + marks.Degree + "30" + marks.Minute));
  for (int k = 12; k >= 1; --k) cmbModAng->addItem(Q(AngleText(360.0 / k)));
  const MidpointReportOptions& o = MidpointReportSettings();
  cmbModAng->setEditText(o.MidpointReportModulus <= 0 ? cmbModAng->itemText(9) : Q(AngleText(o.MidpointReportModulus)));
  txbOrbAng->setText(o.MidpointReportOrb <= 0 ? Q("2" + marks.Degree + "00" + marks.Minute)
                                              : Q(AngleText(o.MidpointReportOrb)));
}

void frmMidpMod::reject() {
  MidpointReportSettings().MidpointReportCancelled = true;
  QDialog::reject();
}

void frmMidpMod::OkClicked() {
  // A text the parser does not understand has shown its message and counts as 0: the next opening
  // offers the default again, and the report takes a modulus of 0 as 1 degree.
  double modulus = 0, orb = 0;
  bool failed = false;
  ParseAngle(cmbModAng->currentText().toStdString(), modulus, failed);
  if (failed) modulus = 0;
  ParseAngle(txbOrbAng->text().toStdString(), orb, failed);
  if (failed) orb = 0;
  MidpointReportSettings().MidpointReportModulus = static_cast<float>(modulus);
  MidpointReportSettings().MidpointReportOrb = orb;
  accept();
}

}  // namespace hy
