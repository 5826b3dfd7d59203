/*
 * Makes ephemeris tables from the choices in a generator dialog and shows, exports and prints them
 * in a viewer window. Start stores the dialog's settings, checks them and runs GenerateEphemeris
 * on the interface thread; the run's hooks hand the growing table to the viewer and let events in,
 * so a click on Stop or a close reaches the run as a flag it reads back. The viewer's running
 * state ties the two together: while it is set the table is shown but not kept, and once it is
 * cleared the final table is stored for export and printing. Both windows are single instances,
 * created on first use.
 */
#include "halcyra/calendar/ui/ephemeris_windows.h"
#include "halcyra/foundation/ui/window_lifetime.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextLayout>
#include <QUrl>
#include <QVBoxLayout>

#include "halcyra/foundation/ui/file_dialogs.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/entry/radius_search.h"
#include "halcyra/entry/ui/time_zone_dialog.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/ui/print_wait.h"
#include "halcyra/foundation/ui/url_opener.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/foundation/ui/screen_fit.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "platform/ui/entry_keys.h"

namespace hy {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
// Trims blanks at both ends, which Q does not, so text read from a field through S never carries
// outer spaces into the settings or the parsers.
std::string S(const QString& s) { return s.trimmed().toStdString(); }

// Table text as drawn: positions come as UTF-8 text, point glyphs and motion marks as one-byte glyph
// codes; each part is turned into what the glyph fonts draw. Header cells keep their line breaks.
QString CellText(const std::string& cell) {
  QString out;
  const auto* b = reinterpret_cast<const unsigned char*>(cell.data());
  const std::size_t n = cell.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char c = b[i];
    // A lead byte counts as UTF-8 only when its continuation bytes all follow inside the cell;
    // otherwise the byte falls through to the glyph codes. So C2 B0 gives one degree sign, while
    // E5 followed by the digit 1 is glyph code E5 and then the digit.
    std::size_t len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 1;
    bool utf8 = len > 1 && i + len <= n;
    for (std::size_t k = 1; utf8 && k < len; ++k) utf8 = (b[i + k] & 0xC0) == 0x80;
    if (utf8) {
      out += QString::fromUtf8(cell.data() + i, static_cast<qsizetype>(len));
      i += len;
    } else if (c >= 127) {
      // 127 belongs to the glyph codes too, so plain characters end at 126.
      out += GlyphCodeText(c);
      ++i;
    } else {
      // A carriage return breaks the line as a line feed does, once for the pair of them.
      if (c != '\r') out += QChar(c);
      else if (i + 1 == n || b[i + 1] != '\n') out += QChar('\n');
      ++i;
    }
  }
  return out;
}

// The height of a cell's lines as the grid draws them: a line of glyphs takes the height of the
// symbol font that draws it, which is taller than a line of the text font. The grid's drawing
// takes a line for the last that fits when one more line of the same height would not (it then
// ends it with an ellipsis and draws nothing below), so after each line but the last there must be
// room for a line as high as that one.
int TextLinesHeight(const QString& text, const QFont& font) {
  std::vector<qreal> lines;
  for (const QString& part : text.split('\n')) {
    // A blank stands in for an empty part, so an empty header line is measured like a line of
    // text.
    QTextLayout layout(part.isEmpty() ? QString(" ") : part, font);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      // Far wider than a cell's text, so a part is not wrapped and gives one height, as in the
      // grid, where word wrap is off.
      line.setLineWidth(100000);
      lines.push_back(line.height());
    }
    layout.endLayout();
  }
  qreal height = 0, needed = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    height += lines[i];
    // Lines of 20 and 14 need 40: after the first the height is 20 and another 20 must fit, which
    // is more than the sum of 34. In the order 14 and 20 the check after the first asks for 28,
    // and the sum of 34 decides.
    needed = std::max(needed, i + 1 < lines.size() ? height + lines[i] : height);
  }
  return static_cast<int>(std::ceil(needed));
}

// Ordinary text first, the symbol fonts behind it for the glyphs.
QFont TableFont(double point_size) {
  // A size of 0 or less keeps the application font's own size, which is what the grid asks for;
  // printing passes a real size.
  QFont font = QApplication::font();
  if (point_size > 0) font.setPointSizeF(point_size);
  QStringList families{font.family()};
  families += GlyphFontFamilies();
  font.setFamilies(families);
  return font;
}

std::string VersionText() { return "v" + QCoreApplication::applicationVersion().toStdString(); }

}  // namespace

