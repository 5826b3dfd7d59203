#include "halcyra/app/ui/news_links.h"
#include "halcyra/foundation/ui/window_lifetime.h"

#include <QCheckBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

#include "halcyra/program/main_settings.h"
#include "halcyra/app/ui/about_help.h"
#include "halcyra/app/ui/update_check.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/plain_file_name.h"
#include "platform/file_io.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"

namespace hy {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

NewsNetwork& Network() {
  static NewsNetwork network;
  return network;
}

const std::string kName = kNewsServiceName;

bool SystemSaysConnected() {
  // When the system cannot tell, the fetch itself then tells.
  return SystemNetworkReachability() != 0;
}

bool SiteConfigured() { return !NewsAddress("kvhyupdt.ini").empty(); }

bool Fetch(const std::string& file, const std::string& local) {
  const std::string url = NewsAddress(file);
  if (url.empty()) {
    // No web address set: the list that ships with the program, never an address made up.
    const std::optional<std::string> bytes = ReadWholeFile(ShippedNewsFolder() + file);
    return bytes && WriteFileAtomically(local, *bytes);
  }
  if (Network().fetch) return Network().fetch(url, local);
  return DownloadHttpsFile(nullptr, url, local, "");
}

DateTimeRecord DateOfNumber(std::int32_t n) {
  DateTimeRecord d;
  d.Year = static_cast<std::int16_t>(n / 10000);
  d.Month = static_cast<std::uint8_t>(std::abs(n / 100) % 100);
  d.Day = static_cast<std::uint8_t>(std::abs(n) % 100);
  return d;
}

QPointer<NewsLinksWindow>& LinksWindow() {
  static QPointer<NewsLinksWindow> window;
  return window;
}

}  // namespace

NewsState& News() {
  static NewsState state;
  return state;
}

void ResetNews() { News() = NewsState(); }

void SetNewsNetwork(NewsNetwork network) { Network() = std::move(network); }

std::string NewsUserFile() { return FolderPath(kFolderSettings) + "kvhyuser.ini"; }
std::string NewsStampFile() { return FolderPath(kFolderSettings) + "kvhyupdt.ini"; }
std::string NewsLinkFile() { return FolderPath(kFolderSettings) + "kvhylink.ini"; }

std::string NewsAddress(const std::string& file) {
  // The service lives on the program's own site, always reached over https.
  QUrl site(Q(MainSettings().WebsiteAddress));
  if (site.host().isEmpty()) return {};
  QUrl address;
  address.setScheme("https");
  address.setHost(site.host());
  address.setPath("/kvhylive/" + Q(file));
  return address.toString().toStdString();
}

std::string ShippedNewsFolder() { return FolderPath(kFolderProgram) + "news/"; }

std::int32_t TodayDateNumber() {
  const QDate today = QDate::currentDate();
  return today.year() * 10000 + today.month() * 100 + today.day();
}

double DateNumberToJD(std::int32_t n) {
  return JulianDayAt0h(n % 100, (n / 100) % 100, n / 10000);
}

void InitNewsCheck() {
  NewsState& news = News();
  const std::string file = NewsUserFile();
  news.NewsAutoCheck = ReadIniNumber("System", "AutoCheck", -1, file) != 0;
  news.NewsCheckIntervalDays = static_cast<int>(ReadIniNumber("System", "AutoCheckInterval", 7, file));
  news.NewsShowOnUpdate = ReadIniNumber("System", "AutoCheckShowOnUpdate", -1, file) != 0;
  ReadLatestNewsItem();
  if (news.NewsCheckIntervalDays == 10000) {
    // The reset marker: back to ten days, both switches on, and a check due at once.
    news.NewsCheckIntervalDays = 10;
    news.NewsAutoCheck = true;
    news.NewsShowOnUpdate = true;
    SaveNewsCheckSettings();
    WriteIniNumber("System", "LastCheck", 20160501, file);
    WriteIniNumber("System", "LastDownload", 20160501, file);
  }
}

void SaveNewsCheckSettings() {
  const NewsState& news = News();
  const std::string file = NewsUserFile();
  WriteIniNumber("System", "AutoCheck", news.NewsAutoCheck ? -1 : 0, file);
  WriteIniNumber("System", "AutoCheckInterval", news.NewsCheckIntervalDays, file);
  WriteIniNumber("System", "AutoCheckShowOnUpdate", news.NewsShowOnUpdate ? -1 : 0, file);
}

