#pragma once
// The splash window, the About window with its credits, the help pages and the web and mail links
// of the Help menu.
#include <QDialog>
#include <QImage>
#include <QWidget>

#include <functional>
#include <future>
#include <string>

#include "halcyra/foundation/ui/help_window.h"
#include "halcyra/foundation/ui/url_opener.h"

class QLabel;
class QPushButton;
class QResizeEvent;
class QTextBrowser;
class QUrl;

namespace hy {

// The help page `page` ("index.html", ...) shipped in the program's "help" folder; false (with a
// message) when it is missing.
bool OpenHelpPage(const std::string& page);

// "mailto:" link whose address, subject and body are fully percent-encoded, so that "#", "&", "?"
// and line breaks in the text cannot cut the link short or add fields.
QUrl MailtoUrl(const std::string& address, const std::string& subject, const std::string& body);

// The mail link of the Help menu's mails: To, Cc ("CC:" entries) and Bcc ("BCC:" entries) from a
// ';'-separated address list, every part fully encoded. A body of 1500 characters or more does not
// travel in the link: `long_body` is set and the link carries a note to paste it instead.
void SplitMailAddresses(const std::string& list, std::string& to, std::string& cc, std::string& bcc);
QUrl MailLink(const std::string& subject, const std::string& body, const std::string& attachments,
              const std::string& addresses, bool& long_body);
// Opens the mail link; a long body goes to the clipboard only when the user agrees to replace what
// the clipboard holds (Cancel sends nothing).
void SendMailByLink(const std::string& subject, const std::string& body, const std::string& attachments,
                    const std::string& addresses);
// The user's mail program when there is one (and "ForceWebEmail" is off), else the mail link.
void SendMail(const std::string& subject, const std::string& body, const std::string& attachments,
              const std::string& addresses);

// The support mail's report: the system, the program and its libraries, the folders and the
// main settings file.
std::string BuildSystemInfoReport();
// The file line of a program of the suite in `folder` (empty: this program's folder).
std::string GetFileVersionText(const std::string& name, const std::string& folder);
// Older installations found through their settings files, and this version; each line ends with a
// line break.
std::string ListInstalledVersions();
std::string ReadTextFileAll();
// The program's website, or a page of it. No address is made up: without one set, the user is told
// where to set it rather than sent to a page that may belong to anyone.
void OpenWebsitePage(const char* page);
std::string SupportMailBody();

// A web address from outside (a downloaded file) is opened only when it is an https or http address
// of `site` or one of its subdomains.
bool IsAddressOfSite(const std::string& address, const std::string& site);

// "v 1.2.3 ": the version line of the splash window, from "1.2.3".
std::string SplashVersionText(const std::string& dotted);

// The splash's first picture, drawn on a thread of its own while the program starts, straight on
// the surface of the first splash window of the same version, which is made hidden at the start
// of the start-up. Made at the start of `main`; its thread waits for that surface.
class EarlySplashPicture {
 public:
  explicit EarlySplashPicture(const std::string& version);
  // Tells the thread to end when no splash window gave it a surface; letting the thread's future go
  // waits for it. The application object must outlive this.
  ~EarlySplashPicture();
  EarlySplashPicture(const EarlySplashPicture&) = delete;
  EarlySplashPicture& operator=(const EarlySplashPicture&) = delete;

  const std::string& Version() const { return version_; }
  // Draws the picture on `surface` (a splash window's, 804 by 524 pixels of 32 bits, which must stay
  // and not be shown before the future is ready), once; the future is true once it is drawn, and
  // letting it go waits for the thread. Empty when a surface was given already.
  std::future<bool> DrawInto(QImage* surface);

 private:
  std::string version_;
  std::promise<QImage*> surface_;
  bool told_ = false;
  // The future of std::async, until a splash window takes it.
  std::future<bool> drawn_;
};

// The start-up picture with the version. Its first paint finds the early picture on its surface
// when there is one; later paints draw straight onto the window (a kept copy would hold another
// 1.7 MB while the program starts).
class SplashWindow : public QWidget {
 public:
  explicit SplashWindow(const std::string& version);
  // True once the first paint found the early picture on the surface (and drew nothing).
  bool FirstPaintFoundPicture() const { return first_paint_found_picture_; }
  // The picture as the window paints it.
  QImage Picture() const;
  // A "LOADICON" start: the splash stays up with its OK button, whose click runs `on_ok` and
  // closes the splash.
  void ShowOkButton(std::function<void()> on_ok);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void PaintPicture(QPainter& p) const;

  std::string version_;
  // The early picture's thread drawing on the surface, until the window is first shown. A future of
  // std::async: letting it go waits for the thread, before the surface goes with the window.
  std::future<bool> first_picture_;
  // The surface drawn on and where its pixels lay, until the first paint.
  QImage* surface_ = nullptr;
  const uchar* surface_bits_ = nullptr;
  bool first_paint_found_picture_ = false;
};

class AboutWindow : public QDialog {
 public:
  explicit AboutWindow(QWidget* parent = nullptr);
  // The program's title line ("     Halcyra v9", right-trimmed) and its version line ("v 9.0.1").
  static QString TitleText();
  static QString VersionLine();
  // The years of publication and the distributor's name ("PublisherName" of the settings).
  static QString PublishedText();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Places every line at its fraction of the height the window has now: a screen too small for
  // the full size shrinks the window, and OK stays inside it.
  void LayOut();
  QLabel* created_ = nullptr;
  QLabel* published_ = nullptr;
  QLabel* picture_ = nullptr;
  QTextBrowser* credits_ = nullptr;
  QLabel* system_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace hy
