#include "halcyra/app/ui/about_help.h"
#include "halcyra/foundation/ui/window_lifetime.h"

#include <QApplication>
#include <QBackingStore>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QStandardPaths>
#include <QSysInfo>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QPointer>
#include <QHBoxLayout>
#include <QRadialGradient>
#include <QResizeEvent>
#include <QTextBrowser>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

#include "halcyra/calc/library_calls.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/program/startup.h"
#include "halcyra/chartfiles/chart_email.h"
#include "halcyra/foundation/settings_files.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/folders.h"

#include <swephexp.h>
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/os_version.h"
#include "halcyra/foundation/system_services.h"
#include "halcyra/foundation/message_box.h"

namespace hy {
namespace {

// Percent-encodes everything but the unreserved characters.
QString Encode(const std::string& text) {
  return QString::fromLatin1(QByteArray::fromStdString(text).toPercentEncoding());
}

// The sky darkens from the top down: a line of one colour per pixel row, the colours of a linear
// gradient. A gradient brush gives the same picture but fills pixel by pixel, which was most of
// the time the splash took to appear.
QRgb SkyRowColour(int row, int rows) {
  const QColor top(12, 18, 48);
  const QColor bottom(40, 30, 90);
  const double t = rows > 1 ? static_cast<double>(row) / (rows - 1) : 0.0;
  return qRgb(static_cast<int>(std::lround(top.red() + (bottom.red() - top.red()) * t)),
              static_cast<int>(std::lround(top.green() + (bottom.green() - top.green()) * t)),
              static_cast<int>(std::lround(top.blue() + (bottom.blue() - top.blue()) * t)));
}

void PaintSkyRows(QPainter& p, const QRectF& r) {
  const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
  const int rows = std::max(1, static_cast<int>(std::ceil(r.height() * ratio)));
  const qreal row_height = r.height() / rows;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  for (int row = 0; row < rows; ++row)
    p.fillRect(QRectF(r.left(), r.top() + row * row_height, r.width(), row_height), QColor(SkyRowColour(row, rows)));
  p.restore();
}

// The same rows written straight into an image of pixel ratio 1 and 32 bits a pixel, without a
// painter, whose fill of a row goes through its blending.
void FillSkyRows(QImage& image, const QRect& r) {
  const int rows = std::max(1, r.height());
  for (int row = 0; row < rows; ++row) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(r.top() + row));
    std::fill(line + r.left(), line + r.left() + r.width(), SkyRowColour(row, rows));
  }
}

