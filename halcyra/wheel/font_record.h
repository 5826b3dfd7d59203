#pragma once
// One catalogued font of a drawing job: face name, size, bold and whether narrowing is forbidden,
// with the font made from it for one kind of device.
#include <optional>
#include <string>

#include <QFont>

namespace hy {

class FontRecord {
 public:
  const std::string& Name() const { return name_; }
  double FSize() const { return size_; }
  bool Bold() const { return bold_; }
  bool PreventContraction() const { return prevent_contraction_; }
  // The prepared font, or nothing.
  const std::optional<QFont>& FontHandle() const { return handle_; }
  int DeviceKind() const { return device_kind_; }

  void InitTo(const std::string& name, double size, bool bold, bool prevent_contraction);
  bool Matches(const std::string& name, double size, bool bold, bool prevent_contraction) const;
  void ScaleFont(double factor) { size_ *= factor; }
  // Makes the font for the device kind (1 screen, else printer) when needed and returns it.
  QFont PrepareHandle(int device_kind);
  void ReleaseHandle();
  // The narrowing width factor the font is made with (0 = the font's own proportions).
  double WidthFactor() const { return width_factor_; }

 private:
  std::string name_;
  double size_ = 0;
  bool bold_ = false;
  bool prevent_contraction_ = false;
  std::optional<QFont> handle_;
  int device_kind_ = 0;
  double width_factor_ = 0;
};

}  // namespace hy
