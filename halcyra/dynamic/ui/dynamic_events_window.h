#pragma once
// The event list of a dynamic report run from the Dynamic menu: the run's progress with Cancel,
// then the header and the found events in time order.
#include <QDialog>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace hy {

class DynamicEventsWindow : public QDialog {
  Q_OBJECT
 public:
  explicit DynamicEventsWindow(QWidget* parent = nullptr);
  // Runs the report request of kind 0 for the current chart and shows its lines. False when the
  // run was refused.
  bool Run();
  QListWidget* List() const { return list_; }
  QPushButton* CancelButton() const { return cancel_; }
  QLabel* Status() const { return status_; }
  QPlainTextEdit* Header() const { return header_; }

 private:
  void ShowLines();
  QPlainTextEdit* header_ = nullptr;
  QListWidget* list_ = nullptr;
  QLabel* status_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* close_ = nullptr;
};

// Fills the report request with the default selection for the current chart: one year of transits
// to the radix from the start of the current month, sign ingresses, stations and eclipses, at the
// natal place and zone.
void PrepareDefaultDynamicRequest();
// Dynamic > Transits & Progressions: the default request for the current chart in the window.
void ShowDynamicTransits(QWidget* parent);
// The one window of the run (nullptr before the first use).
DynamicEventsWindow* DynamicEventsWindowInstance();

}  // namespace hy
