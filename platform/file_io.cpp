#include "platform/file_io.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

namespace hy {
namespace {
bool g_crash_before_rename = false;
}

void SimulateCrashBeforeRename(bool on) { g_crash_before_rename = on; }

std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = f.errorString().toStdString();
    return std::nullopt;
  }
  const QByteArray data = f.readAll();
  if (f.error() != QFileDevice::NoError) {
    if (error) *error = f.errorString().toStdString();
    return std::nullopt;
  }
  return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error) {
  // QSaveFile writes a temporary file beside the target, fsyncs it and renames it into place.
  QSaveFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::WriteOnly)) {
    if (error) *error = f.errorString().toStdString();
    return false;
  }
  if (f.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
    if (error) *error = f.errorString().toStdString();
    f.cancelWriting();
    return false;
  }
  if (g_crash_before_rename) {
    f.cancelWriting();
    if (error) *error = "simulated crash";
    return false;
  }
  if (!f.commit()) {
    if (error) *error = f.errorString().toStdString();
    return false;
  }
  return true;
}

}  // namespace hy