// ---- Viewer -------------------------------------------------------------------------------------

EphemerisViewer::EphemerisViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("frmEphVw");
  setWindowTitle("View Ephemeris");
  auto* layout = new QVBoxLayout(this);
  grid_ = new QTableWidget(this);
  grid_->setObjectName("Grid1");
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setFont(TableFont(0));
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->hide();
  grid_->setWordWrap(false);
  layout->addWidget(grid_, 1);
  auto* row = new QHBoxLayout;
  completed_ = new QProgressBar(this);
  completed_->setObjectName("Completed");
  completed_->setRange(0, 100);
  completed_->hide();
  row->addWidget(completed_, 1);
  row->addStretch();
  dump_ = new QPushButton("&Export...", this);
  dump_->setObjectName("btnDump");
  print_ = new QPushButton("&Print", this);
  print_->setObjectName("PrintButton");
  quit_ = new QPushButton("&Quit", this);
  quit_->setObjectName("QuitButton");
  row->addWidget(dump_);
  row->addWidget(print_);
  row->addWidget(quit_);
  layout->addLayout(row);
  connect(dump_, &QPushButton::clicked, this, [this] { ExportTo({}); });
  connect(print_, &QPushButton::clicked, this, [this] { Print(); });
  // During a run this button reads Stop and sets just the flag, so the window stays open with the
  // rows made so far. Without a run it closes the window. The flag stays set after that, which is
  // why Start clears it before a new run.
  connect(quit_, &QPushButton::clicked, this, [this] {
    stop_requested_ = true;
    if (!running_) close();
  });
  resize(760, 520);
  // The order matters: the default size comes first, a stored placement may replace it, and the
  // result is then fitted to the screen.
  RestoreWindowPlacement(this, "frmEphVw", 0);
  FitWindowToScreen(this);
}

