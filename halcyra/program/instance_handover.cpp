#include "halcyra/program/instance_handover.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <charconv>
#include <cstdlib>

#include "halcyra/program/chart_commands.h"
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
  const ChartCommand command = ParseChartCommand(line);
  if (command.file.empty() || command.list) return;  // the chart database window handles LIST
  LoadChartsFromFile(ResolveCommandFile(command.file), command.number);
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

std::optional<std::string> HandoverLineOf(const std::string& bytes) {
  const std::size_t end = bytes.find('\n');
  if (end == std::string::npos) return std::nullopt;
  std::string line = bytes.substr(0, end);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (!IsAcceptableHandoverLine(line)) line.clear();
  return line;
}

ChartCommand ParseChartCommand(const std::string& line) {
  ChartCommand command;
  const std::vector<std::string> items = SplitCommandLine(line);
  if (items.empty()) return command;
  // The last keyword counts; without one the first item is the file of a LOAD.
  std::size_t keyword = 0;  // 1-based position of the keyword, 0 for none
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string w = AsciiUpper(items[i]);
    if (w == "LOAD" || w == "LIST") {
      keyword = i + 1;
      command.list = w == "LIST";
    }
  }
  if (keyword < items.size() && AsciiUpper(items[keyword]).find("/V") == std::string::npos) {
    command.file = items[keyword];
  }
  if (keyword + 1 < items.size()) {
    // Without overflow: a number too large for a chart number is none.
    const std::string& t = items[keyword + 1];
    int number = 0;
    std::from_chars(t.data() + (!t.empty() && t[0] == '+' ? 1 : 0), t.data() + t.size(), number);
    command.number = number;
  }
  return command;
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

bool InstanceHandover::ListenOn(const QString& path) {
  if (server_->listen(path)) return true;
  // Nobody answered on it (checked before), so the socket is a crashed run's leftover.
  QLocalServer::removeServer(path);
  return server_->listen(path);
}

bool InstanceHandover::Listen() {
  const QString path = QString::fromStdString(HandoverSocketPath());
  if (!server_) {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    server_->setMaxPendingConnections(kMaxConnections);
    connect(server_, &QLocalServer::newConnection, this, &InstanceHandover::OnNewConnection);
  }
  const bool listening = ListenOn(path);
  if (!watchdog_) {
    // Qt closes the server (and removes its socket file) when an accept fails, with no signal:
    // without this a second full instance would start beside this one.
    watchdog_ = new QTimer(this);
    watchdog_->setInterval(500);
    connect(watchdog_, &QTimer::timeout, this, &InstanceHandover::KeepListening);
    watchdog_->start();
  }
  return listening;
}

bool InstanceHandover::IsListening() const {
  return server_ && server_->isListening() && QFileInfo::exists(server_->fullServerName());
}

void InstanceHandover::KeepListening() {
  if (!server_ || IsListening()) return;
  server_->close();
  ListenOn(QString::fromStdString(HandoverSocketPath()));
}

void InstanceHandover::OnNewConnection() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    if (open_connections_ >= kMaxConnections) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    ++open_connections_;
    connect(socket, &QObject::destroyed, this, [this] { --open_connections_; });
    auto buffer = std::make_shared<QByteArray>();
    auto dropped = std::make_shared<bool>(false);
    auto drop = [socket, dropped] {
      *dropped = true;
      socket->abort();
      socket->deleteLater();
    };
    auto* idle = new QTimer(socket);
    idle->setSingleShot(true);
    connect(idle, &QTimer::timeout, socket, drop);
    idle->start(idle_timeout_ms_);
    connect(socket, &QLocalSocket::readyRead, this, [socket, buffer, idle, drop] {
      buffer->append(socket->readAll());
      if (buffer->size() > static_cast<qsizetype>(kMaxLineLength) * 4) {
        drop();
      } else {
        idle->start();
      }
    });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer, dropped] {
      socket->deleteLater();
      // A connection dropped (idle, too long) asks nothing; of the rest only a whole first line counts.
      if (*dropped) return;
      buffer->append(socket->readAll());
      const std::optional<std::string> line = HandoverLineOf(buffer->toStdString());
      if (!line) return;
      if (!line->empty()) pending_.push_back(*line);
      Q_EMIT ActivationRequested();
    });
  }
}

std::vector<std::string> InstanceHandover::TakePendingLines() {
  std::vector<std::string> out;
  out.swap(pending_);
  return out;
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
