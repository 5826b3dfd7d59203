#pragma once
// Lists of extra chart points (asteroids, extra bodies, extra ring points) read from their files
// and reported with positions and aspects.
#include <string>
#include <vector>

#include "halcyra/calc/point_selection.h"

namespace hy {

// A list of point records and the file it holds; each caller keeps its own, so no list ever
// shows another file's records.
struct PointRecordList {
  std::string File;  // the file read to its end, "" when none
  std::vector<UserPointRecord> Points;
  int Count() const { return static_cast<int>(Points.size()); }
};
// Reads a ".pte" or ".ptu" file of 172-byte records into `list` unless it holds that file already.
// A missing or unreadable file leaves the list empty (Count 0); a trailing part record is ignored.
void LoadAsteroidList(const std::string& path, PointRecordList& list);

// The "Zodiac Sort" switch of the report window: points by longitude rather than by name.
bool& AsteroidZodiacSort();

// Reports 17 (list_kind 0, asteroids), 18 (1, extra bodies) and 21 (2, extra ring points).
void ExtraPointsReport(int list_kind);

}  // namespace hy
