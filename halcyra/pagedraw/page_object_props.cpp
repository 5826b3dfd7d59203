#include "halcyra/pagedraw/page_object_props.h"

#include <cmath>
#include <memory>

#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/pages/page_file.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_object_class.h"

namespace hy {

int HitTestPageObject(int page_entry, float x, float y, std::string& type_name) {
  const DisplayedPageSlot* page = DisplayedPage(page_entry);
  if (!page) return 0;
  const auto& records = page->PageObjectList.Records;
  for (int k = static_cast<int>(records.size()); k >= 1; --k) {
    const DrawnObject& o = records[static_cast<std::size_t>(k - 1)];
    if (o.ObjectClassID <= 0) continue;
    if (x < o.Left || x > o.Right || y < o.Top || y > o.Bottom) continue;
    const PageObjectClass* type = PageObjectTypes().Class(o.ObjectClassID);
    type_name = type ? TrimBlanks(type->FullName()) : std::string();
    const int shape = type ? type->Shape() : 0;
    bool hit = true;
    if (shape == 1) {
      const double cx = o.Left + (o.Right - o.Left) / 2.0, cy = o.Top + (o.Bottom - o.Top) / 2.0;
      hit = std::hypot(x - cx, y - cy) < (o.Right - o.Left) / 2.0;
    } else if (shape == 2 || shape == 3) {
      // The half grid's triangle (shape 2 in the type table): on or below its diagonal.
      hit = x - o.Left <= y - o.Top;
    } else if (shape < 0) {
      hit = false;
    }
    if (hit) return k;
  }
  return 0;
}

PageObjectSelection& SelectedPageObject() {
  static PageObjectSelection selection;
  return selection;
}

bool WriteBackPageObjects(const std::string& page_file, int format_index, int page_entry, int only_object,
                          std::string& error, std::string* saved_to) {
  DisplayedPageSlot* slot = DisplayedPage(page_entry);
  if (!slot) {
    error = "No page is shown there.";
    return false;
  }
  // The program's own pages are shared by every user and replaced by updates: they stay as shipped,
  // and a change to one goes to the user's own copy of the same name, which is found before it.
  const std::string target = SaveTargetFor(page_file, kFolderPages);
  const bool redirected = target != page_file;
  const std::string source = redirected && FileExists(target) ? target : page_file;
  std::shared_ptr<PageClass> page = ReadPageFile(source, -1, true);
  if (!page) {
    error = "The page layout " + source + " cannot be read.";
    return false;
  }
  std::shared_ptr<PageFormat> format = page->GetFormat(format_index);
  if (!format) {
    error = "The page layout " + page_file + " has no format " + std::to_string(format_index) + ".";
    return false;
  }
  auto& records = slot->PageObjectList.Records;
  int written = 0;
  for (int k = 1; k <= format->NumObjects() && k <= static_cast<int>(records.size()); ++k) {
    if (only_object > 0 && k != only_object) continue;
    DrawnObject& r = records[static_cast<std::size_t>(k - 1)];
    std::shared_ptr<PageObject> object = format->Object(k);
    if (!object || r.ObjectClassID <= 0 || r.ObjectClassID != object->ObjectClassID()) continue;
    r.WheelFile = TrimBlanks(r.WheelFile);
    r.GenericFile = TrimBlanks(r.GenericFile);
    for (std::string& p : r.PointsFile) p = TrimBlanks(p);
    r.AspectsFile = TrimBlanks(r.AspectsFile);
    object->SetFrameType(r.FrameType);
    object->SetWheelFile(r.WheelFile);
    object->SetGenericFile(r.GenericFile);
    for (int i = 1; i <= 4; ++i) object->SetPointsFile(i, r.PointsFile[static_cast<std::size_t>(i - 1)]);
    object->SetAspectsFile(r.AspectsFile);
    object->SetRulerships(r.Rulerships);
    object->SetModulus(r.Modulus);
    object->SetOrb(r.Orb);
    object->SetWeighted(r.Weighted != 0);
    object->SetUserCaption(r.UserCaption);
    object->SetZodiac(r.Zodiac);
    ++written;
  }
  if (only_object > 0 && written == 0) {
    error = "The page layout " + page_file + " has changed since the page was drawn; draw it again first.";
    return false;
  }
  if (!WritePageFile(target, *page)) {
    error = "The page layout " + target + " could not be saved.";
    return false;
  }
  if (redirected) {
    slot->PageObjectList.PageFile = target;
    if (saved_to) *saved_to = target;
  }
  return true;
}

bool SavePageObjectEdit(int page_entry, int object, const DrawnObject& edited, std::string& error,
                        std::string* saved_to) {
  DisplayedPageSlot* slot = DisplayedPage(page_entry);
  if (!slot || object < 1 || object > static_cast<int>(slot->PageObjectList.Records.size())) {
    error = "The object is no longer shown.";
    return false;
  }
  DrawnObject& record = slot->PageObjectList.Records[static_cast<std::size_t>(object - 1)];
  const DrawnObject before = record;
  record = edited;
  // The rectangle and type stay those drawn: only the properties change.
  record.ObjectClassID = before.ObjectClassID;
  record.Left = before.Left;
  record.Top = before.Top;
  record.Right = before.Right;
  record.Bottom = before.Bottom;
  if (!WriteBackPageObjects(slot->PageObjectList.PageFile, slot->PageObjectList.FormatIndex, page_entry, object,
                            error, saved_to)) {
    record = before;
    return false;
  }
  return true;
}

}  // namespace hy