// Called for the growing table during a run and once more for the final one. Rows already in the
// grid are taken to be unchanged, so a different table may be shown only after SetRunning(true)
// has emptied the grid.
void EphemerisViewer::ShowTable(const EphemerisTable& table) {
  // While the table grows only its new rows are added; the finished table is kept for export.
  if (!running_) table_ = table;
  const int rows = table.Rows(), cols = table.Columns();
  grid_->setUpdatesEnabled(false);
  grid_->setColumnCount(cols);
  // The last row shown before is made again along with the new ones: going from 41 rows to 60
  // fills rows 40 to 59. From an empty grid the start is row 0, the header.
  const int before = grid_->rowCount();
  grid_->setRowCount(rows);
  // Rows already shown keep their items; only the new ones are made.
  for (int r = std::max(0, before - 1); r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      auto* item = new QTableWidgetItem(CellText(table.Cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
      // Alignment codes are per column: 2 centres, 1 sets right and anything else left. The header
      // row is centred whatever its column says.
      const int align = r == 0 ? 2 : table.Alignment[static_cast<std::size_t>(c)];
      item->setTextAlignment(Qt::AlignVCenter | (align == 2 ? Qt::AlignHCenter : align == 1 ? Qt::AlignRight : Qt::AlignLeft));
      if (r == 0) {
        QFont bold = grid_->font();
        bold.setBold(true);
        item->setFont(bold);
      }
      // The grid takes ownership of the item and deletes the one it replaces, so remaking a row
      // leaks nothing.
      grid_->setItem(r, c, item);
    }
  }
  // The header row takes its tallest header as drawn: a point's glyph line, drawn in a symbol font,
  // is taller than a line of the grid's own font, and a row sized by that font cuts the kind's line.
  if (rows > 0) {
    // Three lines of the grid's font are the least height, even when the headers have fewer lines.
    int tallest = grid_->fontMetrics().height() * 3;
    for (int c = 0; c < cols; ++c) {
      if (const QTableWidgetItem* item = grid_->item(0, c)) tallest = std::max(tallest, TextLinesHeight(item->text(), item->font()));
    }
    grid_->setRowHeight(0, tallest + 6);
  }
  // Column widths only grow while the table is made.
  for (int c = 0; c < cols; ++c) {
    // Fitting to the contents can also narrow a column, which would make the grid jitter during a
    // run, so the earlier width is put back. A new column starts at the grid's default width and
    // therefore does not get narrower than that.
    const int before_width = grid_->columnWidth(c);
    grid_->resizeColumnToContents(c);
    if (grid_->columnWidth(c) < before_width) grid_->setColumnWidth(c, before_width);
  }
  grid_->setUpdatesEnabled(true);
}

// Brackets a run. Starting one empties the grid and the stored table and locks export and print;
// ending one unlocks them and carries out a close that was asked for meanwhile. The stop flag is
// left alone here, so the caller clears it.
void EphemerisViewer::SetRunning(bool running) {
  // Taken before running_ changes, so that a second SetRunning(false) does not count as the end of
  // a run.
  const bool ended = running_ && !running;
  running_ = running;
  quit_->setText(running ? "&Stop" : "&Quit");
  dump_->setEnabled(!running);
  print_->setEnabled(!running);
  completed_->setVisible(running);
  if (running) {
    completed_->setValue(0);
    grid_->clear();
    grid_->setRowCount(0);
    grid_->setColumnCount(0);
    table_ = EphemerisTable{};
  }
  // running_ is already false here, so this close passes the check in closeEvent that put the
  // first one off. The window is hidden, not deleted, and Start can go on using it.
  if (ended && close_pending_) {
    close_pending_ = false;
    close();
  }
}

void EphemerisViewer::SetProgress(int percent) { completed_->setValue(std::clamp(percent, 0, 100)); }

void EphemerisViewer::closeEvent(QCloseEvent* event) {
  // Closing while the table is made stops it; the window goes once the run has ended.
  stop_requested_ = true;
  if (running_) {
    close_pending_ = true;
    event->ignore();
    return;
  }
  // Reached only by a close that goes through, so a close put off during a run stores the
  // placement once, at the end.
  SaveWindowPlacement(this, "frmEphVw");
  event->accept();
}

// An empty path asks for the file, and a cancelled choice ends quietly. What is written is the
// stored table, not the grid's text, so the glyph codes are still in their original form. A CSV
// file is opened afterwards; other kinds are just written.
void EphemerisViewer::ExportTo(const std::string& chosen) {
  std::string path = chosen;
  if (path.empty()) {
    const QString name = Q(AskSaveFileName(this, "Select File to Export to...", FolderPath(kFolderReports), "Ephem.csv",
                                           "Excel Spreadsheet (*.csv);;ASCII Text (*.asc);;All files (*)"));
    if (name.isEmpty()) return;
    path = name.toStdString();
  }
  std::string error;
  if (!ExportEphemeris(table_, path, VersionText(), error)) {
    ShowMessage("Error during dump to file:\n\n" + error, 0, "Halcyra");
    return;
  }
  if (IsCsvExportPath(path)) OpenLocalFileOrSayWhere(path);
}

void EphemerisViewer::Print() { PrintEphemerisWithDialog(*this); }

// Prints the stored table in bands of columns when it is wider than the page, with column 0
// repeated in each band. False means either a declined page count, with cancelled set and error
// untouched, or a failure described in error. A table with nothing but its header row counts as
// empty.
bool EphemerisViewer::PrintEphem(QPrinter& printer, bool confirm, bool& cancelled, std::string& error) {
  cancelled = false;
  const int cols = table_.Columns(), rows = table_.Rows();
  if (cols == 0 || rows < 2) {
    error = "The table is empty.";
    return false;
  }
  QPainter painter;
  // The page count is asked before the document starts, so a declined printout leaves no file.
  QFont font = TableFont(MainSettings().RepFontSize > 0 ? MainSettings().RepFontSize : 10);
  const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
  // Measured against the printer, not the screen, so widths and line heights are in the same
  // pixels as the page rectangle and the drawing.
  const QFontMetricsF fm(font, &printer);
  const double line = fm.height();
  auto lines_of = [](const std::string& cell) {
    QStringList parts = CellText(cell).split('\n');
    return parts;
  };
  // Column widths measured on the printer: the widest cell and header line plus a blank, at least
  // "0000" beside column 0.
  std::vector<double> widths(static_cast<std::size_t>(cols), 0);
  for (int c = 0; c < cols; ++c) {
    double w = c == 0 ? 0 : fm.horizontalAdvance("0000");
    for (int r = 0; r < rows; ++r)
      for (const QString& part : lines_of(table_.Cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]))
        w = std::max(w, fm.horizontalAdvance(part + " "));
    widths[static_cast<std::size_t>(c)] = w;
  }
  // A band is the run of columns First to Last that is printed beside column 0. The bands get 98%
  // of the page width, which keeps the right-hand rule off the edge.
  const std::vector<EphemerisBand> bands = EphemerisBands(widths, page.width() * 0.98);
  const int lines_per_page = static_cast<int>(std::floor(page.height() / line));
  const int per_page = std::max(lines_per_page - 7, 1);
  const int data_rows = rows - 1;
  const int pages = EphemerisPageCount(bands, data_rows, lines_per_page);
  // One page is printed without asking. Later copies come with confirm false, so the question is
  // put once for a print job.
  if (confirm && pages >= 2 &&
      ShowMessage("This will generate approximately " + std::to_string(pages) +
                      " pages of output.\n\nDo you wish to proceed?",
                  kMbOkCancel | kMbIconQuestion, "Confirm to Proceed") != kIdOk) {
    cancelled = true;
    return false;
  }
  if (!painter.begin(&printer)) {
    error = "The printer could not be opened.";
    return false;
  }
  painter.setFont(font);
  painter.setPen(Qt::black);
  int page_number = 1;
  double y = 0;
  // Leaves y at two lines, one for the header and one blank. It reads page_number when called, so
  // the number must be raised first, after newPage.
  auto page_header = [&] {
    const QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    const QRectF band(0, 0, page.width(), line);
    painter.drawText(band, Qt::AlignLeft | Qt::AlignVCenter, date);
    painter.drawText(band, Qt::AlignHCenter | Qt::AlignVCenter, "Halcyra " + Q(VersionText()));
    painter.drawText(band, Qt::AlignRight | Qt::AlignVCenter, QString("Page %1").arg(page_number));
    y = line * 2;
  };
  // The left edge of a column within its band: column 0 stands at 0 and the band's columns follow
  // its width. With widths 50, 30, 30 and 40 and a band starting at column 2, column 3 begins at
  // 50 + 30 = 80.
  auto cell_x = [&](const EphemerisBand& band, int c) {
    double x = widths[0];
    if (c == 0) return 0.0;
    for (int k = band.First; k < c; ++k) x += widths[static_cast<std::size_t>(k)];
    return x;
  };
  // Draws one table row at y and moves y below it, so the rules above and below are drawn by the
  // caller before and after. The header is three lines high and a fourth line of its text is
  // dropped. Column 0 of a data row is centred in the first band and set left with a small indent
  // when repeated in later ones.
  auto draw_row = [&](const EphemerisBand& band, int r, bool first_band) {
    const bool header = r == 0;
    const double h = header ? line * 3 : line;
    std::vector<int> columns{0};
    for (int c = band.First; c <= band.Last; ++c) columns.push_back(c);
    // The row's left border; each cell then adds the rule at its own right side.
    painter.drawLine(QPointF(0, y), QPointF(0, y + h));
    for (int c : columns) {
      const double x = cell_x(band, c), w = widths[static_cast<std::size_t>(c)];
      const std::string& cell = table_.Cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      if (header) {
        const QStringList parts = lines_of(cell);
        for (int i = 0; i < std::min<int>(3, static_cast<int>(parts.size())); ++i)
          painter.drawText(QRectF(x, y + i * line, w, line), Qt::AlignHCenter | Qt::AlignVCenter, parts[i]);
      } else if (c == 0 && first_band) {
        painter.drawText(QRectF(x, y, w, line), Qt::AlignHCenter | Qt::AlignVCenter, CellText(cell));
      } else {
        painter.drawText(QRectF(x + w * 0.02, y, w, line), Qt::AlignLeft | Qt::AlignVCenter, CellText(cell));
      }
      painter.drawLine(QPointF(x + w, y), QPointF(x + w, y + h));
    }
    y += h;
  };
  page_header();
  for (std::size_t b = 0; b < bands.size(); ++b) {
    const EphemerisBand& band = bands[b];
    // A later band goes on below the one before it on the same page, after a blank line, if there
    // is room.
    if (b > 0) y += line;
    int r = 1;
    while (r <= data_rows) {
      // Room is needed for the three header lines and one data row; with less, the header would
      // stand alone at the foot of the page.
      if (y + line * 4 > page.height()) {
        printer.newPage();
        ++page_number;
        page_header();
      }
      painter.drawLine(QPointF(0, y), QPointF(band.Width, y));
      draw_row(band, 0, b == 0);
      painter.drawLine(QPointF(0, y), QPointF(band.Width, y));
      int in_part = 0;
      // A part ends at whichever comes first: the rows are used up, the part is full, or the page
      // has no room for another line. The last one applies when a band starts partway down a page.
      while (r <= data_rows && in_part < per_page && y + line <= page.height()) {
        draw_row(band, r, b == 0);
        ++r;
        ++in_part;
      }
      painter.drawLine(QPointF(0, y), QPointF(band.Width, y));
      // Rows left over go to a new page, where the outer loop repeats the column header. After a
      // band's last row no page is started, which lets the next band follow directly.
      if (r <= data_rows) {
        printer.newPage();
        ++page_number;
        page_header();
      }
    }
  }
  if (!painter.end()) {
    error = "The printout could not be finished.";
    return false;
  }
  return true;
}