bool CheckInternetConnected(bool show_message) {
  const bool connected = Network().connected ? Network().connected() : SystemSaysConnected();
  if (connected) return true;
  if (show_message) {
    ShowMessage(kName + " was unable to obtain updated information, as there is no connection to the internet.\r\n\r\n"
                        "If you wish to receive the latest information, please connect to the internet, and then "
                        "choose Help / " + kName + ".",
                kMbIconInformation, "Halcyra");
  }
  return false;
}

void DownloadNewsLinks(bool force, bool show_messages, bool& list_downloaded, bool& attempted) {
  list_downloaded = false;
  attempted = false;
  const std::int32_t today = TodayDateNumber();
  const std::string user = NewsUserFile();
  const bool list_missing = !FileExists(NewsLinkFile());
  // The shipped list is read without a connection.
  const bool online = SiteConfigured();
  if (online && !CheckInternetConnected(show_messages)) return;
  attempted = true;
  // A failed fetch leaves "LastCheck" alone, so the next check tries again.
  if (!Fetch("kvhyupdt.ini", NewsStampFile())) return;
  const double stamp = ReadIniNumber("System", "LastUpdate", 0, NewsStampFile());
  const double downloaded = ReadIniNumber("System", "LastDownload", 0, user);
  const bool due = stamp > downloaded || list_missing || force;
  bool fetched = false;
  if (due && (!online || CheckInternetConnected(show_messages))) {
    if (Fetch("kvhylink.ini", NewsLinkFile())) {
      // The server's own stamp, so that a list changed later on the same day is still fetched.
      WriteIniNumber("System", "LastDownload", stamp, user);
      list_downloaded = true;
      fetched = true;
    }
  }
  if (!due || fetched) WriteIniNumber("System", "LastCheck", today, user);
}

void ReadLatestNewsItem() {
  NewsState& news = News();
  const std::string file = NewsLinkFile();
  const int c = static_cast<int>(ReadIniNumber("Latest", "Cat", 1, file));
  const int i = static_cast<int>(ReadIniNumber("Latest", "Item", 1, file));
  const std::string section = "Cat" + std::to_string(c);
  const std::string item = "Item" + std::to_string(i);
  news.LatestNewsTitle = ReadIniStringFile(section, item + "Title", "1", file);
  const double number = ReadIniNumber(section, item + "Date", "0", file);
  news.LatestNewsDate = DateOfNumber(static_cast<std::int32_t>(number));
  const DateTimeRecord now = GetNowDateTime();
  news.LatestNewsAgeDays = JulianDayAt0h(now.Day, now.Month, now.Year) -
                           JulianDayAt0h(news.LatestNewsDate.Day, news.LatestNewsDate.Month, news.LatestNewsDate.Year);
}

void ShowNewsLinks(QWidget* parent, bool force, bool show_messages) {
  bool downloaded = false, attempted = false;
  DownloadNewsLinks(force, show_messages, downloaded, attempted);
  if (downloaded) ReadLatestNewsItem();
  if (!ReadIniStringFile("Categories", "Cat1", "", NewsLinkFile()).empty()) {
    DisplayNewsLinks(parent);
  } else if (attempted && !SiteConfigured()) {
    ShowMessage(kName + " has no news to show: the list shipped with the program is missing from " +
                    ShippedNewsFolder() + ", and no website address is set (the setting \"WebsiteAddress\" of the "
                    "[Halcyra] section of the main settings file).",
                kMbIconInformation, "Halcyra");
  } else if (attempted) {
    ShowMessage(kName + " was unable to obtain required information from the internet. There may be a temporary "
                        "problem with the " + kName + " website.\r\n\r\nPlease try again later.",
                kMbIconInformation, "Halcyra");
  } else {
    CheckInternetConnected(true);
  }
}

