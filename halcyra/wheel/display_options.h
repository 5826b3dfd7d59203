#pragma once
// The five wheel display switches: proportional houses, house expansion, aspect lines, aspect glyphs
// on the lines and the opposition of the lunar nodes. Windows show them as checked menu items whose
// captions end in " On" or " Off".
#include <functional>
#include <string>

namespace hy {

class DisplayOptionsClass {
 public:
  bool ProportionalHouses() const { return switches_[1]; }
  bool HouseExpansion() const { return switches_[2]; }
  bool AspectLines() const { return switches_[3]; }
  bool AspectGlyphs() const { return switches_[4]; }
  bool NodalOpposition() const { return switches_[5]; }

  // Asks the windows that show charts to redraw (the installed refresher).
  void UpdateForms();
  void ReadINISettings(const std::string& file);
  void SaveINISettings(const std::string& file) const;
  bool GetParam(int n) const { return n >= 1 && n <= 5 && switches_[n]; }
  // Stores switch n (1..5); redraws only when the value changed.
  void SetParam(int n, bool value);
  // A menu item's check mark and caption, as the windows hand them in.
  struct MenuItemState {
    bool checked = false;
    std::string caption;
  };
  void MenuToggle(MenuItemState& item, int n);
  void MenuUpdate(MenuItemState& item, int n) const;
  // The caption with its " On"/" Off" ending matching the check mark.
  static std::string SetOnOffCaption(const std::string& caption, bool checked);

  // The windows that redraw on UpdateForms, in this order: 1 the main window (always), 2 the chart
  // view, 3 the animation window, 4 the report window (each redraws only while it is visible;
  // the window's own refresher checks that). An empty function removes a window.
  void SetRefresher(int window, std::function<void()> refresher);
  // Called with the switch number after each actual change (the settings record follows it).
  void SetChangeListener(std::function<void(int, bool)> listener) { listener_ = std::move(listener); }

 private:
  bool switches_[6] = {false, false, false, false, false, false};
  std::function<void()> refreshers_[5];
  std::function<void(int, bool)> listener_;
};

DisplayOptionsClass& DisplayOptions();
void ResetDisplayOptions();

}  // namespace hy
