#pragma once
// Help > Check for Updates on Web: the version file is fetched over https from the program's own
// site and compared with the running version; only web pages of that site are opened from it.
#include <functional>
#include <string>

class QWidget;

namespace hy {

// The offered update's page from the version file's "Program Update<n>" sections: the first whose
// required version <= installed < offered version (major*1000000 + minor*1000 + revision); empty
// when none applies.
std::string FindProgramUpdate(const std::string& version_file, int installed);
// The page of an atlas update from the "ACS Atlas Update<n>" sections: the first whose
// DateRequired <= `revision_date` < Date (dates yyyymmdd; the list ends at a DateRequired of
// exactly -1 or a missing one); empty when none applies.
std::string FindAtlasUpdate(const std::string& version_file, long revision_date);
// The installed atlas's revision date as yyyymmdd (0 when it has none); the atlas is opened for
// the question when it is not in use.
long InstalledAtlasRevisionDate();
// major.minor.revision as one number.
int VersionNumber(const std::string& dotted);

// Fetches `url` into `local_path`; true when the whole file arrived. Installable for tests.
using UpdateDownloader = std::function<bool(const std::string& url, const std::string& local_path)>;
void SetUpdateDownloader(UpdateDownloader downloader);

// Fetches an https address into `local_path` (written whole or not at all); a redirect may not
// leave https. With a progress text a progress window with Cancel shows while it runs, and a web
// access module that cannot be loaded is reported to the user (false either way). The module, and
// with it the network library, is loaded at the first download.
bool DownloadHttpsFile(QWidget* parent, const std::string& url, const std::string& local_path,
                       const std::string& progress_text);
// What the system says of the internet connection: 0 none, 1 connected, -1 cannot tell (also when
// the web access module cannot be loaded).
int SystemNetworkReachability();

// The whole check with its questions; `exit_for_update` ends the program when an update is taken.
void CheckForUpdates(QWidget* parent, const std::function<void()>& exit_for_update);

}  // namespace hy
