#pragma once
// Drawing a page layout file for a list of charts on one output: the format that suits the device
// is chosen, the charts found, the objects drawn in their stored order, and for a page shown in
// the chart view the records that hit testing and the pointer read afterwards are kept.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "halcyra/pages/device_layout.h"

class QPainter;
class QPaintDevice;

namespace hy {

class PageClass;
class PageFormat;
class PageObject;
class RectClass;

struct PageRenderOptions {
  PageTargetSize target;  // window and printer sizes for the format choice
  // The task destination the caller produces (3 BMP, 5 JPG, 9 GIF, 10 PDF ...); 0: by device kind.
  int task_destination = 0;
  // False for a drawing that shows the same page again (a window resized, zoomed): a task list
  // records a page once for each time it is shown.
  bool record_step = true;
  // When given, set to whether an object could not be drawn and ended the page early.
  bool* object_error = nullptr;
};

// One recorded "Page" step of a task list.
struct PageTaskStep {
  int destination = 0;
  bool outside_pages_folder = false;
  bool captions = false;
  std::string page_name;  // file name without folder and extension
  int num_charts = 0;
  std::vector<int> chart_refs;  // at most 15
};
// Installed by task automation; unset, nothing is recorded.
void SetPageTaskRecorder(std::function<void(const PageTaskStep&)> recorder);

// device_kind: 1 screen, 2 printer, 3 picture file, 4 clipboard picture. target is the paint device
// the page fills. chart_refs: a chart id, or a negated calculated-chart slot, per page chart.
// failed is set when the page is refused or cannot be read. An object that cannot be drawn (a
// wheel design that cannot be read included) is reported and ends the page there, not failed: the
// objects drawn before it stay on the target.
void RenderChartPage(int device_kind, QPaintDevice* target, int page_slot, const std::string& layout_file,
                     std::string& page_sizes_text, int format_index, const std::vector<int>& chart_refs, bool& redraw,
                     bool new_slot, bool& failed, int margin_mode = 0, const PageRenderOptions& options = {});

// The format a page file is drawn in on `device_kind` (chosen as RenderChartPage chooses it): its
// layout pixels and pixels per inch. False when the file or its format cannot be read.
bool PageFormatSize(int device_kind, const std::string& layout_file, int format_index,
                    const PageRenderOptions& options, int& x_pixels, int& y_pixels, int& log_pixels);

// Draws one object whose kind the renderer does not draw itself (report boxes, graphs, pictures,
// comments and captions). chart_slots is indexed 1..NumCharts. False with `error` set when the
// object could not be drawn; the state it changed is put back either way. `frame`, when given,
// receives the object's frame as drawn: a report box shrinks to the rows it fills.
bool RenderPageObject(QPainter& painter, int device_kind, int page_slot, const std::vector<int>& chart_slots,
                      const PageClass& layout, const PageFormat& format, const PageObject& object,
                      const std::string& layout_file, std::string& error, RectClass* frame = nullptr);

// The full path of a picture named in a page file: only its file name is used, looked up in the
// user's Pages folder and then in the program data folder. Empty for a name that is no file name.
std::string PagePicturePath(const std::string& generic_file);
// A wheel, points or aspect-set name from a page file when it is a plain file name; empty otherwise.
std::string SafeDataFileName(const std::string& name);

// The lines a compliments object writes, top line first: the non-empty compliments lines trimmed of
// blanks (an empty line takes no room), none while the compliments are hidden.
std::vector<std::string> ComplimentsTextLines();

// The single-chart page drawn last (the main window keeps it as "LastUniPage").
std::string& LastSingleChartPage();

}  // namespace hy