// The print function holds a reference to the viewer, so the viewer must outlive the request's
// use.
void PrintEphemerisWithDialog(EphemerisViewer& viewer) {
  PrintRequest request("frmEphVw", "Print Ephemeris Listing", "Send listing to printer?");
  request.document_kind = "Ephemeris";
  request.print = [&viewer](QPrinter& printer, int copy) {
    bool cancelled = false;
    std::string error;
    // The page count is asked once, before the first copy.
    const bool ok = viewer.PrintEphem(printer, copy <= 1, cancelled, error);
    if (!ok && !cancelled)
      ShowMessage("The ephemeris was not printed: " + error, kMbIconExclamation, "Print Ephemeris Listing");
    // A declined page count also returns false but shows no message, since the user has just made
    // that choice.
    return ok;
  };
  ShowPrintDialog(&viewer, request);
}

// ---- Generator dialog ---------------------------------------------------------------------------

EphemerisGeneratorDialog::EphemerisGeneratorDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("frmEphGn");
  setWindowTitle("Ephemeris Generator");
  // Not modal, so the viewer's Stop button and the other windows stay usable while a table is
  // made.
  setModal(false);
  auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    return e;
  };
  auto* outer = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  columns->addLayout(left);
  columns->addLayout(right);
  outer->addLayout(columns);

  auto* period = new QGroupBox("Period of Ephemeris", this);
  auto* pg = new QGridLayout(period);
  start_date_ = edit("StartDate");
  start_time_ = edit("StartTime");
  end_date_ = edit("EndDate");
  end_time_ = edit("EndTime");
  // The least width is measured from a long sample text in the field's own font, so it follows the
  // user's font size.
  for (QLineEdit* e : {start_date_, end_date_}) e->setMinimumWidth(e->fontMetrics().horizontalAdvance("30 Sep 2026") + 16);
  for (QLineEdit* e : {start_time_, end_time_}) e->setMinimumWidth(e->fontMetrics().horizontalAdvance("12:00:00 pm") + 16);
  pg->addWidget(new QLabel("Start Date"), 0, 0);
  pg->addWidget(start_date_, 0, 1);
  pg->addWidget(new QLabel("Start Time"), 0, 2);
  pg->addWidget(start_time_, 0, 3);
  pg->addWidget(new QLabel("End Date"), 1, 0);
  pg->addWidget(end_date_, 1, 1);
  pg->addWidget(new QLabel("End Time"), 1, 2);
  pg->addWidget(end_time_, 1, 3);
  left->addWidget(period);

  auto* freq = new QGroupBox("Frequency of Entries", this);
  auto* fg = new QHBoxLayout(freq);
  frequency_ = edit("Frequency");
  frequency_->setText("1");
  units_ = new QComboBox(this);
  units_->setObjectName("cmbFreqUnits");
  // Settings stores the index in this list, so the order of the names is part of the stored
  // settings.
  for (const char* u : kEphemerisUnitNames) units_->addItem(u);
  fg->addWidget(new QLabel("Every"));
  fg->addWidget(frequency_);
  fg->addWidget(new QLabel("Units"));
  fg->addWidget(units_);
  left->addWidget(freq);

  auto* items = new QGroupBox("&Items To List", this);
  auto* ig = new QGridLayout(items);
  // Four boxes to a column: item 5 goes to row 1 of the second column. The index is also the
  // item's place in the settings' Items.
  for (int i = 0; i < 7; ++i) {
    items_[i] = new QCheckBox(kEphemerisItemNames[i], this);
    items_[i]->setObjectName(QString("CheckItem%1").arg(i));
    ig->addWidget(items_[i], i % 4, i / 4);
  }
  left->addWidget(items);

  auto* pts = new QGroupBox("&Points To List", this);
  auto* ptg = new QGridLayout(pts);
  points_ = edit("txtPoints");
  extras_ = edit("txtExtras");
  ptg->addWidget(new QLabel("Transiting Chart Points"), 0, 0);
  ptg->addWidget(points_, 0, 1);
  ptg->addWidget(new QLabel("Extra Points"), 1, 0);
  ptg->addWidget(extras_, 1, 1);
  left->addWidget(pts);
  // A click into either box opens the file choice for its kind of points file.
  points_->installEventFilter(this);
  extras_->installEventFilter(this);

  // Two choices in a box of their own. The box is the parent of both buttons, and buttons with one
  // parent exclude each other, so the four pairs stay independent. The first choice is checked
  // until Load sets the stored one.
  auto pair = [this](const char* caption, const char* a, const char* b, QRadioButton*& ra, QRadioButton*& rb) {
    auto* box = new QGroupBox(caption, this);
    auto* l = new QHBoxLayout(box);
    ra = new QRadioButton(a, box);
    rb = new QRadioButton(b, box);
    ra->setChecked(true);
    l->addWidget(ra);
    l->addWidget(rb);
    return box;
  };
  right->addWidget(pair("Coordinates", "&Geocentric", "&Heliocentric", geo_, helio_));
  auto* zone_box = new QGroupBox("Ephemeris Time Zone", this);
  auto* zg = new QHBoxLayout(zone_box);
  zone_ = edit("TimezoneEntry");
  zone_->setText("GMT +0:00");
  zone_->setMinimumWidth(zone_->fontMetrics().horizontalAdvance("ACDT -10:30") + 16);
  auto* zone_button = new QPushButton("&Zone", this);
  zone_button->setObjectName("btnZone");
  zg->addWidget(new QLabel("Time Zone"));
  zg->addWidget(zone_);
  zg->addWidget(zone_button);
  right->addWidget(zone_box);
  connect(zone_button, &QPushButton::clicked, this, [this] { OpenTimeZoneDialog(this, S(zone_->text())); });
  auto* zodiac_box = new QGroupBox("&Zodiac", this);
  auto* zl = new QHBoxLayout(zodiac_box);
  zodiac_ = new QComboBox(this);
  zodiac_->setObjectName("cmbZodiac");
  // Codes run from 1 while the list counts from 0, so code 1 is index 0, and the settings hold the
  // index. The program's table of names comes first, with the built-in name where its entry is
  // empty.
  for (int code = 1; code <= 10; ++code) {
    std::string name = ProgramTables().ZodiacNames[static_cast<std::size_t>(code)];
    if (name.empty()) name = std::string(ZodiacName(code));
    zodiac_->addItem(Q(name));
  }
  zl->addWidget(zodiac_);
  right->addWidget(zodiac_box);
  right->addWidget(pair("Lunar Node", "&True Node", "&Mean Node", true_node_, mean_node_));
  right->addWidget(pair("Precision", "Mi&nutes of Arc", "Se&conds of Arc", minutes_, seconds_));
  right->addWidget(pair("&Notation", "Zodiacal", "Decimal Degs", zodiacal_, decimal_));
  right->addStretch();

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* quit = new QPushButton("&Quit", this);
  quit->setObjectName("btnQuit");
  start_ = new QPushButton("&Start", this);
  start_->setObjectName("btnView");
  start_->setDefault(true);
  buttons->addWidget(quit);
  buttons->addWidget(start_);
  outer->addLayout(buttons);
  connect(quit, &QPushButton::clicked, this, &QDialog::close);
  connect(start_, &QPushButton::clicked, this, [this] { Start(); });

  // Dates, times and the zone are checked at each leave of the field; a bad entry keeps the focus.
  for (QLineEdit* date : {start_date_, end_date_})
    FieldLeave::Check(date, {}, [date] {
      // The day, month and year have no starting value and are used only after a successful parse.
      // A date that reads is rewritten in the standard form; a bad one stays as typed so that it
      // can be corrected.
      std::int16_t d, m, y, cal = 0;
      bool failed = false;
      ParseDate(S(date->text()), d, m, y, failed, cal, true, 1, 0);
      if (!failed) date->setText(Q(FormatDate(d, m, y, 0, false)));
      return !failed;
    });
  for (QLineEdit* time : {start_time_, end_time_})
    FieldLeave::Check(time, {}, [time] {
      std::int16_t h, m, s;
      bool failed = false;
      ParseTime(S(time->text()), h, m, s, failed, true);
      if (!failed) time->setText(Q(FormatTime(h, m, s, false, false, false)));
      return !failed;
    });
  // The zone is rewritten whether or not it reads.
  FieldLeave::Check(zone_, {}, [this] {
    float hours = 0;
    std::string abbreviation;
    bool failed = false;
    ParseZone(S(zone_->text()), hours, abbreviation, failed, true);
    // The trim removes the blank left in front when there is no abbreviation.
    zone_->setText(Q(abbreviation + " " + FormatZoneOffset(hours)).trimmed());
    return !failed;
  });
  // Comes last because it writes into the fields and buttons made above.
  Load();
}

