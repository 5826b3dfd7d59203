/*
 * Turns a mode number into a clear-or-append decision, asking the user only when the mode is -1.
 */
#include "halcyra/foundation/clipboard_choice.h"

#include "halcyra/foundation/message_box.h"

namespace hy {

bool ChooseClipboardClear(int mode, bool& clear) {
  // Cancelling under mode -1 leaves clear true from here.
  clear = mode != 0;
  if (mode != -1) return true;
  const int answer = ShowMessage(
      "Clear ClipBoard before copying the report?\r\n\r\nChoose YES to clear the Clipboard first, NO to append the "
      "report to the existing data in the Clipboard, or CANCEL to quit.",
      kMbYesNoCancel | kMbIconQuestion, "Send Report to Clipboard?");
  if (answer == kIdCancel) return false;
  clear = answer == kIdYes;
  return true;
}

}  // namespace hy
