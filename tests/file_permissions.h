#pragma once
// Holding a test to file permissions, as any user is held.
namespace hy::test {

// While one lives, this thread is held to file permissions as any user is: the override that lets
// root read and write every file is set aside (and given back after), so that a file of mode 000
// cannot be read even when the tests run as root.
class HeldToFilePermissions {
 public:
  HeldToFilePermissions();
  ~HeldToFilePermissions();
  HeldToFilePermissions(const HeldToFilePermissions&) = delete;
  HeldToFilePermissions& operator=(const HeldToFilePermissions&) = delete;

 private:
  unsigned effective_ = 0;
  bool changed_ = false;
};

}  // namespace hy::test
