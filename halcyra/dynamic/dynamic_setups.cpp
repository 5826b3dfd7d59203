#include "halcyra/dynamic/dynamic_setups.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "platform/file_io.h"
#include "platform/record_io.h"

namespace hy {

namespace {
void Message(const std::string& text, const std::string& title) {
  if (DynamicHooks().ShowMessage) DynamicHooks().ShowMessage(text, title);
  else ShowMessage(text, 16, title);
}
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}
// A missing file holds no setups; one that is there but cannot be read is an error, not an empty
// file (FileExists says no to both).
bool Missing(const std::string& file) {
  std::error_code ec;
  return !std::filesystem::exists(file, ec) && !ec;
}
// The records of a file; false when it cannot be read. A missing file holds none.
bool ReadRecords(const std::string& file, std::vector<std::string>& records, std::string& error) {
  records.clear();
  if (Missing(file)) return true;
  auto bytes = ReadWholeFile(file, &error);
  if (!bytes) return false;
  for (std::size_t n = 0; n + kDynamicSetupSize <= bytes->size(); n += kDynamicSetupSize)
    records.push_back(bytes->substr(n, kDynamicSetupSize));
  return true;
}
// A text field: no control characters (padding may be spaces or zero bytes).
bool IsText(std::string_view record, std::size_t at, std::size_t width) {
  for (const char c : record.substr(at, width)) {
    const auto b = static_cast<unsigned char>(c);
    if ((b != 0 && b < 0x20) || b == 0x7F) return false;
  }
  return true;
}
// What makes a stored selection unreadable, or empty when it reads as one. `name_at` is where its
// name starts (after the version word, or at 0 in the unversioned layout); the fields up to the
// angle follow in the same order in every layout, then `files` names of `file_width` bytes. Texts
// hold no control characters, true/false words are true or false, switches are on or off (the
// eclipse word of a report also its bit code), the angle is a number.
std::string RecordDamage(std::string_view record, std::size_t name_at, int files, std::size_t file_width) {
  if (record.size() < name_at + 96 + static_cast<std::size_t>(files) * file_width) return "it is cut short";
  auto is_text = [&record](std::size_t at, std::size_t width) { return IsText(record, at, width); };
  auto word = [&record](std::size_t at) {
    RecordReader in(record.substr(at, 2));
    return in.I16();
  };
  auto true_or_false = [](int w) { return w == 0 || w == -1 || w == 1; };
  if (!is_text(name_at, 40)) return "its name is not text";
  if (!is_text(name_at + 40, 14)) return "its start date is not text";
  if (!true_or_false(word(name_at + 58))) return "its natal or relocated word is neither true nor false";
  for (int k = 0; k < 16; ++k) {
    const int w = word(name_at + 60 + 2 * static_cast<std::size_t>(k));
    if (!true_or_false(w) && !(k == 12 && w >= 0 && w <= 3))
      return "its switch " + std::to_string(k + 1) + " is neither on nor off";
  }
  RecordReader angle(record.substr(name_at + 92, 4));
  const float a = angle.Single();
  if (!std::isfinite(a) || std::fabs(a) > 1e6f) return "its angle is not a number";
  for (int k = 0; k < files; ++k)
    if (!is_text(name_at + 96 + static_cast<std::size_t>(k) * file_width, file_width))
      return "its selection file " + std::to_string(k + 1) + " is not a name";
  return {};
}
std::string CurrentRecordDamage(std::string_view record) {
  RecordReader head(record);
  const int version = head.I16();
  if (version != 2) return "its layout mark reads " + std::to_string(version);
  std::string damage = RecordDamage(record, 2, 8, 80);
  if (damage.empty()) {
    RecordReader dst(record.substr(742, 2));
    const int w = dst.I16();
    if (w != 0 && w != -1 && w != 1) damage = "its daylight-saving choice is neither on nor off";
  }
  return damage;
}
// An older file is converted only when every record of it reads as a selection of its layout: a
// damaged file (whose first word is then neither 1 nor 2 as often as not) is no unversioned file,
// and is left as it is.
bool OlderRecordsSound(std::string_view bytes, std::size_t size, std::size_t name_at, int files) {
  if (bytes.size() < size) return false;
  for (std::size_t n = 0; n + size <= bytes.size(); n += size) {
    const std::string_view r = bytes.substr(n, size);
    if (name_at == 2) {
      RecordReader head(r);
      if (head.I16() != 1) return false;
    }
    if (!RecordDamage(r, name_at, files, 8).empty()) return false;
  }
  return true;
}
bool WriteRecords(const std::string& file, const std::vector<std::string>& records, std::string& error) {
  std::string all;
  for (const auto& r : records) all += r;
  return WriteFileAtomically(file, all, &error);
}
}  // namespace

