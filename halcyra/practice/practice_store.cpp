/*
 * Creates the two record lists on demand and hands out references to them. Each list sits in a
 * function-local static pointer, and an empty pointer means "not loaded yet". The accessors fill
 * it, load the file and then check the ids, telling the user about either problem. Adding a client
 * from a chart goes through the same accessor, so it can be the call that triggers the load.
 */
#include "halcyra/practice/practice_store.h"

#include <memory>

#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/practice/appointment_records.h"
#include "halcyra/practice/client_records.h"
#include "halcyra/practice/practice_text.h"

namespace hy {
namespace {

std::unique_ptr<ClientListClass>& ClientStore() {
  static std::unique_ptr<ClientListClass> list;
  return list;
}

std::unique_ptr<AppointmentListClass>& AppointmentStore() {
  static std::unique_ptr<AppointmentListClass> list;
  return list;
}

}  // namespace

ClientListClass& Clients() {
  auto& list = ClientStore();
  if (!list) {
    // Stored before loading, so a failed load still leaves a list behind: later calls return it
    // without reading the file or showing the message again.
    list = std::make_unique<ClientListClass>();
    if (!list->LoadClients()) {
      ShowMessage("Error: the client database file " + list->FilePath() +
                      " cannot be read.\r\n\r\nIt is left as it is; changes to the client list cannot be saved "
                      "until it can be read.",
                  kMbIconExclamation, "Client Database Error");
    }
    if (!list->CheckIDs()) {
      ShowMessage("Duplicate Client IDs detected and fixed", kMbOk, "Client Database Error");
    }
  }
  return *list;
}

AppointmentListClass& AppointmentList() {
  auto& list = AppointmentStore();
  if (!list) {
    list = std::make_unique<AppointmentListClass>();
    if (!list->LoadAppointments()) {
      ShowMessage("impossible to open the appointments database file in " + list->FilePath() +
                      "\r\n\r\nIt is left as it is; changes to appointments cannot be saved until it can be read.",
                  kMbOk, "Halcyra");
    }
    if (!list->CheckIDs()) {
      ShowMessage("Duplicate Appointment IDs detected and fixed", kMbOk, "Appointment Database Error");
    }
  }
  return *list;
}

// References obtained earlier from the two accessors dangle after this; fetch them again.
void ResetPracticeStore() {
  ClientStore().reset();
  AppointmentStore().reset();
}

std::int32_t AddClientFromChart(const std::string& title, const std::string& name, const std::string& source,
                                const DateTimeRecord& moment, const std::string& place, const std::string& country) {
  std::string first, last;
  // "Anna Maria Smith" becomes "Anna Maria" and "Smith"; for a single word `last` stays empty.
  SplitName(name, first, last, true);
  const std::string birth =
      FormatDateString(moment.Year, moment.Month, moment.Day, moment.Hour, moment.Minute, moment.Second);
  return Clients().ClientAdd(title, first, last, "", "", "", "", "", "", "", "", "", "", "", "", TrimNull(source), birth,
                             TrimNull(place), TrimNull(country), "");
}

}  // namespace hy