// The stars and the wheel over the sky.
void PaintSkyFigures(QPainter& p, const QRectF& r) {
  // A few stars, placed by a fixed rule so that every start looks the same.
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 90; ++i) {
    const double x = std::fmod(i * 97.31, r.width());
    const double y = std::fmod(i * 53.17 + i * i * 0.7, r.height());
    p.setBrush(QColor(255, 255, 255, 80 + (i * 37) % 170));
    p.drawEllipse(QPointF(x, y), 0.8 + (i % 3) * 0.5, 0.8 + (i % 3) * 0.5);
  }
  // The wheel: twelve sectors around a golden centre.
  const QPointF c(r.width() * 0.72, r.height() * 0.5);
  const double radius = r.height() * 0.36;
  p.setPen(QPen(QColor(214, 170, 60), 3));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, radius, radius);
  p.drawEllipse(c, radius * 0.78, radius * 0.78);
  p.setPen(QPen(QColor(214, 170, 60, 160), 1.5));
  for (int i = 0; i < 12; ++i) {
    const double a = i * M_PI / 6;
    p.drawLine(QPointF(c.x() + radius * 0.78 * std::cos(a), c.y() + radius * 0.78 * std::sin(a)),
               QPointF(c.x() + radius * std::cos(a), c.y() + radius * std::sin(a)));
  }
  QRadialGradient sun(c, radius * 0.3);
  sun.setColorAt(0, QColor(255, 230, 150));
  sun.setColorAt(1, QColor(214, 140, 30, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(sun);
  p.drawEllipse(c, radius * 0.3, radius * 0.3);
}

void PaintSkyWords(QPainter& p, const QRectF& r, const std::string& version) {
  QFont title("Noto Serif");
  title.setPixelSize(static_cast<int>(r.height() * 0.13));
  title.setBold(true);
  title.setItalic(true);
  // The title and the version are plain Latin letters: their fonts need no fallback families, whose
  // look-up would hold the font database while the program starts and the window thread waits.
  title.setStyleStrategy(QFont::NoFontMerging);
  p.setFont(title);
  p.setPen(QColor(255, 170, 0));
  p.drawText(QRectF(r.width() * 0.06, r.height() * 0.28, r.width() * 0.5, r.height() * 0.2),
             Qt::AlignLeft | Qt::AlignVCenter, "Halcyra");
  QFont text("Noto Serif");
  text.setPixelSize(static_cast<int>(r.height() * 0.05));
  text.setBold(true);
  text.setItalic(true);
  text.setStyleStrategy(QFont::NoFontMerging);
  p.setFont(text);
  p.setPen(Qt::white);
  // The version stands centred on the point at 78 % of the width, its top at 82.8 % of the height.
  const QString version_text = QString::fromStdString(version);
  const double version_width = QFontMetricsF(text).horizontalAdvance(version_text);
  p.drawText(QRectF(r.left() + r.width() * 0.78 - version_width / 2, r.top() + r.height() * 0.828, version_width + 2,
                    r.height() * 0.08),
             Qt::AlignLeft | Qt::AlignTop, version_text);
  QFont small("Noto Sans");
  small.setPixelSize(static_cast<int>(r.height() * 0.03));
  p.setFont(small);
  p.setPen(QColor(200, 200, 230));
  p.drawText(QRectF(r.width() * 0.06, r.height() * 0.84, r.width() * 0.6, r.height() * 0.08),
             Qt::AlignLeft | Qt::AlignVCenter, "Astrology for professionals");
}

void PaintSky(QPainter& p, const QRectF& r, const std::string& version) {
  PaintSkyRows(p, r);
  PaintSkyFigures(p, r);
  PaintSkyWords(p, r, version);
}

}  // namespace

bool OpenHelpPage(const std::string& page) {
  const std::string file = page.substr(0, page.find('#'));
  const QString path = QString::fromStdString(FolderPath(kFolderProgram) + "help/" + file);
  if (!QFileInfo(path).isFile()) {
    ShowMessage("The help page \"" + file + "\" is missing from the program's help folder:\r\n\r\n" +
                    path.toStdString(),
                kMbIconExclamation, "Halcyra");
    return false;
  }
  return ShowHelpWindow(page) != nullptr;
}

QUrl MailtoUrl(const std::string& address, const std::string& subject, const std::string& body) {
  // Built by hand: QUrl's own query encoding leaves "&" and "#" in place, which would end the body.
  QString text = "mailto:" + Encode(address);
  QStringList fields;
  if (!subject.empty()) fields << "subject=" + Encode(subject);
  if (!body.empty()) fields << "body=" + Encode(body);
  if (!fields.isEmpty()) text += "?" + fields.join("&");
  return QUrl::fromEncoded(text.toLatin1(), QUrl::StrictMode);
}

bool IsAddressOfSite(const std::string& address, const std::string& site) {
  const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
  if (!url.isValid() || (url.scheme() != "https" && url.scheme() != "http")) return false;
  if (!url.userInfo().isEmpty()) return false;
  const QString host = url.host().toLower();
  const QString expected = QString::fromStdString(site).toLower();
  return !expected.isEmpty() && (host == expected || host.endsWith("." + expected));
}

void SplitMailAddresses(const std::string& list, std::string& to, std::string& cc, std::string& bcc) {
  to.clear();
  cc.clear();
  bcc.clear();
  auto add = [](std::string& target, const std::string& entry) {
    const QString encoded = Encode(entry);
    target += (target.empty() ? "" : ",") + encoded.toStdString();
  };
  for (const QString& piece : QString::fromStdString(list).split(';')) {
    const QString trimmed = piece.trimmed();
    if (trimmed.isEmpty()) continue;
    if (trimmed.left(4).compare("BCC:", Qt::CaseInsensitive) == 0) {
      add(bcc, trimmed.mid(4).toStdString());
    } else if (trimmed.left(3).compare("CC:", Qt::CaseInsensitive) == 0) {
      add(cc, trimmed.mid(3).toStdString());
    } else {
      add(to, trimmed.toStdString());
    }
  }
}

