#pragma once
// Opens a web address or a local file in the desktop's program for it. Tests install an opener that
// records the address instead.
#include <functional>
#include <string>

#include "platform/desktop_opener.h"

class QUrl;

namespace hy {

using UrlOpener = std::function<bool(const QUrl& url)>;
void SetUrlOpener(UrlOpener opener);
bool OpenUrl(const QUrl& url);
// Opens a local file in the desktop's program for its type (xdg-open). `done` learns later, on the
// window thread, whether a program took it; an installed opener answers at once.
void OpenLocalFile(const std::string& path, DesktopOpenerDone done);
// Opens it, and when no program takes it says where the file was written, offering its folder.
void OpenLocalFileOrSayWhere(const std::string& path);
void ShowFileWhereItWent(const std::string& path, const std::string& why);

}  // namespace hy
