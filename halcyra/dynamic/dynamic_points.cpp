/*
 * Keeps two 1-based point lists, radix and dynamic, and a table of positions with three columns.
 * Adding a point raises the list's count, makes room through the shared Alloc, then fills the slot
 * with Initialize. Spare slots mean that the vector size and the count differ, and lookups by
 * pointer go by the count. The position table is sized on its own by SetPositionCount, which must
 * run before positions are read. Header text is built one point at a time, with the running line
 * length kept between calls.
 */
#include "halcyra/dynamic/dynamic_points.h"

#include <stdexcept>

#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/text_utils.h"

namespace hy {

namespace {
std::string Trim(const std::string& s) {
  // Strips spaces only, so tabs stay. A blank string has to leave early because substr would throw
  // on npos.
  std::size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  std::size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}
bool IsAngle(int p) { return p >= 22 && p <= 26; }
}  // namespace

void DynamicPoint::Initialize(int type, int p1, int p2, double longitude, double latitude, double ra, double decl,
                              const std::string& full_name, const std::string& abbr, const std::string& sym_chars) {
  type_ = type;
  // Drops any earlier description, so SetSource has to come after Initialize.
  source_.reset();
  p1_ = p1;
  p2_ = p2;
  longitude_ = longitude;
  latitude_ = latitude;
  ra_ = ra;
  decl_ = decl;
  full_name_ = Trim(full_name);
  abbr_ = Trim(abbr);
  sym_chars_ = Trim(sym_chars);
}

int DynamicPoint::MaxDynPoint() const {
  if (type_ == kDynChartPoint) return p1_;
  if (type_ == kDynMidpoint) return p1_ > p2_ ? p1_ : p2_;
  // Types that name no chart point give -1 here and NumPoints() + 1 from MinDynPoint, an inverted
  // range that holds nothing.
  return -1;
}

int DynamicPoint::MinDynPoint() const {
  if (type_ == kDynChartPoint) return p1_;
  if (type_ == kDynMidpoint) return p1_ < p2_ ? p1_ : p2_;
  return NumPoints() + 1;
}

bool DynamicPoint::UsesAngle() const {
  if (type_ == kDynChartPoint) return IsAngle(p1_);
  if (type_ == kDynMidpoint) return IsAngle(p1_) || IsAngle(p2_);
  // An Arabic part counts as using an angle whatever its p1 and p2 are.
  return type_ == kDynArabicPart;
}

void DynamicPointSet::Clear() {
  ClearRadix();
  ClearDynamic();
  ClearPos();
}

void DynamicPointSet::ClearRadix() {
  radix_count_ = 0;
  radix_.clear();
  radix_alloc_ = false;
}

void DynamicPointSet::ClearDynamic() {
  dyn_count_ = 0;
  num_dps_ = 0;
  dyn_.clear();
  dyn_alloc_ = false;
}

void DynamicPointSet::ClearPos() {
  for (auto& column : pos_) column.clear();
  pos_alloc_ = false;
}

// The pointer is good only until the list grows or is cleared, since growth may move the elements.
DynamicPoint* DynamicPointSet::RP(int i) {
  if (!radix_alloc_ || i < 1 || i > radix_count_) return nullptr;
  return &radix_[static_cast<std::size_t>(i)];
}

DynamicPoint* DynamicPointSet::DynP(int i) {
  if (!dyn_alloc_ || i < 1 || i > dyn_count_) return nullptr;
  return &dyn_[static_cast<std::size_t>(i)];
}

DynamicPointPos* DynamicPointSet::DynPos(int column, int point) {
  if (!pos_alloc_ || column < 0 || column > 2 || point < 0) return nullptr;
  // A row past the end throws, while an unallocated table or a bad column gives nullptr.
  if (point >= static_cast<int>(pos_[column].size())) throw std::out_of_range("Subscript out of range");
  return &pos_[column][static_cast<std::size_t>(point)];
}

void DynamicPointSet::Alloc(std::vector<DynamicPoint>& list, bool& allocated, int n, bool grow) {
  // Growing leaves ten spare slots: the first add asks for 1 and gets 1..11, and the twelfth
  // extends the list to 22.
  const int target = grow ? n + 10 : n;
  if (target > 32767) throw std::overflow_error("Overflow");
  if (allocated) {
    const int upper = static_cast<int>(list.size()) - 1;
    if (n <= upper) return;
  }
  list.resize(static_cast<std::size_t>(target) + 1);
  allocated = true;
}

void DynamicPointSet::RadixAlloc(int n, bool grow) { Alloc(radix_, radix_alloc_, n, grow); }
void DynamicPointSet::DynAlloc(int n, bool grow) { Alloc(dyn_, dyn_alloc_, n, grow); }

int DynamicPointSet::PositionCount() const {
  if (!pos_alloc_) throw std::out_of_range("Subscript out of range");
  return static_cast<int>(pos_[0].size()) - 1;
}

void DynamicPointSet::SetPositionCount(int n) {
  // Row 0 exists too, hence n + 1 rows; a negative n empties the table and PositionCount then
  // returns -1. Rows that remain keep their values, and new ones start with longitude 0, which
  // IsPlaced accepts.
  for (auto& column : pos_) column.resize(static_cast<std::size_t>(n < 0 ? 0 : n + 1));
  pos_alloc_ = true;
}

void DynamicPointSet::AddRadixUserPoint(int type, int p1, int p2, double lon, double lat, double ra, double decl,
                                        const std::string& name, const std::string& abbr, const std::string& sym) {
  if (radix_count_ >= 32767) throw std::overflow_error("Overflow");
  ++radix_count_;
  RadixAlloc(radix_count_, true);
  radix_[static_cast<std::size_t>(radix_count_)].Initialize(type, p1, p2, lon, lat, ra, decl, name, abbr, sym);
}

void DynamicPointSet::AddDynamicUserPoint(int type, int p1, int p2, double lon, double lat, double ra, double decl,
                                          const std::string& name, const std::string& abbr, const std::string& sym) {
  if (dyn_count_ >= 32767) throw std::overflow_error("Overflow");
  ++dyn_count_;
  DynAlloc(dyn_count_, true);
  dyn_[static_cast<std::size_t>(dyn_count_)].Initialize(type, p1, p2, lon, lat, ra, decl, name, abbr, sym);
}

DynamicPoint& DynamicPointSet::GetDynP2(int event_type, int i) {
  auto& list = (event_type == 1 || event_type == 5 || event_type == 7) ? radix_ : dyn_;
  // The bound is the allocated size, not the count, so a spare slot does not throw.
  if (i < 1 || i >= static_cast<int>(list.size())) throw std::out_of_range("Subscript out of range");
  return list[static_cast<std::size_t>(i)];
}

std::string DynamicPointSet::DynPntHdrTxt(int index, int first, bool radix) {
  auto& list = radix ? radix_ : dyn_;
  if (index < 1 || index >= static_cast<int>(list.size())) throw std::out_of_range("Subscript out of range");
  // Calls must start at first and go on in order, because this resets the line state the later
  // calls build on.
  if (index == first) {
    hdr_type_ = list.size() > 1 ? list[1].PType() : 0;
    hdr_len_ = 0;
  }
  const DynamicPoint& p = list[static_cast<std::size_t>(index)];
  std::string text;
  if (p.PType() == kDynChartPoint) {
    text = PointAbbreviation(p.P1());
  } else if (p.PType() == kDynMidpoint) {
    text = PointAbbreviation(p.P1()) + "/" + PointAbbreviation(p.P2());
  } else {
    text = p.FullName();
    while (!text.empty() && text.back() == ' ') text.pop_back();
  }
  // The extra 1 allows for a separator. With five-letter texts each entry adds 6, so the ninth
  // reaches 54 and ends the line.
  hdr_len_ += static_cast<int>(text.size()) + 1;
  // A change of type also breaks the line, after the first entry of the new type rather than
  // before it.
  if (p.PType() != hdr_type_ || hdr_len_ > 50) {
    text += "\r\n";
    hdr_len_ = 0;
  }
  hdr_type_ = p.PType();
  return text;
}

}  // namespace hy
