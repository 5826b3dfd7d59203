/*
 * Hands web addresses and local files to the desktop, or to an installed opener, which then takes
 * both. A local file's result comes back through a callback; on failure the user is told the path
 * and offered the folder.
 */
#include "halcyra/foundation/ui/url_opener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include <utility>

#include "halcyra/foundation/message_box.h"

namespace hy {
namespace {

UrlOpener& Opener() {
  static UrlOpener opener;
  return opener;
}

}  // namespace

void SetUrlOpener(UrlOpener opener) { Opener() = std::move(opener); }

bool OpenUrl(const QUrl& url) {
  if (Opener()) return Opener()(url);
  return QDesktopServices::openUrl(url);
}

void OpenLocalFile(const std::string& path, DesktopOpenerDone done) {
  // An installed opener answers within this call, so `done` has already run when the function
  // returns.
  if (Opener()) {
    const bool ok = Opener()(QUrl::fromLocalFile(QString::fromStdString(path)));
    if (done) done(DesktopOpenerResult{ok, ok ? 0 : 3, ok ? std::string() : DesktopOpenerError("xdg-open", 3)});
    return;
  }
  RunDesktopOpener("xdg-open", {path}, std::move(done));
}

void OpenLocalFileOrSayWhere(const std::string& path) {
  // The path is captured by value, since the answer may come after the caller's string is gone.
  OpenLocalFile(path, [path](const DesktopOpenerResult& result) {
    if (!result.Ok) ShowFileWhereItWent(path, result.Error);
  });
}

void ShowFileWhereItWent(const std::string& path, const std::string& why) {
  const std::string folder = QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
  const int answer = ShowMessage((why.empty() ? std::string("No program opened the file.") : why) +
                                     "\r\n\r\nThe file was written to:\r\n\r\n" + path +
                                     "\r\n\r\nDo you wish to open its folder?",
                                 kMbYesNo | kMbIconInformation, "File Written");
  if (answer != kIdYes) return;
  // Uses OpenLocalFile rather than OpenLocalFileOrSayWhere, so a folder that won't open ends in
  // one plain message instead of a further offer.
  OpenLocalFile(folder, [folder](const DesktopOpenerResult& result) {
    if (!result.Ok)
      ShowMessage("The folder " + folder + " could not be opened.\r\n\r\n" + result.Error,
                  kMbOk | kMbIconExclamation, "File Written");
  });
}

}  // namespace hy
