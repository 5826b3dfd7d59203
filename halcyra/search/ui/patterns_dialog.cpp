/*
 * Shows the pattern table as a list with a switch and a figure for the selected pattern, and saves
 * a changed switch at once. ShowPatternsDialog stores the wanted position in PatternToShow, which
 * the constructor then reads to select the row. A new row runs SelectionChanged, which refreshes
 * the switch and the figure; a click on the switch or a double click on a line runs SwitchChanged,
 * which saves and rewrites that line. List rows count from 0 and table positions from 1, so each
 * crossing between them adds or takes one.
 */
#include "halcyra/search/ui/patterns_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

#include "halcyra/aspects/aspect_patterns.h"
#include "halcyra/aspects/pattern_diagram.h"
#include "halcyra/entry/ui/atlas_modal.h"

namespace hy {

int& PatternToShow() {
  static int position = 0;
  return position;
}

// A pattern N that is on and has the other names A and B reads "+  N [A/B]"; a position for which
// the table has no pattern gives an empty text.
std::string PatternListText(int position) {
  const AspectPattern* p = PatternTable().At(position);
  if (!p) return "";
  std::string text = (p->Enabled ? "+  " : "    ") + p->Name;
  if (!p->OtherNames.empty()) {
    text += " [";
    for (std::size_t i = 0; i < p->OtherNames.size(); ++i) text += (i ? "/" : "") + p->OtherNames[i];
    text += "]";
  }
  return text;
}

PatternsDialog::PatternsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("frmPatterns");
  setWindowTitle("Aspect Patterns");
  auto* outer = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel("Available Aspect Patterns", this));
  lstPatterns_ = new QListWidget(this);
  lstPatterns_->setObjectName("lstPatterns");
  lstPatterns_->setMinimumWidth(240);
  left->addWidget(lstPatterns_, 1);
  chkEnabled_ = new QCheckBox("Include this pattern in aspect analysis report", this);
  chkEnabled_->setObjectName("chkEnabled");
  left->addWidget(chkEnabled_);
  outer->addLayout(left, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel("Pattern Preview", this));
  Picture1_ = new QLabel(this);
  Picture1_->setObjectName("Picture1");
  Picture1_->setFixedSize(220, 220);
  Picture1_->setFrameShape(QFrame::Box);
  right->addWidget(Picture1_);
  right->addStretch(1);
  auto* quit = new QPushButton("&Quit", this);
  quit->setObjectName("btnCancel");
  right->addWidget(quit, 0, Qt::AlignRight);
  outer->addLayout(right);

  for (int i = 1; i <= PatternTable().Count(); ++i) lstPatterns_->addItem(QString::fromStdString(PatternListText(i)));
  const int show = PatternToShow();
  // Selected before the signals are connected, so the constructor's last line has to call
  // SelectionChanged itself.
  if (show >= 1 && show <= lstPatterns_->count()) lstPatterns_->setCurrentRow(show - 1);
  connect(lstPatterns_, &QListWidget::currentRowChanged, this, [this] { SelectionChanged(); });
  connect(chkEnabled_, &QCheckBox::clicked, this, [this](bool on) { SwitchChanged(on); });
  connect(lstPatterns_, &QListWidget::itemDoubleClicked, this, [this] {
    if (!chkEnabled_->isEnabled()) return;
    // setChecked does not send clicked, so the change has to be saved by the call that follows.
    chkEnabled_->setChecked(!chkEnabled_->isChecked());
    SwitchChanged(chkEnabled_->isChecked());
  });
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
  SelectionChanged();
}

void PatternsDialog::SelectionChanged() {
  const int i = lstPatterns_->currentRow() + 1;
  const AspectPattern* p = PatternTable().At(i);
  // Without a selected pattern nothing can be switched, so nothing is ever written.
  chkEnabled_->setEnabled(p != nullptr);
  // setChecked sends no clicked, so showing a pattern's state does not write it back.
  chkEnabled_->setChecked(p && p->Enabled);
  QImage picture(Picture1_->size(), QImage::Format_RGB32);
  picture.fill(Qt::white);
  if (p) DrawPatternDiagram(picture, *p);
  Picture1_->setPixmap(QPixmap::fromImage(picture));
}

void PatternsDialog::SwitchChanged(bool on) {
  const int i = lstPatterns_->currentRow() + 1;
  if (!PatternTable().At(i)) return;
  SavePatternSwitch(i, on);
  lstPatterns_->item(i - 1)->setText(QString::fromStdString(PatternListText(i)));
}

void ShowPatternsDialog(QWidget* parent, int position) {
  PatternToShow() = position;
  PatternsDialog dialog(parent);
  RunAtlasModal(dialog);
}

}  // namespace hy
