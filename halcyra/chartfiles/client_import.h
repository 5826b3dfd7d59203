#pragma once
// Natal charts copied into the practice's client list. The client list lives in a higher floor:
// it registers what the chart database needs of it at start-up.
#include <cstdint>
#include <functional>
#include <string>

#include "halcyra/foundation/date_time_record.h"

namespace hy {

struct ClientImportHooks {
  // False (after telling the user) when the client list cannot take new clients now.
  std::function<bool()> begin;
  // A new client from a chart's title, name, source, moment, place and country; its id, 0 when
  // none was added.
  std::function<std::int32_t(const std::string& title, const std::string& name, const std::string& source,
                             const DateTimeRecord& moment, const std::string& place, const std::string& country)>
      add;
  // Saves the client list, rebuilds its window's rows and scrolls to `first_id` (when above 0).
  std::function<void(std::int32_t first_id)> finish;
};
void SetClientImportHooks(ClientImportHooks hooks);
const ClientImportHooks& ClientImport();

// Chart `record` of `path` as a new client: natal charts only, "Mr." for a male chart, "Ms." for a
// female one. The new client's id, 0 when nothing was added.
std::int32_t CopyChartToClient(const std::string& path, int record);

}  // namespace hy
