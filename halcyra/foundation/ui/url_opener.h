#pragma once
// Opens a web address or a local file in the desktop's program for it. Tests install an opener that
// records the address instead.
#include <functional>

class QUrl;

namespace hy {

using UrlOpener = std::function<bool(const QUrl& url)>;
void SetUrlOpener(UrlOpener opener);
bool OpenUrl(const QUrl& url);

}  // namespace hy
