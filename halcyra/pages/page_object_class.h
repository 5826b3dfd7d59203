#pragma once
// The 91 page-object types: number, drawing kind, names, group and order for the page-layout
// editor, preview shape, the defaults of a new object, and the option flags (OCUFlags) that say
// which object properties a type offers. One program-wide table, built once at start-up.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hy {

class PageObject;
class RectClass;

// Option flag bits of PageObjectClass::OCUFlags.
inline constexpr std::int32_t kOcuDataLines = 0x1;
inline constexpr std::int32_t kOcuFrame = 0x2;
inline constexpr std::int32_t kOcuBlocks = 0x4;
inline constexpr std::int32_t kOcuPointsFile = 0x8;
inline constexpr std::int32_t kOcuAspectFile = 0x10;
inline constexpr std::int32_t kOcuRulerships = 0x20;
inline constexpr std::int32_t kOcuModulus = 0x40;
inline constexpr std::int32_t kOcuOrb = 0x80;
inline constexpr std::int32_t kOcuFreeRatio = 0x100;
inline constexpr std::int32_t kOcuGraphicFile = 0x200;
inline constexpr std::int32_t kOcuWeighted = 0x400;
inline constexpr std::int32_t kOcuTitleLine = 0x800;
inline constexpr std::int32_t kOcuDignityFile = 0x1000;
inline constexpr std::int32_t kOcuStarFile = 0x2000;
inline constexpr std::int32_t kOcuPartsFile = 0x4000;
inline constexpr std::int32_t kOcuAsteroidFile = 0x8000;
inline constexpr std::int32_t kOcuBodiesFile = 0x10000;
inline constexpr std::int32_t kOcuExtraRingFile = 0x20000;
inline constexpr std::int32_t kOcuAnchorBottom = 0x40000;
inline constexpr std::int32_t kOcuZodiac = 0x80000;
// Every flag that keeps a data file name in GenericFile.
inline constexpr std::int32_t kOcuAnyDataFile = 0x3F200;

inline constexpr int kPageObjectTypeCount = 91;

class PageObjectClass {
 public:
  std::int16_t ObjectType() const { return object_type_; }
  std::int16_t ClassID() const { return class_id_; }
  const std::string& Abbreviation() const { return abbreviation_; }
  const std::string& FullName() const { return full_name_; }
  const std::string& Description() const { return description_; }
  const std::string& Group() const { return group_; }
  std::int16_t Order() const { return order_; }
  std::int16_t Shape() const { return shape_; }
  std::int16_t DefaultFixedLines() const { return fixed_lines_; }
  std::int16_t DefaultTextLines() const { return text_lines_; }
  std::int16_t DefaultHorizontalBlocks() const { return blocks_; }
  float DefaultYRatio() const { return y_ratio_; }
  std::int16_t NumCharts() const { return num_charts_; }
  std::int32_t DefaultFrameType() const { return frame_type_; }
  std::int32_t OCUFlags() const { return flags_; }
  // True when every bit of mask is set (a mask of 0 gives true).
  bool OCUFlag(std::int32_t mask) const { return (flags_ & mask) == mask; }
  bool ContainsAnyOCUFlag(std::int32_t mask) const { return (flags_ & mask) != 0; }

  void SetObjectType(std::int16_t v) { object_type_ = v; }
  void SetClassID(std::int16_t v) { class_id_ = v; }
  void SetAbbreviation(const std::string& v) { abbreviation_ = v; }
  void SetFullName(const std::string& v) { full_name_ = v; }
  void SetDescription(const std::string& v) { description_ = v; }
  void SetGroup(const std::string& v) { group_ = v; }
  void SetOrder(std::int16_t v) { order_ = v; }
  void SetShape(std::int16_t v) { shape_ = v; }
  void SetDefaultFixedLines(std::int16_t v) { fixed_lines_ = v; }
  void SetDefaultTextLines(std::int16_t v) { text_lines_ = v; }
  void SetDefaultHorizontalBlocks(std::int16_t v) { blocks_ = v; }
  void SetDefaultYRatio(float v) { y_ratio_ = v; }
  void SetNumCharts(std::int16_t v) { num_charts_ = v; }
  void SetDefaultFrameType(std::int32_t v) { frame_type_ = v; }
  void SetOCUFlags(std::int32_t v) { flags_ = v; }

  // Lines of the tallest block of a new object: data lines over the blocks, rounded up, plus fixed lines.
  std::int16_t DefaultBlockLines() const;
  // The list kinds whose columns the user chooses.
  bool HasFlexibleListColumns() const;
  // The rectangle an object of this type takes inside area, keeping its height-to-width ratio
  // when keep_ratio is set (object may be null: the type's defaults are used).
  RectClass GetObjectRect(const RectClass& area, const PageObject* object, bool keep_ratio) const;

 private:
  std::int16_t object_type_ = 0;
  std::int16_t class_id_ = 0;
  std::string abbreviation_, full_name_, description_, group_;
  std::int16_t order_ = 0;
  std::int16_t shape_ = 0;
  std::int16_t fixed_lines_ = 0;
  std::int16_t text_lines_ = 0;
  std::int16_t blocks_ = 0;
  float y_ratio_ = 0;
  std::int16_t num_charts_ = 0;
  std::int32_t frame_type_ = 0;
  std::int32_t flags_ = 0;
};

// The group base added to a type's place to form its Order; -1 for a name that is no group.
int PageGroupBase(const std::string& group);

class PageObjectClasses {
 public:
  std::int16_t Count() const { return count_; }
  // The type with class id i; nullptr for an id outside the table (callers report the bad id).
  PageObjectClass* Class(int i) const;
  void SetClass(int i, std::shared_ptr<PageObjectClass> type);
  void SetCount(int n);
  // Builds the whole table. The lengths of the longest element, mode and ray names decide the
  // ratios of the balance objects (English: 5, 8, 7).
  void CreateTypes(int element_name_length = 5, int mode_name_length = 8, int ray_name_length = 7);

 private:
  std::int16_t count_ = 0;
  std::vector<std::shared_ptr<PageObjectClass>> types_;  // index 0 unused
};

// The program-wide table; built with English name lengths on first use when start-up has not built it.
PageObjectClasses& PageObjectTypes();
void ResetPageObjectTypes();

}  // namespace hy
