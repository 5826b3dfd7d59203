#include "halcyra/userfiles/ui/colour_editor.h"

#include <QColorDialog>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/pagedraw/device_style.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/display_options.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/glyph_set.h"
#include "halcyra/wheel/nakshatra_mgr.h"
#include "platform/file_io.h"

namespace hy {
namespace {

ColourAsker& Asker() {
  static ColourAsker asker;
  return asker;
}

QColor ToQColor(std::uint32_t c) { return QColor(c & 255, (c >> 8) & 255, (c >> 16) & 255); }
std::uint32_t FromQColor(const QColor& c) { return ColourRgb(c.red(), c.green(), c.blue()); }

}  // namespace

// The grid of items: item i (from 1) runs down the columns.
class ColourGrid : public QWidget {
 public:
  explicit ColourGrid(ColourEditor* editor) : QWidget(editor), editor_(editor) {
    setObjectName("picDisplay");
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(260, 220);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }

  int ItemAt(const QPoint& p) const {
    const int rows = editor_->Rows(), columns = editor_->Columns();
    if (p.x() < 0 || p.y() < 0 || p.x() >= width() || p.y() >= height()) return 0;
    const int column = columns * p.x() / std::max(1, width());
    const int row = rows * p.y() / std::max(1, height());
    const int item = rows * column + row + 1;
    return item >= 1 && item <= editor_->ItemCount() ? item : 0;
  }

  QRect CellOf(int item) const {
    const int rows = editor_->Rows(), columns = editor_->Columns();
    const int k = item - 1;
    const int cw = width() / std::max(1, columns), ch = height() / std::max(1, rows);
    return QRect((k / rows) * cw, (k % rows) * ch, cw, ch);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool reverse = editor_->reverse_;
    // The items are drawn as the program's pages draw them on this background (black turns white
    // on the reverse style's black), in colour whatever output was opened last; the device state
    // comes back afterwards.
    const std::uint32_t background = reverse ? 0x000000u : 0xFFFFFFu;
    struct ColourOutputOn {
      bool saved = PageOutput().ColourOutput;
      ColourOutputOn() { PageOutput().ColourOutput = true; }
      ~ColourOutputOn() { PageOutput().ColourOutput = saved; }
    } colour_output;
    auto device = [background](std::uint32_t c) { return ToQColor(DeviceColor(c, background)); };
    painter.fillRect(rect(), ToQColor(background));
    const bool nakshatra = editor_->kind_ == 4 || editor_->kind_ == 5;
    const bool fill = editor_->kind_ == 1 || editor_->kind_ == 5;
    const int size = editor_->GlyphPointSize();
    painter.setFont(nakshatra ? NakshatraFont(NakshatraMgr().Font(), size) : GlyphFont(size, true));
    for (int i = 1; i <= editor_->ItemCount(); ++i) {
      const QRect cell = CellOf(i);
      const QColor colour = device(editor_->Colour(i));
      if (fill) {
        painter.fillRect(cell.adjusted(4, 4, -4, -4), colour);
        painter.setPen(device(0x000000u));
      } else {
        painter.setPen(colour);
      }
      painter.drawText(cell, Qt::AlignCenter, editor_->glyphs_[static_cast<std::size_t>(i)]);
    }
    const int selected = editor_->SelectedItem();
    if (selected >= 1 && selected <= editor_->ItemCount()) {
      painter.setBrush(Qt::NoBrush);
      painter.setPen(QPen(reverse ? Qt::white : Qt::black, 3));
      painter.drawRect(CellOf(selected).adjusted(2, 2, -3, -3));
    }
  }

  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    pressed_ = ItemAt(event->position().toPoint());
    if (pressed_) editor_->Select(pressed_);
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton || !pressed_) return;
    const int over = ItemAt(event->position().toPoint());
    if (over && over != editor_->SelectedItem()) editor_->DropOn(over);
    pressed_ = 0;
  }

  void keyPressEvent(QKeyEvent* event) override {
    switch (event->key()) {
      case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
        editor_->MoveSelection(event->key());
        return;
      default:
        QWidget::keyPressEvent(event);
    }
  }

 private:
  ColourEditor* editor_;
  int pressed_ = 0;
};

