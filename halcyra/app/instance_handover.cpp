#include "halcyra/app/instance_handover.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "halcyra/app/chart_commands.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/user_files_setup.h"
#include "platform/folders.h"

namespace hy {
namespace {

constexpr std::size_t kMaxLineLength = 1024;

ChartCommandProcessor& Processor() {
  static ChartCommandProcessor processor;
  return processor;
}

// Loads charts of a chart file into the list: chart n only, or the first 100.
void LoadChartsFromFile(const std::string& file, int number) {
  const QFileInfo info(QString::fromStdString(file));
  if (!info.isFile() || !info.isReadable()) return;  // a file that does not exist does nothing
  int count = 0;
  int handle = OpenChartFile(file, count);
  if (handle < 1) return;
  const int format = CurrentFileFormat();
  const int first = number >= 1 ? number : 1;
  const int last = number >= 1 ? number : std::min(count, 100);
  for (int n = first; n <= last && n <= count; ++n) {
    ChartRecord record;
    if (ReadChartRecord(format, handle, n, record)) CastChart(record);
  }
  CloseChartFile(format, handle);
}

// The file a command names: as given, else the same name in another letter case or with the
// canonical chart-file extension (a name typed on another system).
std::string ResolveCommandFile(const std::string& file) {
  if (QFileInfo(QString::fromStdString(file)).isFile()) return file;
  for (const std::string& candidate : {MatchFileNameNoCase(file), MatchFileNameNoCase(NormalizeChartFileExt(file))}) {
    if (QFileInfo(QString::fromStdString(candidate)).isFile()) return candidate;
  }
  return file;
}

void DefaultChartCommands(const std::string& line) {
  const std::vector<std::string> items = SplitCommandLine(line);
  if (items.empty()) return;
  // The last keyword counts; without one the first item is the file of a LOAD.
  std::size_t keyword = 0;  // 1-based position of the keyword, 0 for none
  bool list = false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string w = AsciiUpper(items[i]);
    if (w == "LOAD" || w == "LIST") {
      keyword = i + 1;
      list = w == "LIST";
    }
  }
  const std::string file = keyword < items.size() ? ResolveCommandFile(items[keyword]) : std::string("Empty");
  const int number =
      keyword + 1 < items.size() ? static_cast<int>(std::lround(ParseNumber(items[keyword + 1]))) : 0;
  if (list) return;  // the chart database window handles LIST
  LoadChartsFromFile(file, number);
}

}  // namespace

std::string HandoverSocketPath() {
  std::string folder;
  if (const char* home = std::getenv("HALCYRA_HOME"); home && *home) {
    folder = WithTrailingSlash(home) + "run/";
  } else {
    folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).toStdString();
    if (folder.empty()) folder = FolderRootPath(FolderRoot::kTemporary);
    folder = WithTrailingSlash(folder);
  }
  QDir().mkpath(QString::fromStdString(folder));
  return folder + "halcyra.sock";
}

bool IsAcceptableHandoverLine(const std::string& line) {
  if (line.size() > kMaxLineLength) return false;
  for (unsigned char c : line) {
    if (c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

InstanceHandover::InstanceHandover(QObject* parent) : QObject(parent) {}
InstanceHandover::~InstanceHandover() = default;

bool InstanceHandover::HandToRunningInstance(const std::string& command_line, int timeout_ms) {
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(HandoverSocketPath()));
  if (!socket.waitForConnected(timeout_ms)) return false;
  // The line goes whole, then one line end; an empty line only asks the instance to come forward.
  QByteArray bytes = QByteArray::fromStdString(command_line);
  bytes.append('\n');
  socket.write(bytes);
  socket.waitForBytesWritten(timeout_ms);
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(timeout_ms);
  return true;
}

bool InstanceHandover::Listen() {
  const QString path = QString::fromStdString(HandoverSocketPath());
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(path)) {
    // Nobody answered on it (checked before), so the socket is a crashed run's leftover.
    QLocalServer::removeServer(path);
    if (!server_->listen(path)) return false;
  }
  connect(server_, &QLocalServer::newConnection, this, &InstanceHandover::OnNewConnection);
  return true;
}

void InstanceHandover::OnNewConnection() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, this, [socket, buffer] {
      buffer->append(socket->readAll());
      if (buffer->size() > static_cast<qsizetype>(kMaxLineLength) * 4) socket->abort();
    });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
      buffer->append(socket->readAll());
      // Only the first line counts.
      const qsizetype end = buffer->indexOf('\n');
      std::string line = (end < 0 ? *buffer : buffer->left(end)).toStdString();
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty() && IsAcceptableHandoverLine(line)) pending_.push_back(line);
      socket->deleteLater();
      Q_EMIT ActivationRequested();
    });
  }
}

std::vector<std::string> InstanceHandover::TakePendingLines() {
  std::vector<std::string> out;
  out.swap(pending_);
  return out;
}

std::string CommandLineFromArguments(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments) {
    if (argument.empty()) continue;
    if (!line.empty()) line += ' ';
    // An item holding a separator is quoted so that it comes back whole; quotes cannot be part
    // of an item.
    const bool quote = argument.find_first_of(" ,") != std::string::npos;
    std::string item;
    for (char c : argument) {
      if (c != '"') item += c;
    }
    line += quote ? "\"" + item + "\"" : item;
  }
  return line;
}

std::vector<std::string> SplitCommandLine(const std::string& line) {
  std::vector<std::string> items(kMaxCommandLineItems);
  std::int16_t count = 0;
  ParseQuotedList(line, items, count, " ,");
  items.resize(static_cast<std::size_t>(std::clamp<int>(count, 0, kMaxCommandLineItems)));
  // A line of blanks gives one empty item.
  if (items.size() == 1 && items[0].empty()) items.clear();
  return items;
}

std::string SingleCommandItem(const std::string& line) {
  const std::string trimmed = TrimBlanks(line);
  if (trimmed.size() >= 2 && trimmed.front() == '"' && trimmed.back() == '"' &&
      trimmed.find('"', 1) == trimmed.size() - 1) {
    return trimmed.substr(1, trimmed.size() - 2);
  }
  return trimmed;
}

void SetChartCommandProcessor(ChartCommandProcessor processor) { Processor() = std::move(processor); }

void ProcessCommandLine(const std::string& line) {
  if (!IsAcceptableHandoverLine(line)) return;
  if (Processor()) {
    Processor()(line);
  } else {
    DefaultChartCommands(line);
  }
}

}  // namespace hy