void CheckNewsItems(QWidget* parent) {
  NewsState& news = News();
  // Marked first: the fetch lets events through, and the timer must not start a second check.
  news.NewsCheckDoneThisRun = true;
  const std::int32_t today = TodayDateNumber();
  const auto last = static_cast<std::int32_t>(ReadIniNumber("System", "LastCheck", 0, NewsUserFile()));
  if (std::fabs(DateNumberToJD(today) - DateNumberToJD(last)) < news.NewsCheckIntervalDays) return;
  bool downloaded = false, attempted = false;
  DownloadNewsLinks(false, news.NewsShowOnUpdate, downloaded, attempted);
  // The shipped list is no news from outside: the news line shows it without a question.
  if (news.NewsShowOnUpdate && downloaded && SiteConfigured() &&
      ShowMessage("There are new items available in the '" + kName + "' list of internet links.\r\n\r\nDo you want "
                  "to see them now?\r\n\r\nIf you do not want to see them now, you can see them later by choosing "
                  "Help / " + kName + ".",
                  kMbYesNo | kMbIconInformation, kName) == kIdYes) {
    DisplayNewsLinks(parent);
  }
  ReadLatestNewsItem();
}

NewsLineLook NewsLineOf(const NewsState& news) {
  NewsLineLook line;
  double age = news.LatestNewsAgeDays;
  if (news.LatestNewsDate.Year != 0) {
    line.text = kName + " Latest: \"" + news.LatestNewsTitle + "\" (" + DateText(news.LatestNewsDate, 0) + ")";
  } else {
    line.text = kName + ": Click here to get the latest news, events and articles.";
    age = 0;
  }
  if (age <= 1) {
    line.colour = QColor(0, 0, 255);
    line.bold = true;
  } else if (age <= 7) {
    line.colour = QColor(0, 128, 0);
  } else {
    line.colour = QColor(0, 0, 0);
  }
  return line;
}

bool IsGuidePageLink(const std::string& address) {
  // Only a bare page name that the guide holds: never a path, so a list from outside reaches no
  // other file.
  if (!IsPlainFileName(address) || !QString::fromStdString(address).endsWith(".html", Qt::CaseInsensitive))
    return false;
  return FileExists(FolderPath(kFolderProgram) + "help/" + address);
}

bool IsWebLink(const std::string& address) {
  const QUrl url(Q(address), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == "https" || scheme == "http") && !url.host().isEmpty() && url.userInfo().isEmpty();
}

// ---- The link list window ----

NewsLinksWindow::NewsLinksWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("frmNewsLinks");
  setWindowTitle(Q(kName + " - News, Events and Articles"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  tree_ = new QTreeWidget(this);
  tree_->setObjectName("tvLinks");
  tree_->setHeaderLabels({"Title", "Date"});
  tree_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  tree_->header()->setStretchLastSection(false);
  layout->addWidget(tree_, 1);
  description_ = new QLabel(this);
  description_->setObjectName("lblDescription");
  description_->setWordWrap(true);
  description_->setMinimumHeight(description_->fontMetrics().height() * 3);
  description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  layout->addWidget(description_);
  auto* buttons = new QHBoxLayout();
  auto* open = new QPushButton("&Open Link", this);
  open->setObjectName("btnOpen");
  auto* close = new QPushButton("&Close", this);
  close->setObjectName("btnClose");
  buttons->addStretch(1);
  buttons->addWidget(open);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  connect(open, &QPushButton::clicked, this, [this] { OpenSelected(); });
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  connect(tree_, &QTreeWidget::itemActivated, this, [this] { OpenSelected(); });
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this, open](QTreeWidgetItem* item) {
    const QString link = item ? item->data(0, Qt::UserRole).toString() : QString();
    open->setEnabled(!link.isEmpty());
    QString text = item ? item->data(0, Qt::UserRole + 1).toString() : QString();
    // A web address is shown as it is; a page of the user guide by what it is, not its file name.
    if (!link.isEmpty()) {
      text += (text.isEmpty() ? "" : "\n") +
              (IsGuidePageLink(link.toStdString()) ? QStringLiteral("A page of the user guide: Open Link shows it.") : link);
    }
    description_->setText(text);
  });
  Reload();
  resize(fontMetrics().averageCharWidth() * 90, fontMetrics().height() * 26);
}

