#pragma once
// The one client list and the one appointment list of a run. Each is created and loaded on first
// use (with the user told about an unreadable file or repaired ids) and kept until the program
// ends; every window and import reaches the records through these two.
#include <cstdint>
#include <string>

#include "halcyra/foundation/date_time_record.h"

namespace hy {

class AppointmentListClass;
class ClientListClass;

ClientListClass& Clients();
AppointmentListClass& AppointmentList();
// Both lists dropped (tests; a new run reads the files again).
void ResetPracticeStore();

// A client made from a natal chart: title, the name split at its last blank, the chart's source
// as notes and its moment, place and country as birth data (all trimmed). Returns the new id, 0
// when the name is blank.
std::int32_t AddClientFromChart(const std::string& title, const std::string& name, const std::string& source,
                                const DateTimeRecord& moment, const std::string& place, const std::string& country);

}  // namespace hy
