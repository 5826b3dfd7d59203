#include "halcyra/foundation/ui/help_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/ui/window_lifetime.h"

namespace hy {
namespace {

struct HelpWindowNames {
  std::string title = "Halcyra Help";
  std::string contents = "index.html";
};

HelpWindowNames& Names() {
  static HelpWindowNames names;
  return names;
}

std::string HelpFolder() { return FolderPath(kFolderProgram) + "help/"; }

// Links to other pages of the help stay in the window; web and mail links go to the desktop.
class HelpWindow : public QWidget {
 public:
  HelpWindow() : QWidget(nullptr, Qt::Window) {
    setObjectName("HelpWindow");
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QString::fromStdString(Names().title));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* bar = new QHBoxLayout;
    back_ = new QPushButton("< &Back", this);
    back_->setObjectName("HelpBack");
    auto* contents = new QPushButton("&Contents", this);
    contents->setObjectName("HelpContents");
    auto* close = new QPushButton("&Close", this);
    close->setObjectName("HelpClose");
    bar->addWidget(back_);
    bar->addWidget(contents);
    bar->addStretch(1);
    bar->addWidget(close);
    layout->addLayout(bar);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName("HelpText");
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(true);
    browser_->setSearchPaths({QString::fromStdString(HelpFolder())});
    layout->addWidget(browser_, 1);
    back_->setEnabled(false);
    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
    connect(contents, &QPushButton::clicked, this, [this] { Show(Names().contents); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1024, 768);
    resize(std::min(820, screen.width() - 40), std::min(900, screen.height() - 60));
  }
  void Show(const std::string& page) {
    const std::size_t hash = page.find('#');
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(HelpFolder() + page.substr(0, hash)));
    if (hash != std::string::npos) url.setFragment(QString::fromStdString(page.substr(hash + 1)));
    // A modal window blocks every other window but its own: opened from one, the help belongs to it
    // for the while, so that it can be read and scrolled; otherwise it stands on its own.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == this) modal = nullptr;
    if (parentWidget() != modal) {
      const QRect kept = geometry();
      const bool placed = testAttribute(Qt::WA_Moved);
      setParent(modal, Qt::Window);
      if (placed) setGeometry(kept);
      else resize(kept.size());
    }
    browser_->setSource(url);
    show();
    raise();
    activateWindow();
  }

 private:
  QTextBrowser* browser_ = nullptr;
  QPushButton* back_ = nullptr;
};

QPointer<HelpWindow>& Window() {
  static QPointer<HelpWindow> window;
  return window;
}

void ReleaseHelpWindow() { delete Window().data(); }

}  // namespace

void SetHelpWindowNames(const std::string& title, const std::string& contents_page) {
  Names() = {title, contents_page};
  if (Window()) Window()->setWindowTitle(QString::fromStdString(title));
}

QWidget* ShowHelpWindow(const std::string& page) {
  QPointer<HelpWindow>& window = Window();
  if (!window) {
    window = new HelpWindow;
    // Gone with the run (a program started again in one process) or, in a program that keeps no
    // runs, with the application.
    ReleaseWithRun(ReleaseHelpWindow);
    ReleaseWithApplication(ReleaseHelpWindow);
  }
  window->Show(page);
  return window;
}

}  // namespace hy
