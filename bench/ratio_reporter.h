#pragma once
// The console reporter, keeping each benchmark's time per iteration (and its counters) so that a
// benchmark program can print, after the run, the ratios its goals are stated in.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace hy::bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Wall time per iteration, or processor time when `cpu_time`.
  explicit RatioReporter(bool cpu_time = false) : cpu_time_(cpu_time) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      // Keyed by the benchmark's function name, without the options its full name carries.
      const std::string& name = run.run_name.function_name;
      const double total = cpu_time_ ? run.cpu_accumulated_time : run.real_accumulated_time;
      seconds[name] = total / static_cast<double>(run.iterations);
      for (const auto& [counter, value] : run.counters) counters[name][counter] = value.value;
    }
  }

  std::map<std::string, double> seconds;
  std::map<std::string, std::map<std::string, double>> counters;

 private:
  bool cpu_time_;
};

}  // namespace hy::bench