void NewsLinksWindow::Reload() {
  tree_->clear();
  const std::string file = NewsLinkFile();
  for (int c = 1;; ++c) {
    const std::string name = ReadIniStringFile("Categories", "Cat" + std::to_string(c), "", file);
    if (name.empty()) break;
    auto* category = new QTreeWidgetItem(tree_, {Q(name)});
    QFont bold = category->font(0);
    bold.setBold(true);
    category->setFont(0, bold);
    const std::string section = "Cat" + std::to_string(c);
    for (int i = 1;; ++i) {
      const std::string item = "Item" + std::to_string(i);
      const std::string title = ReadIniStringFile(section, item + "Title", "", file);
      if (title.empty()) break;
      const auto number = static_cast<std::int32_t>(ReadIniNumber(section, item + "Date", 0, file));
      const DateTimeRecord date = DateOfNumber(number);
      auto* entry = new QTreeWidgetItem(category, {Q(title), date.Year == 0 ? QString() : Q(DateText(date, 0))});
      entry->setData(0, Qt::UserRole, Q(ReadIniStringFile(section, item + "URL", "", file)));
      entry->setData(0, Qt::UserRole + 1, Q(ReadIniStringFile(section, item + "Description", "", file)));
    }
    category->setExpanded(true);
  }
  tree_->resizeColumnToContents(1);
  if (tree_->topLevelItemCount() > 0) {
    QTreeWidgetItem* first = tree_->topLevelItem(0);
    tree_->setCurrentItem(first->childCount() > 0 ? first->child(0) : first);
  }
}

bool NewsLinksWindow::OpenSelected() {
  QTreeWidgetItem* item = tree_->currentItem();
  if (!item) return false;
  const std::string link = item->data(0, Qt::UserRole).toString().toStdString();
  if (link.empty()) return false;
  // The list comes from outside: only web pages are handed to the browser, never a file or a
  // program.
  if (IsGuidePageLink(link)) return OpenHelpPage(link);
  if (!IsWebLink(link)) {
    ShowMessage("This link is not a web address and was not opened:\r\n\r\n" + link, kMbIconExclamation, "Halcyra");
    return false;
  }
  return OpenUrl(QUrl(Q(link)));
}

NewsLinksWindow* DisplayNewsLinks(QWidget* parent) {
  QPointer<NewsLinksWindow>& window = LinksWindow();
  if (window) {
    window->Reload();
  } else {
    window = new NewsLinksWindow(parent);
    ReleaseWithRun([] { delete LinksWindow().data(); });
  }
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

// ---- The options ----

NewsOptionsDialog::NewsOptionsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("frmNewsOptions");
  setWindowTitle(Q(kName + " Options"));
  const NewsState& news = News();
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  auto* auto_check = new QCheckBox("Check for new items &automatically", this);
  auto_check->setObjectName("chkAutoCheck");
  auto_check->setChecked(news.NewsAutoCheck);
  auto* interval = new QSpinBox(this);
  interval->setObjectName("spnInterval");
  interval->setRange(1, 365);
  interval->setSuffix(" days");
  interval->setValue(std::clamp(news.NewsCheckIntervalDays, 1, 365));
  interval->setEnabled(news.NewsAutoCheck);
  auto* show = new QCheckBox("&Offer to show new items after a check", this);
  show->setObjectName("chkShowOnUpdate");
  show->setChecked(news.NewsShowOnUpdate);
  form->addRow(auto_check);
  form->addRow("Check &every:", interval);
  form->addRow(show);
  layout->addLayout(form);
  auto* note = new QLabel(Q("The links are fetched over a secure connection from the " + kName +
                            " service; no file from it is ever run."),
                          this);
  note->setWordWrap(true);
  layout->addWidget(note);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(auto_check, &QCheckBox::toggled, interval, &QWidget::setEnabled);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void NewsOptionsDialog::accept() {
  NewsState& news = News();
  news.NewsAutoCheck = findChild<QCheckBox*>("chkAutoCheck")->isChecked();
  news.NewsCheckIntervalDays = findChild<QSpinBox*>("spnInterval")->value();
  news.NewsShowOnUpdate = findChild<QCheckBox*>("chkShowOnUpdate")->isChecked();
  SaveNewsCheckSettings();
  QDialog::accept();
}

}  // namespace hy