QUrl MailLink(const std::string& subject, const std::string& body, const std::string& attachments,
              const std::string& addresses, bool& long_body) {
  std::string to, cc, bcc;
  SplitMailAddresses(addresses, to, cc, bcc);
  long_body = QString::fromStdString(body).size() >= 1500;
  std::string text = body;
  if (long_body) {
    text = "Email body too big for automatic email generation.\r\nPlease select this text and press ctrl-V to "
           "Paste the information in.";
    if (attachments.size() > 1) text += "\r\n\r\nAlso include the following attachments:\r\n\r\n" + attachments + "\r\n";
  } else if (attachments.size() > 1) {
    text = " - Please include the following attachments:\r\n" + attachments + "\r\n\r\n-------------------\r\n" + body;
  }
  QString link = "mailto:" + QString::fromStdString(to) + "?Subject=" + Encode(subject);
  if (!cc.empty()) link += "&Cc=" + QString::fromStdString(cc);
  if (!bcc.empty()) link += "&Bcc=" + QString::fromStdString(bcc);
  if (!text.empty()) link += "&Body=" + Encode(text);
  return QUrl::fromEncoded(link.toLatin1(), QUrl::StrictMode);
}

void SendMailByLink(const std::string& subject, const std::string& body, const std::string& attachments,
                    const std::string& addresses) {
  bool long_body = false;
  const QUrl link = MailLink(subject, body, attachments, addresses, long_body);
  if (long_body) {
    // The clipboard may hold the user's own work: it is replaced only with leave.
    if (ShowMessage("The text of this e-mail is too long to be handed to your mail program directly.\r\n\r\n"
                    "Halcyra can put it on the clipboard, replacing what the clipboard holds now, so that you can "
                    "paste it into the message. Go on?",
                    kMbOkCancel | kMbIconQuestion, "Halcyra") != kIdOk) {
      return;
    }
    QGuiApplication::clipboard()->setText(QString::fromStdString(body));
  }
  OpenUrl(link);
}

void SendMail(const std::string& subject, const std::string& body, const std::string& attachments,
              const std::string& addresses) {
  if (!MainSettings().ForceWebEmail && !QStandardPaths::findExecutable("xdg-email").isEmpty()) {
    SendMailWithMailProgram(subject, body, attachments, addresses);
    return;
  }
  SendMailByLink(subject, body, attachments, addresses);
}

namespace {

// The file line of the support report: "name, folder, date and time, version, size bytes", or
// "name, Absent".
std::string FileLineOf(const std::string& name, const QFileInfo& file, const QString& version) {
  if (!file.exists()) return name + ", Absent";
  return name + ", " + file.absolutePath().toStdString() + ", " +
         QLocale().toString(file.lastModified(), QLocale::ShortFormat).toStdString() + ", " + version.toStdString() +
         ", " + std::to_string(file.size()) + " bytes";
}

// A version as the report writes it: four numbers without leading zeros, each taken from the
// leading digits of its dotted part ("2.10.03-deb1" gives 2.10.3.0).
QString FourNumberVersion(const QString& dotted) {
  const QStringList parts = dotted.split('.');
  QStringList numbers;
  for (int i = 0; i < 4; ++i) {
    const QString part = i < parts.size() ? parts[i] : QString();
    int digits = 0;
    while (digits < part.size() && part[digits].isDigit()) ++digits;
    numbers << QString::number(part.left(digits).toInt());
  }
  return numbers.join('.');
}

// A shared library's version from its file name ("libswe.so.2.10.03" gives 2.10.3.0).
QString LibraryVersion(const QString& path) {
  const int so = path.lastIndexOf(".so.");
  return FourNumberVersion(so < 0 ? QString() : path.mid(so + 4));
}

// The path of the loaded library whose file name starts with `prefix`, from the process's maps.
QString LoadedLibrary(const QString& prefix) {
  QFile maps("/proc/self/maps");
  if (!maps.open(QIODevice::ReadOnly)) return {};
  const QStringList lines = QString::fromLocal8Bit(maps.readAll()).split('\n');
  for (const QString& line : lines) {
    const int slash = line.indexOf('/');
    if (slash < 0) continue;
    const QString path = line.mid(slash).trimmed();
    if (QFileInfo(path).fileName().startsWith(prefix)) return path;
  }
  return {};
}

std::string ProcessorName() {
  QFile cpu("/proc/cpuinfo");
  if (!cpu.open(QIODevice::ReadOnly)) return QSysInfo::currentCpuArchitecture().toStdString();
  for (const QString& line : QString::fromLocal8Bit(cpu.readAll()).split('\n')) {
    if (line.startsWith("model name")) return line.mid(line.indexOf(':') + 1).trimmed().toStdString();
  }
  return QSysInfo::currentCpuArchitecture().toStdString();
}

}  // namespace

