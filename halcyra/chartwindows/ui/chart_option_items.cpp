/*
 * Fills a chart window's options menu and carries out what its items do. The Add functions create
 * actions in the caller's menu and connect them to switches, dialogs or callbacks; the page object
 * items are created hidden, and their pointers are kept in the caller's PageObjectItems so that a
 * later right click can show them. Both functions that fill that record must therefore run before
 * the right click handler. State that outlives a call sits in the program's display options, main
 * settings and selected page object, not in the menu.
 */
#include "halcyra/chartwindows/ui/chart_option_items.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <string>

#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/chartwindows/ui/aspect_highlight_dialog.h"
#include "halcyra/chartwindows/ui/font_select_dialog.h"
#include "halcyra/pagedraw/page_object_props.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/wheel/display_options.h"
#include "halcyra/wheel/grid_settings.h"
#include "halcyra/wheel/ui/grid_settings_dialog.h"

namespace hy {

void RefreshDisplaySwitchItem(QAction* item, int n) {
  DisplayOptionsClass::MenuItemState state{item->isChecked(), item->text().toStdString()};
  DisplayOptions().MenuUpdate(state, n);
  item->setChecked(state.checked);
  item->setText(QString::fromStdString(state.caption));
}

void ToggleDisplaySwitchItem(QAction* item, int n) {
  // The state starts from the switch, because Qt has already flipped a checkable action's mark by
  // the time triggered arrives.
  DisplayOptionsClass::MenuItemState state{DisplayOptions().GetParam(n), item->text().toStdString()};
  DisplayOptions().MenuToggle(state, n);
  // setChecked emits toggled but not triggered, so writing the mark back does not run this toggle
  // again.
  item->setChecked(state.checked);
  item->setText(QString::fromStdString(state.caption));
}

QMenu* AddDisplayOptionsMenu(QMenu* options, int switches) {
  QMenu* display = options->addMenu("D&isplay Options");
  display->setObjectName("DisplayOpt");
  const char* names[5] = {"PutPropOn", "PutHExpandOn", "AspLines", "AspGlyphs", "mnuNodalOpposition"};
  const char* captions[5] = {"&Proportional Houses Off", "House &Expansion Off", "&Aspect Lines Off",
                             "Aspect &Glyphs Off", "&Nodal Opposition Off"};
  // The clamp keeps the index inside the two five-entry arrays: 0 still gives one item, and 9
  // gives five.
  for (int n = 1; n <= std::clamp(switches, 1, 5); ++n) {
    QAction* a = display->addAction(captions[n - 1]);
    a->setObjectName(names[n - 1]);
    a->setCheckable(true);
    RefreshDisplaySwitchItem(a, n);
    QObject::connect(a, &QAction::triggered, a, [a, n] { ToggleDisplaySwitchItem(a, n); });
  }
  QObject::connect(options, &QMenu::aboutToShow, display, [display] {
    int n = 1;
    // Switch numbers come from position alone, so the submenu may hold nothing but the switch
    // items, in order from 1; a separator put in second place would be taken for switch 2.
    for (QAction* a : display->actions()) RefreshDisplaySwitchItem(a, n++);
  });
  return display;
}

void AddHighlightItem(QMenu* options, QWidget* owner) {
  QAction* highlight = options->addAction("Aspect &Highlighting && Filtering...");
  highlight->setObjectName("mnuAspectHighlighting");
  // With owner as the context object, Qt drops the connection when owner is destroyed, so the
  // lambda cannot run with a dangling pointer.
  QObject::connect(highlight, &QAction::triggered, owner, [owner] { ShowAspectHighlightDialog(owner); });
}

void AddSuperimpositionAndSchemeItems(QMenu* options, QWidget* owner, const std::function<void()>& redraw) {
  ChartWindowOpeners& openers = ChartWindowOpenerHooks();
  const std::pair<std::function<void(QWidget*)>*, std::pair<const char*, const char*>> items[] = {
      {&openers.Superimposition, {"Multiwheel &Superimposition...", "Super"}},
      {&openers.ColourScheme, {"Color Scheme...", "ColorsScheme"}}};
  for (const auto& [opener, item] : items) {
    // Tested once, while the menu is built: a dialog installed later gets no item in this menu.
    if (!*opener) continue;
    QAction* a = options->addAction(item.first);
    a->setObjectName(item.second);
    // The opener is captured as a pointer to the hook, so a click calls the function installed at
    // that moment; redraw is copied, since the caller's reference may be gone by then.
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

void AddObjectPropertiesItem(QMenu* options, PageObjectItems& items, QWidget* owner, const std::function<void()>& edit) {
  items.Properties = options->addAction("&Edit Object Properties...");
  items.Properties->setObjectName("mnuObjectProperties");
  items.Properties->setVisible(false);
  QObject::connect(items.Properties, &QAction::triggered, owner, edit);
  items.PropertiesSeparator = options->addSeparator();
  items.PropertiesSeparator->setObjectName("mnuObjectPropertiesSep");
  items.PropertiesSeparator->setVisible(false);
}

void AddGridSettingsItem(QMenu* options, PageObjectItems& items, QWidget* owner, const std::function<void()>& redraw) {
  items.GridSeparator = options->addSeparator();
  items.GridSeparator->setObjectName("SepBar21");
  items.GridSeparator->setVisible(false);
  items.GridSettings = options->addAction("&Grid Settings");
  items.GridSettings->setObjectName("mnuGridSettings");
  items.GridSettings->setVisible(false);
  QObject::connect(items.GridSettings, &QAction::triggered, owner, [owner, redraw] { RunGridSettings(owner, redraw); });
}

// Needs all four pointers in items set, as they are used without a null check.
int OfferPageObjectItems(const PageObjectItems& items, int entry, float x, float y) {
  std::string type_name;
  const int object = HitTestPageObject(entry, x, y, type_name);
  // On a hit at index 5 in entry 3 this stores {3, 5}; on a miss the entry becomes 0, so an
  // earlier selection does not linger.
  SelectedPageObject() = {object > 0 ? entry : 0, object};
  items.Properties->setVisible(object > 0);
  items.PropertiesSeparator->setVisible(object > 0);
  if (object > 0) items.Properties->setText(QString::fromStdString("Properties of " + type_name + "..."));
  // The name is that of the type tested last: only a hit names the object under the mouse.
  const bool half_grid = object > 0 && type_name == "Half Grid";
  items.GridSeparator->setVisible(half_grid);
  items.GridSettings->setVisible(half_grid);
  return object;
}

void RunGridSettings(QWidget* owner, const std::function<void()>& redraw) {
  MainSettingsRecord& m = MainSettings();
  GridAngleSettings grid{m.ShowAnglesInGrid ? 1 : 0, m.AngleInDMS, m.AngleBaseTo180};
  // Holds grid by reference, which is valid because the dialog using it is a local, modal one that
  // ends before grid does.
  auto keep = [&grid] {
    MainSettingsRecord& s = MainSettings();
    s.ShowAnglesInGrid = grid.ShowAnglesInGrid != 0;
    s.AngleInDMS = grid.AngleInDMS;
    s.AngleBaseTo180 = grid.AngleBaseTo180;
  };
  GridSettingsDialog dialog(grid, [keep, redraw] {
    // The settings are stored first, so that redraw runs with the new values already in place.
    keep();
    redraw();
  }, owner);
  dialog.exec();
  // Runs whatever exec returned, so closing the dialog does not restore the earlier settings.
  keep();
  if (GridSettingsSaved()) {
    // Cleared here so that a later run that saves nothing does not redraw on this run's flag.
    GridSettingsSaved() = false;
    redraw();
    DisplayOptions().UpdateForms();
  }
}

}  // namespace hy
