/*
 * Turns Qt's asynchronous download into a blocking call and reduces the system's network state to
 * three numbers. Each fetch builds its own manager, reply and event loop, so nothing is kept
 * between calls. The nested loop goes on delivering window events, so other program code can run
 * before a fetch returns.
 */
#include "halcyra/app/ui/web_module/web_access.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QProgressDialog>
#include <QUrl>

#include <memory>

#define HY_WEB_EXPORT __attribute__((visibility("default")))

extern "C" HY_WEB_EXPORT bool HyWebFetchHttps(QWidget* parent, const char* url, const char* progress_text,
                                              std::string* data) {
  const QUrl address(QString::fromUtf8(url));
  if (address.scheme() != "https" || !data) return false;
  QNetworkAccessManager network;
  QNetworkRequest request{address};
  // A redirect may not leave https.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setTransferTimeout(60000);
  QNetworkReply* reply = network.get(request);
  std::unique_ptr<QProgressDialog> progress;
  if (progress_text && *progress_text) {
    // Minimum and maximum both 0 give a busy indicator without a percentage.
    progress = std::make_unique<QProgressDialog>(QString::fromUtf8(progress_text), "Cancel", 0, 0, parent);
    progress->setWindowTitle("Halcyra");
    progress->setMinimumDuration(500);
    // Aborting also emits finished, which ends the loop below with an error set, so Cancel returns
    // false.
    QObject::connect(progress.get(), &QProgressDialog::canceled, reply, &QNetworkReply::abort);
  }
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  loop.exec();
  if (progress) progress->reset();
  // The loop also ends when the program quits: an unfinished download counts as failed.
  if (!reply->isFinished()) reply->abort();
  const bool ok = reply->isFinished() && reply->error() == QNetworkReply::NoError && reply->url().scheme() == "https";
  // On failure `data` keeps its previous contents.
  if (ok) {
    const QByteArray bytes = reply->readAll();
    data->assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  }
  delete reply;  // before the manager that made it
  return ok;
}

extern "C" HY_WEB_EXPORT int HyWebReachability() {
  // Without a connection backend the state is unknown.
  if (!QNetworkInformation::instance()) QNetworkInformation::loadDefaultBackend();
  const QNetworkInformation* info = QNetworkInformation::instance();
  if (!info || info->reachability() == QNetworkInformation::Reachability::Unknown) return -1;
  // Local and Site reachability also give 1, so 1 doesn't prove that the internet can be reached.
  return info->reachability() == QNetworkInformation::Reachability::Disconnected ? 0 : 1;
}
