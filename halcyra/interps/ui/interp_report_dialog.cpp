#include "halcyra/interps/ui/interp_report_dialog.h"
#include "halcyra/foundation/ui/window_lifetime.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QFontMetrics>
#include <QVBoxLayout>

#include "halcyra/foundation/ui/file_dialogs.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/interps/interp_files.h"
#include "halcyra/interps/interp_generator.h"
#include "halcyra/interps/interp_reports.h"
#include "halcyra/interps/rich_text.h"
#include "halcyra/interps/ui/interp_document_window.h"
#include "halcyra/interps/ui/word_processor.h"
#include "halcyra/program/main_settings.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"

namespace hy {
namespace {

QPointer<IntPrint>& Instance() {
  static QPointer<IntPrint> dialog;
  return dialog;
}
ExportPathChooser& Chooser() {
  static ExportPathChooser chooser;
  return chooser;
}
IntPrintRunner& Runner() {
  static IntPrintRunner runner;
  return runner;
}

// The boxes from top to bottom; Degrees, Rulerships + Dispositor and Aspects belong to Chart Points.
constexpr int kBoxOrder[8] = {1, 2, 3, 4, 8, 5, 6, 7};
const char* const kCaptions[9] = {"",
                                  "&Introduction",
                                  "&Balances",
                                  "&House Cusps",
                                  "Chart &Points",
                                  "Rulerships && &Dispositor",
                                  "&Aspects to Other Points",
                                  "&Rays",
                                  "D&egrees"};

bool IsPair() {
  const InterpSelectionState& s = InterpSelectionFields();
  return s.InterpChart2 > 0 && s.InterpChart2 != s.InterpChart1 && IsValidSlot(s.InterpChart2);
}

// Removes the file; false when it stays (held open elsewhere, no right to remove it).
bool RemoveOld(const std::string& path) {
  if (!QFileInfo::exists(QString::fromStdString(path))) return true;
  return QFile::remove(QString::fromStdString(path));
}

}  // namespace

IntPrint::IntPrint(QWidget* parent) : QDialog(parent) {
  setObjectName("IntPrint");
  setWindowTitle("Select Text for Report");
  auto* layout = new QVBoxLayout(this);
  auto* genders = new QHBoxLayout;
  for (int person = 1; person <= 2; ++person) {
    auto* frame = new QGroupBox("Gender:", this);
    frame->setObjectName(QString("frmGender%1").arg(person));
    auto* col = new QVBoxLayout(frame);
    auto& options = person == 1 ? optGender1 : optGender2;
    for (int i = 0; i < 2; ++i) {
      options[static_cast<std::size_t>(i)] = new QRadioButton(i == 0 ? "Male" : "Female", frame);
      options[static_cast<std::size_t>(i)]->setObjectName(QString("optGender%1_%2").arg(person).arg(i));
      col->addWidget(options[static_cast<std::size_t>(i)]);
      connect(options[static_cast<std::size_t>(i)], &QRadioButton::clicked, this, [this, person, i] { GenderClicked(person, i); });
    }
    frmGender[static_cast<std::size_t>(person)] = frame;
    genders->addWidget(frame);
  }
  layout->addLayout(genders);
  auto* panel = new QGroupBox("Text Categories", this);
  panel->setObjectName("Panel3D1");
  auto* boxes = new QVBoxLayout(panel);
  for (int index : kBoxOrder) {
    auto* box = new QCheckBox(kCaptions[index], panel);
    box->setObjectName(QString("CheckCat%1").arg(index));
    CheckCat[static_cast<std::size_t>(index)] = box;
    connect(box, &QCheckBox::clicked, this, [this] { ApplyEnabling(); });
    if (index == 8 || index == 5 || index == 6) {
      auto* row = new QHBoxLayout;
      row->addSpacing(24);
      row->addWidget(box);
      boxes->addLayout(row);
    } else {
      boxes->addWidget(box);
    }
  }
  layout->addWidget(panel);
  auto* buttons = new QHBoxLayout;
  OKButton = new QPushButton("&Export...", this);
  OKButton->setObjectName("OKButton");
  OKButton->setDefault(true);
  CancelButton = new QPushButton("&Cancel", this);
  CancelButton->setObjectName("CancelButton");
  buttons->addStretch(1);
  buttons->addWidget(OKButton);
  buttons->addWidget(CancelButton);
  layout->addLayout(buttons);
  // At least as wide as its title in a bold caption font, with room for the frame's icon and
  // buttons: the window manager cuts a title wider than its window.
  QFont caption = font();
  caption.setBold(true);
  layout->addItem(new QSpacerItem(QFontMetrics(caption).horizontalAdvance(windowTitle()) + 130, 0,
                                  QSizePolicy::Minimum, QSizePolicy::Minimum));
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(OKButton, &QPushButton::clicked, this, [this] { OkClicked(); });
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // The categories last used, set when the dialog is made.
  const int cats = MainSettings().TextCats;
  for (int i = 1; i <= 8; ++i) CheckCat[static_cast<std::size_t>(i)]->setChecked((cats >> (i - 1)) & 1);
  ApplyEnabling();
}

void IntPrint::ApplyEnabling() {
  const bool points = CheckCat[4]->isChecked();
  CheckCat[5]->setEnabled(points);
  CheckCat[6]->setEnabled(points);
  CheckCat[8]->setEnabled(points);
  CheckCat[7]->setEnabled(points || CheckCat[2]->isChecked());
}

void IntPrint::Prepare() {
  const InterpSelectionState& s = InterpSelectionFields();
  OKButton->setText(s.InterpReportView ? "&View..." : "&Export...");
  const bool pair = IsPair();
  for (int person = 1; person <= 2; ++person) frmGender[static_cast<std::size_t>(person)]->setEnabled(pair);
  if (!pair) {
    for (int person = 1; person <= 2; ++person) frmGender[static_cast<std::size_t>(person)]->setTitle("Gender:");
    return;
  }
  InterpPersons& people = InterpPeople();
  const int slots[2] = {s.InterpChart1, s.InterpChart2};
  for (int k = 0; k < 2; ++k) {
    frmGender[static_cast<std::size_t>(k + 1)]->setTitle(QString::fromStdString(people.InterpNames[static_cast<std::size_t>(k)]));
    const bool female = ChartTable(slots[k]).Record.EventType == EventType::kFemale;
    auto& options = k == 0 ? optGender1 : optGender2;
    options[female ? 1 : 0]->setChecked(true);
    people.InterpGenders[static_cast<std::size_t>(k)] = female ? 1 : 0;
  }
}

void IntPrint::GenderClicked(int person, int index) {
  const InterpSelectionState& s = InterpSelectionFields();
  const int slot = person == 1 ? s.InterpChart1 : s.InterpChart2;
  if (!IsValidSlot(slot)) return;
  ChartTable(slot).Record.EventType = static_cast<std::uint8_t>(index + 1);
}

bool IntPrint::WriteReport(const std::string& path, bool rich, std::string& document) {
  const bool saved_rtf = MainSettings().RTFOn;
  MainSettings().RTFOn = rich;
  InterpReportCategories cats;
  cats.Introduction = CheckCat[1]->isChecked();
  cats.Balances = CheckCat[2]->isChecked();
  cats.HouseCusps = CheckCat[3]->isChecked();
  cats.ChartPoints = CheckCat[4]->isChecked();
  cats.Rulerships = CheckCat[5]->isChecked();
  cats.Aspects = CheckCat[6]->isChecked();
  cats.Rays = CheckCat[7]->isChecked();
  cats.Degrees = CheckCat[8]->isChecked();
  const InterpSelectionState& s = InterpSelectionFields();
  const bool written = InterpretationsReport(s.InterpChart1, !s.InterpChartMode, cats, document);
  MainSettings().RTFOn = saved_rtf;
  if (!written) return false;
  std::string error;
  if (!WriteFileAtomically(path, Utf8ToCp1252(document), &error)) {
    ShowMessage("Error encountered whilst generating report file:\r\n\r\n" + path + "\r\n" + error, kMbOk | kMbIconStop,
                "Report Error");
    return false;
  }
  return true;
}

void IntPrint::OkClicked() {
  if (InterpSelectionFields().InterpReportView) View();
  else Export();
}

void IntPrint::View() {
  MakeFolderPath(FolderPath(kFolderReports));
  const std::string path = FolderPath(kFolderReports) + "interps" + ReportFileExt();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (!RemoveOld(path)) {
    QApplication::restoreOverrideCursor();
    ShowMessage("Unable to delete old report file: \r\n\r\n" + path +
                    "\r\n\r\nPlease ensure that you have freed this file by exiting from your word-processor before "
                    "trying again.",
                kMbOk | kMbIconStop, "Cannot Delete");
    return;
  }
  const bool rich = MainSettings().RTFOn;
  std::string document;
  const bool written = WriteReport(path, rich, document);
  QApplication::restoreOverrideCursor();
  if (written) OpenDocumentOrShowIt(path, "Interpretations Report", document, rich, parentWidget());
  SaveCategories();
}

void IntPrint::Export() {
  const std::string folder = FolderPath(kFolderReports);
  std::string path;
  if (Chooser()) {
    path = Chooser()(this, folder);
  } else {
    path = AskSaveFileName(this, "Export Interpretations to Text File", folder, "interps.txt",
                           "Text files (*.txt);;All Files (*)");
    // "All Files" offers no extension of its own: the text export's is kept.
    if (!path.empty() && QFileInfo(QString::fromStdString(path)).suffix().isEmpty()) path += ".txt";
  }
  if (!path.empty()) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::string document;
    WriteReport(path, false, document);  // always plain text
    QApplication::restoreOverrideCursor();
  }
  hide();
  SaveCategories();
}

void IntPrint::SaveCategories() {
  int cats = 0;
  for (int i = 1; i <= 8; ++i)
    if (CheckCat[static_cast<std::size_t>(i)]->isChecked()) cats |= 1 << (i - 1);
  MainSettings().TextCats = cats;
  WriteIniString(kSecProduct, "TextCats", " " + std::to_string(cats));
}

IntPrint& TheIntPrint(QWidget* parent) {
  if (!Instance()) {
    Instance() = new IntPrint(parent);
    ReleaseWithRun(DestroyIntPrint);
  }
  return *Instance();
}
bool IntPrintExists() { return static_cast<bool>(Instance()); }
void DestroyIntPrint() { delete Instance().data(); }

void SetExportPathChooser(ExportPathChooser chooser) { Chooser() = std::move(chooser); }
void SetIntPrintRunner(IntPrintRunner runner) { Runner() = std::move(runner); }

void RunIntPrint(QWidget* parent) {
  IntPrint& dialog = TheIntPrint(parent);
  dialog.Prepare();
  if (Runner()) Runner()(dialog);
  else dialog.exec();
}

}  // namespace hy
