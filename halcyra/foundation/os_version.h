#pragma once
// The operating system's name and version, for the About window and the support report, and its
// version numbers for the code that behaves by them.
#include <string>

namespace hy {

// The system's version numbers: platform 2 (a current multi-user system, as every system this
// program runs on counts) and the kernel's major and minor release numbers.
void GetWindowsVersion(int& platform, int& major, int& minor);

// "<system name>[ 64-bit]; Linux v<major>.<minor>.<patch>", for example
// "Debian GNU/Linux 12 (bookworm) 64-bit; Linux v6.1.0".
std::string GetWindowsVersionName();

// The name line of GetWindowsVersionName from its parts (the kernel release as uname gives it,
// "6.1.0-18-amd64").
std::string WindowsVersionNameOf(const std::string& system_name, bool is_64_bit, const std::string& kernel_release);

}  // namespace hy
