#include "halcyra/chartwindows/ui/chart_option_items.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/chartwindows/ui/aspect_highlight_dialog.h"
#include "halcyra/chartwindows/ui/font_select_dialog.h"
#include "halcyra/wheel/display_options.h"

namespace hy {

void RefreshDisplaySwitchItem(QAction* item, int n) {
  DisplayOptionsClass::MenuItemState state{item->isChecked(), item->text().toStdString()};
  DisplayOptions().MenuUpdate(state, n);
  item->setChecked(state.checked);
  item->setText(QString::fromStdString(state.caption));
}

void ToggleDisplaySwitchItem(QAction* item, int n) {
  DisplayOptionsClass::MenuItemState state{DisplayOptions().GetParam(n), item->text().toStdString()};
  DisplayOptions().MenuToggle(state, n);
  item->setChecked(state.checked);
  item->setText(QString::fromStdString(state.caption));
}

QMenu* AddDisplayOptionsMenu(QMenu* options, int switches) {
  QMenu* display = options->addMenu("D&isplay Options");
  display->setObjectName("DisplayOpt");
  const char* names[5] = {"PutPropOn", "PutHExpandOn", "AspLines", "AspGlyphs", "mnuNodalOpposition"};
  const char* captions[5] = {"&Proportional Houses Off", "House &Expansion Off", "&Aspect Lines Off",
                             "Aspect &Glyphs Off", "&Nodal Opposition Off"};
  for (int n = 1; n <= std::clamp(switches, 1, 5); ++n) {
    QAction* a = display->addAction(captions[n - 1]);
    a->setObjectName(names[n - 1]);
    a->setCheckable(true);
    RefreshDisplaySwitchItem(a, n);
    QObject::connect(a, &QAction::triggered, a, [a, n] { ToggleDisplaySwitchItem(a, n); });
  }
  QObject::connect(options, &QMenu::aboutToShow, display, [display] {
    int n = 1;
    for (QAction* a : display->actions()) RefreshDisplaySwitchItem(a, n++);
  });
  return display;
}

void AddHighlightItem(QMenu* options, QWidget* owner) {
  QAction* highlight = options->addAction("Aspect &Highlighting && Filtering...");
  highlight->setObjectName("mnuAspectHighlighting");
  QObject::connect(highlight, &QAction::triggered, owner, [owner] { ShowAspectHighlightDialog(owner); });
}

void AddSuperimpositionAndSchemeItems(QMenu* options, QWidget* owner, const std::function<void()>& redraw) {
  ChartWindowOpeners& openers = ChartWindowOpenerHooks();
  const std::pair<std::function<void(QWidget*)>*, std::pair<const char*, const char*>> items[] = {
      {&openers.Superimposition, {"Multiwheel &Superimposition...", "Super"}},
      {&openers.ColourScheme, {"Color Scheme...", "ColorsScheme"}}};
  for (const auto& [opener, item] : items) {
    if (!*opener) continue;
    QAction* a = options->addAction(item.first);
    a->setObjectName(item.second);
    QObject::connect(a, &QAction::triggered, owner, [opener, owner, redraw] {
      (*opener)(owner);
      redraw();
    });
  }
}

void AddFontsItem(QMenu* options, QWidget* owner) {
  QAction* fonts = options->addAction("&Fonts...");
  fonts->setObjectName("Fonts");
  QObject::connect(fonts, &QAction::triggered, owner, [owner] {
    ShowFontSelectionDialog(owner);
    DisplayOptions().UpdateForms();
  });
}

}  // namespace hy
