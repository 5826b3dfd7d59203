#include "platform/desktop_apps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <map>

namespace hy {
namespace {

QStringList EnvDirs(const char* name, const QString& fallback) {
  QString value = qEnvironmentVariable(name);
  if (value.isEmpty()) value = fallback;
  QStringList dirs;
  for (const QString& d : value.split(':', Qt::SkipEmptyParts)) dirs << QDir::cleanPath(d);
  return dirs;
}

QString HomeDir(const char* name, const QString& below_home) {
  const QString value = qEnvironmentVariable(name);
  return value.isEmpty() ? QDir::homePath() + below_home : QDir::cleanPath(value);
}

// The applications folders, most important first.
QStringList ApplicationDirs() {
  QStringList dirs{HomeDir("XDG_DATA_HOME", "/.local/share") + "/applications"};
  for (const QString& d : EnvDirs("XDG_DATA_DIRS", "/usr/local/share:/usr/share")) dirs << d + "/applications";
  return dirs;
}

// The keys of one group of an ini-style file (desktop entries, mimeapps.list).
std::map<QString, QString> ReadGroup(const QString& path, const QString& group) {
  std::map<QString, QString> keys;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return keys;
  QTextStream in(&file);
  bool inside = false;
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    if (line.startsWith('[')) {
      inside = line == "[" + group + "]";
      continue;
    }
    if (!inside) continue;
    const qsizetype eq = line.indexOf('=');
    if (eq <= 0) continue;
    const QString key = line.left(eq).trimmed();
    if (!keys.count(key)) keys[key] = line.mid(eq + 1).trimmed();
  }
  return keys;
}

// Exec split into words (double quotes group), without the field codes (%f, %U, ...).
QStringList ExecWords(const QString& exec) {
  QStringList words;
  QString word;
  bool quoted = false, any = false;
  for (qsizetype i = 0; i < exec.size(); ++i) {
    const QChar c = exec[i];
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (c == '\\' && quoted && i + 1 < exec.size()) {
      word += exec[++i];
    } else if (c == ' ' && !quoted) {
      if (any || !word.isEmpty()) words << word;
      word.clear();
      any = false;
    } else {
      word += c;
    }
  }
  if (any || !word.isEmpty()) words << word;
  QStringList kept;
  for (const QString& w : words) {
    if (w.size() == 2 && w[0] == '%') continue;
    kept << w;
  }
  return kept;
}

QString FindExecutable(const QString& name) {
  if (name.contains('/')) {
    const QFileInfo info(name);
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
  }
  return QStandardPaths::findExecutable(name);
}

std::optional<DesktopApp> ReadEntry(const QString& path) {
  const auto keys = ReadGroup(path, "Desktop Entry");
  auto value = [&keys](const char* key) {
    const auto it = keys.find(QString::fromLatin1(key));
    return it == keys.end() ? QString() : it->second;
  };
  if (value("Type") != "Application" || value("Hidden") == "true") return std::nullopt;
  if (!value("TryExec").isEmpty() && FindExecutable(value("TryExec")).isEmpty()) return std::nullopt;
  const QStringList words = ExecWords(value("Exec"));
  if (words.isEmpty()) return std::nullopt;
  const QString program = FindExecutable(words.front());
  if (program.isEmpty()) return std::nullopt;  // not installed
  DesktopApp app;
  app.name = value("Name").toStdString();
  app.program = program.toStdString();
  for (qsizetype i = 1; i < words.size(); ++i) app.arguments.push_back(words[i].toStdString());
  return app;
}

// A desktop file id ("org.example.Editor.desktop") in the applications folders.
std::optional<DesktopApp> EntryById(const QString& id) {
  for (const QString& dir : ApplicationDirs()) {
    QString path = dir + "/" + id;
    if (!QFileInfo::exists(path)) path = dir + "/" + QString(id).replace('-', '/');
    if (QFileInfo::exists(path)) return ReadEntry(path);
  }
  return std::nullopt;
}

// The desktop entries of one applications folder, by name. The ending is compared here rather than
// given to QDir as a name filter: a filter is matched as a regular expression, and compiling one
// brings the expression library's code and tables into memory while the main window is being built.
QStringList EntriesOf(const QString& dir) {
  QStringList entries;
  for (const QString& name : QDir(dir).entryList(QDir::Files, QDir::Name))
    if (name.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive)) entries << name;
  return entries;
}

}  // namespace

std::optional<DesktopApp> DefaultAppForType(const std::string& mime_type) {
  const QString type = QString::fromStdString(mime_type);
  // The user's choice first, then the system's, then the defaults the desktops ship.
  QStringList lists{HomeDir("XDG_CONFIG_HOME", "/.config") + "/mimeapps.list"};
  for (const QString& d : EnvDirs("XDG_CONFIG_DIRS", "/etc/xdg")) lists << d + "/mimeapps.list";
  for (const QString& d : ApplicationDirs()) lists << d + "/mimeapps.list" << d + "/defaults.list";
  for (const QString& list : lists) {
    for (const char* group : {"Default Applications", "Added Associations"}) {
      const auto keys = ReadGroup(list, QString::fromLatin1(group));
      const auto it = keys.find(type);
      if (it == keys.end()) continue;
      for (const QString& id : it->second.split(';', Qt::SkipEmptyParts)) {
        if (auto app = EntryById(id.trimmed())) return app;
      }
    }
  }
  // Else any installed program that says it opens that kind of file.
  for (const QString& dir : ApplicationDirs()) {
    for (const QString& name : EntriesOf(dir)) {
      const auto keys = ReadGroup(dir + "/" + name, "Desktop Entry");
      const auto it = keys.find("MimeType");
      if (it == keys.end() || !it->second.split(';').contains(type)) continue;
      if (auto app = ReadEntry(dir + "/" + name)) return app;
    }
  }
  return std::nullopt;
}

std::optional<DesktopApp> FirstAppInCategory(const std::string& category) {
  const QString wanted = QString::fromStdString(category);
  for (const QString& dir : ApplicationDirs()) {
    for (const QString& name : EntriesOf(dir)) {
      const auto keys = ReadGroup(dir + "/" + name, "Desktop Entry");
      const auto it = keys.find("Categories");
      if (it == keys.end() || !it->second.split(';').contains(wanted)) continue;
      if (auto app = ReadEntry(dir + "/" + name)) return app;
    }
  }
  return std::nullopt;
}

}  // namespace hy
