#pragma once
// The aspect sets shipped in the user-files tree ("Aspects" of data/defaults): their definitions
// live here, so that the files can be written again and checked against what is shipped.
#include <string>
#include <vector>

#include "halcyra/aspects/aspect_set.h"

namespace hy {

struct ShippedAspectSet {
  std::string FileName;  // with ".asp"
  AspectSet Set;
};

std::vector<ShippedAspectSet> ShippedAspectSets();

}  // namespace hy