// Puts the stored settings into the controls, the counterpart of Settings(). A setting added to
// one must be added to the other, or it is lost between two openings of the dialog.
void EphemerisGeneratorDialog::Load() {
  const QDate today = QDate::currentDate();
  const EphemerisSettings s = LoadEphemerisSettings(today.month(), today.year());
  start_date_->setText(Q(s.Date1));
  end_date_->setText(Q(s.Date2));
  start_time_->setText(Q(s.Time1));
  end_time_->setText(Q(s.Time2));
  zone_->setText(Q(s.TimeZone));
  points_->setText(Q(s.Points));
  extras_->setText(Q(s.Extras));
  frequency_->setText(QString::number(s.Every, 'g', 10));
  units_->setCurrentIndex(s.Units);
  zodiac_->setCurrentIndex(s.Zodiac);
  (s.Geocentric ? geo_ : helio_)->setChecked(true);
  (s.TrueNode ? true_node_ : mean_node_)->setChecked(true);
  (s.SecondsOfArc ? seconds_ : minutes_)->setChecked(true);
  (s.DecimalDegrees ? decimal_ : zodiacal_)->setChecked(true);
  for (int i = 0; i < 7; ++i) items_[i]->setChecked(s.Items[static_cast<std::size_t>(i)]);
}

