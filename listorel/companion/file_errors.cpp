/*
 * Turns a numeric file error into a message box and the button pressed into a small result code,
 * and builds the report of a failed open on top of that. OpenCompanionFile reports its own
 * failures through ReportCompanionOpenFailure, and InstallCompanionOpenReport hands the same
 * function to the file services for opens made elsewhere.
 */
#include "listorel/companion/file_errors.h"

#include "halcyra/foundation/message_box.h"

namespace hy {

int ShowFileError(int error_number) {
  std::string message;
  int style = kMbIconExclamation | kMbOk;
  switch (error_number) {
    case 52:
    case 64: message = "Filename is illegal"; break;
    case 54: message = "Can't open file for requested access type."; break;
    case 55: message = "File is already open."; break;
    case 57:
      message = "Internal disk error.";
      style = kMbIconExclamation | kMbYesNo;
      break;
    case 61:
      message = "Disk is full. Continue?";
      style = kMbIconQuestion | kMbYesNoCancel;
      break;
    case 62:
      message = std::string("File has nonstandard end-of-file marker, ") + "or an attempt has been made to read beyond " +
                "the end-of-file marker.";
      break;
    case 68:
      message = "Device appears to be unavailable.";
      style = kMbIconExclamation | kMbYesNo;
      break;
    case 71: message = "Insert a disk into the disk drive."; break;
    case 76: message = "Path does not exist."; break;
    // Leaves before the box is shown, so the caller gets the same 3 as for a Yes or No answer.
    default: return 3;
  }
  switch (ShowMessage(message, style, "Disk Error")) {
    case kIdOk:
    case kIdRetry: return 0;
    case kIdIgnore: return 1;
    case kIdCancel:
    case kIdAbort: return 2;
    default: return 3;
  }
}

// Error 76 gives two boxes, the path and then "Path does not exist."; error 53 gives the path box
// alone, as ShowFileError has no text for it.
void ReportCompanionOpenFailure(const std::string& path, int error_number) {
  ShowMessage(path, kMbOk | kMbIconExclamation, "Open Error");
  ShowFileError(error_number);
}

void InstallCompanionOpenReport() { SetOpenFailureReport(ReportCompanionOpenFailure); }

FileHandle OpenCompanionFile(const std::string& path, int mode, int record_length) {
  FileHandle file = OpenFileChecked(path, mode, record_length, false, false);
  if (!file) ReportCompanionOpenFailure(path, file.error());
  return file;
}

}  // namespace hy
