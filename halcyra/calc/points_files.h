#pragma once
// The extra ring points file (".pte"): the record form of the user-defined points file, up to 100
// points that wheels draw on their extra ring. And the point editors' hooks in force.
#include <optional>
#include <string>
#include <vector>

#include "halcyra/calc/point_selection.h"

namespace hy {

constexpr int kMaxExtraRingPoints = 100;
// All whole records of a ".pte" file, at most 100; nullopt when it cannot be read.
std::optional<std::vector<UserPointRecord>> ReadExtraRingPointFile(const std::string& path);

// The hooks in force, so that each installer fills its own members and keeps the others'.
const PointEditorHooks& CurrentPointEditorHooks();

}  // namespace hy