// Reads the controls as they stand, with no check; Start leaves that to CheckEphemerisSettings.
EphemerisSettings EphemerisGeneratorDialog::Settings() const {
  EphemerisSettings s;
  s.Date1 = S(start_date_->text());
  s.Date2 = S(end_date_->text());
  s.Time1 = S(start_time_->text());
  s.Time2 = S(end_time_->text());
  s.TimeZone = S(zone_->text());
  s.Points = S(points_->text());
  s.Extras = S(extras_->text());
  s.Every = LeadingNumber(frequency_->text().toStdString());
  s.Units = units_->currentIndex();
  s.Zodiac = zodiac_->currentIndex();
  s.Geocentric = geo_->isChecked();
  s.TrueNode = true_node_->isChecked();
  s.SecondsOfArc = seconds_->isChecked();
  s.DecimalDegrees = decimal_->isChecked();
  for (int i = 0; i < 7; ++i) s.Items[static_cast<std::size_t>(i)] = items_[i]->isChecked();
  return s;
}

// The file list takes the box's present name and leaves its result in CurrentFile(), not in a
// return value. An empty name leaves the box as it was.
void EphemerisGeneratorDialog::ChoosePoints(QLineEdit* box, int sub_kind) {
  const std::string kept = S(box->text());
  SetupFileList(kFileKindPoints, kept, sub_kind, "");
  const std::string chosen = S(Q(CurrentFile().name));
  if (!chosen.empty()) box->setText(Q(chosen));
}

