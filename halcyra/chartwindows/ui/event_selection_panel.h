#pragma once
// "Event Selection": the life events of one chart, one line each; the chosen event goes back to the
// opener (at once through Apply for the animation window, after OK for the subsidiary-chart
// dialog). Edit opens the life-events editor and stores the edited events with the chart.
#include <QDialog>

#include <functional>
#include <memory>
#include <string>

#include "halcyra/calc/chart_record.h"

namespace Ui {
class EventSelectionPanel;
}

namespace hy {

// The chosen event (1-based; 0 none), kept from one opening to the next.
int& EventIndex();

class EventSelectionPanel : public QDialog {
  Q_OBJECT

 public:
  // The panel for the events of the chart in `slot`; `on_apply` (may be empty) receives each
  // applied event number, for an opener that follows the choice at once.
  EventSelectionPanel(int slot, std::function<void(int)> on_apply, QWidget* parent = nullptr);
  ~EventSelectionPanel() override;

  void SetChartName(const std::string& name);
  void Apply();
  void Select();
  void EditEvents();
  const EventList& Events() const { return events_; }

  // How Edit edits the list (tests replace it): true when the user saved a changed list.
  using EventEditor = std::function<bool(QWidget*, const std::string& chart_name, EventList& events)>;
  static void SetEventEditor(EventEditor editor);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FillEventSelList(int select_index);
  void UpdateButtons();
  // What every repaint of the panel sets: Auto apply and Transparent are offered exactly when Apply
  // is, and Auto apply offered is ticked (a user's untick lasts until the panel is repainted).
  void ShowOfferedChoices();

  std::unique_ptr<Ui::EventSelectionPanel> ui_;
  int slot_ = 0;  // the chart's slot, for every Edit of this panel
  EventList events_;
  std::string chart_name_;
  std::function<void(int)> on_apply_;
};

// Opens the panel modally for a chart slot. Returns true when the user chose an event with OK
// (EventIndex holds it).
bool RunEventSelection(QWidget* parent, int slot, std::function<void(int)> on_apply);

}  // namespace hy
