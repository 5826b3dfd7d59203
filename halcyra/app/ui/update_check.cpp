/*
 * Downloads a small ini file of available releases, compares it with the running program's version
 * and the atlas's revision date, and offers a web page for the first update that fits.
 * CheckForUpdates drives it all: a major release is offered first, then a program update, then an
 * atlas update. It installs nothing itself; accepting a program update opens the page and calls
 * the caller's exit function. The download goes through a web module loaded on first use, unless a
 * downloader has been installed in its place.
 */
#include "halcyra/app/ui/update_check.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include "halcyra/program/main_settings.h"
#include "halcyra/app/ui/about_help.h"
#include "halcyra/app/ui/web_module/web_access.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/entry/atlas_binding.h"
#include "platform/deferred_library.h"
#include "platform/file_io.h"

namespace hy {
namespace {

// Empty until SetUpdateDownloader fills it; CheckForUpdates uses DownloadHttpsFile while it is
// empty.
UpdateDownloader& Downloader() {
  static UpdateDownloader downloader;
  return downloader;
}

// Empty when the setting is blank, and also when it lacks a scheme, since QUrl then reads the
// whole text as a path. CheckForUpdates treats both as no website.
std::string SiteHost() {
  return QUrl(QString::fromStdString(MainSettings().WebsiteAddress)).host().toStdString();
}

// A page named by the downloaded file is opened only when it belongs to the program's site.
void OpenOfferedPage(const std::string& page) {
  if (!IsAddressOfSite(page, SiteHost())) {
    ShowMessage("The update information names a web page outside the Halcyra site; it was not opened:\r\n\r\n" + page,
                kMbIconExclamation, "Halcyra");
    return;
  }
  OpenUrl(QUrl(QString::fromStdString(page)));
}

// The web module (built beside the program) is loaded at the first download or connection question;
// the network library comes with it.
struct WebFunctions {
  // Both pointers may be called only while `error` is empty. Taking their types from the
  // declarations keeps them in step with the module's header.
  decltype(&::HyWebFetchHttps) fetch = nullptr;
  decltype(&::HyWebReachability) reachability = nullptr;
  std::string error;  // why the module cannot be used; empty when it can
};

// The binding runs once, and its outcome is kept until the program ends, so a failed load is not
// tried again. The library object is static too, because the pointers taken from it outlive the
// lambda.
const WebFunctions& Web() {
  static const WebFunctions bound = [] {
    static DeferredLibrary module("The web access module (libhy_web_access.so)",
                                  ProgramModuleFiles("libhy_web_access.so"));
    WebFunctions web;
    // The chain stops at the first step that fails, leaving that step's reason in `error`.
    if (module.Open(&web.error) && module.Bind("HyWebFetchHttps", web.fetch, &web.error) &&
        module.Bind("HyWebReachability", web.reachability, &web.error)) {
      web.error.clear();
    }
    return web;
  }();
  return bound;
}

}  // namespace

// -1 means the module could not be used; otherwise the module's own answer is passed on.
int SystemNetworkReachability() { return Web().error.empty() ? Web().reachability() : -1; }

// True only when the data was both fetched and written. An empty `progress_text` marks a quiet
// download, for which a missing module is not reported to the user.
bool DownloadHttpsFile(QWidget* parent, const std::string& url, const std::string& local_path,
                       const std::string& progress_text) {
  // Tested before Web(), so an address of another scheme does not even load the module. QUrl
  // lowercases the scheme, so "HTTPS" passes.
  if (QUrl(QString::fromStdString(url)).scheme() != "https") return false;
  const WebFunctions& web = Web();
  if (!web.error.empty()) {
    // Asked for by the user: say why nothing could be fetched; the caller reports the failure.
    if (!progress_text.empty()) ShowMessage(web.error, kMbOk | kMbIconExclamation, "Halcyra");
    return false;
  }
  // The data is gathered in memory first, so a failed fetch returns before `local_path` is
  // touched.
  std::string data;
  if (!web.fetch(parent, url.c_str(), progress_text.c_str(), &data)) return false;
  return WriteFileAtomically(local_path, data);
}

// Packs three parts into one comparable number: "9.2.15" goes 9, 9002, 9002015. Missing or
// non-numeric parts count as 0, and parts after the third are ignored. The order holds only while
// minor and revision stay below 1000.
int VersionNumber(const std::string& dotted) {
  const QStringList parts = QString::fromStdString(dotted).split('.');
  int number = 0;
  for (int i = 0; i < 3; ++i) number = number * 1000 + (i < parts.size() ? parts[i].toInt() : 0);
  return number;
}

// Sections are numbered from 1 without gaps, as a missing one reads -1 and ends the search. The
// first match wins; an empty result means no page to offer.
std::string FindProgramUpdate(const std::string& version_file, int installed) {
  for (int n = 1;; ++n) {
    const std::string section = "Program Update" + std::to_string(n);
    const int major_required = static_cast<int>(ReadIniNumber(section, "MajorRequired", -1, version_file));
    if (major_required < 0) return {};  // any negative value ends the list
    // Uses the same weights as VersionNumber, so both sides compare directly.
    const int required = major_required * 1000000 +
                         static_cast<int>(ReadIniNumber(section, "MinorRequired", 0, version_file)) * 1000 +
                         static_cast<int>(ReadIniNumber(section, "RevisionRequired", 0, version_file));
    const int offered = static_cast<int>(ReadIniNumber(section, "Major", 0, version_file)) * 1000000 +
                        static_cast<int>(ReadIniNumber(section, "Minor", 0, version_file)) * 1000 +
                        static_cast<int>(ReadIniNumber(section, "Revision", 0, version_file));
    // The installed version must be at least the required one and below the offered one. With
    // 9002000 required and 9003000 offered, 9002015 matches but 9003000 does not.
    if (required <= installed && installed < offered) {
      return ReadIniStringFile(section, "URL", "", version_file);
    }
  }
}

// Works like FindProgramUpdate, but on dates written as numbers: revision 20230305 matches a
// DateRequired of 20200101 with a Date of 20240101.
std::string FindAtlasUpdate(const std::string& version_file, long revision_date) {
  for (int n = 1;; ++n) {
    const std::string section = "ACS Atlas Update" + std::to_string(n);
    const double required = ReadIniNumber(section, "DateRequired", -1, version_file);
    if (required == -1) return {};
    const double offered = ReadIniNumber(section, "Date", 0, version_file);
    if (required <= revision_date && revision_date < offered) return ReadIniStringFile(section, "URL", "", version_file);
  }
}

// Starts the atlas if its status is not yet positive, since the revision is asked of it. Returns 0
// when the revision is not a plain number after the dashes are removed.
long InstalledAtlasRevisionDate() {
  AtlasBindingState& atlas = AtlasBinding();
  if (atlas.AtlasStatus <= 0) {
    bool embedded = atlas.UseEmbeddedAtlas;
    InitAtlas(embedded);
  }
  // The atlas keeps its revision as a date, written 2023-03-05 by the shipped atlas and 20230305 by others:
  // both read as the number 20230305.
  QString text = QString::fromStdString(AtlasRevision()).trimmed();
  static const QRegularExpression dashed("^(\\d{4})-(\\d{2})-(\\d{2})$");
  if (const QRegularExpressionMatch m = dashed.match(text); m.hasMatch()) {
    text = m.captured(1) + m.captured(2) + m.captured(3);
  }
  bool ok = false;
  const long date = text.toLong(&ok);
  return ok ? date : 0;
}

// Setting an empty function brings back the built-in download.
void SetUpdateDownloader(UpdateDownloader downloader) { Downloader() = std::move(downloader); }

void CheckForUpdates(QWidget* parent, const std::function<void()>& exit_for_update) {
  const std::string local = FolderPath(kFolderSettings) + "HY_Ver.ini";
  // The update files live in the website's "updates/" folder unless an address of their own is set;
  // with neither, there is nowhere to ask, and no address is made up.
  QUrl base(QString::fromStdString(MainSettings().UpdateAddress));
  if (base.host().isEmpty() && !SiteHost().empty()) {
    // Resolving replaces whatever follows the last slash: a path of "/a/" gives "/a/updates/", but
    // "/a" gives "/updates/". The file name below is resolved against the base by the same rule.
    base = QUrl(QString::fromStdString(MainSettings().WebsiteAddress)).resolved(QUrl("updates/"));
  }
  if (base.host().isEmpty()) {
    ShowMessage("Updates cannot be checked: no website address is set. Put the program's website in the setting "
                "\"WebsiteAddress\" of the [Halcyra] section of the main settings file.",
                kMbOk | kMbIconInformation, "Halcyra");
    return;
  }
  // The check is only ever made over https.
  if (base.scheme() == "http") base.setScheme("https");
  const std::string remote = base.resolved(QUrl("HY_Ver9.ini")).toString().toStdString();
  // Removed first, so that a copy left by an earlier check does not stand in for this one's
  // answer.
  QFile::remove(QString::fromStdString(local));
  // The scheme is tested before either downloader is called, so an installed one is held to https
  // as well.
  const bool fetched = base.scheme() == "https" &&
                       (Downloader() ? Downloader()(remote, local) : DownloadHttpsFile(parent, remote, local, "Checking for updates..."));
  if (!fetched) {
    // Without a website address there are no update pages to offer.
    if (QUrl(QString::fromStdString(MainSettings().WebsiteAddress)).host().isEmpty()) {
      ShowMessage("Unable to complete automatic checking for updates.", kMbOk | kMbIconExclamation, "Halcyra");
      return;
    }
    if (ShowMessage("Unable to complete automatic checking for updates.\r\n\r\nWould you like to visit the website "
                    "update pages instead?",
                    kMbOkCancel | kMbIconQuestion, "Halcyra") == kIdOk) {
      OpenUrl(QUrl(QString::fromStdString(MainSettings().WebsiteAddress)).resolved(QUrl("updates/")));
    }
    return;
  }
  if (ReadIniNumber("Program", "NextAvailable", 0, local) != 0) {
    const int answer = ShowMessage(
        "There is a major new release available.\r\n\r\nWould you like to visit a web page giving more "
        "information?\r\n\r\nChoose YES to visit the web page.\r\nChoose NO to continue checking for updates to "
        "your existing release.\r\nChoose CANCEL to skip the update and continue working.",
        kMbYesNoCancel | kMbIconQuestion, "Halcyra");
    if (answer == kIdYes) {
      const std::string page = ReadIniStringFile("Program", "URL", "", local);
      OpenOfferedPage(page.empty() ? MainSettings().WebsiteAddress : page);
      return;
    }
    // Only No goes on to the smaller updates; Cancel ends the check.
    if (answer != kIdNo) return;
  }
  const std::string page = FindProgramUpdate(local, VersionNumber(QCoreApplication::applicationVersion().toStdString()));
  if (page.empty()) {
    // The atlas is consulted, and if need be started, only when no program update was found.
    const std::string atlas_page = FindAtlasUpdate(local, InstalledAtlasRevisionDate());
    if (!atlas_page.empty()) {
      if (ShowMessage("An update of the atlas is available.\r\n\r\nWould you like to visit the web page from which "
                      "it may be downloaded?",
                      kMbOkCancel | kMbIconQuestion, "Halcyra") == kIdOk) {
        OpenOfferedPage(atlas_page);
      }
      return;
    }
    ShowMessage("No new updates were found. Your existing copy is up to date.\r\n\r\nPlease check again from time to "
                "time, as new updates may become available later.",
                kMbIconInformation, "Halcyra");
    return;
  }
  if (ShowMessage("A free program update is available.\r\n\r\nWould you like to visit the web page from which the "
                  "patch may be downloaded?\r\n\r\nClick OK to close Halcyra and open the page in your web "
                  "browser.\r\nClick CANCEL to skip the update and continue working.",
                  kMbOkCancel | kMbIconQuestion, "Halcyra") != kIdOk) {
    return;
  }
  // OpenOfferedPage returns nothing, so the address is tested here too; otherwise a refused page
  // would still close the program.
  if (!IsAddressOfSite(page, SiteHost())) {
    OpenOfferedPage(page);  // says why nothing opens; the program keeps running
    return;
  }
  OpenOfferedPage(page);
  // Comes after the page is opened, as the caller may shut the program down here. With an empty
  // function the program simply keeps running.
  if (exit_for_update) exit_for_update();
}

}  // namespace hy
