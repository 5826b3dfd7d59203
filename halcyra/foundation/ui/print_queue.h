#pragma once
// The print queue: printouts collected to be sent to the printer later in one run. Each job keeps
// the settings its printout depends on, captured when it is queued and put back just before it
// prints, so that settings changed in between do not change it; the user's own settings are in
// force again afterwards. The queue lives in memory only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "halcyra/foundation/ui/one_run_at_a_time.h"

namespace hy {

class QueueItem;

// What the queue needs of the program: capturing the settings (the result puts them back),
// capturing the dynamic selection dialog (the result puts it back; true: an ephemeris job),
// printing one copy of a job (false: skip its remaining copies) and the state of the main
// window's queue menu entries. The program installs them at start-up.
struct PrintQueueServices {
  std::function<std::function<void()>()> capture_settings;
  std::function<std::function<void(bool ephemeris)>()> capture_dynamic;
  std::function<bool(const QueueItem& item)> print_item;
  std::function<void(bool enabled)> menus_changed;
};
void SetPrintQueueServices(PrintQueueServices services);

inline constexpr int kQueueChartCount = 12;
using QueueCharts = std::array<std::int16_t, kQueueChartCount + 1>;  // entries 1..12, 0 = none

// "Dynamic snapshot" of a job: the dynamic selection dialog as it was when the job was queued.
class QueueItemDynamic {
 public:
  void CopyDynamicEntryParams();
  void RestoreDynamicEntryParams(bool ephemeris) const;

 private:
  std::function<void(bool)> restore_;
};

class QueueItem {
 public:
  int NumCopies() const { return copies_; }
  // The job text for display: a page file's name without folder, capital first letter.
  std::string NiceJobString() const;
  // "Item n of m : " + the job and its charts.
  std::string StatusDescription(int item_number, int item_count) const;
  void SetJobParams(const std::string& job, const QueueCharts& charts, std::int32_t pointer_value,
                    std::int16_t pointer_chart, int copies);
  void CopyCurrentSettings();
  void AddDynamicParams();
  void RestoreGlobalSettings() const;
  bool PrintQueueItem() const;

  const std::string& Job() const { return job_; }
  const QueueCharts& Charts() const { return charts_; }
  std::int32_t PointerValue() const { return pointer_value_; }
  std::int16_t PointerChart() const { return pointer_chart_; }
  bool HasDynamicSnapshot() const { return dynamic_ != nullptr; }
  bool IsEphemeris() const { return job_ == "ephemeris"; }

 private:
  int copies_ = 0;
  std::string job_;
  QueueCharts charts_{};
  std::int32_t pointer_value_ = 0;
  std::int16_t pointer_chart_ = 0;
  std::function<void()> restore_settings_;
  std::shared_ptr<QueueItemDynamic> dynamic_;
};

class PrintQueueClass {
 public:
  int QueueSize() const { return total_copies_; }
  std::string QueueDescription() const;
  void Clear(bool disable_menus);
  void AddToQueue(const std::string& job, const QueueCharts& charts, std::int32_t pointer_value,
                  std::int16_t pointer_chart, int copies, bool with_dynamic);
  // Prints every job, each copy after the other, in the print dialog's queue mode; "&Cancel"
  // stops after the copy being printed and the jobs not printed stay on the queue. The queue is
  // printed once at a time: asked for again while it prints (other windows answer between
  // copies), it prints what is left after the running one ends.
  void PrintAll();

  int JobCount() const { return static_cast<int>(jobs_.size()); }
  const QueueItem& Job(int n) const { return jobs_[static_cast<std::size_t>(n - 1)]; }

 private:
  void PrintJobs();
  std::vector<QueueItem> jobs_;
  int total_copies_ = 0;
  OneRunAtATime printing_;
};

// The program-wide print queue.
PrintQueueClass& PrintQueue();

}  // namespace hy