std::string GetFileVersionText(const std::string& name, const std::string& folder) {
  const QString dir = QString::fromStdString(folder.empty() ? ProgramFileDir() : folder);
  const QFileInfo file(QDir(dir).filePath(QString::fromStdString(name)));
  const QString version = QCoreApplication::applicationVersion();
  return FileLineOf(name, file, FourNumberVersion(version));
}

std::string BuildSystemInfoReport() {
  QStringList lines;
  lines << QString::fromStdString(GetWindowsVersionName());
  lines << "PlatformID: " + QSysInfo::prettyProductName() + " (" + QSysInfo::kernelType() + " " +
               QSysInfo::kernelVersion() + ", " + QSysInfo::currentCpuArchitecture() + ")";
  lines << "CPU: " + QString::fromStdString(ProcessorName());
  lines << "RAM: " + QString::number(static_cast<double>(GetTotalPhysMem()) / 1048576.0, 'f', 1) + "Mb";
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    lines << QString("Screen: %1x%2 (%3x%4DPI)")
                 .arg(screen->size().width())
                 .arg(screen->size().height())
                 .arg(qRound(screen->logicalDotsPerInchX()))
                 .arg(qRound(screen->logicalDotsPerInchY()));
  }
  const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
  lines << "Printer: " + (printer.isNull() ? QString("none") : printer.printerName() + "; " + printer.makeAndModel());
  // The suite's programs beside this one, then the libraries it runs on as loaded.
  for (const char* program : {"halcyra", "plattera", "cyclorin", "listorel"}) {
    lines << QString::fromStdString(GetFileVersionText(program, ""));
  }
  char swe[256] = {};
  swe::Version(swe);
  const struct {
    const char* prefix;
    QString version;
  } kLibraries[] = {{"libswe.so", FourNumberVersion(QString::fromLatin1(swe))},
                    {"libQt6Core.so", FourNumberVersion(qVersion())},
                    {"libQt6Gui.so", FourNumberVersion(qVersion())},
                    {"libQt6Widgets.so", FourNumberVersion(qVersion())},
                    {"libQt6PrintSupport.so", FourNumberVersion(qVersion())},
                    {"libsqlite3.so", QString()},
                    {"libgif.so", QString()}};
  for (const auto& library : kLibraries) {
    const QString path = LoadedLibrary(library.prefix);
    const std::string name = path.isEmpty() ? std::string(library.prefix) : QFileInfo(path).fileName().toStdString();
    lines << QString::fromStdString(
        FileLineOf(name, QFileInfo(path), library.version.isEmpty() ? LibraryVersion(path) : library.version));
  }
  return lines.join("\r\n").toStdString();
}

void OpenWebsitePage(const char* page) {
  const QUrl site(QString::fromStdString(MainSettings().WebsiteAddress));
  if (site.host().isEmpty()) {
    ShowMessage("No website address is set. Put it in the setting \"WebsiteAddress\" of the [Halcyra] section of "
                "the main settings file.",
                kMbOk | kMbIconInformation, "Halcyra");
    return;
  }
  OpenUrl(*page ? site.resolved(QUrl(page)) : site);
}

std::string ListInstalledVersions() {
  std::string text;
  // Older installations that left their settings behind, newest first.
  const std::string settings = GetSpecialFolder(36);
  for (int n = 6; n >= 1; --n) {
    const std::string file = MatchFileNameNoCase(JoinPath(settings, "halcyra" + std::to_string(n) + ".ini"));
    const std::string folder = ReadIniStringFile(kSecProduct, "SystemDataPath", "", file);
    if (folder.empty() || !FileExists(JoinPath(folder, "halcyra"))) continue;
    text += "HYv" + std::to_string(n) + " SystemDataPath=" + folder + "\r\n";
    text += " " + GetFileVersionText("halcyra", folder) + "\r\n";
  }
  text += "Halcyra " + QCoreApplication::applicationVersion().toStdString() + "\r\n";
  return text;
}

