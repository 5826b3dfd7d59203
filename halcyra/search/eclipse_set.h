#pragma once
// The eclipse finder's list: the eclipses a search found, each with its file values, the position
// of the eclipsed body and the aspects found for it, with selection and hide marks, sorted by a
// column and rendered as column texts.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hy {

// What the eclipse list and search need of the aspect subsystem; unset, no aspect test can run
// (the Find Eclipses window then offers none).
struct EclipseAspectHooks {
  // Makes the named aspect set the current one for a while; false when it cannot be read.
  std::function<bool(const std::string& aspect_file)> SetTempAspects;
  // Puts the standard aspect set back.
  std::function<void()> ResetAspectFile;
  // The aspect (code, 0 none) between point_a of slot_a and point_b of slot_b under the current
  // set, orb column 1, with the signed orb.
  std::function<int(int slot_a, int slot_b, int point_a, int point_b, float& orb)> FindAspect;
};
void SetEclipseAspectHooks(EclipseAspectHooks hooks);
EclipseAspectHooks& EclipseAspectServices();
inline bool EclipseAspectsAvailable() {
  return static_cast<bool>(EclipseAspectServices().FindAspect);
}

// Longitudes of points 1 to 3 at the eclipse moment (UT) in a temporary slot of the default
// zodiac; the slot is the caller's to free.
int CalcEclipseSlot(double jd_ut);

class EclipseEntry {
 public:
  void InitializeSolar(std::int32_t record, double jd, std::uint8_t type_code, int saros, float gamma, float magnitude,
                       double position, int duration);
  void InitializeLunar(std::int32_t record, double jd, std::uint8_t type_code, int saros, float gamma, float magnitude,
                       float penumbral_magnitude, double position, int semi_duration_total,
                       int semi_duration_partial);

  std::int32_t EcType() const { return kind_; }
  int Planet() const { return kind_ == 2 ? 1 : 3; }
  bool Lunar() const { return kind_ == 2; }
  bool Solar() const { return kind_ == 1; }
  std::int32_t Record() const { return record_; }
  double EcJD() const { return jd_; }
  std::string EcDate() const;
  std::string EcTime() const;
  int LEType() const { return type_code_; }
  int SEType() const { return type_code_; }
  double Position() const { return position_; }
  int Saros() const { return saros_; }
  float Gamma() const { return gamma_; }
  float Magnitude() const { return magnitude_; }
  float PenumbralMagnitude() const { return penumbral_magnitude_; }
  int Duration() const { return duration_; }
  int SemiDurationTotal() const { return duration_; }
  int SemiDurationPartial() const { return partial_duration_; }
  bool Show() const { return show_; }
  void SetShow(bool show) { show_ = show; }
  int AspectCount() const { return aspect_count_; }
  int Aspect(int i) const { return InRange(i) ? aspects_[i - 1] : 0; }
  int AspectPoint(int i) const { return InRange(i) ? aspect_points_[i - 1] : 0; }
  float AspectOrb(int i) const { return InRange(i) ? aspect_orbs_[i - 1] : 0.0f; }

  // The text of list column `column` (1 kind .. 13 partial semi-duration); "" for the others.
  std::string TextDataIn(int column, bool glyphs) const;
  // The aspect of the eclipsed body to a fixed longitude (point 0), replacing any found before.
  void FindPointAspect(double longitude);
  // The aspects of the eclipsed body to the selected points of the chart in `slot`, closest first.
  void FindChartAspects(int slot);

 private:
  bool InRange(int i) const { return i >= 1 && i <= aspect_count_; }
  static std::string DurationPairText(int count);

  std::int32_t kind_ = 0;
  std::int32_t record_ = 0;
  double jd_ = 0;
  std::uint8_t type_code_ = 0;
  int saros_ = 0;
  float gamma_ = 0, magnitude_ = 0, penumbral_magnitude_ = 0;
  double position_ = 0;
  int duration_ = 0, partial_duration_ = 0;
  bool show_ = false;
  int aspect_count_ = 0;
  std::vector<int> aspects_, aspect_points_;
  std::vector<float> aspect_orbs_;
};

class EclipseSet {
 public:
  int Count() const { return static_cast<int>(entries_.size()); }
  // Entry i (1..Count); a number outside gives an empty entry.
  EclipseEntry& Eclipse(int i);
  const EclipseEntry& Eclipse(int i) const;
  bool Selected(int i) const;
  void SetSelected(int i, bool value);
  void ClearSelection();
  int NumberSelected() const { return number_selected_; }
  int SingleSelection() const { return single_selection_; }
  // The only selected entry, or nullptr.
  const EclipseEntry* SelectedEclipse() const;
  void ClearHide();
  bool Hide(int i) const;
  void SetHide(int i, bool value);
  void Clear();
  // The selected entries in list order (empty when none is selected).
  std::vector<EclipseEntry> GetSelectedEclipses() const;
  void AddSolarEclipse(std::int32_t record, double jd, std::uint8_t type_code, int saros, float gamma,
                       float magnitude, double position, int duration);
  void AddLunarEclipse(std::int32_t record, double jd, std::uint8_t type_code, int saros, float gamma,
                       float magnitude, float penumbral_magnitude, double position, int semi_duration_total,
                       int semi_duration_partial);
  // Sorts by list column `column` (stable); nothing when it sorted by that column last.
  void SortBy(int column);
  int SortKey() const { return sort_key_; }

 private:
  EclipseEntry& AppendEntry();
  struct Row {
    EclipseEntry entry;
    bool selected = false;
    bool hidden = false;
  };
  std::vector<Row> entries_;
  int sort_key_ = 0;
  int number_selected_ = 0;
  int single_selection_ = 0;
};

}  // namespace hy
