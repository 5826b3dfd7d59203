#include "platform/file_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace hy {
namespace {
bool g_crash_before_rename = false;

// A save writes "<name>.hysave-XXXXXX" beside the file: a name no user file has, so that what a
// killed save leaves can be found and removed without touching anything else.
constexpr char kSaveInfix[] = ".hysave-";
constexpr int kSaveRandomLength = 6;

QString SaveTarget(const std::string& path) {
  const QFileInfo info(QString::fromStdString(path));
  // A link is written through, as an editor would: the file it names is replaced.
  if (info.isSymLink() && !info.symLinkTarget().isEmpty()) return info.symLinkTarget();
  return info.filePath();
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}
}  // namespace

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
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  const QString target = SaveTarget(path);
  RemoveSaveLeftovers(target.toStdString());
  QTemporaryFile temp(target + kSaveInfix + QString(kSaveRandomLength, 'X'));
  if (!temp.open()) return fail(temp.errorString().toStdString());
  // The new file keeps the old one's permissions; a first save gets what any new file would.
  const QFileInfo old(target);
  if (old.exists()) {
    temp.setPermissions(old.permissions());
  } else {
    ::fchmod(temp.handle(), NewFileMode());
  }
  if (temp.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
      !temp.flush()) {
    return fail(temp.errorString().toStdString());
  }
  if (::fsync(temp.handle()) != 0) return fail(std::strerror(errno));
  if (g_crash_before_rename) return fail("simulated crash");
  // rename() replaces the old file in one step: a crash leaves the old file or the new one.
  if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(target).constData()) != 0) {
    return fail(std::strerror(errno));
  }
  temp.setAutoRemove(false);
  return true;
}

void RemoveSaveLeftovers(const std::string& path) {
  const QFileInfo info(QString::fromStdString(path));
  const QString prefix = info.fileName() + kSaveInfix;
  const QDir folder = info.dir();
  // Compared by hand: a file name may hold characters that a name filter takes as wildcards.
  for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (name.size() == prefix.size() + kSaveRandomLength && name.startsWith(prefix, Qt::CaseSensitive)) {
      QFile::remove(folder.filePath(name));
    }
  }
}

}  // namespace hy