std::string ReadTextFileAll() {
  const std::optional<std::string> bytes = ReadWholeFile(MainSettingsPath());
  return bytes ? Cp1252ToUtf8(*bytes) : std::string();
}

std::string SupportMailBody() {
  const std::string rule(36, '=');
  return "Dear Halcyra Technical Support,\r\n\r\nMy support query is...\r\n\r\n\r\n\r\n"
         "To help us with our enquiries, please leave all of the following data unchanged.\r\n"
         "=DIR" + rule + "\r\n" + FolderListText() + "\r\n=SYS" + rule + "\r\n" + BuildSystemInfoReport() +
         "\r\n=INI" + rule + "\r\n" + ReadTextFileAll() + "\r\n=OTH" + rule + "\r\n" + ListInstalledVersions();
}

std::string SplashVersionText(const std::string& dotted) {
  // Each number as a plain decimal: "01" reads as 1.
  const QStringList parts = QString::fromStdString(dotted).split('.');
  std::string text = "v ";
  for (int i = 0; i < 3; ++i) {
    if (i > 0) text += ".";
    text += std::to_string(i < parts.size() ? parts[i].toInt() : 0);
  }
  return text + " ";
}

namespace {

constexpr int kSplashWidth = 804;
constexpr int kSplashHeight = 524;

void PaintSplashBorder(QPainter& p) {
  // A black box of two pixels frames the picture. Mitred corners: the window is opaque and its
  // corner pixels are the border's too.
  p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(1, 1, kSplashWidth - 2, kSplashHeight - 2));
}

EarlySplashPicture*& TheEarlySplashPicture() {
  static EarlySplashPicture* early = nullptr;
  return early;
}

}  // namespace

EarlySplashPicture::EarlySplashPicture(const std::string& version) : version_(version) {
  std::future<QImage*> surface = surface_.get_future();
  drawn_ = std::async(std::launch::async, [version, surface = std::move(surface)]() mutable {
    QImage* image = surface.get();
    if (!image) return false;
    const QRect sky(2, 2, kSplashWidth - 4, kSplashHeight - 4);
    FillSkyRows(*image, sky);
    QPainter p(image);
    p.setRenderHint(QPainter::Antialiasing);
    PaintSkyFigures(p, sky);
    PaintSkyWords(p, sky, version);
    PaintSplashBorder(p);
    return true;
  });
  TheEarlySplashPicture() = this;
}

EarlySplashPicture::~EarlySplashPicture() {
  if (TheEarlySplashPicture() == this) TheEarlySplashPicture() = nullptr;
  if (!told_) surface_.set_value(nullptr);
}

std::future<bool> EarlySplashPicture::DrawInto(QImage* surface) {
  if (told_ || !surface) return {};
  told_ = true;
  surface_.set_value(surface);
  return std::move(drawn_);
}

SplashWindow::SplashWindow(const std::string& version)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), version_(version) {
  setObjectName("Initial");
  setWindowTitle("Halcyra");
  // 800 by 520 with a border of two pixels.
  setFixedSize(kSplashWidth, kSplashHeight);
  setAttribute(Qt::WA_OpaquePaintEvent);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("OKButton");
  ok->setGeometry(428, 312, 61, 25);
  ok->hide();
  EarlySplashPicture* early = TheEarlySplashPicture();
  if (!early || version != early->Version() || devicePixelRatioF() != 1.0) return;
  // The window and its surface are made now, hidden, and the picture is drawn on the surface by the
  // early picture's thread while the program starts; the window thread then only shows it. A
  // surface of another kind (or a later splash) is painted as usual.
  create();
  QBackingStore* store = backingStore();
  if (!store) return;
  store->resize(size());
  QPaintDevice* device = store->paintDevice();
  if (!device || device->devType() != QInternal::Image) return;
  auto* image = static_cast<QImage*>(device);
  const QImage::Format format = image->format();
  if (image->size() != size() || image->devicePixelRatio() != 1.0 ||
      (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
       format != QImage::Format_ARGB32_Premultiplied))
    return;
  first_picture_ = early->DrawInto(image);
  if (first_picture_.valid()) surface_ = image;
}

