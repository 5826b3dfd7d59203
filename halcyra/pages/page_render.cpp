/*
 * Draws a page layout with its charts on a screen image, printer, file or clipboard.
 * RenderChartPage reads and lays out the page, turns chart references into table slots, opens the
 * output and sends each object through DrawRendererObject, which handles captions, wheels, grids
 * and text itself and hands other kinds to RenderPageObject for tables, graphs and pictures.
 * Installed drawers do the detailed work, with plain substitutes in several places where none is
 * installed. The output state, current chart, report table and displayed-page slot are shared, so
 * scope objects put back colours and selections. Screen drawing also records where objects landed.
 */
#include "halcyra/pages/page_render.h"

#include "halcyra/wheel/colour_files.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "halcyra/program/main_settings.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/work_slot_calc.h"
#include "halcyra/foundation/print_routines.h"
#include "halcyra/foundation/drawing_scope.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/pages/captions.h"
#include "halcyra/pages/displayed_pages.h"
#include "halcyra/pages/page_drawers.h"
#include "halcyra/pages/page_file.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_math.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/pages/picture_files.h"
#include "halcyra/pages/text_objects.h"

namespace hy {
namespace {

constexpr int kErrFileNotFound = 53;

// The function object starts empty, and RenderChartPage tests it before building a step, so no
// recorder means no recording.
std::function<void(const PageTaskStep&)>& TaskRecorder() {
  static std::function<void(const PageTaskStep&)> recorder;
  return recorder;
}

void ReportDrawError(const std::string& layout_file, const std::string& error) {
  ShowMessage("Error whilst in " + layout_file + "\r\n\r\n" + error, kMbIconExclamation, "Draw Error");
}

// A reference is a chart id, or a negated slot of the calculated-charts table.
int SlotOfRef(int ref) {
  // Reference -3 gives slot 3 if that slot is valid, while a positive id is looked up in the
  // table. Throughout this code 0 stands for no chart.
  if (ref < 0) return IsValidSlot(-ref) ? -ref : 0;
  if (ref == 0) return 0;
  return GetChartSlot(ref);
}

// Places count from 1 and element 0 of the list is unused, so a place outside the list gives 0
// instead of a bad index.
int SlotOfPlace(const std::vector<int>& slots, int place) {
  return place >= 1 && place < static_cast<int>(slots.size()) ? slots[place] : 0;
}

bool IsCaptionKind(int kind) {
  switch (kind) {
    case 0: case 4: case 5: case 6: case 38: case 67:
      return true;
    default:
      return false;
  }
}

// Colour changes and scheme switches of one object, put back whatever happens.
class ObjectColourScope {
 public:
  // Mode 1 forces black on white and mode 2 white on black, each with its own standard scheme;
  // other values change nothing.
  explicit ObjectColourScope(int force_line_color)
      : fore_(PageOutput().OutputForeColour), back_(PageOutput().OutputBackColour), force_(force_line_color) {
    PageObjectDrawers& d = InstalledPageObjectDrawers();
    if (force_ == 1) {
      PageOutput().OutputBackColour = 0xFFFFFF;
      PageOutput().OutputForeColour = 0x000000;
      if (d.UseStandardScheme) d.UseStandardScheme(3);
    } else if (force_ == 2) {
      PageOutput().OutputBackColour = 0x000000;
      PageOutput().OutputForeColour = 0xFFFFFF;
      if (d.UseStandardScheme) d.UseStandardScheme(4);
    }
  }
  // As a destructor this also runs when drawing the object throws. The scheme goes back to 0 only
  // for the two modes that may have switched it.
  ~ObjectColourScope() {
    PageOutput().OutputForeColour = fore_;
    PageOutput().OutputBackColour = back_;
    PageObjectDrawers& d = InstalledPageObjectDrawers();
    if ((force_ == 1 || force_ == 2) && d.UseStandardScheme) d.UseStandardScheme(0);
  }

 private:
  std::uint32_t fore_, back_;
  int force_;
};

// A printed page takes the printer colour scheme's colour files; the screen's come back after it.
class PrinterSchemeScope {
 public:
  // The scope does nothing unless the page is printed and scheme 1 names a signs file, so a
  // printer scheme that was never set up leaves the screen's colours in use.
  explicit PrinterSchemeScope(bool printing) : active_(printing && !ColourSchemes()[1].SignsFile.empty()) {
    if (!active_) return;
    // The copy has to be taken before the scheme's files are put in use, or there would be nothing
    // left to return to.
    saved_ = CurrentColours();
    UseSchemeColourFiles(ColourSchemes()[1]);
  }
  ~PrinterSchemeScope() {
    if (!active_) return;
    // The settings go back before the files are loaded again, so that the load runs with the
    // screen's settings in place.
    CurrentColours() = saved_;
    LoadColourFiles();
  }
  // A copy would restore the colours a second time when it is destroyed, so copying is ruled out.
  PrinterSchemeScope(const PrinterSchemeScope&) = delete;
  PrinterSchemeScope& operator=(const PrinterSchemeScope&) = delete;