std::string StoreDynamicSetup(const DynamicSetupRecord& r) {
  RecordWriter w;
  w.I16(r.SetupVersion);
  w.FixedText(r.SetupName, 40);
  w.FixedText(r.StartText, 14);
  w.I16(r.PeriodValue);
  w.I16(r.PeriodUnit);
  w.Bool16(r.Relocated);
  for (auto f : r.SetupFlags) w.I16(f);
  w.Single(r.SetupModAng);
  for (const auto& f : r.SetupFiles) w.FixedText(f, 80);
  w.I16(r.SetupProgMethod);
  w.I16(r.SetupDirnMethod);
  w.Bool16(r.NoAutoDST);
  w.Zeros(114);
  std::string date_rule = r.SetupDateSpec;
  date_rule.resize(12, '\0');
  w.Bytes(date_rule);
  return w.Take();
}

DynamicSetupRecord LoadDynamicSetup(const std::string& bytes) {
  RecordReader in(bytes);
  DynamicSetupRecord r;
  r.SetupVersion = in.I16();
  r.SetupName = in.FixedText(40);
  r.StartText = in.FixedText(14);
  r.PeriodValue = in.I16();
  r.PeriodUnit = in.I16();
  r.Relocated = in.Bool16();
  for (auto& f : r.SetupFlags) f = in.I16();
  r.SetupModAng = in.Single();
  for (auto& f : r.SetupFiles) f = in.FixedText(80);
  r.SetupProgMethod = in.I16();
  r.SetupDirnMethod = in.I16();
  r.NoAutoDST = in.Bool16();
  in.Skip(114);
  r.SetupDateSpec = in.Bytes(12);
  return r;
}

std::string DynamicSetupFile(int mode) {
  std::string folder = FolderPath(kFolderSettings);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + (mode == 1 ? "ephsetup.fil" : "dynsetup.fil");
}

bool UpgradeDynamicSetupFile(const std::string& file, std::string* error) {
  if (Missing(file)) return true;
  std::string err;
  auto read = ReadWholeFile(file, &err);
  if (!read) {
    if (error) *error = err;
    return false;
  }
  std::string bytes = *read;
  if (bytes.size() < 2) return true;
  RecordReader head(bytes);
  int version = head.I16();
  if (version == 2) return true;
  if (version == 1 ? !OlderRecordsSound(bytes, kDynamicSetupV1Size, 2, 8)
                   : !OlderRecordsSound(bytes, kDynamicSetupV0Size, 0, 5))
    return true;  // not an older layout: its records are refused as they are read
  if (version != 1) {
    // Unversioned: each 136-byte record behind the version 1, padded to the version-1 length.
    std::string v1;
    for (std::size_t n = 0; n + kDynamicSetupV0Size <= bytes.size(); n += kDynamicSetupV0Size) {
      RecordWriter w;
      w.I16(1);
      w.Bytes(bytes.substr(n, kDynamicSetupV0Size));
      w.Bytes(std::string(kDynamicSetupV1Size - 2 - kDynamicSetupV0Size, ' '));
      v1 += w.Take();
    }
    bytes = v1;
  }
  std::string v2;
  for (std::size_t n = 0; n + kDynamicSetupV1Size <= bytes.size(); n += kDynamicSetupV1Size) {
    RecordReader in(std::string_view(bytes).substr(n, kDynamicSetupV1Size));
    DynamicSetupRecord r;
    in.I16();
    r.SetupName = in.FixedText(40);
    r.StartText = in.FixedText(14);
    r.PeriodValue = in.I16();
    r.PeriodUnit = in.I16();
    r.Relocated = in.Bool16();
    for (auto& f : r.SetupFlags) f = in.I16();
    r.SetupModAng = in.Single();
    for (auto& f : r.SetupFiles) f = in.FixedText(8);
    r.SetupProgMethod = in.I16();
    r.SetupDirnMethod = in.I16();
    r.NoAutoDST = false;
    v2 += StoreDynamicSetup(r);
  }
  if (!WriteFileAtomically(file, v2, &err)) {
    if (error) *error = err;
    return false;
  }
  return true;
}