void SplashWindow::showEvent(QShowEvent* event) {
  // Nothing of the window is drawn before the thread is done with its surface.
  if (first_picture_.valid()) {
    if (!first_picture_.get()) surface_ = nullptr;
    if (surface_) surface_bits_ = surface_->constBits();
  }
  QWidget::showEvent(event);
}

void SplashWindow::PaintPicture(QPainter& p) const {
  p.setRenderHint(QPainter::Antialiasing);
  PaintSky(p, QRectF(2, 2, 800, 520), version_);
  PaintSplashBorder(p);
}

QImage SplashWindow::Picture() const {
  const qreal ratio = devicePixelRatioF();
  QImage picture(size() * ratio, QImage::Format_RGB32);
  picture.setDevicePixelRatio(ratio);
  QPainter p(&picture);
  PaintPicture(p);
  return picture;
}

void SplashWindow::ShowOkButton(std::function<void()> on_ok) {
  auto* ok = findChild<QPushButton*>("OKButton");
  connect(ok, &QPushButton::clicked, this, [this, on_ok = std::move(on_ok)] {
    if (on_ok) on_ok();
    hide();
    deleteLater();
  });
  ok->show();
  ok->setFocus();
}

void SplashWindow::paintEvent(QPaintEvent*) {
  // The first paint finds the picture on the surface already, when the surface is still the one
  // drawn on; later paints draw straight onto the window.
  if (QImage* drawn = std::exchange(surface_, nullptr)) {
    QBackingStore* store = backingStore();
    if (store && store->paintDevice() == drawn && drawn->constBits() == surface_bits_ && drawn->size() == size()) {
      first_paint_found_picture_ = true;
      return;
    }
  }
  QPainter p(this);
  PaintPicture(p);
}

namespace {
// The logo, 675 by 147 pixels, centred across the window.
constexpr int kAboutWidth = 720, kAboutHeight = 600;
constexpr int kLogoWidth = 675, kLogoHeight = 147;
}  // namespace

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("AboutScreen");
  setWindowTitle("About Halcyra");
  // Every line stands at a fixed fraction of the window's height, centred across it: the title
  // (0.01) and version (0.115) are painted, the created line (0.19), the years of publication below
  // it, the logo, the credits, and the system's name at 0.81 of the height. The height is the one
  // the window is shown at (LayOut), which a small screen lowers.
  setFixedSize(kAboutWidth, kAboutHeight);
  created_ = new QLabel(this);
  created_->setObjectName("lblCreated");
  const QFileInfo program(QCoreApplication::applicationFilePath());
  if (program.exists()) created_->setText("Created:  " + program.lastModified().toString("dd MMM yyyy"));
  created_->setStyleSheet("color: rgb(0,0,255)");
  // The years of publication with the distributor's name, in the created line's font and colour.
  published_ = new QLabel(PublishedText(), this);
  published_->setObjectName("lblPublished");
  published_->setStyleSheet("color: rgb(0,0,255)");
  // A click on the logo opens the program's website.
  picture_ = new QLabel(this);
  QImage image(QSize(kLogoWidth, kLogoHeight) * devicePixelRatioF(), QImage::Format_RGB32);
  image.setDevicePixelRatio(devicePixelRatioF());
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The title and version are written above the picture (paintEvent), not in it.
    PaintSkyRows(p, QRectF(0, 0, kLogoWidth, kLogoHeight));
    PaintSkyFigures(p, QRectF(0, 0, kLogoWidth, kLogoHeight));
  }
  picture_->setPixmap(QPixmap::fromImage(image));
  picture_->setObjectName("Image1");
  picture_->setCursor(Qt::PointingHandCursor);
  picture_->installEventFilter(this);
  credits_ = new QTextBrowser(this);
  credits_->setObjectName("txtCredits");
  credits_->setOpenLinks(false);
  connect(credits_, &QTextBrowser::anchorClicked, this, [](const QUrl& url) { OpenUrl(url); });
  credits_->setHtml(
      "<p><b>Halcyra</b> is free software under the GNU Affero General Public License, version 3 or later.</p>"
      "<p><b>Credits</b></p><ul>"
      "<li>Planetary positions: the <b>Swiss Ephemeris</b> by Astrodienst AG, used under the GNU Affero General "
      "Public License (<a href=\"https://www.astro.com/swisseph/\">astro.com/swisseph</a>).</li>"
      "<li>Places: the <b>GeoNames</b> gazetteer, licensed under Creative Commons Attribution 4.0 "
      "(<a href=\"https://www.geonames.org/\">geonames.org</a>, "
      "<a href=\"https://creativecommons.org/licenses/by/4.0/\">CC BY 4.0</a>).</li>"
      "<li>Time zones: the IANA time zone database (public domain).</li>"
      "<li>Windows and drawing: the <b>Qt</b> toolkit by The Qt Company, under the GNU LGPL version 3 "
      "(<a href=\"https://www.qt.io/\">qt.io</a>).</li>"
      "<li>Fonts: <b>Noto</b> fonts, under the SIL Open Font License 1.1.</li>"
      "</ul>");
  system_ = new QLabel(QString::fromStdString(GetWindowsVersionName()), this);
  system_->setObjectName("lblWindows");
  system_->setStyleSheet("color: rgb(255,0,255)");
  ok_ = new QPushButton("&OK", this);
  ok_->setObjectName("Command1");
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  LayOut();
}

void AboutWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayOut();
}

void AboutWindow::LayOut() {
  const int w = width(), h = height();
  const auto line_at = [w, h](QLabel* label, double fy) {
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setGeometry(0, static_cast<int>(h * fy), w, label->sizeHint().height());
  };
  line_at(created_, 0.19);
  line_at(published_, 0.235);
  const int logo_top = static_cast<int>(h * 0.29);
  picture_->setGeometry((w - kLogoWidth) / 2, logo_top, kLogoWidth, kLogoHeight);
  const QSize button = ok_->sizeHint().expandedTo(QSize(90, 0));
  const int ok_top = h - button.height() - 14;
  // The system's name keeps clear of OK on a low window.
  const int system_top = std::min(static_cast<int>(h * 0.81), ok_top - system_->sizeHint().height() - 4);
  system_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  system_->setGeometry(0, system_top, w, system_->sizeHint().height());
  const int credits_top = logo_top + kLogoHeight + 8;
  credits_->setGeometry((w - kLogoWidth) / 2, credits_top, kLogoWidth, std::max(0, system_top - 8 - credits_top));
  ok_->setGeometry((w - button.width()) / 2, ok_top, button.width(), button.height());
}

QString AboutWindow::TitleText() { return "     Halcyra v9"; }

QString AboutWindow::PublishedText() {
  const std::string& publisher = ProgramTables().PublisherName;
  return QString::fromUtf8("\u00a9 2025\u20132026 ") + QString::fromStdString(publisher.empty() ? kMakerName : publisher);
}

QString AboutWindow::VersionLine() {
  const std::string dotted = Startup().VersionText.empty() ? "" : Startup().VersionText.substr(1);
  return QString::fromStdString(SplashVersionText(dotted)).trimmed();
}

void AboutWindow::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing);
  const double base = font().pointSizeF() > 0 ? font().pointSizeF() : 9.0;
  // Each text is centred on its horizontal fraction of the window, its top at the vertical one.
  auto centred = [&](const QString& text, double fx, double fy, const QPoint& shift) {
    const QFontMetrics metrics(p.font());
    const int x = static_cast<int>(width() * fx) - metrics.horizontalAdvance(text) / 2;
    const int y = static_cast<int>(height() * fy) + metrics.ascent();
    p.drawText(QPoint(x, y) + shift, text);
  };
  QFont title("Noto Serif");
  title.setBold(true);
  title.setPointSizeF(base * 2.5);
  p.setFont(title);
  // A black shadow two pixels deep under the orange title.
  p.setPen(Qt::black);
  centred(TitleText(), 0.45, 0.01, QPoint(0, 0));
  centred(TitleText(), 0.45, 0.01, QPoint(1, 1));
  p.setPen(QColor(255, 170, 0));
  centred(TitleText(), 0.45, 0.01, QPoint(-1, -1));
  QFont version = font();
  version.setBold(false);
  version.setPointSizeF(base * 1.5);
  p.setFont(version);
  p.setPen(Qt::black);
  centred(VersionLine(), 0.5, 0.115, QPoint(0, 0));
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched->objectName() == "Image1" && event->type() == QEvent::MouseButtonRelease) {
    OpenWebsitePage("");
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace hy
