/*
 * Walks the user through three pages of one stacked widget: instructions, the choice of a file,
 * and a preview with a column number for each client field. LoadContactFile reads the chosen file
 * into contact_file_, and that table feeds the preview, the guessed mapping and the import. The
 * column boxes are the mapping itself: guesses, typing and header clicks all end as their text,
 * which ImportButton reads when pressed. Columns count from 1 in the table and the boxes, but from
 * 0 in the tree widget. Closing the window drops the table, so a file must be loaded again before
 * another import.
 */
#include "halcyra/practice/ui/import_contact_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "halcyra/dynamicviews/csv_import.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/practice/client_records.h"
#include "halcyra/practice/practice_store.h"
#include "halcyra/practice/ui/client_list_window.h"
#include "halcyra/practice/ui/practice_windows.h"

namespace hy {
namespace {

// Also the stem of the placement keys: ShowStep and closeEvent append the step number, so the
// steps are kept as "frmImportContact0" to "frmImportContact2".
constexpr const char* kWindowName = "frmImportContact";
// The smallest size of each step, in pixels.
constexpr int kStepSize[3][2] = {{502, 220}, {449, 135}, {556, 464}};

QLabel* Wrapped(const char* text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  // Push buttons in a QDialog are auto-default, so without this Enter in a column box could press
  // Back or Import.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

ImportContactWindow::ImportContactWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(kWindowName);
  setWindowTitle("Import Clients");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
  steps_ = new QStackedWidget(this);

  auto* step0 = new QGroupBox("1st Step - Instructions", this);
  step0->setObjectName("frameStep0");
  auto* l0 = new QVBoxLayout(step0);
  l0->addWidget(Wrapped("This module allows you to import contacts from your e-mail box to Halcyra appointments "
                        "manager.",
                        step0));
  l0->addWidget(Wrapped("To do so,", step0));
  l0->addWidget(Wrapped("1.  you have to export your contacts in a file .CSV with comma separated values "
                        "(or as a vCard file .VCF, as address books on Linux do)",
                        step0));
  l0->addWidget(Wrapped("2. the 1st line of the file is the name of each field (the column header)", step0));
  l0->addWidget(Wrapped("To know how to export your contacts please read the manual or help menu of your e-mail "
                        "program.",
                        step0));
  l0->addStretch();
  auto* next = Button("btnNext1", "Next", step0);
  l0->addWidget(next, 0, Qt::AlignRight);

  auto* step1 = new QGroupBox("2nd Step - Select your file", this);
  step1->setObjectName("frameStep1");
  auto* l1 = new QGridLayout(step1);
  auto* instructions = new QLabel("Select the .CSV file containing your contacts:", step1);
  instructions->setObjectName("lblInstructions");
  auto* browse = Button("btnBrowse", "Browse...", step1);
  lblFilePath_ = new QLabel(step1);
  lblFilePath_->setObjectName("lblFilePath");
  lblFilePath_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  l1->addWidget(instructions, 0, 0);
  l1->addWidget(browse, 0, 1);
  l1->addWidget(lblFilePath_, 1, 0, 1, 2);
  l1->setColumnStretch(0, 1);
  l1->setRowStretch(2, 1);

  auto* step2 = new QGroupBox("Last Step - Select the imported information", this);
  step2->setObjectName("frameStep2");
  auto* l2 = new QVBoxLayout(step2);
  listviewData_ = new QTreeWidget(step2);
  listviewData_->setObjectName("listviewData");
  listviewData_->setRootIsDecorated(false);
  listviewData_->setUniformRowHeights(true);
  listviewData_->header()->setSectionsClickable(true);
  listviewData_->header()->setStretchLastSection(false);
  auto* lower = new QGroupBox(step2);
  lower->setObjectName("LowerPanel");
  auto* fields = new QGridLayout(lower);
  fields->addWidget(new QLabel("Which types of data does this file contain?", lower), 0, 0, 1, 6);
  fields->addWidget(Wrapped("Enter the column number for each field, or click in the box and then click on the "
                            "column header to select it.",
                            lower),
                    1, 0, 1, 6);
  // Fields run down in groups of eight, each group using a label column and a box column, starting
  // at grid row 2. Field 17 lands in row 2 + 17 % 8 = 3, with its label in column (17 / 8) * 2 = 4
  // and its box in column 5.
  for (int i = 0; i < kImportFieldCount; ++i) {
    auto* label = new QLabel(QString::fromStdString(ImportFieldName(i) + ":"), lower);
    label->setObjectName(QString("LabelCol%1").arg(i));
    auto* box = new QLineEdit(lower);
    box->setObjectName(QString("txtCol%1").arg(i));
    box->setMaximumWidth(48);
    txtCol_[static_cast<std::size_t>(i)] = box;
    fields->addWidget(label, 2 + i % 8, (i / 8) * 2);
    fields->addWidget(box, 2 + i % 8, (i / 8) * 2 + 1);
  }
  // The label columns 0, 2 and 4 share the spare width; the boxes between them are capped at 48
  // pixels.
  for (int c = 0; c < 3; ++c) fields->setColumnStretch(c * 2, 1);
  auto* back = Button("btnBackStep2", "Back", lower);
  auto* import = Button("btnImport", "Import", lower);
  // Row 10 is the first one free below the eight field rows, 2 to 9.
  fields->addWidget(back, 10, 0);
  fields->addWidget(import, 10, 5);
  l2->addWidget(listviewData_, 1);
  l2->addWidget(lower);

  steps_->addWidget(step0);
  steps_->addWidget(step1);
  steps_->addWidget(step2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(steps_);

  connect(next, &QPushButton::clicked, this, [this] { ShowStep(1); });
  connect(back, &QPushButton::clicked, this, [this] { ShowStep(1); });
  connect(browse, &QPushButton::clicked, this, &ImportContactWindow::BrowseButton);
  connect(import, &QPushButton::clicked, this, &ImportContactWindow::ImportButton);
  connect(listviewData_->header(), &QHeaderView::sectionClicked, this, &ImportContactWindow::HeaderClicked);
  // The column box the user was in before clicking the preview: a click on the preview's header
  // must find it even when the click took the focus to the preview.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    // Focus that leaves the program, or goes to another window, keeps the remembered box.
    if (!now || !isAncestorOf(now)) return;
    if (now == listviewData_ || listviewData_->isAncestorOf(now)) return;
    // Focus on anything else in this window forgets the box, so a later header click cannot
    // overwrite a box the user has left.
    last_box_ = nullptr;
    for (QLineEdit* box : txtCol_)
      if (now == box) last_box_ = box;
  });
  // With -1 the first ShowStep has no earlier page whose placement it would save; 0 would store
  // the size of a window not yet laid out under step 0.
  current_step_ = -1;
  ShowStep(0);
}

// Defined here because the header only declares CSVImportClass, and the unique_ptr needs the
// complete type to delete it.
ImportContactWindow::~ImportContactWindow() = default;

// Each step keeps its own placement, so the old one must be saved before current_step_ changes.
// The default size is set before the restore, which can then replace it. The defaults work out to
// 560 x 280 for step 0, 560 x 195 for step 1 and 760 x 540 for step 2.
void ImportContactWindow::ShowStep(int step) {
  if (current_step_ >= 0) SaveWindowPlacement(this, kWindowName + std::to_string(current_step_));
  current_step_ = step;
  steps_->setCurrentIndex(step);
  setMinimumSize(kStepSize[step][0], kStepSize[step][1]);
  const int height = step == 2 ? 540 : kStepSize[step][1] + 60;
  resize(std::max(kStepSize[step][0], step == 2 ? 760 : 560), height);
  RestoreWindowPlacement(this, kWindowName + std::to_string(step), 0);
}

// The suffix alone picks the reader: .vcf in either case is read as vCard, everything else as
// comma-separated text. The file is read into a separate table that replaces contact_file_ only on
// success, so a failed read leaves the earlier table and its preview in place.
bool ImportContactWindow::LoadContactFile(const std::string& path) {
  auto file = std::make_unique<CSVImportClass>();
  std::string message;
  const bool vcard = QFileInfo(QString::fromStdString(path)).suffix().compare("vcf", Qt::CaseInsensitive) == 0;
  if (!(vcard ? ReadVCardFile(path, *file, message) : file->ReadFile(path, message))) {
    ShowMessage(message, kMbOk, "");
    return false;
  }
  contact_file_ = std::move(file);
  const CSVImportClass& table = *contact_file_;
  listviewData_->clear();
  QStringList headings;
  for (int c = 1; c <= table.NumColumns(); ++c) {
    // The number in the heading is the one to enter in a column box: a first column headed First
    // shows as "First (1)".
    headings << QString::fromStdString(table.ColumnHeader(c) + " (" + std::to_string(c) + ")");
  }
  listviewData_->setColumnCount(table.NumColumns());
  listviewData_->setHeaderLabels(headings);
  // Twips to pixels at the screen's resolution; a long heading never makes a column wider than the cap.
  const double pixels_per_twip = logicalDpiX() / 1440.0;
  for (int c = 1; c <= table.NumColumns(); ++c) {
    // At 96 dpi a pixel is 15 twips, so 3000 twips come to about 200 pixels.
    const int twips = CSVImportClass::CappedWidthTwips(static_cast<std::size_t>(headings[c - 1].size()), 0);
    listviewData_->setColumnWidth(c - 1, static_cast<int>(twips * pixels_per_twip));
  }
  QList<QTreeWidgetItem*> rows;
  for (int r = 1; r <= table.NumRows(); ++r) {
    auto* row = new QTreeWidgetItem;
    for (int c = 1; c <= table.NumColumns(); ++c) {
      // One line a cell in the preview; the import keeps the line breaks.
      row->setText(c - 1, QString::fromStdString(table.CellString(c, r)).replace('\n', ' ').remove('\r'));
    }
    rows << row;
  }
  // Added in one call, not row by row; from here on the tree owns the items.
  listviewData_->addTopLevelItems(rows);
  return true;
}

void ImportContactWindow::AutoMapColumns() {
  if (!contact_file_) return;
  // The hy:: is needed: inside the class the plain name finds this member, not the free function.
  // A column of 0 or less means no match and empties the box, so a newly loaded file also clears
  // numbers left from the previous one.
  const ImportColumns columns = hy::AutoMapColumns(*contact_file_);
  for (int i = 0; i < kImportFieldCount; ++i) {
    const int c = columns[static_cast<std::size_t>(i)];
    txtCol_[static_cast<std::size_t>(i)]->setText(c > 0 ? QString::number(c) : QString());
  }
}

void ImportContactWindow::BrowseButton() {
  QFileDialog dialog(this, "Select your .csv file ...", lblFilePath_->text().trimmed(),
                     "Contacts (*.csv *.CSV *.vcf *.VCF)");
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix("csv");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (RunAtlasModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString chosen = dialog.selectedFiles().front();
  // The label also supplies the starting path of the next Browse, and it is set even when the file
  // then fails to load.
  lblFilePath_->setText(chosen.trimmed());
  // A file that cannot be read leaves the user on the same page to choose another; the mapping and
  // the last step need a loaded table.
  if (!LoadContactFile(chosen.trimmed().toStdString())) return;
  AutoMapColumns();
  ShowStep(2);
}

// Puts the clicked preview column into the box the user was last in, or does nothing when there is
// none. The section index counts from 0, so a click on the third heading writes "3". Focus then
// goes back to the box, ready for a correction.
void ImportContactWindow::HeaderClicked(int column) {
  if (!last_box_) return;
  last_box_->setText(QString::number(column + 1));
  last_box_->setFocus();
}

// Takes the mapping from the boxes as they stand at the click, so the user's corrections win over
// the guesses.
void ImportContactWindow::ImportButton() {
  if (!contact_file_) return;
  ImportColumns columns{};
  for (int i = 0; i < kImportFieldCount; ++i) {
    columns[static_cast<std::size_t>(i)] = ColumnFromText(txtCol_[static_cast<std::size_t>(i)]->text().toStdString());
  }
  ClientListClass& clients = Clients();
  // A list whose file could not be read keeps no new clients: its save says why.
  if (clients.LoadFailed()) {
    clients.SaveClients();
    return;
  }
  const ContactImportResult result = ImportContacts(*contact_file_, columns, clients);
  // The list is saved and redrawn only when something was added. The redraw comes before the
  // scroll so that the new client has a row to scroll to.
  if (result.imported > 0) {
    clients.SaveClients();
    ClientListWindow& list = ClientListForm();
    list.RefreshClientList();
    if (result.last_row_id > 0) list.ScrollToClientID(result.last_row_id);
  }
  if (result.imported == 1) {
    ShowMessage("One Contact, " + result.first_name + " " + result.last_name + ", imported.", kMbIconInformation,
                "Import Contacts");
  } else if (result.imported > 1) {
    ShowMessage(std::to_string(result.imported) + " Contacts imported.", kMbIconInformation, "Import Contacts");
  } else {
    ShowMessage("No contacts imported.", kMbIconExclamation, "Import Contacts");
  }
  // Closes after a finished import whatever the count, zero included; closeEvent then drops the
  // table.
  close();
}

// Stores the placement under the step now showing and frees the table. From then on ImportButton
// and AutoMapColumns return at once until LoadContactFile succeeds again.
void ImportContactWindow::closeEvent(QCloseEvent* event) {
  SaveWindowPlacement(this, kWindowName + std::to_string(current_step_));
  contact_file_.reset();
  QDialog::closeEvent(event);
}

}  // namespace hy
