#include "halcyra/chartwindows/ui/chart_option_items.h"

#include <QAction>
#include <QMenu>

#include "halcyra/chartwindows/ui/aspect_highlight_dialog.h"
#include "halcyra/chartwindows/ui/font_select_dialog.h"
#include "halcyra/wheel/display_options.h"

namespace hy {

QMenu* AddDisplayOptionsMenu(QMenu* options) {
  QMenu* display = options->addMenu("D&isplay Options");
  display->setObjectName("DisplayOpt");
  const char* names[5] = {"PutPropOn", "PutHExpandOn", "AspLines", "AspGlyphs", "mnuNodalOpposition"};
  // The check mark alone shows a switch's state.
  const char* captions[5] = {"&Proportional Houses", "House &Expansion", "&Aspect Lines", "Aspect &Glyphs",
                             "&Nodal Opposition"};
  for (int n = 1; n <= 5; ++n) {
    QAction* a = display->addAction(captions[n - 1]);
    a->setObjectName(names[n - 1]);
    a->setCheckable(true);
    QObject::connect(a, &QAction::triggered, a, [a, n] {
      DisplayOptionsClass::MenuItemState item{!a->isChecked(), a->text().toStdString()};
      DisplayOptions().MenuToggle(item, n);
      a->setChecked(item.checked);
      a->setText(QString::fromStdString(item.caption));
    });
  }
  QObject::connect(options, &QMenu::aboutToShow, display, [display] {
    int n = 1;
    for (QAction* a : display->actions()) {
      DisplayOptionsClass::MenuItemState item{a->isChecked(), a->text().toStdString()};
      DisplayOptions().MenuUpdate(item, n++);
      a->setChecked(item.checked);
      a->setText(QString::fromStdString(item.caption));
    }
  });
  return display;
}

void AddHighlightItem(QMenu* options, QWidget* owner) {
  QAction* highlight = options->addAction("Aspect &Highlighting && Filtering...");
  highlight->setObjectName("mnuAspectHighlighting");
  QObject::connect(highlight, &QAction::triggered, owner, [owner] { ShowAspectHighlightDialog(owner); });
}

void AddFontsItem(QMenu* options, QWidget* owner) {
  // Fonts take o: F is the Files submenu's access letter in the same menu.
  QAction* fonts = options->addAction("F&onts...");
  fonts->setObjectName("Fonts");
  QObject::connect(fonts, &QAction::triggered, owner, [owner] {
    ShowFontSelectionDialog(owner);
    DisplayOptions().UpdateForms();
  });
}

}  // namespace hy
