#pragma once
// The question asked before a report goes to the clipboard: replace what is there, or add to it.

namespace hy {

// `mode` 1 clears the clipboard first, 0 appends to it, -1 asks the user. False when the user
// cancelled; otherwise `clear` says whether the clipboard is to be cleared first.
bool ChooseClipboardClear(int mode, bool& clear);

}  // namespace hy
