/*
 * Runs three dialogs of the page editor: inserting an object, choosing a page size and choosing
 * the columns of a list object. They read the page through Editor() and CurrentFormat(), and hold
 * the user's choices in their own widgets or in a working copy, so that Cancel leaves the page as
 * it was. Their Insert and Ok methods write the choices to the page, then have the owning form
 * refresh itself before the dialog is accepted. List entries carry their id in Qt::UserRole, which
 * is what the methods work with, not the entry's row or text.
 */
#include "plattera/ui/page_dialogs.h"

#include <QApplication>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <numeric>

#include "halcyra/foundation/message_box.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_math.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/pages/page_preview.h"
#include "plattera/editor/editor_shared.h"
#include "plattera/page/editor_state.h"
#include "plattera/page/page_sizes.h"
#include "plattera/ui/page_form.h"

namespace hy {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// ---- Insert Object ----

InsertObjectDialog::InsertObjectDialog(PageForm* form) : QDialog(form), form_(form) {
  setObjectName("Insert");
  setWindowTitle("Insert Object");
  auto* layout = new QHBoxLayout(this);
  objects_ = new QListWidget(this);
  objects_->setObjectName("Objects");
  objects_->setMinimumWidth(250);
  layout->addWidget(objects_, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel("Shape Preview", this));
  preview_ = new QLabel(this);
  preview_->setObjectName("picPreview");
  preview_->setFixedSize(200, 150);
  preview_->setFrameShape(QFrame::Panel);
  preview_->setFrameShadow(QFrame::Sunken);
  right->addWidget(preview_);
  description_ = new QLabel(this);
  description_->setObjectName("lblDesc");
  description_->setWordWrap(true);
  description_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  description_->setFixedWidth(200);
  description_->setMinimumHeight(80);
  right->addWidget(description_, 1);
  auto* insert = new QPushButton("&Insert", this);
  insert->setObjectName("btnInsert");
  auto* cancel = new QPushButton("&Cancel", this);
  cancel->setObjectName("btnCancel");
  right->addWidget(insert);
  right->addWidget(cancel);
  layout->addLayout(right);
  resize(500, 400);

  // Types in ascending order, a header line whenever the group changes; types without a group are left out.
  const PageObjectClasses& types = PageObjectTypes();
  // Holds class ids, which count from 1; 0 is thus free to mark header lines.
  std::vector<int> order;
  for (int i = 1; i <= types.Count(); ++i) {
    if (types.Class(i) && !types.Class(i)->Group().empty()) order.push_back(i);
  }
  // The stable sort keeps types of equal order in id sequence. Headers follow changes of group
  // only, so a group whose types are not adjacent in this order gets a header for each run.
  std::stable_sort(order.begin(), order.end(),
                   [&types](int a, int b) { return types.Class(a)->Order() < types.Class(b)->Order(); });
  std::string group;
  for (int i : order) {
    const PageObjectClass* t = types.Class(i);
    if (t->Group() != group) {
      group = t->Group();
      auto* header = new QListWidgetItem(Q(group + ":-"), objects_);
      // With id 0 a header counts as no type: EntryClicked shows nothing for it and Insert does
      // nothing.
      header->setData(Qt::UserRole, 0);
    }
    auto* item = new QListWidgetItem(Q("    " + t->FullName()), objects_);
    item->setData(Qt::UserRole, i);
  }
  // Row 0 is a header, and the signals are connected only afterwards, so the preview starts empty.
  if (objects_->count() > 0) objects_->setCurrentRow(0);
  connect(objects_, &QListWidget::currentRowChanged, this, [this] { EntryClicked(); });
  connect(objects_, &QListWidget::itemDoubleClicked, this, [this] { Insert(); });
  connect(insert, &QPushButton::clicked, this, [this] { Insert(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Selecting the row also fills the preview through currentRowChanged. A type without a group has
// no row, so it gives false and the selection stays as it was.
bool InsertObjectDialog::HighlightType(int class_id) {
  for (int r = 0; r < objects_->count(); ++r) {
    if (objects_->item(r)->data(Qt::UserRole).toInt() == class_id) {
      objects_->setCurrentRow(r);
      return true;
    }
  }
  return false;
}

// Both fields are cleared before the checks, so a header or a missing format leaves them empty
// instead of showing the previous type.
void InsertObjectDialog::EntryClicked() {
  preview_->clear();
  description_->clear();
  const QListWidgetItem* item = objects_->currentItem();
  const int id = item ? item->data(Qt::UserRole).toInt() : 0;
  const PageObjectClass* t = id > 0 ? PageObjectTypes().Class(id) : nullptr;
  auto f = CurrentFormat();
  if (!t || !f) return;
  description_->setText(Q(t->FullName() + "\n" + t->Description()));
  QImage image(preview_->size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  const RectClass area(4, 4, image.width() - 9, image.height() - 9);
  const RectClass r = t->GetObjectRect(area, nullptr, !t->OCUFlag(kOcuFreeRatio));
  painter.setPen(Qt::black);
  painter.setBrush(QColor(0xE0, 0xE0, 0xE0));
  DrawObjectShape(painter, 1, *t, area, *f, nullptr, r, false, false, nullptr);
  // Painting has to end before the image is converted, so that no painter is still active on it.
  painter.end();
  preview_->setPixmap(QPixmap::fromImage(image));
}

// Serves the button and a double-click alike. On a header, or without a page or format, it returns
// with the dialog still open.
void InsertObjectDialog::Insert() {
  const QListWidgetItem* item = objects_->currentItem();
  const int id = item ? item->data(Qt::UserRole).toInt() : 0;
  const PageObjectClass* t = id > 0 ? PageObjectTypes().Class(id) : nullptr;
  PageEditorState& e = Editor();
  auto f = CurrentFormat();
  if (!t || !f || !e.CurrentPage) return;
  auto object = CreateInstance(*t, f.get(), e.Geometry.area);
  f->AddObject(object);
  // The page's chart count is only ever raised here: a two-chart object makes a one-chart page a
  // two-chart page, while a one-chart object leaves a two-chart page alone.
  if (e.CurrentPage->NumCharts() < object->NumCharts()) e.CurrentPage->SetNumCharts(object->NumCharts());
  hide();
  // Object numbers count from 1, so the count after adding is taken as the new object's number. It
  // is set before RefreshUI, so that the form refreshes with the new object selected.
  e.SelectedObject = f->NumObjects();
  form_->RefreshUI(true);
  accept();
}

// ---- Page size ----

QPrinter& PageSetupPrinter() {
  // One printer serves the whole run, so choices made in Printer Setup are still there when the
  // page size dialog is opened again. It is made at first use because a QPrinter needs the
  // application object to exist.
  static std::unique_ptr<QPrinter> printer;
  if (!printer) {
    printer = std::make_unique<QPrinter>(QPrinter::PrinterResolution);
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
      // Without a printer the page is measured as the PDF printer prints it, at a common printer
      // resolution (the PDF engine's own is far finer than any page layout needs).
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setResolution(300);
    }
  }
  return *printer;
}

PageSizeDialog::PageSizeDialog(PageForm* form) : QDialog(form), form_(form) {
  setObjectName("Setup");
  setWindowTitle("Select Page Size");
  auto* layout = new QVBoxLayout(this);
  auto* frame = new QGroupBox("Page Size", this);
  auto* grid = new QGridLayout(frame);
  const auto& screens = ScreenSizeTable();
  // The option numbers are used throughout this class: 0 to 10 are rows of the screen table, 11 is
  // the printer and 12 the user-defined size. A change to them must also reach ChooseOption,
  // PrinterSetup, SetUserSize and Ok.
  for (int i = 0; i < 13; ++i) {
    QString caption;
    if (i <= 10) {
      const ScreenSize& s = screens[static_cast<std::size_t>(i)];
      caption = Q("Screen " + s.Name + " (" + std::to_string(s.Width) + "x" + std::to_string(s.Height) + ")");
    } else {
      caption = i == 11 ? "&Printer" : "&User Defined";
    }
    options_[static_cast<std::size_t>(i)] = new QRadioButton(caption, frame);
    options_[static_cast<std::size_t>(i)]->setObjectName(QString("optShape%1").arg(i));
    // Seven options to a column: option 8 lands in row 1 of the second column.
    grid->addWidget(options_[static_cast<std::size_t>(i)], i % 7, i / 7);
    // The clicked signal comes from the user's clicks and not from setChecked, so ChooseOption can
    // check the button itself without being called again.
    connect(options_[static_cast<std::size_t>(i)], &QRadioButton::clicked, this, [this, i] { ChooseOption(i); });
  }
  layout->addWidget(frame);
  auto* sizes = new QGridLayout;
  sizes->addWidget(new QLabel("Width (pixels)", this), 0, 0);
  sizes->addWidget(new QLabel("Height (pixels)", this), 0, 1);
  for (int b = 0; b < 2; ++b) {
    pixels_[static_cast<std::size_t>(b)] = new QLineEdit(this);
    pixels_[static_cast<std::size_t>(b)]->setObjectName(QString("txtPixels%1").arg(b));
    sizes->addWidget(pixels_[static_cast<std::size_t>(b)], 1, b);
    connect(pixels_[static_cast<std::size_t>(b)], &QLineEdit::editingFinished, this, [this, b] { TakeBox(b); });
    pixels_[static_cast<std::size_t>(b)]->installEventFilter(this);
  }
  layout->addLayout(sizes);
  printer_ = new QPushButton("&Printer Setup...", this);
  printer_->setObjectName("btnPrinter");
  layout->addWidget(printer_, 0, Qt::AlignLeft);
  connect(printer_, &QPushButton::clicked, this, [this] { PrinterSetup(); });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("btnOK");
  buttons->button(QDialogButtonBox::Cancel)->setText("&Cancel");
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { Ok(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto current = CurrentFormat();
  // Changes go to a clone until Ok, so Cancel has nothing to undo. Without a current format a
  // fresh one is set up instead.
  working_ = current ? current->Clone(true) : std::make_shared<PageFormat>();
  if (!current) working_->InitNewFormat();
  pixels_[0]->setText(QString::number(working_->XPixels()));
  pixels_[1]->setText(QString::number(working_->YPixels()));
  // User-defined is the answer when neither the printer flag nor a screen width fits.
  int option = 12;
  if (working_->ForPrinter()) {
    option = 11;
  } else {
    for (int i = 0; i <= 10; ++i) {
      // Screen formats are 95 pixels narrower than their screen, as ChooseOption makes them: a
      // screen 1024 wide matches a format 929 wide. Only the width is compared, and the first
      // match wins.
      if (screens[static_cast<std::size_t>(i)].Width - 95 == working_->XPixels()) {
        option = i;
        break;
      }
    }
  }
  options_[static_cast<std::size_t>(option)]->setChecked(true);
  // Has to come last, since it uses the buttons, the size boxes and the working copy made above.
  ChooseOption(option);
}

PageSizeDialog::~PageSizeDialog() = default;

// A size box that takes the focus selects its whole text, however it came there (Tab, a click, the
// "User Defined" option), so that typing replaces the size. After a click the selection is made
// once the press has placed the cursor.
bool PageSizeDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    for (QLineEdit* box : pixels_) {
      if (watched != box) continue;
      box->selectAll();
      // The box is the timer's context object, so the call is dropped if the box is destroyed
      // first. The focus is checked again because it may have moved on by then.
      QTimer::singleShot(0, box, [box] {
        if (box->hasFocus()) box->selectAll();
      });
    }
  }
  // The event is passed on, so the box still handles its focus as usual.
  return QDialog::eventFilter(watched, event);
}

// Brings the buttons, the boxes and the working copy in line with option k. The size takes one
// route for every option: it is put into the boxes, or left there, and read back from them at the
// end.
void PageSizeDialog::ChooseOption(int k) {
  option_ = k;
  for (int i = 0; i < 13; ++i) {
    QFont f = options_[static_cast<std::size_t>(i)]->font();
    f.setBold(i == k);
    options_[static_cast<std::size_t>(i)]->setFont(f);
  }
  options_[static_cast<std::size_t>(k)]->setChecked(true);
  for (QLineEdit* box : pixels_) box->setEnabled(k == 12);
  printer_->setEnabled(k == 11);
  // The printer flag and the resolution are first set as for a screen; the printer branch then
  // replaces both. Without this reset, going from the printer back to a screen would keep the
  // printer's values.
  working_->SetForPrinter(false);
  const QScreen* screen = QGuiApplication::primaryScreen();
  working_->SetLogPixels(static_cast<std::int16_t>(screen ? RoundEven(screen->logicalDotsPerInchY()) : 96));
  if (k <= 10) {
    const ScreenSize& s = ScreenSizeTable()[static_cast<std::size_t>(k)];
    // A 1024 by 768 screen gives a format of 929 by 749 pixels.
    pixels_[0]->setText(QString::number(s.Width - 95));
    pixels_[1]->setText(QString::number(s.Height - 19));
  } else if (k == 11) {
    TakePrinterPage();
    working_->SetForPrinter(true);
  } else {
    // The boxes keep the size of the option chosen before, as a starting point. They were enabled
    // above, which must come first because a disabled box cannot take the focus.
    pixels_[0]->setFocus();
  }
  working_->SetXPixels(static_cast<std::int16_t>(RoundEven(ParseLocaleNumber(pixels_[0]->text().toStdString()))));
  working_->SetYPixels(static_cast<std::int16_t>(RoundEven(ParseLocaleNumber(pixels_[1]->text().toStdString()))));
}

// The printable area of the printer's page in its own pixels, and its resolution.
void PageSizeDialog::TakePrinterPage() {
  QPrinter& printer = PageSetupPrinter();
  const int dpi = printer.resolution();
  // At 300 dots per inch, a printable area of 8 by 10 inches gives 2400 by 3000 pixels.
  const QRect area = printer.pageLayout().paintRectPixels(dpi);
  // The format's setters are given 16-bit values, so the numbers are held within 1 to 32767 before
  // they are narrowed. The sizes go only into the boxes; ChooseOption copies them to the working
  // format.
  working_->SetLogPixels(static_cast<std::int16_t>(std::clamp(dpi, 1, 32767)));
  pixels_[0]->setText(QString::number(std::clamp(area.width(), 1, 32767)));
  pixels_[1]->setText(QString::number(std::clamp(area.height(), 1, 32767)));
}

void PageSizeDialog::PrinterSetup() {
  QPageSetupDialog setup(&PageSetupPrinter(), this);
  setup.setObjectName("PrinterPageSetup");
  setup.setWindowTitle("Printer Page Setup");
  if (setup.exec() != QDialog::Accepted) return;
  // Choosing the printer option again rereads the printable area and resolution, which the setup
  // may have changed.
  ChooseOption(11);
}

// Takes a typed size when editing of the box ends. It is held to 385 to 10000 and its fraction cut
// off, then written back so the box shows what is used: 200 becomes 385, 800.7 becomes 800. The
// upper limit also fits the 16-bit setters.
void PageSizeDialog::TakeBox(int box) {
  const double v = std::clamp(ParseLocaleNumber(pixels_[static_cast<std::size_t>(box)]->text().toStdString()), 385.0,
                              10000.0);
  const int whole = static_cast<int>(v);
  pixels_[static_cast<std::size_t>(box)]->setText(QString::number(whole));
  if (box == 0) {
    working_->SetXPixels(static_cast<std::int16_t>(whole));
  } else {
    working_->SetYPixels(static_cast<std::int16_t>(whole));
  }
}

// The option is chosen first, which enables the boxes and clears the printer flag; TakeBox then
// applies its limits to each value. A request for 300 by 12000 ends as 385 by 10000.
void PageSizeDialog::SetUserSize(int width, int height) {
  ChooseOption(12);
  pixels_[0]->setText(QString::number(width));
  TakeBox(0);
  pixels_[1]->setText(QString::number(height));
  TakeBox(1);
}

void PageSizeDialog::Ok() {
  PageEditorState& e = Editor();
  if (!e.CurrentPage) return;
  hide();
  const int before = e.CurrentPage->NumFormats();
  const int index = hy::AddPageSize(*e.CurrentPage, working_, option_ == 12, e.Geometry.area);
  if (index >= 1) {
    // The page counts as changed only if a format was really added; an index of a size it already
    // had just switches to that size.
    if (e.CurrentPage->NumFormats() != before) e.PageChangedFlag = true;
    // Set before the form rebuilds its format list, so that the new index is in place by then. An
    // index below 1 skips all of this and the dialog simply closes.
    e.PageSizeIndexSwitch = index;
    form_->InitFormatList();
  }
  accept();
}

// ---- Column selection ----

ColumnSelectionDialog::ColumnSelectionDialog(PageForm* form) : QDialog(form), form_(form) {
  setObjectName("PointList");
  setWindowTitle("Flexible List - Column Selection");
  auto* layout = new QGridLayout(this);
  chosen_ = new QListWidget(this);
  chosen_->setObjectName("Objects");
  unselected_ = new QListWidget(this);
  unselected_->setObjectName("Objects2");
  auto* move = new QPushButton("-->", this);
  move->setObjectName("btnMove");
  // The scroll bar beside the buttons moves the highlighted column: its value is that column's place.
  order_ = new QScrollBar(Qt::Vertical, this);
  order_->setObjectName("VScroll1");
  sort_label_ = new QLabel("Sort list by", this);
  sort_ = new QComboBox(this);
  sort_->setObjectName("cmbSortBy");
  auto* ok = new QPushButton("&OK", this);
  ok->setObjectName("btnInsert");
  auto* cancel = new QPushButton("&Cancel", this);
  cancel->setObjectName("btnCancel");
  // Only the unselected list has a caption; the chosen one is still named for screen readers.
  chosen_->setAccessibleName("Selected Items");
  layout->addWidget(new QLabel("Unselected Items", this), 0, 3);
  layout->addWidget(chosen_, 1, 0, 3, 1);
  layout->addWidget(order_, 1, 1, 3, 1);
  layout->addWidget(move, 2, 2);
  layout->addWidget(unselected_, 1, 3, 3, 1);
  layout->addWidget(sort_label_, 4, 0);
  layout->addWidget(sort_, 5, 0);
  layout->addWidget(ok, 5, 2);
  layout->addWidget(cancel, 5, 3);
  // The lists take the height; the arrow stays between them at mid height.
  layout->setRowStretch(1, 1);
  layout->setRowStretch(3, 1);
  resize(520, 420);
  // The button's text holds the direction: "-->" moves from the chosen list on the left to the
  // unselected one, anything else moves back. The same text is set in the focus handler below, so
  // the two must agree.
  connect(move, &QPushButton::clicked, this, [this, move] { MoveHighlighted(move->text() != "-->"); });
  // The arrow shows the direction of the list that has the focus (a click, a double-click's move,
  // Tab), so that it always moves the entry the user sees highlighted.
  connect(qApp, &QApplication::focusChanged, this, [this, move](QWidget*, QWidget* now) {
    // Pressing the button may give it the focus itself; that matches neither list, so the
    // direction stays.
    if (now == chosen_) move->setText("-->");
    else if (now == unselected_) move->setText("<--");
  });
  connect(chosen_, &QListWidget::itemClicked, this, [this] {
    UpdateOrderBar();
    chosen_->setFocus();
  });
  connect(unselected_, &QListWidget::itemClicked, this, [this] {
    UpdateOrderBar();
    unselected_->setFocus();
  });
  connect(chosen_, &QListWidget::currentRowChanged, this, [this] { UpdateOrderBar(); });
  connect(chosen_, &QListWidget::itemDoubleClicked, this, [this] { MoveHighlighted(false); });
  connect(unselected_, &QListWidget::itemDoubleClicked, this, [this] { MoveHighlighted(true); });
  connect(order_, &QScrollBar::valueChanged, this, [this](int place) { MoveChosenTo(place); });
  connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // "Unsorted" has id 0 and stays at index 0, which RemoveFromSort and the default sort choice
  // rely on.
  sort_->addItem("Unsorted", 0);
  auto f = CurrentFormat();
  auto o = f ? f->Object(Editor().SelectedObject) : nullptr;
  const PageObjectClass* t = o ? o->POClass() : nullptr;
  // Without a selected object of a known type both lists stay empty, and Ok then stops at its
  // message.
  if (!t) return;
  // Object type 27 takes its columns from the aspect table and has no sort choice; other types use
  // the point table.
  points_ = t->ObjectType() != 27;
  const std::vector<ListColumnRow>& table = points_ ? PointColumns() : AspectColumns();
  sort_label_->setVisible(points_);
  sort_->setVisible(points_);
  std::vector<bool> used(table.size(), false);
  int sort_choice = 0;
  // Slots 1 to 63 hold the columns in display order, with 0 for an unused slot. Slot 64 is kept
  // for the id of the sort column.
  for (int slot = 1; slot <= static_cast<int>(table.size()) && slot <= 63; ++slot) {
    const int id = o->PL_Columns(slot);
    // Table positions count from 1 and 0 means not found, so empty slots and unknown ids are both
    // skipped.
    const int p = points_ ? FindPointColumnIndex(id) : FindAspectColumnIndex(id);
    if (id == 0 || p == 0) continue;
    const ListColumnRow& row = table[static_cast<std::size_t>(p - 1)];
    auto* item = new QListWidgetItem(Q(row.Name), chosen_);
    item->setData(Qt::UserRole, row.ColumnId);
    used[static_cast<std::size_t>(p - 1)] = true;
    if (points_) {
      AddToSort(row.ColumnId);
      // AddToSort has just appended this column, so it is the last entry. With columns A and B and
      // slot 64 naming B, the entries are "Unsorted", A, B and the choice is 2.
      if (o->PL_Columns(64) == id) sort_choice = sort_->count() - 1;
    }
  }
  sort_->setCurrentIndex(sort_choice);
  for (std::size_t p = 0; p < table.size(); ++p) {
    if (used[p]) continue;
    auto* item = new QListWidgetItem(Q(table[p].Name), unselected_);
    item->setData(Qt::UserRole, table[p].ColumnId);
  }
  if (chosen_->count() > 0) chosen_->setCurrentRow(0);
  // Needed for an empty chosen list, where no row change comes to disable the bar.
  UpdateOrderBar();
}

void ColumnSelectionDialog::AddToSort(int id) {
  const int p = FindPointColumnIndex(id);
  if (p == 0) return;
  sort_->addItem(Q(PointColumns()[static_cast<std::size_t>(p - 1)].Name), id);
}

// The limit of 1 covers both an id that is not found (-1) and the "Unsorted" entry, which must
// stay.
void ColumnSelectionDialog::RemoveFromSort(int id) {
  const int found = sort_->findData(id);
  if (found < 1) return;
  // Falls back to "Unsorted" first; otherwise the combo box would choose a neighboring column by
  // itself.
  if (sort_->currentIndex() == found) sort_->setCurrentIndex(0);
  sort_->removeItem(found);
}

void ColumnSelectionDialog::MoveHighlighted(bool to_chosen) {
  QListWidget* from = to_chosen ? unselected_ : chosen_;
  QListWidget* to = to_chosen ? chosen_ : unselected_;
  const int row = from->currentRow();
  if (row < 0) return;
  // takeItem hands the item over to the caller, so it has to be added to the other list or it
  // would leak. Its id travels with it.
  QListWidgetItem* item = from->takeItem(row);
  const int id = item->data(Qt::UserRole).toInt();
  to->addItem(item);
  to->setCurrentItem(item);
  // The focus follows the entry, which also turns the arrow round: pressing the button again
  // brings the entry back.
  to->setFocus();
  UpdateOrderBar();
  if (points_) {
    if (to_chosen) {
      AddToSort(id);
    } else {
      RemoveFromSort(id);
    }
  }
}

void ColumnSelectionDialog::UpdateOrderBar() {
  // Signals are blocked because a change of range or value would otherwise reach MoveChosenTo and
  // reorder the columns.
  const QSignalBlocker quiet(order_);
  const int row = chosen_->currentRow();
  // The range is set before the value, since a scroll bar cuts values to its range. Five columns
  // give 0 to 4.
  order_->setRange(0, std::max(0, chosen_->count() - 1));
  order_->setEnabled(row >= 0);
  if (row >= 0) order_->setValue(row);
}

// Called when the user moves the bar. The place counts after the item is taken out: moving A in A
// B C D to place 2 gives B C A D. Taking it out changes the current row and so the bar; selecting
// the item at its new place sets the bar right again.
void ColumnSelectionDialog::MoveChosenTo(int place) {
  const int row = chosen_->currentRow();
  if (row < 0 || place == row || place < 0 || place >= chosen_->count()) return;
  QListWidgetItem* item = chosen_->takeItem(row);
  chosen_->insertItem(place, item);
  chosen_->setCurrentRow(place);
}

void ColumnSelectionDialog::Ok() {
  if (chosen_->count() == 0) {
    ShowEditorMessage("You must have at least one selected item.", kMbIconStop, "No Items Selected");
    return;
  }
  PageEditorState& e = Editor();
  auto f = CurrentFormat();
  auto o = f ? f->Object(e.SelectedObject) : nullptr;
  if (!o) return;
  // All slots are cleared first, so a shorter selection leaves no old columns behind. Three chosen
  // columns fill slots 1 to 3, and 4 to 63 stay 0.
  for (int slot = 1; slot <= 64; ++slot) o->SetPL_Columns(slot, 0);
  for (int i = 0; i < chosen_->count() && i < 63; ++i) {
    o->SetPL_Columns(i + 1, static_cast<std::uint8_t>(chosen_->item(i)->data(Qt::UserRole).toInt()));
  }
  // "Unsorted" stores 0. For aspect columns the slot keeps the 0 from the clearing above.
  if (points_) o->SetPL_Columns(64, static_cast<std::uint8_t>(sort_->currentData().toInt()));
  float w = 0, h = 0;
  // The size depends on the columns, so it is worked out after they are stored. The lengths are
  // set next, before the object is passed on to be measured in pixels.
  NewObjectSize(*f, *o, o->YRatio(), w, h, e.Geometry.area);
  o->SetLength(1, w);
  o->SetLength(2, h);
  int pw = 0, ph = 0;
  GetTextObjectPixels(*f, *o, pw, ph, e.Geometry.area);
  // The ratio is height over width: 150 by 300 wide gives 0.5. The cast keeps this from being a
  // whole-number division, and a width of 0 leaves the old ratio in place.
  if (pw > 0) o->SetYRatio(static_cast<float>(ph) / pw);
  hide();
  form_->RefreshUI(true);
  accept();
}

}  // namespace hy
