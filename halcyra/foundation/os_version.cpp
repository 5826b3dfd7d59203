/*
 * Reads the kernel release with uname, takes its first three numbers and gives them out either as
 * plain integers or inside a name line with Qt's product name. Both ways go through
 * ReleaseNumbers, whose result has three entries for any input, so callers index it without
 * checking.
 */
#include "halcyra/foundation/os_version.h"

#include <sys/utsname.h>

#include <QString>
#include <QSysInfo>

#include <cstdlib>
#include <vector>

namespace hy {
namespace {

// The leading numbers of a kernel release ("6.1.0-18-amd64" gives 6, 1, 0); missing ones are 0.
std::vector<int> ReleaseNumbers(const std::string& release) {
  std::vector<int> numbers;
  std::size_t i = 0;
  while (numbers.size() < 3 && i < release.size() && release[i] >= '0' && release[i] <= '9') {
    int value = 0;
    while (i < release.size() && release[i] >= '0' && release[i] <= '9') {
      value = value * 10 + (release[i] - '0');
      // The cap keeps the next step at 999999 or less, so a long run of digits cannot overflow
      // int.
      if (value > 99999) value = 99999;
      ++i;
    }
    numbers.push_back(value);
    // Anything but a point ends the scan: in "6.1.0-18-amd64" the '-' after 0 stops it before 18.
    if (i < release.size() && release[i] == '.') ++i;
    else break;
  }
  numbers.resize(3, 0);
  return numbers;
}

std::string KernelRelease() {
  struct utsname names {};
  // A failed call gives an empty release, which ReleaseNumbers turns into 0, 0, 0.
  return uname(&names) == 0 ? std::string(names.release) : std::string();
}

}  // namespace

void GetWindowsVersion(int& platform, int& major, int& minor) {
  const std::vector<int> numbers = ReleaseNumbers(KernelRelease());
  platform = 2;
  major = numbers[0];
  minor = numbers[1];
}

std::string WindowsVersionNameOf(const std::string& system_name, bool is_64_bit, const std::string& kernel_release) {
  const std::vector<int> n = ReleaseNumbers(kernel_release);
  std::string name = system_name.empty() ? "Unknown" : system_name;
  if (is_64_bit) name += " 64-bit";
  return name + "; Linux v" + std::to_string(n[0]) + "." + std::to_string(n[1]) + "." + std::to_string(n[2]);
}

std::string GetWindowsVersionName() {
  const QString arch = QSysInfo::currentCpuArchitecture();
  // WordSize is that of the build, so the processor name is checked too: a 32-bit build on
  // "x86_64" still counts as 64-bit.
  const bool is_64_bit = QSysInfo::WordSize == 64 || arch.contains("64");
  return WindowsVersionNameOf(QSysInfo::prettyProductName().toStdString(), is_64_bit, KernelRelease());
}

}  // namespace hy