void EphemerisGeneratorDialog::Start() {
  // One table at a time: a second Start while one is made is refused.
  if (running_) return;
  // Stored before the check, so a refused period is also what the dialog shows when it is next
  // restored.
  const EphemerisSettings settings = Settings();
  SaveEphemerisSettings(settings);
  // A refused period leaves the viewer as it is: where it stands, shown or not, with its table.
  if (!CheckEphemerisSettings(settings)) return;
  // The default place serves unless the main window has a selected chart in a valid slot; then
  // that chart's longitude and used latitude replace it. Each step must succeed, so a selection
  // without a usable chart keeps the default.
  EphemerisPlace place;
  place.Longitude = DriverOptions().DefaultPlace.Longitude;
  place.Latitude = DriverOptions().DefaultPlace.Latitude;
  if (MainWindowBase* main = MainMenu(); main && main->GetChartSelCount() > 0) {
    int id = 0;
    if (main->GetChartIndex(id)) {
      const int slot = GetChartSlot(id);
      if (IsValidSlot(slot)) {
        place.Longitude = ChartTable(slot).Record.Details.Longitude;
        place.Latitude = ChartTable(slot).LatitudeUsed;
      }
    }
  }
  EphemerisViewer& viewer = EphemerisView();
  // Set before the run because its hooks process events: another Start could arrive in the middle
  // of this one.
  running_ = true;
  start_->setEnabled(false);
  // A stop flag left by an earlier Quit or close would end the new run at its first yield.
  viewer.ClearStop();
  viewer.SetRunning(true);
  if (viewer.isMinimized()) viewer.showNormal();
  viewer.show();
  viewer.raise();
  EphemerisTable table;
  EphemerisRunHooks hooks;
  // The number of rows last drawn, so that progress without new rows does not fill the grid again.
  std::size_t shown = 0;
  hooks.Started = [&viewer](const EphemerisTable& t) { viewer.ShowTable(t); };
  // The rows so far and the progress are shown ten times a second: shown every tenth row, the
  // growing grid measured its columns again each time and a year's table took half a second.
  QElapsedTimer since_shown;
  since_shown.start();
  // Runs inside GenerateEphemeris and reads the table being filled. Within 100 ms of the last
  // display it just reports the stop flag. True asks the run to end.
  hooks.Yield = [&](int percent) {
    if (since_shown.elapsed() < 100) return viewer.StopRequested();
    viewer.SetProgress(percent);
    if (table.Cells.size() != shown) {
      viewer.ShowTable(table);
      shown = table.Cells.size();
    }
    // Clicks on Stop, closes and repaints are handled here, so a stop takes effect at the next
    // such turn, about a tenth of a second at most plus the time of a step.
    QCoreApplication::processEvents();
    // Restarted after the drawing, so its time does not count towards the next 100 ms and a slow
    // grid cannot take up the whole run.
    since_shown.start();
    return viewer.StopRequested();
  };
  const EphemerisOutcome outcome = GenerateEphemeris(settings, place, table, hooks);
  // Must come before the last ShowTable, which keeps the table for export and printing only when
  // no run is on. It may also close the viewer, if that was asked for during the run.
  viewer.SetRunning(false);
  if (outcome != EphemerisOutcome::kInvalid) viewer.ShowTable(table);
  viewer.ClearStop();
  running_ = false;
  start_->setEnabled(true);
  // Starting the run emptied the viewer, so an invalid outcome with no rows would leave a blank
  // window standing.
  if (outcome == EphemerisOutcome::kInvalid && table.Cells.empty() && viewer.Table().Cells.empty()) viewer.hide();
}

