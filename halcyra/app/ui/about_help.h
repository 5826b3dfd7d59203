#pragma once
// The splash window, the About window with its credits, the help pages and the web and mail links
// of the Help menu.
#include <QDialog>
#include <QWidget>

#include <functional>
#include <string>

class QUrl;

namespace hy {

// Opens an address in the user's browser or mail program; installable so that tests record it.
using UrlOpener = std::function<bool(const QUrl& url)>;
void SetUrlOpener(UrlOpener opener);
bool OpenUrl(const QUrl& url);

// The help page `page` ("index.html", ...) shipped in the program's "help" folder; false (with a
// message) when it is missing.
bool OpenHelpPage(const std::string& page);

// "mailto:" link whose address, subject and body are fully percent-encoded, so that "#", "&", "?"
// and line breaks in the text cannot cut the link short or add fields.
QUrl MailtoUrl(const std::string& address, const std::string& subject, const std::string& body);

// A web address from outside (a downloaded file) is opened only when it is an https or http address
// of `site` or one of its subdomains.
bool IsAddressOfSite(const std::string& address, const std::string& site);

// "v 1.2.3 ": the version line of the splash window, from "1.2.3".
std::string SplashVersionText(const std::string& dotted);

// The start-up picture with the version; drawn once into its image.
class SplashWindow : public QWidget {
 public:
  explicit SplashWindow(const std::string& version);
  const QImage& Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
};

class AboutWindow : public QDialog {
 public:
  explicit AboutWindow(QWidget* parent = nullptr);
};

}  // namespace hy