 private:
  bool active_;
  CurrentColourSettings saved_;
};

// A chart slot's points selection replaced for one object and put back afterwards.
class SelectionScope {
 public:
  SelectionScope(int slot, const std::string& points_file) : slot_(slot) {
    // An invalid slot is remembered as 0, which makes the destructor do nothing as well.
    if (!IsValidSlot(slot_)) {
      slot_ = 0;
      return;
    }
    saved_ = TrimBlanks(TrimNull(ChartTable(slot_).SelectionName));
    const std::string wanted = SafeDataFileName(TrimBlanks(TrimNull(points_file)));
    // An object without a usable points file keeps the chart's own selection; a name with a path
    // in it counts as unusable, since SafeDataFileName returns it empty.
    if (!wanted.empty()) ChartTable(slot_).SelectionName = wanted;
  }
  ~SelectionScope() {
    if (slot_ != 0) ChartTable(slot_).SelectionName = saved_;
  }

 private:
  int slot_;
  std::string saved_;
};

RectClass DrawArea() {
  const PageOutputState& s = PageOutput();
  return RectClass(s.DrawLeft, s.DrawTop, s.DrawWidth, s.DrawHeight);
}

// Copies the object's settings only. The rectangle is left to the caller, because wheels, grids
// and boxes each work out their edges differently.
void FillRecordFiles(DrawnObject& r, const PageObject& o) {
  r.ObjectClassID = o.ObjectClassID();
  r.FrameType = o.FrameType();
  r.WheelFile = o.WheelFile();
  r.GenericFile = o.GenericFile();
  for (int i = 1; i <= 4; ++i) r.PointsFile[i - 1] = o.PointsFile(i);
  r.AspectsFile = o.AspectsFile();
  // Every property the object-properties window edits, so that a write-back never loses one.
  r.Rulerships = o.Rulerships();
  r.Modulus = o.Modulus();
  r.Orb = o.Orb();
  r.Weighted = o.Weighted() ? -1 : 0;
  r.UserCaption = o.UserCaption();
  r.Zodiac = o.Zodiac();
}

void SetTextFont(QPainter& painter, const PageObject& object, bool bold) {
  QFont font = painter.font();
  font.setBold(bold);
  // QFont takes only pixel sizes above zero, so a font that rounds down to nothing is held at 1.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(PagePointsToPixels(object.FontSize())))));
  painter.setFont(font);
}

// The colour is read at each call, with red in the low byte, so text follows what
// ObjectColourScope has set for the object being drawn.
QColor ForeColour() {
  const std::uint32_t c = PageOutput().OutputForeColour;
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Text lines at the object's text anchor, one under the other; bottom-up objects write them upwards
// from the bottom edge, the first line lowest.
void DrawTextLines(QPainter& painter, PageObject object, const std::vector<std::string>& lines, bool first_bold,
                   bool fixed_pitch = false) {
  // The object came in by value, so the anchor is worked out on a copy of this function's own.
  int x = 0, y = 0, align = 0;
  GetObjectDeviceRect(object, x, y, align);
  painter.save();
  painter.setPen(ForeColour());
  const bool up = object.TextBottomUp();
  for (std::size_t k = 0; k < lines.size(); ++k) {
    // The font is set anew for every line because only the first may be bold; the height below is
    // then measured from the font the line is really drawn with.
    SetTextFont(painter, object, first_bold && k == 0);
    if (fixed_pitch) {
      QFont font = painter.font();
      font.setFamily("Noto Sans Mono");
      font.setStyleHint(QFont::TypeWriter);
      painter.setFont(font);
    }
    // Every text block of the page steps by the font's height over 1.1 (TextOutAdvance does the division).
    const int height = QFontMetrics(painter.font()).height();
    // The return value is the y of the next line, so each line depends on the one before and the
    // order of the list is the order on the page.
    y = TextOutAdvance(painter, x, y, height, object.TextJustify(), up, lines[k]);
  }
  painter.restore();
}

std::string TypeName(const PageObject& object) {
  const PageObjectClass* t = object.POClass();
  return t ? t->FullName() : "Page object " + std::to_string(object.ObjectClassID());
}

}  // namespace

// Passing an empty function switches recording off again.
void SetPageTaskRecorder(std::function<void(const PageTaskStep&)> recorder) { TaskRecorder() = std::move(recorder); }

// Gives an empty list when compliments are switched off. Blank entries are dropped, so the lines
// after them move up and leave no gap.
std::vector<std::string> ComplimentsTextLines() {
  std::vector<std::string> lines;
  if (!MainSettings().DoCompliments) return lines;
  for (const std::string& line : MainSettings().Compliments) {
    std::string text = TrimBlanks(line);
    if (!text.empty()) lines.push_back(std::move(text));
  }
  return lines;
}

// RenderChartPage writes this only after a page with exactly one chart has been drawn to its last
// object.
std::string& LastSingleChartPage() {
  static std::string page;
  return page;
}

// Accepts a bare file name only: "list.txt" comes back as it is, while "..", "sub/list.txt" and
// "C:list.txt" give an empty string, so a name stored in a page cannot lead out of the folder it
// is joined to.
std::string SafeDataFileName(const std::string& name) {
  const std::string trimmed = TrimBlanks(name);
  if (trimmed.empty() || trimmed == "." || trimmed == "..") return "";
  if (trimmed.find_first_of("/\\:") != std::string::npos) return "";
  return trimmed;
}

// Only the last part of a stored path counts, so "C:\art\sun.png" is looked for as "sun.png",
// first in the pages folder, then in the program folder. If neither has it, the pages path is
// returned all the same; a non-empty result therefore does not prove that the file exists.
std::string PagePicturePath(const std::string& generic_file) {
  std::string name = TrimBlanks(generic_file);
  const std::size_t sep = name.find_last_of("/\\:");
  if (sep != std::string::npos) name = name.substr(sep + 1);
  name = SafeDataFileName(name);
  if (name.empty()) return "";
  for (int folder : {static_cast<int>(kFolderPages), static_cast<int>(kFolderProgram)}) {
    const std::string dir = FolderPath(folder);
    if (dir.empty()) continue;
    const std::string path = dir + name;
    if (FileExists(path)) return path;
  }
  return FolderPath(kFolderPages) + name;
}

// Works in two passes over the object kind: the first fills the shared report table, the second
// draws the frame's contents. The frame size depends on the number of rows, so the table must be
// complete before anything is drawn. False is returned with `error` set if the drawing scope is
// not entered or the type is unknown; `frame` is then left as it was.
bool RenderPageObject(QPainter& painter, int device_kind, int page_slot, const std::vector<int>& chart_slots,
                      const PageClass& layout, const PageFormat& format, const PageObject& object,
                      const std::string& layout_file, std::string& error, RectClass* frame) {
  const DrawingScope drawing;
  if (!drawing.Entered()) {
    error = "Another drawing is under way.";
    return false;
  }
  const PageObjectClass* type = object.POClass();
  if (!type) {
    error = "Unknown page object type " + std::to_string(object.ObjectClassID());
    return false;
  }
  // Leaving out a caption on these devices is a setting and no failure, so the result is true and
  // the page goes on.
  if (TrimBlanks(type->Group()) == "Captions" && (device_kind == 3 || device_kind == 4) &&
      !MainSettings().MFCaptions) {
    return true;
  }
  // LayoutTextObject may change the object further down, and the caller's object has to keep its
  // size.
  PageObject copy = object.Clone();
  ReportTable& table = PageReportTable();
  // The table is shared by all drawings, so rows of the object before would otherwise show up in
  // this one.
  table.Clear();

  const int first = layout.NumCharts() >= 1 ? SlotOfPlace(chart_slots, copy.ChartNum(1)) : 0;
  // A one-chart object leaves its second place empty (0): it then has no second chart of its own.
  int second = first;
  // With slots 4 and 7 for places 1 and 2, an object using both gets first = 4 and second = 7. An
  // object with one chart, or with a second place beyond the layout's charts, gets 4 for both.
  if (layout.NumCharts() >= 2 && copy.NumCharts() >= 2 && copy.ChartNum(2) >= 1 &&
      copy.ChartNum(2) <= layout.NumCharts()) {
    second = SlotOfPlace(chart_slots, copy.ChartNum(2));
  }
  // The selection holds until the function returns, so filling and drawing both see the points
  // named by the object.
  SelectionScope selection(first, copy.PointsFile(1));
  // The current chart is not put back afterwards; it stays on this object's chart until something
  // else sets it.
  if (first > 0) CurrentChart() = first;

  const int kind = type->ObjectType();
  PageDrawArgs args{painter, device_kind, page_slot, chart_slots, layout, format, copy, layout_file};
  PageObjectDrawers& drawers = InstalledPageObjectDrawers();
  const bool user_points = NumPoints() > 50;
  bool box_filled = false;
  switch (kind) {
    case 0: case 41: case 42: case 43: case 44: case 45: case 46: case 65:
      DrawCaptionObject(first, second, layout, copy, layout_file);
      break;
    // These kinds add no rows here. The picture and graph kinds among them are drawn in the second
    // switch.
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 18: case 20: case 28: case 38:
    case 49: case 50: case 51: case 52: case 55: case 67: case 68: case 69:
      break;
    default:
      // A user-defined points object has nothing to show until the user defines points: no box
      // is filled and nothing is drawn, its frame included.
      if (kind == 83 && !user_points) break;
      box_filled = drawers.FillReportBox && drawers.FillReportBox(args, kind, first, second, table);
      if (!box_filled) {
        // Until the report boxes are installed the box shows what it is.
        const int t = table.BeginReportTable(1, 0);
        table.SetTableColumn(t, 1, 1.0, 2, 0);
        table.AddTableCell(t, 1, 1, type->FullName(), 0, 0x808080, 2);
      }
      break;
  }
  table.NewTableRow();
  // A filled report box shrinks to the rows its content needs (the object is this drawing's copy).
  if (box_filled && table.RowCount > 0) LayoutTextObject(copy, table.RowCount);

  // Taken after the shrinking above, so the frame fits the rows and not the size stored in the
  // layout.
  const RectClass frame_rect = copy.GetRect(PageOutput().DrawLeft, PageOutput().DrawTop, PageOutput().DrawWidth,
                                            PageOutput().DrawHeight);
  if (frame) *frame = frame_rect;
  RectClass inner = frame_rect;
  const bool whole_box = box_filled && drawers.DrawReportBox;
  if (whole_box) {
    // The box drawer is given the outer rectangle and hands back the inner one through its last
    // argument. It stands for both frame and table, which is why the table is not drawn again
    // below.
    drawers.DrawReportBox(args, kind, first, frame_rect, inner);
  } else if (kind != 83 || user_points) {
    inner = DrawObjectFrame(painter, format, copy, frame_rect);
  }
  // One pixel is added on each side, so an inner area at 10, 10 of 100 by 50 becomes 9, 9 of 102
  // by 52. Only pictures use this larger rectangle.
  RectClass rect(inner.Left() - 1, inner.Top() - 1, inner.Width() + 2, inner.Height() + 2);

  switch (kind) {
    case 18: {
      const std::string file = PagePicturePath(copy.GenericFile());
      if (!file.empty()) DrawGraphicFile(painter, device_kind, file, rect);
      break;
    }
    case 20: case 28: case 49: case 50: case 51: case 52: case 68: case 69:
      // A graph drawer that is absent and one that returns false are treated alike: the box then
      // shows the type's name.
      if (!(drawers.DrawGraph && drawers.DrawGraph(args, kind, first, inner))) {
        DrawPlaceholder(painter, inner, 0, type->FullName());
      }
      break;
    case 55:
      // The comments appear only if no graph drawer took the object, and only for a valid slot,
      // since the text is looked up by slot.
      if (!(drawers.DrawGraph && drawers.DrawGraph(args, kind, first, inner)) && IsValidSlot(first)) {
        // The chart's comments, wrapped inside the frame.
        painter.save();
        painter.setPen(ForeColour());
        SetTextFont(painter, copy, false);
        painter.drawText(QRectF(inner.Left() + 2, inner.Top() + 2, inner.Width() - 4, inner.Height() - 4),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         QString::fromStdString(ChartNames(first)));
        painter.restore();
      }
      break;
    default:
      if (!whole_box && (kind != 83 || user_points)) RenderReportTable(painter, copy, inner);
      break;
  }

  // Only a screen page with a slot is recorded. The edges stored are those of the inner area,
  // without the frame.
  if (device_kind == kOutputScreen && page_slot > 0) {
    if (DisplayedPageSlot* s = DisplayedPage(page_slot)) {
      DrawnObject r;
      FillRecordFiles(r, copy);
      r.Left = inner.Left();
      r.Top = inner.Top();
      r.Right = inner.Right();
      r.Bottom = inner.Bottom();
      r.Rulerships = copy.Rulerships();
      r.Modulus = copy.Modulus();
      r.Orb = copy.Orb();
      r.Weighted = copy.Weighted() ? -1 : 0;
      r.UserCaption = copy.UserCaption();
      r.Zodiac = copy.Zodiac();
      s->PageObjectList.Records.push_back(r);
    }
  }
  return true;
}

namespace {

// The renderer's own kinds; false with error set when the object could not be drawn.
bool DrawRendererObject(QPainter& painter, int device_kind, int page_slot, bool new_slot, bool captions,
                        const std::vector<int>& slots, const std::vector<int>& chart_refs, const PageClass& page,
                        const PageFormat& format, PageObject& object, const std::string& layout_file,
                        int& wheels_drawn, std::string& error) {
  const PageObjectClass* type = object.POClass();
  if (!type) {
    error = "Unknown page object type " + std::to_string(object.ObjectClassID());
    return false;
  }
  const int kind = type->ObjectType();
  const bool keep_records = device_kind == kOutputScreen && page_slot > 0;
  DisplayedPageSlot* slot_state = DisplayedPage(page_slot);
  PageDrawArgs args{painter, device_kind, page_slot, slots, page, format, object, layout_file};
  PageObjectDrawers& drawers = InstalledPageObjectDrawers();
  const int first_slot = SlotOfPlace(slots, object.ChartNum(1));
  // Text kinds and captions that are left out still take an entry in the slot's list, though they
  // have no rectangle to store.
  auto empty_record = [&] {
    if (keep_records) AppendEmptyDrawnObject(page_slot);
  };

  switch (kind) {
    case 0:
      if (!captions) {
        empty_record();
        return true;
      }
      // Without a caption of its own the object shows the page title. Otherwise RenderPageObject
      // draws it and adds the record itself, so no empty one is added on that path.
      if (object.UserCaption().empty()) {
        DrawObjectCaption(painter, device_kind, object, page.Title());
        empty_record();
        return true;
      }
      return RenderPageObject(painter, device_kind, page_slot, slots, page, format, object, layout_file, error);

    case 1: {
      // The count goes up only after the wheel has been drawn, so a failed wheel does not use up a
      // place.
      const int index = wheels_drawn + 1;
      // The index is used on the slot's fixed array just below, so it must be checked first. A
      // page without a slot has no such array and no limit.
      if (page_slot > 0 && index > kPageWheelSlots) {
        error = "Subscript out of range (more than 12 wheels on one page)";
        return false;
      }
      int chart_slot = first_slot;
      double pointer = 0;
      DisplayedWheel* entry = page_slot > 0 && slot_state ? &slot_state->PageWheels[index - 1] : nullptr;
      if (entry) {
        // A new slot may still hold the wheel of an earlier page. On a redraw the entry is kept,
        // so the wheel retains its chart and pointer position.
        if (keep_records && new_slot) {
          entry->PointerPosition = 0;
          entry->ChartId = 0;
        }
        if (entry->ChartId < 1 && IsValidSlot(first_slot)) entry->ChartId = ChartTable(first_slot).ChartId;
        // The remembered chart id decides over the layout's place, so a wheel keeps its chart even
        // if that now sits in another slot. If the id is no longer found, first_slot stands.
        const int from_entry = entry->ChartId > 0 ? GetChartSlot(entry->ChartId) : 0;
        if (from_entry > 0) chart_slot = from_entry;
        pointer = entry->PointerPosition;
      }
      WheelGeometry g;
      if (drawers.DrawWheelObject) {
        if (!drawers.DrawWheelObject(args, chart_slot, pointer, g, error)) return false;
      } else {
        // The wheel's place: a round object is centred on its origin.
        const RectClass area = DrawArea();
        // Lengths are fractions of the drawing area, capped at the whole of it, and the smaller
        // side sets the circle. In an area of 800 by 600 with both lengths 0.5 this gives 400 and
        // 300, so the radius is 150.
        const double w = std::min(1.0f, object.Length(1)) * area.Width();
        const double h = std::min(1.0f, object.Length(2)) * area.Height();
        g.Radius = static_cast<int>(std::min(w, h) / 2);
        g.CentreX = RoundEven(area.Left() + object.Origin(1) * static_cast<double>(area.Width()));
        g.CentreY = RoundEven(area.Top() + object.Origin(2) * static_cast<double>(area.Height()));
        g.InnerRadius = static_cast<int>(g.Radius * 0.3);
        std::string label = type->FullName();
        if (IsValidSlot(chart_slot) && ChartTable(chart_slot).ChartId != 0) {
          label += "\n" + ChartTable(chart_slot).Record.Details.Name;
        }
        DrawPlaceholder(painter, RectClass(g.CentreX - g.Radius, g.CentreY - g.Radius, 2 * g.Radius, 2 * g.Radius), 1,
                        label);
      }
      wheels_drawn = index;
      if (keep_records && slot_state) {
        DrawnObject r;
        FillRecordFiles(r, object);
        r.Width = object.Length(1);
        r.Height = object.Length(2);
        // The record's edges are the square around the circle, while its width and height stay
        // fractions from the layout.
        r.Left = g.CentreX - g.Radius;
        r.Top = g.CentreY - g.Radius;
        r.Right = g.CentreX + g.Radius;
        r.Bottom = g.CentreY + g.Radius;
        slot_state->PageObjectList.Records.push_back(r);
        slot_state->PageWheelCount = static_cast<std::int16_t>(index);
        DisplayedWheel& w = slot_state->PageWheels[index - 1];
        w.CentreX = static_cast<std::int16_t>(g.CentreX);
        w.CentreY = static_cast<std::int16_t>(g.CentreY);
        w.Radius = static_cast<std::int16_t>(g.Radius);
        w.InnerRadius = static_cast<std::int16_t>(g.InnerRadius);
        w.NumCharts = object.NumCharts();
        // Places beyond the object's charts are set to 0, so numbers from an earlier drawing in
        // this slot cannot remain.
        for (int k = 1; k <= 5; ++k) w.ChartNum[k - 1] = k <= object.NumCharts() ? object.ChartNum(k) : 0;
        w.WheelFile = TrimBlanks(object.WheelFile());
        w.SmallWheel = object.IsSmallWheel();
      }
      return true;
    }

    case 2:
    case 3: {
      GridRecord grid;
      grid.HalfGrid = kind == 3;
      if (drawers.DrawGridObject) {
        if (!drawers.DrawGridObject(args, kind == 3, grid, error)) return false;
      } else {
        const RectClass box = object.GetRect(PageOutput().DrawLeft, PageOutput().DrawTop, PageOutput().DrawWidth,
                                             PageOutput().DrawHeight);
        // The grid must be square, so it takes the shorter side and is centred along the longer:
        // in a box of 300 by 200 it is 200 wide and starts 50 in.
        const int size = std::min(box.Width(), box.Height());
        const RectClass square(box.Left() + (box.Width() - size) / 2, box.Top() + (box.Height() - size) / 2, size,
                               size);
        DrawPlaceholder(painter, square, kind == 3 ? 2 : 0, type->FullName());
        grid.Left = square.Left();
        grid.Top = square.Top();
        grid.Width = square.Width();
        grid.Height = square.Height();
      }
      if (keep_records && slot_state) {
        // The check protects the slot's fixed array. It comes after the drawing, so the surplus
        // grid is already on the page when the error ends it.
        if (slot_state->PageGridCount >= kPageWheelSlots) {
          error = "Subscript out of range (more than 12 aspect grids on one page)";
          return false;
        }
        slot_state->PageGrids[slot_state->PageGridCount++] = grid;
        DrawnObject r;
        FillRecordFiles(r, object);
        r.Width = object.Length(1);
        r.Height = object.Length(2);
        r.Left = grid.Left;
        r.Top = grid.Top;
        r.Right = grid.Left + grid.Width;
        r.Bottom = grid.Top + grid.Height;
        slot_state->PageObjectList.Records.push_back(r);
      }
      return true;
    }

    case 4: case 5: case 38: case 67: {
      if (!captions) {
        empty_record();
        return true;
      }
      // Kind 5 gives -1, kind 38 gives 1, and kinds 4 and 67 give 0; kind 67 is told apart by the
      // separate flag passed next to it.
      const int variant = kind == 5 ? -1 : kind == 38 ? 1 : 0;
      const std::string caption = page.ChartPlacementDesc(object.ChartNum(1));
      if (drawers.DrawChartDetailsText) {
        if (!drawers.DrawChartDetailsText(args, first_slot, caption, variant, kind == 67, error)) return false;
      } else {
        std::vector<std::string> lines = PlainChartDetailsLines(first_slot, variant, kind == 67);
        // The placement name is useful only where charts have to be told apart. Put in front, it
        // becomes the first line and so the bold one.
        if (page.NumCharts() > 1 && !caption.empty()) lines.insert(lines.begin(), caption);
        DrawTextLines(painter, object, lines, true);
      }
      empty_record();
      return true;
    }

    case 6: {
      if (!captions) {
        empty_record();
        return true;
      }
      if (drawers.DrawTextObject) {
        if (!drawers.DrawTextObject(args, first_slot, error)) return false;
      } else {
        DrawTextLines(painter, object, ComplimentsTextLines(), false);
      }
      empty_record();
      return true;
    }

    case 8: {
      if (drawers.DrawPointPositionText) {
        if (!drawers.DrawPointPositionText(args, first_slot, kind, error)) return false;
      } else {
        // The last argument asks for a fixed-pitch font, in which columns made with spaces line
        // up.
        DrawTextLines(painter, object, PlainCuspLines(first_slot), false, true);
      }
      empty_record();
      return true;
    }

    default:
      // RenderPageObject adds its own record for the screen, so nothing is appended here.
      return RenderPageObject(painter, device_kind, page_slot, slots, page, format, object, layout_file, error);
  }
  (void)chart_refs;
}

}  // namespace

// Runs the same layout step as a real drawing but opens no output. The three results are written
// only on success, and a format that gives no resolution is taken as 96 per inch.
bool PageFormatSize(int device_kind, const std::string& layout_file, int format_index,
                    const PageRenderOptions& options, int& x_pixels, int& y_pixels, int& log_pixels) {
  if (!FileExists(layout_file)) return false;
  std::shared_ptr<PageClass> page = ReadPageFile(layout_file, -1, true);
  if (!page) return false;
  std::string sizes;
  bool all_printer = false, no_printer = false;
  const int f = LayoutPageForDevice(device_kind, *page, format_index, 0, sizes, all_printer, no_printer, options.target);
  std::shared_ptr<PageFormat> format = page->GetFormat(f);
  if (!format || format->XPixels() <= 0 || format->YPixels() <= 0) return false;
  x_pixels = format->XPixels();
  y_pixels = format->YPixels();
  log_pixels = format->LogPixels() > 0 ? format->LogPixels() : 96;
  return true;
}

void RenderChartPage(int device_kind, QPaintDevice* target, int page_slot, const std::string& layout_file,
                     std::string& page_sizes_text, int format_index, const std::vector<int>& chart_refs, bool& redraw,
                     bool new_slot, bool& failed, int margin_mode, const PageRenderOptions& options) {
  // Both flags are cleared before the first return, so a value left from an earlier page cannot be
  // mistaken for this one's result.
  failed = false;
  if (options.object_error) *options.object_error = false;
  // What the page meets while it draws is told when it has ended; it never draws inside another page.
  const DrawingScope drawing;
  if (!drawing.Entered()) {
    failed = true;
    return;
  }
  if (!FileExists(layout_file)) {
    ShowDrawError(layout_file, kErrFileNotFound);
    failed = true;
    return;
  }
  std::shared_ptr<PageClass> page = ReadPageFile(layout_file, -1, true);
  if (!page) {
    ReportDrawError(layout_file, "The page layout could not be read.");
    failed = true;
    return;
  }
  DisplayedPageSlot* slot_state = DisplayedPage(page_slot);
  // A redraw uses the charts the slot was drawn with. If the layout file now asks for two and the
  // slot had one, there is nothing to put in the second place; fewer charts than before are no
  // obstacle.
  if (page_slot > 0 && redraw && slot_state && page->NumCharts() > slot_state->PageChartCount) {
    ShowMessage("This image cannot be redrawn because the number of charts on the page has increased since it was "
                "last drawn.",
                kMbIconStop, "Cannot Redraw");
    failed = true;
    return;
  }
  if (!target) {
    failed = true;
    return;
  }

  const bool screen_slot = device_kind == kOutputScreen && page_slot > 0 && slot_state;
  if (screen_slot) {
    if (!redraw && !new_slot) redraw = true;  // the same page with the same charts: drawn again in its slot
    // Only a slot filled for the first time goes back to view 0; a redraw keeps the view it was
    // shown in.
    if (new_slot && !redraw) slot_state->PageViewType = 0;
    bool all_printer = false, no_printer = false;
    // This first layout finds out whether the page has printer formats only. The view may change
    // to 1 because of it, and the second layout below must already see that view.
    LayoutPageForDevice(kOutputScreen, *page, format_index, slot_state->PageViewType, page_sizes_text, all_printer,
                        no_printer, options.target);
    slot_state->PagePrinterOnly = all_printer;
    if (all_printer && slot_state->PageViewType == 0) slot_state->PageViewType = 1;
    slot_state->PageImageWidth = target->width();
    slot_state->PageImageHeight = target->height();
    slot_state->PageFile = layout_file;
    slot_state->PageChartCount = page->NumCharts();
    // Cleared first, since the loop writes only as many entries as there are references and would
    // leave older ids behind them.
    slot_state->PageChartIds = {};
    for (int i = 0; i < std::min<int>(15, static_cast<int>(chart_refs.size())); ++i) {
      const int s = SlotOfRef(chart_refs[i]);
      // Ids are stored, not slots. For references 120 and -3 the entries are 120 and the chart id
      // found in slot 3; an unusable reference gives 0.
      slot_state->PageChartIds[i] = static_cast<std::int16_t>(chart_refs[i] > 0 ? chart_refs[i]
                                                              : IsValidSlot(s) ? ChartTable(s).ChartId : 0);
    }
  }

  // Zero means the device's own margins. From here on margin_mode holds the replaced value, which
  // the recorded step at the end also uses.
  if (margin_mode == 0) margin_mode = device_kind;
  bool all_printer = false, no_printer = false;
  const int view = screen_slot ? slot_state->PageViewType : 0;
  const int f = LayoutPageForDevice(margin_mode, *page, format_index, view, page_sizes_text, all_printer, no_printer,
                                    options.target);
  std::shared_ptr<PageFormat> format = page->GetFormat(f);
  if (!format) {
    ReportDrawError(layout_file, "The page layout has no page format.");
    failed = true;
    return;
  }
  if (screen_slot) {
    // Objects append to this list while they are drawn, so it has to start empty or a redraw would
    // double the entries.
    slot_state->PageObjectList = PageObjectListRecord();
    slot_state->PageObjectList.PageFile = layout_file;
    slot_state->PageObjectList.FormatIndex = static_cast<std::int16_t>(f);
  }

  // Element 0 stays unused so that places can be used as indexes. A layout for two charts given
  // one reference has 0 for the second, which means no chart.
  std::vector<int> slots(page->NumCharts() + 1, 0);
  for (int i = 1; i <= page->NumCharts(); ++i) {
    if (i - 1 < static_cast<int>(chart_refs.size())) slots[i] = SlotOfRef(chart_refs[i - 1]);
  }
  if (screen_slot && slots.size() > 1 && slots[1] > 0) CurrentChart() = slots[1];
  // A chart without positions would be an empty ring: the user is told why, once for each failure
  // however often the page is drawn.
  for (std::size_t i = 1; i < slots.size(); ++i) {
    if (slots[i] > 0 && ChartCalculationFailed(ChartTable(slots[i]))) ReportFailedChart(ChartTable(slots[i]));
  }

  // Made before the output is opened and destroyed when the function returns, so the printer
  // colours last until after EndPageOutput on every path.
  const PrinterSchemeScope printer_scheme(device_kind == kOutputPrinter);
  if (!BeginPageOutput(device_kind, margin_mode, target, *format)) {
    ReportDrawError(layout_file, "The output could not be opened for drawing.");
    failed = true;
    return;
  }
  QPainter& painter = *PageOutput().Painter;
  // Screen and printer always show captions; other devices follow the setting.
  const bool captions = device_kind == kOutputScreen || device_kind == kOutputPrinter || MainSettings().MFCaptions;
  if (screen_slot) {
    // New grids are stored at the current count, so without this a redraw would add to the old
    // ones and soon reach the limit.
    slot_state->PageWheelCount = 0;
    slot_state->PageGridCount = 0;
  }

  int wheels_drawn = 0;
  for (int i = 1; i <= format->NumObjects(); ++i) {
    std::shared_ptr<PageObject> object = format->Object(i);
    if (!object) continue;
    std::string error;
    bool ok;
    {
      // The inner block ends the colour scope before an error is shown or the next object starts,
      // so one object's forced colours never reach another.
      ObjectColourScope colours(object->ForceLineColor());
      PageObject drawn = *object;  // text anchoring keeps its own copy inside the page
      try {
        ok = DrawRendererObject(painter, device_kind, page_slot, new_slot, captions, slots, chart_refs, *page, *format,
                                drawn, layout_file, wheels_drawn, error);
      } catch (const std::exception& e) {
        // An exception is turned into an ordinary object error, so the path below still closes the
        // output with EndPageOutput.
        ok = false;
        error = e.what();
      }
    }
    if (!ok) {
      // The page ends here: the objects after this one are not drawn and no task step is recorded,
      // but the page is not a failed one. What was drawn before stays, and is shown, printed or
      // written as it stands (what the object changed has been put back).
      ReportDrawError(layout_file, error.empty() ? "A page object could not be drawn." : error);
      if (device_kind == kOutputPrinter) ShowStatusText("Sending to printer...");
      EndPageOutput();
      if (options.object_error) *options.object_error = true;
      return;
    }
  }

  // Reached only if every object was drawn, since an object error returns from inside the loop.
  if (page->NumCharts() == 1) LastSingleChartPage() = layout_file;
  if (device_kind == kOutputPrinter) ShowStatusText("Sending to printer...");
  EndPageOutput();

  // The step is passed on after the output is closed, and only if the caller asked for it.
  if (TaskRecorder() && options.record_step) {
    PageTaskStep step;
    // A destination given by the caller goes before the one worked out from the device.
    if (options.task_destination != 0) {
      step.destination = options.task_destination;
    } else {
      switch (device_kind) {
        case kOutputScreen: step.destination = 7; break;
        case kOutputPrinter: step.destination = 8; break;
        // A file drawn with margin mode 2 has a destination of its own; a mode passed as 0 has
        // become device_kind by now and is compared as such.
        case kOutputFile: step.destination = margin_mode == 2 ? 10 : 4; break;
        case kOutputClipboard: step.destination = 2; break;
        default: break;
      }
    }
    // The slash is added because folder paths here end in a separator, as the joining in
    // PagePicturePath shows; without it the two would never match.
    step.outside_pages_folder = !AsciiEqualNoCase(FolderPart(layout_file) + "/", FolderPath(kFolderPages));
    step.captions = MainSettings().MFCaptions;
    step.page_name = StripExtension(FileNamePart(layout_file));
    step.num_charts = page->NumCharts();
    // References are recorded as they were passed, negated slots included, up to the same 15 that
    // a displayed page remembers.
    for (int i = 0; i < std::min<int>(15, static_cast<int>(chart_refs.size())); ++i) {
      step.chart_refs.push_back(chart_refs[i]);
    }
    TaskRecorder()(step);
  }
}

}  // namespace hy