// Acts on the release of the left button and then passes the event on, so the box still gets its
// normal click. The two boxes differ in the sub-kind of points file they offer.
bool EphemerisGeneratorDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (watched == points_) ChoosePoints(points_, 2);
    if (watched == extras_) ChoosePoints(extras_, 5);
  }
  return QDialog::eventFilter(watched, event);
}

void EphemerisGeneratorDialog::closeEvent(QCloseEvent* event) {
  // The viewer puts its own close off until the run has ended, so both windows go. Start is still
  // on the stack at this point and finishes normally, because closing does not delete this dialog.
  if (running_) EphemerisView().close();  // asks the run to stop
  event->accept();
}

// The main window is the parent and may delete the dialog; the QPointer then turns null and the
// next call makes a new one. For the same reason the delete registered for release does nothing
// when the dialog is already gone.
EphemerisGeneratorDialog& EphemerisGenerator() {
  static QPointer<EphemerisGeneratorDialog> dialog;
  if (!dialog) {
    dialog = new EphemerisGeneratorDialog(MainMenu());
    ReleaseWithRun([] { delete dialog.data(); });
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
  }
  return *dialog;
}

// Held like the generator, so the viewer keeps its table and place when closed and is shown again
// by the next Start.
EphemerisViewer& EphemerisView() {
  static QPointer<EphemerisViewer> viewer;
  if (!viewer) {
    viewer = new EphemerisViewer(MainMenu());
    ReleaseWithRun([] { delete viewer.data(); });
  }
  return *viewer;
}

void ShowEphemerisGenerator(QWidget*) {
  // A dialog closed by Quit was put away: it comes back with the stored settings, and what was
  // changed without Start is gone.
  EphemerisGeneratorDialog& dialog = EphemerisGenerator();
  // A dialog still on screen keeps what has been typed and is only brought forward.
  if (!dialog.isVisible()) dialog.Restore();
  ShowAndActivate(&dialog);
}

}  // namespace hy
