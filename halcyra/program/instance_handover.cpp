#include "halcyra/program/instance_handover.h"

#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "halcyra/program/chart_commands.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/user_files_setup.h"
#include "platform/folders.h"

namespace hy {
namespace {

constexpr std::size_t kMaxLineLength = 1024;
// What the running instance answers once it holds a line.
constexpr char kHandoverAnswer[] = "OK\n";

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

// The address of a socket file; false when the path does not fit in one.
bool SocketAddress(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

int Milliseconds(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// A connected socket to `path` (closed by the caller), or -1 when nobody answers there in time.
// A listener whose queue is full is waited for rather than taken as absent.
int ConnectTo(const std::string& path, int timeout_ms) {
  sockaddr_un address;
  if (!SocketAddress(path, address)) return -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
    const int error = errno;
    ::close(fd);
    if (error != EAGAIN && error != EINTR) return -1;
    if (Milliseconds(deadline) <= 0) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Sends all of `bytes` before the deadline; false when the peer went away or took too long.
bool SendAll(int fd, const std::string& bytes, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return false;
    pollfd wait{fd, POLLOUT, 0};
    const int left = Milliseconds(deadline);
    if (left <= 0 || ::poll(&wait, 1, left) <= 0) return false;
  }
  return true;
}

// Only a process of the same user may hand over a line (the socket file's mode already keeps
// others out; this also holds where the file's mode is not checked on connecting).
bool PeerIsSameUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

// True when a listener answers on `path` (one whose queue is full answers too).
bool SomeoneAnswers(const std::string& path) {
  sockaddr_un address;
  if (!SocketAddress(path, address)) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  const bool answers = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ||
                       errno == EAGAIN;
  ::close(fd);
  return answers;
}

// One accepted connection: its bytes gather until the peer closes. It is closed with the object.
class HandoverConnection : public QObject {
  Q_OBJECT

 public:
  HandoverConnection(int fd, unsigned long serial, QObject* parent)
      : QObject(parent), fd_(fd), serial_(serial),
        readable_(new QSocketNotifier(static_cast<qintptr>(fd), QSocketNotifier::Read, this)), idle_(new QTimer(this)) {
    idle_->setSingleShot(true);
  }
  ~HandoverConnection() override {
    delete readable_;  // before its socket closes
    if (fd_ >= 0) ::close(fd_);
  }
  // Stops watching, closes the socket at once (its slot is free again) and goes at the next turn of
  // the event loop.
  void Finish() {
    if (finished_) return;
    finished_ = true;
    readable_->setEnabled(false);
    idle_->stop();
    ::shutdown(fd_, SHUT_RDWR);
    Q_EMIT Closing();
    deleteLater();
  }
  bool finished() const { return finished_; }
  unsigned long serial() const { return serial_; }
  int fd() const { return fd_; }
  QSocketNotifier* readable() const { return readable_; }
  QTimer* idle() const { return idle_; }
  std::string buffer;

 Q_SIGNALS:
  void Closing();

 private:
  int fd_;
  unsigned long serial_;
  bool finished_ = false;
  QSocketNotifier* readable_;
  QTimer* idle_;
};

void DefaultChartCommands(const std::string& line) {
  const ChartCommand command = ParseChartCommand(line);
  if (command.file.empty() || command.list) return;  // the chart database window handles LIST
  LoadChartsFromFile(ResolveCommandFile(command.file), command.number);
}

}  // namespace

std::string HandoverSocketPath() {
  const std::string folder = FolderRootPath(FolderRoot::kRuntime);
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
  // The file's item is a path (its folders may begin with a V); only "/V" alone is the switch.
  if (keyword < items.size() && AsciiUpper(items[keyword]) != "/V") {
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
InstanceHandover::~InstanceHandover() { CloseServer(); }

HandoverResult InstanceHandover::HandOver(const std::string& command_line, int timeout_ms, int answer_timeout_ms) {
  const int fd = ConnectTo(HandoverSocketPath(), timeout_ms);
  if (fd < 0) return HandoverResult::kNobodyRuns;
  // The line goes whole, then one line end; an empty line only asks the instance to come forward.
  // The line counts as taken only when the running instance says so: a connection it dropped, or
  // one it never got to, hands over nothing.
  bool acknowledged = false;
  if (SendAll(fd, command_line + '\n', timeout_ms)) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(answer_timeout_ms);
    std::string answer;
    for (;;) {
      char chunk[16];
      const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      if (n > 0) {
        answer.append(chunk, static_cast<std::size_t>(n));
        if (answer.find('\n') != std::string::npos) break;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n == 0 || errno != EAGAIN) break;
      pollfd wait{fd, POLLIN, 0};
      const int left = Milliseconds(deadline);
      if (left <= 0 || ::poll(&wait, 1, left) <= 0) break;
    }
    acknowledged = answer.rfind(kHandoverAnswer, 0) == 0;
  }
  ::close(fd);
  if (acknowledged) return HandoverResult::kTaken;
  return SomeoneAnswers(HandoverSocketPath()) ? HandoverResult::kNoAnswer : HandoverResult::kNobodyRuns;
}

bool InstanceHandover::HandToRunningInstance(const std::string& command_line, int timeout_ms) {
  return HandOver(command_line, timeout_ms, std::max(timeout_ms, kAnswerTimeoutMs)) == HandoverResult::kTaken;
}

void InstanceHandover::CloseServer() {
  if (listen_fd_ < 0) return;
  delete notifier_;
  notifier_ = nullptr;
  ::close(listen_fd_);
  listen_fd_ = -1;
  // The socket file goes with the server, unless another instance has put its own in its place.
  struct stat now {};
  if (::lstat(socket_path_.c_str(), &now) == 0 && now.st_dev == socket_device_ && now.st_ino == socket_inode_) {
    ::unlink(socket_path_.c_str());
  }
}

bool InstanceHandover::ListenOn(const std::string& path) {
  sockaddr_un address;
  if (!SocketAddress(path, address)) return false;
  // An instance that answers there keeps its socket; anything else there is a crashed run's leftover.
  if (SomeoneAnswers(path)) return false;
  // The socket is made in a folder of its own that only this user can enter, given the user's
  // permissions alone, and then moved into place (replacing a leftover): there is no moment when
  // another user could connect to it.
  const std::size_t slash = path.rfind('/');
  std::string private_folder = (slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1)) + "hyXXXXXX";
  if (!::mkdtemp(private_folder.data())) return false;
  const std::string made = private_folder + "/s";
  sockaddr_un made_address;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  struct stat placed {};
  const bool ok = fd >= 0 && SocketAddress(made, made_address) &&
                  ::bind(fd, reinterpret_cast<const sockaddr*>(&made_address), sizeof made_address) == 0 &&
                  ::listen(fd, kMaxConnections * 4) == 0 && ::chmod(made.c_str(), S_IRWXU) == 0 &&
                  ::rename(made.c_str(), path.c_str()) == 0 && ::lstat(path.c_str(), &placed) == 0;
  ::unlink(made.c_str());
  ::rmdir(private_folder.c_str());
  if (!ok) {
    if (fd >= 0) ::close(fd);
    return false;
  }
  listen_fd_ = fd;
  socket_path_ = path;
  socket_device_ = placed.st_dev;
  socket_inode_ = placed.st_ino;
  notifier_ = new QSocketNotifier(static_cast<qintptr>(fd), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &InstanceHandover::OnNewConnection);
  return true;
}

bool InstanceHandover::Listen() {
  CloseServer();
  const bool listening = ListenOn(HandoverSocketPath());
  if (!watchdog_) {
    // Without this a lost socket file or a pause at the file limit would let a second full
    // instance start beside this one.
    watchdog_ = new QTimer(this);
    watchdog_->setInterval(500);
    connect(watchdog_, &QTimer::timeout, this, &InstanceHandover::KeepListening);
    watchdog_->start();
  }
  return listening;
}

bool InstanceHandover::IsListening() const {
  return listen_fd_ >= 0 && QFileInfo::exists(QString::fromStdString(socket_path_));
}

void InstanceHandover::KeepListening() {
  if (IsListening()) {
    if (notifier_ && !notifier_->isEnabled()) {
      // Accepting paused at the file limit: the queued connections are taken now.
      notifier_->setEnabled(true);
      OnNewConnection();
    }
    return;
  }
  CloseServer();
  ListenOn(HandoverSocketPath());
}

void InstanceHandover::OnNewConnection() {
  for (;;) {
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      // Out of files: accepting pauses (rather than spinning on the ready socket) until the
      // watchdog's next round; the peers wait in the queue.
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) notifier_->setEnabled(false);
      return;
    }
    if (!PeerIsSameUser(fd)) {
      ::close(fd);
      continue;
    }
    // When every slot is held, the connection that has waited longest gives way: clients that
    // connect and say nothing can never keep a real one from being heard.
    if (open_connections_ >= kMaxConnections) {
      HandoverConnection* oldest = nullptr;
      for (HandoverConnection* c : findChildren<HandoverConnection*>(Qt::FindDirectChildrenOnly)) {
        if (!c->finished() && (!oldest || c->serial() < oldest->serial())) oldest = c;
      }
      if (!oldest) {
        ::close(fd);
        continue;
      }
      oldest->Finish();  // frees its slot
    }
    ++open_connections_;
    auto* connection = new HandoverConnection(fd, ++connection_serial_, this);
    connect(connection, &HandoverConnection::Closing, this, [this] { --open_connections_; });
    // A connection that is dropped (idle too long, more than a line can be) asks nothing.
    connect(connection->idle(), &QTimer::timeout, connection, &HandoverConnection::Finish);
    connection->idle()->start(idle_timeout_ms_);
    connect(connection->readable(), &QSocketNotifier::activated, connection, [this, connection] {
      char chunk[4096];
      bool closed = false;
      for (;;) {
        const ssize_t n = ::read(connection->fd(), chunk, sizeof chunk);
        if (n > 0) {
          connection->buffer.append(chunk, static_cast<std::size_t>(n));
          if (connection->buffer.size() > kMaxLineLength * 4) {
            connection->Finish();
            return;
          }
          continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) break;
        closed = true;  // the peer closed (or the connection broke): what came is all there is
        break;
      }
      // Only a whole first line counts; it is taken as soon as its line end is here, and the
      // sender is told so.
      const std::optional<std::string> line = HandoverLineOf(connection->buffer);
      if (!line) {
        if (closed) connection->Finish();
        else connection->idle()->start();
        return;
      }
      if (!closed) ::send(connection->fd(), kHandoverAnswer, sizeof kHandoverAnswer - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
      connection->Finish();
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

#include "instance_handover.moc"
