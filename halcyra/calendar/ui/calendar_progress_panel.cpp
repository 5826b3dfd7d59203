#include "halcyra/calendar/ui/calendar_progress_panel.h"

#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "halcyra/calc/time_searches.h"

namespace hy {

CalendarProgressPanel::CalendarProgressPanel(QWidget* parent) : QDialog(parent) {
  setObjectName("frmDynProgress");
  setWindowTitle("Calendar Progress");
  auto* layout = new QVBoxLayout(this);
  bar_ = new QProgressBar;
  bar_->setObjectName("pnlFlood");
  bar_->setRange(0, 100);
  bar_->setMinimumWidth(360);
  cancel_ = new QPushButton("&Cancel");
  cancel_->setObjectName("btnCancel");
  layout->addWidget(bar_);
  layout->addWidget(cancel_, 0, Qt::AlignHCenter);
  connect(cancel_, &QPushButton::clicked, this, [] { CancelRequested() = true; });
}

void CalendarProgressPanel::SetFraction(double fraction) {
  bar_->setValue(static_cast<int>(std::floor(std::clamp(fraction, 0.0, 1.0) * 100.0)));
}

}  // namespace hy
