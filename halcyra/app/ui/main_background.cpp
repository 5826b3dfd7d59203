/*
 * Draws a colour and a picture behind a widget's children by filtering that widget's events, and
 * lets a pop-up menu change them. The menu handlers write the main settings and then ask the
 * surface to repaint; the next paint event reads the picture and the tile choice from the settings
 * again, so no second copy is kept here. Functions installed through SetBackgroundChoosers take
 * the place of the colour and file dialogs.
 */
#include "halcyra/app/ui/main_background.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "halcyra/program/main_settings.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/ui/file_dialogs.h"

namespace hy {
namespace {

// A static inside a function is made at the first call, so the choosers exist whenever they are
// first set or asked for.
BackgroundChoosers& Choosers() {
  static BackgroundChoosers choosers;
  return choosers;
}

bool AskColour(QWidget* parent, QColor& colour) {
  if (Choosers().colour) return Choosers().colour(parent, colour);
  const QColor chosen = QColorDialog::getColor(colour, parent, "Select Background Color");
  if (!chosen.isValid()) return false;
  colour = chosen;
  return true;
}

bool AskPicture(QWidget* parent, std::string& path) {
  if (Choosers().picture) return Choosers().picture(parent, path);
  // With no picture yet the dialog starts in the program's own data folder.
  std::string start = path.empty() ? FolderPath(kFolderProgram) : path;
  // The dialog works on a copy, so a cancelled choice leaves the caller's path as it was.
  if (!SelectBackgroundGraphic(parent, start, true)) return false;
  path = start;
  return true;
}

}  // namespace

void SetBackgroundChoosers(BackgroundChoosers choosers) { Choosers() = std::move(choosers); }

QColor BackgroundColourOf(int stored) {
  if (stored < 0) return QColor();  // a system colour: the palette's own
  // Red is the lowest byte: 0xFF8040 gives red 64, green 128 and blue 255, and StoredColourOf puts
  // them back into the same number.
  return QColor(stored & 0xFF, (stored >> 8) & 0xFF, (stored >> 16) & 0xFF);
}

// The result lies between 0 and 0xFFFFFF, so it can't be taken for a negative system colour code.
// Alpha is dropped.
int StoredColourOf(const QColor& colour) { return colour.red() + colour.green() * 256 + colour.blue() * 65536; }

MainBackground::MainBackground(QWidget* surface) : QObject(surface), surface_(surface) {
  popup_ = new QMenu(surface);
  popup_->setObjectName("Popup1");
  QAction* graphic = popup_->addAction("&Background Graphic...");
  graphic->setObjectName("Popup1BackGraphic");
  QAction* colour = popup_->addAction("Background &Color...");
  colour->setObjectName("Popup1BackColor");
  QAction* clear = popup_->addAction("&Clear Graphic");
  clear->setObjectName("Popup1ClearGraphic");
  popup_->addSeparator();
  QAction* tile = popup_->addAction("&Tile");
  tile->setObjectName("Popup1Tile0");
  QAction* stretch = popup_->addAction("&Stretch");
  stretch->setObjectName("Popup1Tile1");
  for (QAction* a : {tile, stretch}) a->setCheckable(true);
  connect(graphic, &QAction::triggered, this, &MainBackground::ChooseGraphic);
  connect(colour, &QAction::triggered, this, &MainBackground::ChooseColour);
  connect(clear, &QAction::triggered, this, &MainBackground::ClearGraphic);
  connect(tile, &QAction::triggered, this, [this] { SetTile(true); });
  connect(stretch, &QAction::triggered, this, [this] { SetTile(false); });
  // UpdateChecks finds the two items by object name, so the names must be set before this call.
  UpdateChecks();
  surface_->installEventFilter(this);
}

void MainBackground::SetMainColors() {
  int& stored = MainSettings().MainBackColor;
  // The reference changes the setting itself, so white picked in ChooseColour also ends up as the
  // system face colour.
  if (stored == 0xFFFFFF) stored = kSystemFaceColour;
  const QColor colour = BackgroundColourOf(stored);
  QPalette palette = surface_->palette();
  // The application's palette is asked, since the surface's own may still hold a colour chosen
  // earlier.
  palette.setColor(QPalette::Window, colour.isValid() ? colour : QApplication::palette().color(QPalette::Window));
  surface_->setPalette(palette);
  surface_->setAutoFillBackground(true);
  surface_->update();
}

void MainBackground::ChooseGraphic() {
  std::string path = MainSettings().MainBackGraphicFile;
  if (path.empty()) path = FolderPath(kFolderProgram);
  if (!AskPicture(surface_, path)) return;
  MainSettings().MainBackGraphicFile = path;
  surface_->update();
}

void MainBackground::ChooseColour() {
  QColor colour = BackgroundColourOf(MainSettings().MainBackColor);
  if (!colour.isValid()) colour = Qt::white;
  if (!AskColour(surface_, colour)) return;
  MainSettings().MainBackColor = StoredColourOf(colour);
  SetMainColors();
}

void MainBackground::ClearGraphic() {
  MainSettings().MainBackGraphicFile.clear();
  surface_->update();
}

void MainBackground::SetTile(bool tile) {
  MainSettings().TileBackGraphic = tile ? -1 : 0;
  // Clicking a ticked checkable item unticks it; setting both ticks from the stored value puts
  // that right.
  UpdateChecks();
  surface_->update();
}

void MainBackground::UpdateChecks() {
  const bool tile = MainSettings().TileBackGraphic != 0;
  popup_->findChild<QAction*>("Popup1Tile0")->setChecked(tile);
  popup_->findChild<QAction*>("Popup1Tile1")->setChecked(!tile);
}

void MainBackground::Paint() {
  const std::string& file = MainSettings().MainBackGraphicFile;
  if (file.empty() || !QFileInfo(QString::fromStdString(file)).isFile()) return;
  // A picture that cannot be read leaves the plain colour.
  const QPixmap picture(QString::fromStdString(file));
  if (picture.isNull()) return;
  // Qt lets a widget be painted only while its paint event is being delivered, so Paint must be
  // called from the filter and not directly.
  QPainter p(surface_);
  if (MainSettings().TileBackGraphic != 0) {
    p.drawTiledPixmap(surface_->rect(), picture);
  } else {
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(surface_->rect(), picture);
  }
}

bool MainBackground::eventFilter(QObject* watched, QEvent* event) {
  if (watched == surface_ && event->type() == QEvent::Paint) {
    Paint();
    // Passing the event on lets the surface's own painting follow, on top of the picture.
    return false;
  }
  if (watched == surface_ && event->type() == QEvent::ContextMenu) {
    UpdateChecks();
    popup_->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace hy
