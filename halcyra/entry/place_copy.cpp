/*
 * Puts the copy questions around AppendPlacesToFile, which does the reading and writing. The first
 * question settles whether the callback asks again for each record, and its answers become take,
 * skip or stop decisions. The marked numbers are positions in the current sorted list, so that
 * list has to be built beforehand.
 */
#include "halcyra/entry/place_copy.h"

#include <cctype>

#include "halcyra/entry/place_file.h"
#include "halcyra/entry/place_file_paths.h"
#include "halcyra/foundation/message_box.h"
#include "platform/cp1252.h"

namespace hy {
namespace {

std::string UpperTrimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// Case and trailing blanks do not count: the source "australi" becomes "AUSTRALI.PLC", so the
// destination "Australi.plc " is refused.
bool PlaceCopyTargetAllowed(const std::string& destination, const std::string& source_name) {
  return !destination.empty() && UpperTrimmed(destination) != UpperTrimmed(source_name) + ".PLC";
}

int CopySelectedPlaces(const std::string& destination, const std::set<int>& marked) {
  if (!PlaceCopyTargetAllowed(destination, CurrentPlaceFile().file_name)) return -1;
  const int answer = ShowMessage(" " + std::to_string(marked.size()) +
                                     " records have been selected for copying. Do you wish to confirm the copying "
                                     "of each record individually?",
                                 kMbYesNoCancel | kMbIconQuestion, "Copy Records");
  if (answer == kIdCancel) return -1;
  const bool confirm_each = answer == kIdYes;
  // No to the first question copies every marked record unasked. Cancel on a single record stops
  // there but keeps the records taken before it.
  const int copied = AppendPlacesToFile(PlacesFolder() + destination, marked, [&](int, const PlaceFileRecord& r) {
    if (!confirm_each) return PlaceDecision::kTake;
    const int each = ShowMessage("Copy the following place record?\r\n\r\n" + PlaceRecordLines(r),
                                 kMbYesNoCancel | kMbIconQuestion, "Confirm Copy");
    if (each == kIdYes) return PlaceDecision::kTake;
    if (each == kIdNo) return PlaceDecision::kSkip;
    return PlaceDecision::kStop;
  });
  if (copied < 0) return -1;
  ShowMessage("Selected records have been copied successfully. If you wish to remove them from the source file, "
              "then select the DELETE button.",
              kMbIconInformation, "Copy Completed");
  return copied;
}

}  // namespace hy
