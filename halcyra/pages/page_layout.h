#pragma once
// A chart page layout (PageClass) with its page formats (PageFormat, one per page size), each
// holding its page objects in drawing order. Indexes are 1-based; stored formats and objects are
// shared references, and entries between a count and the storage's capacity may be empty.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "halcyra/pages/page_object.h"

namespace hy {

class PageObjectClass;

class PageFormat {
 public:
  float YRatio() const { return y_ratio_; }
  float NoTextYRatio() const { return no_text_y_ratio_; }
  // axis 1: left (side 1) and right (side 2) as fractions of the width; axis 2: top and bottom.
  float Margin(int axis, int side) const;
  // Storage order: 1 left, 2 top, 3 right, 4 bottom.
  float NewMargin(int k) const;
  std::int16_t XPixels() const { return x_pixels_; }
  std::int16_t YPixels() const { return y_pixels_; }
  std::int16_t LogPixels() const { return log_pixels_; }
  bool ForPrinter() const { return for_printer_; }
  void SetYRatio(float v) { y_ratio_ = v; }
  void SetNoTextYRatio(float v) { no_text_y_ratio_ = v; }
  void SetMargin(int axis, int side, float v);
  void SetNewMargin(int k, float v);
  void SetXPixels(std::int16_t v) { x_pixels_ = v; }
  void SetYPixels(std::int16_t v) { y_pixels_ = v; }
  void SetLogPixels(std::int16_t v) { log_pixels_ = v; }
  void SetForPrinter(bool v) { for_printer_ = v; }

  std::int16_t NumObjects() const { return count_; }
  // The object at i (1..capacity); nullptr for an empty entry or an index outside the storage.
  std::shared_ptr<PageObject> Object(int i) const;
  void SetObject(int i, std::shared_ptr<PageObject> object);
  // The type of object i; nullptr when missing.
  PageObjectClass* POClass(int i) const;

  void InitNewFormat();
  void SetAllMargins(float m);
  std::shared_ptr<PageFormat> Clone(bool with_objects) const;
  bool IsEqual(const PageFormat& other) const;
  void SetNumObjects(int n, bool create);
  void AddObject(std::shared_ptr<PageObject> object);
  void DeleteObject(int i);
  void MoveObject(int from, int to);
  // Clears the options the object types do not use; sets PageValid.
  void ValidatePage();
  std::int16_t MaxNumCharts() const;
  bool EqualSize(const PageFormat& other) const;
  float NearestFontSize(const PageObject& object, const RectClass& area, float min_size, float max_size) const;
  // Frame width in device pixels of object (or of a new object of type when object is null).
  std::int16_t GetFrameSize(const PageObject* object, const PageObjectClass* type, const RectClass& area,
                            bool for_preview) const;
  int Capacity() const { return static_cast<int>(objects_.size()); }

 private:
  float y_ratio_ = 0;
  float no_text_y_ratio_ = 0;
  std::array<float, 4> margins_{};  // left, top, right, bottom
  std::int16_t x_pixels_ = 0;
  std::int16_t y_pixels_ = 0;
  std::int16_t log_pixels_ = 0;
  bool for_printer_ = false;
  std::int16_t count_ = 0;
  std::vector<std::shared_ptr<PageObject>> objects_;  // storage positions 1..capacity at [0..]
};

class PageClass {
 public:
  const std::string& Description() const { return description_; }
  const std::string& Title() const { return title_; }
  const std::string& ListAbbreviation() const { return list_abbreviation_; }
  std::int16_t ReadVersion() const { return read_version_; }
  // i in 1..12; other indexes read as empty and are ignored on set.
  const std::string& ChartPlacementDesc(int i) const;
  std::int16_t NumCharts() const { return num_charts_; }
  void SetNumCharts(std::int16_t v) { num_charts_ = v; }
  bool RightNumCharts(int n) const { return n <= 0 || n == num_charts_; }
  void SetDescription(const std::string& v) { description_ = v; }
  void SetTitle(const std::string& v) { title_ = v; }
  void SetReadVersion(std::int16_t v) { read_version_ = v; }
  void SetListAbbreviation(const std::string& v) { list_abbreviation_ = v; }
  void SetChartPlacementDesc(int i, const std::string& v);

  std::int16_t NumFormats() const { return count_; }
  std::shared_ptr<PageFormat> GetFormat(int i) const;
  void SetFormat(int i, std::shared_ptr<PageFormat> format);
  void SetNumFormats(int n, bool create);
  void AddFormat(std::shared_ptr<PageFormat> format);
  void DeleteFormat(int i);
  void ClearFormats();
  void InitNewPage();
  std::shared_ptr<PageClass> Clone() const;
  bool IsEqual(const PageClass* other) const;
  std::int16_t MaxNumCharts() const;
  std::string PageSummary(const std::string& path) const;
  // Appends the data files the layout uses, each once.
  void PageReferences(std::int16_t& count, std::vector<std::string>& list) const;
  int Capacity() const { return static_cast<int>(formats_.size()); }

 private:
  std::string description_, title_, list_abbreviation_;
  std::int16_t num_charts_ = 0;
  std::array<std::string, 12> placements_;
  std::int16_t read_version_ = 0;
  std::int16_t count_ = 0;
  std::vector<std::shared_ptr<PageFormat>> formats_;
};

// Set by ValidatePage; the page-layout editor tests it while it applies property edits.
bool& PageValid();

}  // namespace hy