ColourEditor::ColourEditor(int kind, const std::string& path, const std::string& name, QWidget* parent)
    : QDialog(parent), path_(path), kind_(std::clamp(kind, 0, 5)) {
  setObjectName("ColorEdit");
  setWindowTitle("Edit Colors");
  auto* outer = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  grid_ = new ColourGrid(this);
  left->addWidget(grid_, 1);
  outer->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  // "File Name" on the left of the name box, "Item Name" above the item's name.
  auto* file_row = new QHBoxLayout;
  file_row->addWidget(new QLabel("File Name", this));
  file_name_ = new QLineEdit(QString::fromStdString(name), this);
  file_name_->setObjectName("FileName");
  file_name_->setReadOnly(true);
  file_row->addWidget(file_name_, 1);
  right->addLayout(file_row);
  right->addWidget(new QLabel("Item Name", this));
  name_label_ = new QLabel(this);
  name_label_->setObjectName("lblName");
  name_label_->setFrameShape(QFrame::StyledPanel);
  name_label_->setMinimumWidth(150);
  right->addWidget(name_label_);
  auto* colour = new QPushButton("Color...", this);
  colour->setObjectName("btnColor");
  colour->setAutoDefault(false);
  right->addWidget(colour);
  auto* style = new QGroupBox("Video Style", this);
  style->setObjectName("Frame3D1");
  auto* style_layout = new QVBoxLayout(style);
  normal_ = new QRadioButton("&Normal", style);
  normal_->setObjectName("OptionNormal");
  reverse_button_ = new QRadioButton("&Reverse", style);
  reverse_button_->setObjectName("OptionReverse");
  normal_->setChecked(true);
  style_layout->addWidget(normal_);
  style_layout->addWidget(reverse_button_);
  right->addWidget(style);
  right->addStretch(1);
  auto* save = new QPushButton("&Save", this);
  save->setObjectName("OKButton");
  save->setDefault(true);
  auto* cancel = new QPushButton("&Cancel", this);
  cancel->setObjectName("CancelButton");
  cancel->setAutoDefault(false);
  right->addWidget(save);
  right->addWidget(cancel);
  outer->addLayout(right);

  connect(colour, &QPushButton::clicked, this, &ColourEditor::ChooseColour);
  connect(save, &QPushButton::clicked, this, [this] {
    if (Save()) accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(reverse_button_, &QRadioButton::toggled, this, &ColourEditor::SetReverse);

  LoadItems(kind_);
  if (!loaded_) {
    ShowMessage("Unable to read color file " + AsciiLower(path_), kMbIconStop, "Error");
    return;
  }
  resize(ItemCount() > 36 ? 620 : 520, 420);
  Select(1);
  grid_->setFocus();
}

void ColourEditor::LoadItems(int kind) {
  const ColourFileKindInfo info = ColourFileKindOf(kind);
  int count = kind == 0 ? 13 : info.count;
  colours_.assign(static_cast<std::size_t>(count) + 1, 0);
  glyphs_.assign(static_cast<std::size_t>(count) + 1, QString());
  names_.assign(static_cast<std::size_t>(count) + 1, std::string());
  const AspectSet& set = AspectTables().Active;
  for (int i = 1; i <= count; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    switch (kind) {
      case 0:
      case 1:
        glyphs_[k] = GlyphText(Glyphs().Sign(i));
        names_[k] = i <= 12 ? SignNames()[k - 1] : "Retrograde";
        break;
      case 2:
        glyphs_[k] = GlyphText(Glyphs().Point(i));
        names_[k] = PointName(i);
        break;
      case 3: {
        // Items 25 and 26 are the set's last two aspects, whatever its count.
        int position = i;
        if (i >= 25) position = set.Count() - (26 - i);
        if (const AspectDefinition* a = set.At(position)) {
          glyphs_[k] = a->Glyph ? GlyphCodeText(a->Glyph) : QString::fromStdString(TrimBlanks(a->Abbrev));
          names_[k] = TrimBlanks(a->Name);
        }
        break;
      }
      default:
        glyphs_[k] = NakshatraGlyphText(NakshatraMgr().Font(), NakshatraMgr().Code(i));
        names_[k] = NakshatraMgr().Name(i);
        break;
    }
  }
  bool failed = false;
  ReadColourFile(path_, colours_.data(), count, failed);
  loaded_ = !failed;
}

int ColourEditor::Columns() const { return std::max(1, static_cast<int>(std::sqrt(static_cast<double>(ItemCount())))); }
int ColourEditor::Rows() const { return (ItemCount() - 1) / Columns() + 1; }

void ColourEditor::Select(int item) {
  selected_ = std::clamp(item, 1, std::max(1, ItemCount()));
  name_label_->setText(QString::fromStdString(ItemName(selected_)));
  grid_->update();
}

void ColourEditor::MoveSelection(int key) {
  const int rows = Rows();
  int item = selected_;
  if (key == Qt::Key_Left && item >= rows) item -= rows;
  else if (key == Qt::Key_Up) item -= 1;
  else if (key == Qt::Key_Right && item <= ItemCount() - rows) item += rows;
  else if (key == Qt::Key_Down) item += 1;
  Select(item);
}

void ColourEditor::DropOn(int item) {
  if (item < 1 || item > ItemCount() || item == selected_) return;
  colours_[static_cast<std::size_t>(item)] = colours_[static_cast<std::size_t>(selected_)];
  Select(item);
}

void ColourEditor::SetColour(int item, std::uint32_t colour) {
  if (item < 1 || item > ItemCount()) return;
  colours_[static_cast<std::size_t>(item)] = colour;
  grid_->update();
}

void ColourEditor::ChooseColour() {
  std::uint32_t colour = Colour(selected_);
  const std::string title = "Select Color of " + ItemName(selected_);
  bool ok = false;
  if (Asker()) {
    ok = Asker()(this, colour, title);
  } else {
    const QColor chosen = QColorDialog::getColor(ToQColor(colour), this, QString::fromStdString(title));
    ok = chosen.isValid();
    if (ok) colour = FromQColor(chosen);
  }
  if (ok) SetColour(selected_, colour);
}

bool ColourEditor::Save() {
  // The colours replace the start of the file; what lies beyond them (a sign file's fourteenth
  // colour) stays as it was.
  QFile in(QString::fromStdString(path_));
  std::string bytes;
  if (in.open(QIODevice::ReadOnly)) bytes = in.readAll().toStdString();
  in.close();
  const std::size_t needed = static_cast<std::size_t>(ItemCount()) * 4;
  if (bytes.size() < needed) bytes.resize(needed, '\0');
  for (int i = 1; i <= ItemCount(); ++i) {
    const std::uint32_t c = Colour(i);
    for (int b = 0; b < 4; ++b) bytes[static_cast<std::size_t>((i - 1) * 4 + b)] = static_cast<char>((c >> (8 * b)) & 255);
  }
  QFile::setPermissions(QString::fromStdString(path_), QFile::permissions(QString::fromStdString(path_)) |
                                                           QFileDevice::WriteOwner);
  std::string error;
  if (!WriteFileAtomically(path_, bytes, &error)) {
    ShowMessage("An error occurred whilst saving colors to file: \r\n\r\n" + error, kMbIconStop, "Save Error");
    return false;
  }
  // The wheels draw with the tables: the current files are read again and the windows redraw.
  LoadColourFiles();
  DisplayOptions().UpdateForms();
  return true;
}

void ColourEditor::SetReverse(bool reverse) {
  reverse_ = reverse;
  grid_->update();
}

void SetColourAsker(ColourAsker asker) { Asker() = std::move(asker); }

void EditColourFile(QWidget* parent, int kind, const std::string& path, const std::string& name) {
  ColourFileKind() = kind;
  ColourEditor editor(kind, path, name, parent);
  if (editor.Loaded()) editor.exec();
}

bool CreateColourFile(QWidget* parent, int kind, const std::string& path, const std::string& name) {
  ColourFileKind() = kind;
  if (!WriteBlankColourFile(path, kind)) return false;
  EditColourFile(parent, kind, path, name);
  return true;
}

}  // namespace hy
