/*
 * Draws a degree of the zodiac at random and shows the text stored for it, in a single dialog that
 * is built on demand. The constructor loads the oracle file, if it is there, into a list of texts
 * indexed by degree. Each question then turns a position into a degree, looks up its text and
 * fills the label and text box. The daily pop-up depends on a date in the settings, which building
 * the window writes.
 */
#include "halcyra/reports/ui/sabian_oracle_window.h"
#include "halcyra/foundation/ui/window_lifetime.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTextEdit>
#include <QVBoxLayout>

#include "halcyra/program/main_settings.h"
#include "platform/file_io.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/system_services.h"
#include "halcyra/reports/sabian_oracle.h"
#include "halcyra/wheel/glyph_fonts.h"

namespace hy {

namespace {

// QPointer turns null when the dialog is deleted, whether by its parent or by DestroySabianOracle,
// so the next request builds a new one.
QPointer<frmSabian>& Instance() {
  static QPointer<frmSabian> w;
  return w;
}

std::string Today() {
  const QDate d = QDate::currentDate();
  return OraclePopupDateText(d.year(), d.month(), d.day());
}

// Blank or empty input gives an empty string. For "  ab\n" the first kept index is 2 and the last
// 3, so 3 - 2 + 1 = 2 characters remain.
std::string Trimmed(const std::string& s) {
  const std::size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

}  // namespace

frmSabian::frmSabian(QWidget* parent) : QDialog(parent) {
  setObjectName("frmSabian");
  setWindowTitle("Sabian Symbol Oracle");
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  cmdAskQue_ = new QPushButton("&Ask a Question", this);
  cmdAskQue_->setObjectName("cmdAskQue");
  QFont verdana("Verdana");
  cmdAskQue_->setFont(verdana);
  row->addWidget(cmdAskQue_);
  chkPopupSabian_ = new QCheckBox("Pop up each day", this);
  chkPopupSabian_->setObjectName("chkPopupSabian");
  row->addStretch();
  row->addWidget(chkPopupSabian_);
  layout->addLayout(row);
  lblDegree_ = new QLabel(this);
  lblDegree_->setObjectName("lblDegree");
  // The span holds the sign's glyph, which comes from the glyph font the rest of the program uses.
  QFont span = verdana;
  span.setFamilies(QStringList{"Verdana"} + GlyphFontFamilies());
  lblDegree_->setFont(span);
  layout->addWidget(lblDegree_);
  rtText1_ = new QTextEdit(this);
  rtText1_->setObjectName("rtText1");
  rtText1_->setReadOnly(true);
  layout->addWidget(rtText1_, 1);
  lblInfo_ = new QLabel("Oracle texts written for Halcyra: one short picture and counsel for each degree.", this);
  lblInfo_->setObjectName("lblInfo");
  lblInfo_->setWordWrap(true);
  layout->addWidget(lblInfo_);
  resize(520, 260);

  connect(cmdAskQue_, &QPushButton::clicked, this, [this] { AskQuestion(); });
  connect(chkPopupSabian_, &QCheckBox::toggled, this, [](bool on) {
    MainSettings().PopupSabianOracle = on;
    WriteIniString(kSecProduct, "PopupSabianOracle", on ? "-1" : "0");
  });

  // Load.
  path_ = OracleFilePath();
  if (QFileInfo(QString::fromStdString(path_)).isFile()) {
    // The toggled handler is already connected; unblocked, setting the box from the settings would
    // write the same setting back.
    chkPopupSabian_->blockSignals(true);
    chkPopupSabian_->setChecked(MainSettings().PopupSabianOracle);
    chkPopupSabian_->blockSignals(false);
    // Opening the window by hand also counts as today's showing, so MaybePopupSabianOracle stays
    // quiet for the rest of the day.
    WriteIniString(kSecProduct, "LastSabianOraclePopupDate", Today());
    FillOracle();
    cmdAskQue_->setEnabled(true);
  } else {
    ShowMessage("Error - Oracle file missing: " + path_, kMbOk | kMbIconExclamation, "Missing File");
    cmdAskQue_->setEnabled(false);
  }
}

// An unreadable file is split as empty text instead of raising an error here.
void frmSabian::FillOracle() {
  const std::optional<std::string> bytes = ReadWholeFile(path_);
  texts_ = SplitOracleText(bytes ? RtfToText(*bytes) : std::string());
}

// A degree outside 1 to 360 leaves the previous degree and text in place. A valid degree beyond
// the loaded list gets an empty text.
void frmSabian::SelectOracleDegree(int degree) {
  if (degree < 1 || degree > 360) return;
  degree_ = degree;
  current_text_ = static_cast<std::size_t>(degree) < texts_.size() ? Trimmed(texts_[static_cast<std::size_t>(degree)]) : "";
}

void frmSabian::AskQuestion(double position) {
  // generateDouble stays below 1, so a drawn position is at least 0 and below 360.
  position_ = position >= 0 ? position : QRandomGenerator::global()->generateDouble() * 360.0;
  SelectOracleDegree(OracleDegreeOf(position_));
  lblDegree_->setText(QString::fromStdString(OracleSpanText(position_)).trimmed());
  rtText1_->setPlainText(QString::fromStdString(current_text_));
  if (!asked_) {
    // The first answer opens the window to its full height of 8655 twips, with the frame the
    // window system reports.
    const int frame = frameGeometry().height() - height();
    // At 15 twips to the pixel, 8655 / 15 = 577 pixels, less the frame because resize sets the
    // inner height. The max prevents division by zero.
    resize(width(), 8655 / std::max(1, static_cast<int>(ScreenTwips().y)) - frame);
    asked_ = true;
  }
}

// The owner counts only when the window is built; later calls return the existing one unchanged.
frmSabian& TheSabianOracle(QWidget* owner) {
  if (!Instance()) {
    Instance() = new frmSabian(owner);
    ReleaseWithRun(DestroySabianOracle);
  }
  return *Instance();
}

bool SabianOracleExists() { return !Instance().isNull(); }

void DestroySabianOracle() { delete Instance().data(); }

void MaybePopupSabianOracle(QWidget* owner) {
  if (!MainSettings().PopupSabianOracle) return;
  if (ReadMainSetting("LastSabianOraclePopupDate", "") == Today()) return;
  frmSabian& w = TheSabianOracle(owner);
  w.show();
}

}  // namespace hy
