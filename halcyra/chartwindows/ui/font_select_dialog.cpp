#include "halcyra/chartwindows/ui/font_select_dialog.h"

#include <QFontDatabase>

#include <algorithm>
#include <cmath>

#include "halcyra/program/main_settings.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/wheel/font_manager.h"
#include "ui_font_select_dialog.h"

namespace hy {
namespace {

const char* const kSample =
    "abcdefghijklmnopqrstuvwxyz\nABCDEFGHIJKLMNOPQRSTUVWXYZ\n1234567890!@#$%^&*()_+-=~`[]{};:'/?><.,\\|";

void SelectByName(QListWidget* list, const std::string& name) {
  int chosen = 0;
  const QString wanted = QString::fromStdString(TrimBlanks(name));
  int found = -1;
  for (int i = 0; i < list->count(); ++i) {
    if (list->item(i)->text().trimmed().compare(wanted, Qt::CaseInsensitive) == 0) found = i;
  }
  // The stored defaults name the program's own fonts, which are no system families: the family
  // they are drawn with here is the one shown, so that Select keeps what the user sees. Any other
  // name that is not in the list selects the first entry.
  if (found < 0 && FontManagerClass::IsVeltraneFont(TrimBlanks(name), true)) {
    for (const QString& family : FontManagerClass::FamiliesFor(TrimBlanks(name))) {
      const QList<QListWidgetItem*> items = list->findItems(family, Qt::MatchFixedString);
      if (!items.isEmpty()) {
        found = list->row(items.last());
        break;
      }
    }
  }
  if (found >= 0) chosen = found;
  if (list->count() > 0) list->setCurrentRow(chosen);
}

}  // namespace

FontSelectDialog::FontSelectDialog(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::FontSelectDialog>()) {
  ui_->setupUi(this);
  for (int size = 6; size <= 14; ++size) ui_->cmbSize->addItem(QString::number(size));
  // A stored size outside 6..14 shows the smallest.
  int size = static_cast<int>(std::floor(MainSettings().RepFontSize));
  if (size < 6 || size > 14) size = 6;
  ui_->cmbSize->setCurrentIndex(size - 6);
  FillFontLists();
  connect(ui_->ScreenFontList, &QListWidget::currentRowChanged, this, [this] { ShowSample(false); });
  connect(ui_->PrinterFontList, &QListWidget::currentRowChanged, this, [this] { ShowSample(true); });
  connect(ui_->ScreenFontList, &QListWidget::itemDoubleClicked, this, &FontSelectDialog::Select);
  connect(ui_->PrinterFontList, &QListWidget::itemDoubleClicked, this, &FontSelectDialog::Select);
  connect(ui_->OKButton, &QPushButton::clicked, this, &FontSelectDialog::Select);
  connect(ui_->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  ShowSample(false);
  ShowSample(true);
}

FontSelectDialog::~FontSelectDialog() = default;

void FontSelectDialog::FillFontLists() {
  // Qt prints with the same font families the screen has.
  const QStringList families = QFontDatabase::families();
  ui_->ScreenFontList->addItems(families);
  SelectByName(ui_->ScreenFontList, FontManager().ScreenFont());
  ui_->PrinterFontList->addItems(families);
  SelectByName(ui_->PrinterFontList, FontManager().PrinterFont());
}

void FontSelectDialog::ShowSample(bool printer) {
  QListWidget* list = printer ? ui_->PrinterFontList : ui_->ScreenFontList;
  QLabel* sample = printer ? ui_->FontExample2 : ui_->FontExample;
  if (!list->currentItem()) {
    sample->clear();
    return;
  }
  QFont font(list->currentItem()->text());
  font.setPointSize(9);
  font.setItalic(false);
  sample->setFont(font);
  sample->setText(kSample);
}

void FontSelectDialog::Select() {
  // The settings keep the choice: Save Settings and the saving on exit write these names.
  if (QListWidgetItem* item = ui_->PrinterFontList->currentItem()) {
    FontManager().SetPrinterFont(item->text().trimmed().toStdString());
    MainSettings().PrinterFont = FontManager().PrinterFont();
  }
  const int size = ui_->cmbSize->currentText().toInt();
  MainSettings().RepFontSize = size;
  WriteIniString(kSecProduct, "RepFontSize", std::to_string(size));
  if (QListWidgetItem* item = ui_->ScreenFontList->currentItem()) {
    FontManager().SetScreenFont(item->text().trimmed().toStdString());
    MainSettings().ScreenFont = FontManager().ScreenFont();
  }
  accept();
}

void ShowFontSelectionDialog(QWidget* parent) {
  FontSelectDialog dialog(parent);
  dialog.exec();
}

}  // namespace hy
