/*
 * Keeps the one page being edited and decides whether it has unsaved changes. Opening, starting
 * and saving a page each end by cloning it into SavedPage and clearing the changed flag;
 * PageIsChanged later compares the two.
 */
#include "plattera/page/editor_state.h"

#include <cmath>

#include "halcyra/pages/page_file.h"
#include "halcyra/pages/page_layout.h"

namespace hy {

PageEditorState& Editor() {
  static PageEditorState state;
  return state;
}

void ResetEditor() { Editor() = PageEditorState(); }

std::shared_ptr<PageFormat> CurrentFormat() {
  const PageEditorState& e = Editor();
  // The index is 1-based, and 0 means that no page size has been chosen yet.
  if (!e.CurrentPage || e.CurrentFormatIndex < 1 || e.CurrentFormatIndex > e.CurrentPage->NumFormats()) return nullptr;
  return e.CurrentPage->GetFormat(e.CurrentFormatIndex);
}

bool OpenWorkFile() {
  PageEditorState& e = Editor();
  e.CurrentFormatIndex = 0;
  e.SelectedObject = 0;
  e.CurrentPage = ReadPageFile(e.CurrentPageFile, -1, true);
  bool read = true;
  if (!e.CurrentPage) {
    e.CurrentPage = std::make_shared<PageClass>();
    e.CurrentPage->InitNewPage();
    e.CurrentPageFile.clear();
    read = false;
  }
  // Must be a clone: a shared pointer to the same page would follow every edit and never differ.
  e.SavedPage = e.CurrentPage->Clone();
  e.PageChangedFlag = false;
  return read;
}

void NewPage(int x_pixels, int y_pixels, int log_pixels) {
  PageEditorState& e = Editor();
  e.CurrentPageFile.clear();
  e.CurrentPage = std::make_shared<PageClass>();
  e.CurrentPage->InitNewPage();
  e.CurrentFormatIndex = 1;
  e.SelectedObject = 0;
  auto format = e.CurrentPage->GetFormat(1);
  if (format && x_pixels > 0 && y_pixels > 0) {
    format->SetXPixels(static_cast<std::int16_t>(x_pixels));
    format->SetYPixels(static_cast<std::int16_t>(y_pixels));
    format->SetLogPixels(static_cast<std::int16_t>(log_pixels));
    // Height over width: 800 by 600 pixels give 0.75.
    format->SetYRatio(static_cast<float>(y_pixels) / static_cast<float>(x_pixels));
  }
  e.SavedPage = e.CurrentPage->Clone();
  e.PageChangedFlag = false;
}

bool SaveCurrentPage() {
  PageEditorState& e = Editor();
  if (!e.CurrentPage || e.CurrentPageFile.empty()) return false;
  // A failed write returns before the flag and the saved copy are touched, so the page still
  // counts as changed.
  if (!WritePageFile(e.CurrentPageFile, *e.CurrentPage)) return false;
  e.PageChangedFlag = false;
  e.SavedPage = e.CurrentPage->Clone();
  return true;
}

bool PageIsChanged() {
  PageEditorState& e = Editor();
  if (!e.CurrentPage) return false;
  // Once set, the flag stays set until a save, open or new page, even if the edit is undone.
  e.PageChangedFlag = e.PageChangedFlag || !e.SavedPage || !e.CurrentPage->IsEqual(e.SavedPage.get());
  return e.PageChangedFlag;
}

}  // namespace hy
