#pragma once
// What the companion programs (Listorel, and the page-layout and wheel-design editors) share for a
// file that fails: the "Disk Error" box of a run-time file error, and the report of a failed open.
#include <string>

#include "halcyra/foundation/file_services.h"

namespace hy {

// Shows the message of a file error number in a box titled "Disk Error" and gives the answer:
// 0 for OK or Retry, 1 for Ignore, 2 for Cancel or Abort, 3 for anything else (Yes, No). A number
// without a message (53, 75, ...) shows nothing and gives 3.
int ShowFileError(int error_number);

// How a companion program reports a file it could not open: the path in a box titled "Open Error",
// then the file error's message (ShowFileError, whose answer is not used).
void ReportCompanionOpenFailure(const std::string& path, int error_number);
// Makes that the report of every OpenFileChecked of this program, the main program's routines it
// uses included (its colour files, its design files).
void InstallCompanionOpenReport();

// Opens a file as OpenFileChecked does; a failure is reported as above. The handle is closed on
// failure.
FileHandle OpenCompanionFile(const std::string& path, int mode, int record_length = 0);

}  // namespace hy
