#include "halcyra/foundation/ui/print_queue.h"

#include <algorithm>
#include <optional>
#include <QApplication>
#include <QPrinter>

#include <cctype>

#include "halcyra/foundation/print_routines.h"
#include "halcyra/foundation/ui/print_wait.h"

namespace hy {

namespace {
PrintQueueServices& Services() {
  static PrintQueueServices services;
  return services;
}
}  // namespace

void SetPrintQueueServices(PrintQueueServices services) { Services() = std::move(services); }

void QueueItemDynamic::CopyDynamicEntryParams() {
  if (Services().capture_dynamic) restore_ = Services().capture_dynamic();
}

void QueueItemDynamic::RestoreDynamicEntryParams(bool ephemeris) const {
  if (restore_) restore_(ephemeris);
}

std::string QueueItem::NiceJobString() const {
  std::string text = job_;
  const std::size_t slash = text.find_last_of("/\\");
  if (text.size() >= 13 && slash != std::string::npos && slash + 1 < text.size()) text = text.substr(slash + 1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    text[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
  }
  return text;
}

std::string QueueItem::StatusDescription(int item_number, int item_count) const {
  std::string text =
      "Item " + std::to_string(item_number) + " of " + std::to_string(item_count) + " : " + NiceJobString();
  if (charts_[2] != 0) {
    text += " - Charts " + std::to_string(charts_[1]);
    for (int k = 2; k <= kQueueChartCount; ++k) {
      if (charts_[static_cast<std::size_t>(k)] > 0) text += ", " + std::to_string(charts_[static_cast<std::size_t>(k)]);
    }
  } else {
    text += " - Chart " + std::to_string(charts_[1]);
  }
  return text;
}

void QueueItem::SetJobParams(const std::string& job, const QueueCharts& charts, std::int32_t pointer_value,
                             std::int16_t pointer_chart, int copies) {
  std::string text = job;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(text.begin());
  // Report and dynamic jobs are told by their lower-case word; a page job keeps its path as given,
  // since file names here are case-sensitive.
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool keyword = lower.rfind("report", 0) == 0 || lower == "transits" || lower == "progs" || lower == "ephemeris";
  job_ = keyword ? lower : text;
  charts_ = charts;
  charts_[0] = 0;
  pointer_value_ = pointer_value;
  pointer_chart_ = pointer_chart;
  copies_ = copies;
}

void QueueItem::CopyCurrentSettings() {
  if (Services().capture_settings) restore_settings_ = Services().capture_settings();
}

void QueueItem::AddDynamicParams() {
  dynamic_ = std::make_shared<QueueItemDynamic>();
  dynamic_->CopyDynamicEntryParams();
}

void QueueItem::RestoreGlobalSettings() const {
  if (restore_settings_) restore_settings_();
  if (dynamic_) dynamic_->RestoreDynamicEntryParams(IsEphemeris());
}

bool QueueItem::PrintQueueItem() const { return Services().print_item ? Services().print_item(*this) : true; }

// One sentence for every count, one item included, as the queue's questions have always read.
std::string PrintQueueClass::QueueDescription() const {
  return "There are " + std::to_string(total_copies_) + " items on the print queue.";
}

void PrintQueueClass::Clear(bool disable_menus) {
  jobs_.clear();
  total_copies_ = 0;
  if (disable_menus && Services().menus_changed) Services().menus_changed(false);
}

void PrintQueueClass::AddToQueue(const std::string& job, const QueueCharts& charts, std::int32_t pointer_value,
                                 std::int16_t pointer_chart, int copies, bool with_dynamic) {
  QueueItem item;
  item.SetJobParams(job, charts, pointer_value, pointer_chart, copies);
  item.CopyCurrentSettings();
  if (with_dynamic) item.AddDynamicParams();
  jobs_.push_back(std::move(item));
  total_copies_ += copies;
  if (Services().menus_changed) Services().menus_changed(true);
}

void PrintQueueClass::PrintAll() {
  printing_.Run([this] { PrintJobs(); });
}

void PrintQueueClass::PrintJobs() {
  if (jobs_.empty()) return;
  // The user's own settings, put back when the queue has printed.
  QueueItem own;
  own.CopyCurrentSettings();
  if (Services().capture_dynamic) own.AddDynamicParams();

  PrintWait& dialog = ThePrintWait();
  dialog.EnterQueueMode();
  const int total = total_copies_;
  int item_number = 1;
  std::size_t done_jobs = 0;
  int copies_left_of_current = -1;
  bool cancelled = false;
  // A printer set up to print to a file: each item of the run a file of its own.
  std::optional<PrintFileDocuments> run_files(std::in_place);
  for (std::size_t j = 0; j < jobs_.size() && !cancelled; ++j) {
    // A copy: a job queued between copies may move the queue's items.
    const QueueItem job = jobs_[j];
    job.RestoreGlobalSettings();
    const int copies = job.NumCopies();
    // Without a printer a job goes to a PDF file the user names, as a direct printout does, each
    // further copy to a file of its own beside it. A job whose file is not named stays on the queue
    // with the jobs after it.
    std::optional<PrintFileDocuments> job_files;
    bool to_pdf = false;
    int copy = 1;
    for (; copy <= copies; ++copy) {
      // The item shows before anything is asked for it or printed.
      dialog.SetMessage(job.StatusDescription(item_number, total));
      dialog.repaint();
      if (copy == 1 && !PrinterIsAvailable()) {
        std::string kind = job.NiceJobString();
        if (const std::size_t dot = kind.rfind('.'); dot != std::string::npos && dot > 0) kind.resize(dot);
        const std::string path = AskPdfPath(&dialog, kind);
        if (path.empty()) {
          cancelled = true;
          break;
        }
        ProgramPrinter().setOutputFormat(QPrinter::PdfFormat);
        ProgramPrinter().setOutputFileName(QString::fromStdString(path));
        to_pdf = true;
        job_files.emplace();
      }
      // To a file: the job's file and its copies beside it, or the run's file and its items.
      if (job_files) job_files->PointAt(copy);
      else run_files->PointAt(item_number);
      // False: the job's other copies are skipped and they count no item.
      if (!job.PrintQueueItem()) {
        copy = copies + 1;
        break;
      }
      ++item_number;
      QApplication::processEvents();
      if (dialog.QueueCancelRequested()) {
        cancelled = true;
        ++copy;
        break;
      }
    }
    job_files.reset();
    if (to_pdf) ProgramPrinter().setOutputFileName(QString());
    if (cancelled && copy <= copies) {
      copies_left_of_current = copies - copy + 1;
      done_jobs = j;
    } else {
      done_jobs = j + 1;
    }
  }
  run_files.reset();
  // What was printed leaves the queue; after a cancel the rest stays for a later run. A queue
  // cleared between copies holds no printed jobs any more.
  done_jobs = std::min(done_jobs, jobs_.size());
  std::vector<QueueItem> rest(jobs_.begin() + static_cast<std::ptrdiff_t>(done_jobs), jobs_.end());
  if (copies_left_of_current > 0 && !rest.empty()) {
    QueueItem& first = rest.front();
    first.SetJobParams(first.Job(), first.Charts(), first.PointerValue(), first.PointerChart(), copies_left_of_current);
  }
  jobs_ = std::move(rest);
  total_copies_ = 0;
  for (const QueueItem& item : jobs_) total_copies_ += item.NumCopies();
  if (jobs_.empty() && Services().menus_changed) Services().menus_changed(false);
  InfoBeepIfEnabled();
  dialog.LeaveQueueMode();
  own.RestoreGlobalSettings();
}

PrintQueueClass& PrintQueue() {
  static PrintQueueClass queue;
  return queue;
}

}  // namespace hy
