/*
 * Turns a list of search conditions into a byte record and back, and moves that record to and from
 * a file. The record is a 16-bit count, the conditions one after another, then the aspect-set
 * name. It has no field tags, so the writing and the parsing code must keep the same fields in the
 * same order and widths. Loading reads the whole file before parsing it, and parsing changes the
 * caller's criteria only after its checks have passed.
 */
#include "halcyra/search/criteria_file.h"

#include <algorithm>

#include "halcyra/aspects/aspect_manager.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/plain_file_name.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/record_io.h"

namespace hy {

namespace {

void WriteText(RecordWriter& out, const std::string& text) {
  // The stored length counts the converted bytes, not the UTF-8 ones: an é takes two bytes in
  // memory but is stored with length 1.
  const std::string bytes = Utf8ToCp1252(text);
  out.I32(static_cast<std::int32_t>(bytes.size()));
  out.Bytes(bytes);
}

// A text of the stored form; false when its length is negative or runs past the end.
bool ReadText(RecordReader& in, std::string& text) {
  const std::int32_t length = in.I32();
  if (!in.ok() || length < 0 || static_cast<std::size_t>(length) > in.remaining()) return false;
  text = Cp1252ToUtf8(in.Bytes(static_cast<std::size_t>(length)));
  return in.ok();
}

// True is stored as -1; the parser takes any nonzero value as true.
std::int16_t Flag(bool value) { return value ? -1 : 0; }

// The connector as stored: -1 AND, 0 OR, 1 exclusive or; any other value reads as AND, the
// dialog's own connector.
int Connector(std::int16_t stored) { return stored == 0 || stored == 1 ? stored : -1; }

}  // namespace

std::string SearchCriteriaBytes(const SearchCriteria& criteria) {
  RecordWriter out;
  out.I16(static_cast<std::int16_t>(criteria.Count()));
  for (const SearchCriterion& c : criteria.Items) {
    out.I32(c.Kind);
    // The same mapping as on reading, so only -1, 0 or 1 reaches the file: a 5, say, is written as
    // -1.
    out.I16(static_cast<std::int16_t>(Connector(static_cast<std::int16_t>(c.AndWithPrevious))));
    out.I16(Flag(c.Negate));
    out.I16(static_cast<std::int16_t>(c.Item1));
    out.I16(static_cast<std::int16_t>(c.Item2));
    out.I16(static_cast<std::int16_t>(c.Item3));
    out.I32(c.Modifier1);
    out.I32(c.AspectModifier);
    out.I32(c.Modifier3);
    out.I32(c.Comparison);
    out.I32(c.TextMatch);
    out.Double(c.Value);
    WriteDateTimeRecord(out, c.DateValue);
    WriteDateTimeRecord(out, c.TimeValue);
    WriteText(out, c.TextValue);
    out.I16(static_cast<std::int16_t>(c.Brackets));
    out.I16(Flag(c.OfRadix));
    out.Double(c.Modulus);
    out.Double(c.Orb);
    // Carried over as they were read, so that loading and saving again keeps these bytes.
    out.Bytes(std::string_view(reinterpret_cast<const char*>(c.Reserved.data()), c.Reserved.size()));
  }
  WriteText(out, criteria.AspectSetName);
  return out.Take();
}

bool ParseSearchCriteria(const std::string& bytes, SearchCriteria& criteria, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  RecordReader in(bytes);
  const int count = in.I16();
  // Every condition takes at least its fixed part, so a count the file cannot hold is damage.
  if (!in.ok() || count < 0 || static_cast<std::size_t>(count) > in.remaining() / kStoredCriterionSize) {
    return fail("the number of conditions does not fit the file");
  }
  // Conditions are gathered here and not in the caller's list, so a failure halfway leaves that
  // list as it was. The check above bounds this allocation by the size of the file.
  std::vector<SearchCriterion> items(static_cast<std::size_t>(count));
  for (SearchCriterion& c : items) {
    c.Kind = in.I32();
    c.AndWithPrevious = Connector(in.I16());
    c.Negate = in.I16() != 0;
    c.Item1 = in.I16();
    c.Item2 = in.I16();
    c.Item3 = in.I16();
    c.Modifier1 = in.I32();
    c.AspectModifier = in.I32();
    c.Modifier3 = in.I32();
    c.Comparison = in.I32();
    c.TextMatch = in.I32();
    c.Value = in.Double();
    ReadDateTimeRecord(in, c.DateValue);
    ReadDateTimeRecord(in, c.TimeValue);
    if (!ReadText(in, c.TextValue)) return fail("a condition's text runs past the end of the file");
    c.Brackets = in.I16();
    c.OfRadix = in.I16() != 0;
    c.Modulus = in.Double();
    c.Orb = in.Double();
    const std::string reserved = in.Bytes(c.Reserved.size());
    if (!in.ok()) return fail("the file ends inside a condition");
    std::copy(reserved.begin(), reserved.end(), c.Reserved.begin());
  }
  std::string aspect_set;
  if (!ReadText(in, aspect_set)) return fail("the aspect-set name runs past the end of the file");
  aspect_set = TrimBlanks(aspect_set);
  // The name becomes a path in the aspect-sets folder: it may name a file there and nothing else.
  if (!aspect_set.empty() && !IsPlainFileName(aspect_set)) return fail("the aspect-set name is not a plain file name");
  // A file with a count of 0 keeps the caller's present conditions, but the aspect-set name is
  // still replaced, by the aspect manager's file name when the stored one is blank.
  if (count > 0) criteria.Items = std::move(items);
  criteria.AspectSetName = aspect_set.empty() ? AspectManager().AspectFile() : aspect_set;
  return true;
}

bool SaveSearchCriteria(const SearchCriteria& criteria, const std::string& path) {
  // Without a path there is nothing to write and the save counts as done, whereas a load without a
  // path gives false.
  if (path.empty()) return true;
  return WriteFileAtomically(path, SearchCriteriaBytes(criteria));
}

bool LoadSearchCriteria(SearchCriteria& criteria, const std::string& path, bool show_messages) {
  // An empty path or an absent file gives false without a message, even with show_messages set;
  // the messages are for files that are found but cannot be read or parsed.
  if (path.empty() || !FileExists(path)) return false;
  std::string read_error;
  const std::optional<std::string> bytes = ReadWholeFile(path, &read_error);
  if (!bytes) {
    if (show_messages) {
      ShowMessage("The search criteria file " + path + " cannot be read (" + read_error +
                      "); its conditions were not loaded, and the file is left as it was.",
                  kMbOk | kMbIconExclamation, "Halcyra");
    }
    return false;
  }
  std::string why;
  if (ParseSearchCriteria(*bytes, criteria, &why)) return true;
  if (show_messages) {
    ShowMessage("The search criteria file " + path + " is damaged (" + why + "); its conditions were not loaded.",
                kMbOk | kMbIconExclamation, "Halcyra");
  }
  return false;
}

}  // namespace hy