void SaveDynamicSetup(const DynamicSetupRecord& record, int number, int& saved, int mode, bool& failed,
                      bool angle_ok) {
  failed = false;
  saved = 0;
  const std::string file = DynamicSetupFile(mode);
  std::string error;
  std::vector<std::string> records;
  if (!angle_ok) error = "The angle could not be read.";
  else if (!UpgradeDynamicSetupFile(file, &error) || !ReadRecords(file, records, error)) {
  } else {
    DynamicSetupRecord r = record;
    r.SetupVersion = 2;
    r.SetupName = Trim(r.SetupName);
    r.StartText = Trim(r.StartText);
    for (auto& f : r.SetupFiles) f = Trim(f);
    const int n = number <= 0 || number > static_cast<int>(records.size()) ? static_cast<int>(records.size()) + 1
                                                                              : number;
    if (n > static_cast<int>(records.size())) records.push_back(StoreDynamicSetup(r));
    else records[static_cast<std::size_t>(n - 1)] = StoreDynamicSetup(r);
    if (WriteRecords(file, records, error)) {
      saved = n;
      return;
    }
  }
  failed = true;
  Message("Unable to save this dynamic setup.\n\n" + error, "Save Error");
}

void ListDynamicSetups(std::vector<std::pair<std::string, int>>& list, int mode, bool& failed) {
  failed = false;
  list.clear();
  const std::string file = DynamicSetupFile(mode);
  std::string error;
  std::vector<std::string> records;
  if (!UpgradeDynamicSetupFile(file, &error) || !ReadRecords(file, records, error)) {
    failed = true;
    Message("Unable to read the saved selections from\n" + file + "\n\n" + error, "Read Error");
    return;
  }
  // A damaged record is listed (it can be deleted) under a name that says so, unless its name still
  // reads as one; reading it is refused.
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::string name = Trim(LoadDynamicSetup(records[i]).SetupName);
    if (!CurrentRecordDamage(records[i]).empty() && !IsText(records[i], 2, 40))
      name = "(damaged entry " + std::to_string(i + 1) + ")";
    list.emplace_back(name, static_cast<int>(i + 1));
  }
}

void ReadDynamicSetup(int number, int mode, DynamicSetupRecord& record, bool& failed) {
  failed = false;
  std::string error;
  std::vector<std::string> records;
  if (!ReadRecords(DynamicSetupFile(mode), records, error)) {
    failed = true;
    return;
  }
  if (number < 1 || number > static_cast<int>(records.size())) {
    failed = true;
    Message("Unable to read this dynamic setup.\n\nThere is no entry " + std::to_string(number) + ".", "Read Error");
    return;
  }
  const std::string& bytes = records[static_cast<std::size_t>(number - 1)];
  // A damaged record leaves the dialog as it is, and the file as it is.
  if (const std::string damage = CurrentRecordDamage(bytes); !damage.empty()) {
    failed = true;
    Message("Unable to read this dynamic setup.\n\nEntry " + std::to_string(number) + " of " + DynamicSetupFile(mode) +
                " is damaged: " + damage + ". The file is left as it is.",
            "Read Error");
    return;
  }
  record = LoadDynamicSetup(bytes);
  // A stored name could point anywhere: only plain file names of the selection folders are taken.
  for (auto& f : record.SetupFiles) {
    f = Trim(f);
    if (!f.empty() && !IsPlainBaseName(f)) f.clear();
  }
  if (record.SetupProgMethod < 1 || record.SetupProgMethod > 15) record.SetupProgMethod = 1;
  if (record.SetupDirnMethod < 1 || record.SetupDirnMethod > 8) record.SetupDirnMethod = 1;
  // Older report selections kept the eclipse box as a true/false word: true is eclipses alone.
  if (mode == 0 && record.SetupFlags[12] == -1) record.SetupFlags[12] = 1;
}

void DeleteDynamicSetup(int number, int mode, bool& failed) {
  failed = false;
  const std::string file = DynamicSetupFile(mode);
  std::string error;
  std::vector<std::string> records;
  if (!ReadRecords(file, records, error) || number < 1 || number > static_cast<int>(records.size())) {
    failed = true;
    return;
  }
  records.erase(records.begin() + (number - 1));
  // The new file replaces the old one whole: a failure leaves every record where it was.
  if (!WriteRecords(file, records, error)) failed = true;
}

void ApplyDynamicSettingsRecord(const DynamicRequestRecord& request) {
  DynamicSelection& sel = CurrentDynamicSelection();
  sel.ProgMethod = request.ProgMethod;
  sel.DirnMethod = request.DirnMethod;
  for (std::size_t k = 0; k < 8; ++k) {
    std::string f = request.SelectionFiles[k];
    const auto nul = f.find('\0');
    if (nul != std::string::npos) f.resize(nul);
    sel.SelectionFiles[k] = Trim(f);
  }
  sel.EventFlags = request.EventFlags;
}

}  // namespace hy
