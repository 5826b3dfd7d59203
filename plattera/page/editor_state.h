#pragma once
// The page-layout editor's state for the whole run: the page being edited and its saved copy, the
// page size shown, the selected object, the pending alignment and the command-line switches; and
// the page operations that do not need a window (open, new, save, the unsaved-changes test).
#include <memory>
#include <string>

#include "halcyra/pages/page_preview.h"

namespace hy {

class PageClass;
class PageFormat;

struct PageEditorState {
  std::string CurrentPageFile;  // empty for a page never saved
  std::shared_ptr<PageClass> CurrentPage;
  std::shared_ptr<PageClass> SavedPage;
  int CurrentFormatIndex = 0;  // 1-based; 0 until the page-size list chooses one
  int SelectedObject = 0;      // 1-based object of the shown page size; 0 = none
  bool PageChangedFlag = false;
  int PendingAlignKind = 0;
  int PendingAlignObject = 0;
  bool DebugSwitch = false;
  int PageSizeIndexSwitch = 0;
  // What the last full preview drawing kept: page, page area and object rectangles.
  PreviewGeometry Geometry;
};

PageEditorState& Editor();
void ResetEditor();

// The page size shown; nullptr when there is none.
std::shared_ptr<PageFormat> CurrentFormat();

// Reads CurrentPageFile. A file that cannot be read becomes a new page without a file name, so
// that saving it asks for a name and the damaged file keeps its bytes. False in that case.
bool OpenWorkFile();
// A new page with one page size of the given pixel size and resolution; no file name.
void NewPage(int x_pixels, int y_pixels, int log_pixels);
// Writes the page to CurrentPageFile; only a write that succeeded makes the page count as saved.
bool SaveCurrentPage();
// The page differs from its saved copy (or was marked changed).
bool PageIsChanged();

}  // namespace hy
