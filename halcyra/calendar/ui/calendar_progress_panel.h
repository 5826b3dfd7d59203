#pragma once
// "Calendar Progress": the progress of the events' calculation for a calendar view, with Cancel.
#include <QDialog>

class QProgressBar;
class QPushButton;

namespace hy {

class CalendarProgressPanel : public QDialog {
  Q_OBJECT

 public:
  explicit CalendarProgressPanel(QWidget* parent = nullptr);
  // Percent = whole part of fraction x 100, the fraction at most 1.
  void SetFraction(double fraction);
  QProgressBar* Bar() const { return bar_; }
  QPushButton* CancelButton() const { return cancel_; }

 protected:
  // Escape and the title bar's close button ask for the stop as Cancel does; the panel stays up
  // until the calculation ends and takes it down.
  void reject() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QProgressBar* bar_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

// The one panel while a calendar calculation runs (nullptr otherwise).
CalendarProgressPanel* CalendarProgressPanelInstance();

}  // namespace hy
