#pragma once
// One instance of the program works at a time. A later instance hands its command line to the
// running one over a per-user local socket in the user's runtime folder and ends; the running
// instance keeps the line until its main window's timer runs the chart commands in it. The socket
// is a plain local stream socket watched by the event loop, so that the program loads no network
// library for it.
#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "halcyra/program/chart_commands.h"

class QSocketNotifier;
class QTimer;

namespace hy {

// The socket's path: HALCYRA_HOME/run/ when that is set, else the user's runtime folder.
std::string HandoverSocketPath();

// A handed-over line is checked like a typed one: at most 1024 characters, no control characters.
bool IsAcceptableHandoverLine(const std::string& line);
// The line a connection's bytes hand over: the first line, without its CR, when it is whole and
// acceptable (an empty line only asks the instance to come forward); nullopt without a line end.
std::optional<std::string> HandoverLineOf(const std::string& bytes);

// The chart command of a line: LOAD / LIST with a chart file and an optional chart number, or a
// bare file name ("/V" alone names none).
struct ChartCommand {
  std::string file;
  int number = 0;
  bool list = false;
};
ChartCommand ParseChartCommand(const std::string& line);

// What became of a line handed over: the running instance took it (and said so), nobody listens,
// or an instance listens but did not take the line in time.
enum class HandoverResult { kTaken, kNobodyRuns, kNoAnswer };

class InstanceHandover : public QObject {
  Q_OBJECT

 public:
  explicit InstanceHandover(QObject* parent = nullptr);
  ~InstanceHandover() override;

  // How long a later instance waits for the running one to say it took the line.
  static constexpr int kAnswerTimeoutMs = 4000;
  // Second-instance side: connects within `timeout_ms`, sends the line (an empty line only asks
  // the running instance to come forward) and waits up to `answer_timeout_ms` for its answer.
  static HandoverResult HandOver(const std::string& command_line, int timeout_ms = 1000,
                                 int answer_timeout_ms = kAnswerTimeoutMs);
  // True when a running instance took the command line.
  static bool HandToRunningInstance(const std::string& command_line, int timeout_ms = 1000);

  // First-instance side: listens on the socket (a stale socket of a crashed run is replaced; one
  // that a running instance answers on is left alone). The socket file is the user's alone, and a
  // peer of another user is refused. The server keeps listening: when accepting stops at the file
  // limit it resumes, and when its socket file is gone it listens again.
  bool Listen();
  bool IsListening() const;

  // A connection that sends nothing for this long is dropped; at most kMaxConnections are open at
  // once: a new one takes the slot of the one that has waited longest, so idle clients can never
  // use up the file limit nor keep a real one out.
  static constexpr int kMaxConnections = 16;
  void SetIdleTimeoutMs(int ms) { idle_timeout_ms_ = ms; }
  // The lines received so far, oldest first; emptied by the call.
  std::vector<std::string> TakePendingLines();

 Q_SIGNALS:
  // A later instance was started: the main window comes forward.
  void ActivationRequested();

 private:
  void OnNewConnection();
  void KeepListening();
  bool ListenOn(const std::string& path);
  void CloseServer();
  int listen_fd_ = -1;
  std::string socket_path_;
  dev_t socket_device_ = 0;
  ino_t socket_inode_ = 0;
  QSocketNotifier* notifier_ = nullptr;
  QTimer* watchdog_ = nullptr;
  int open_connections_ = 0;
  unsigned long connection_serial_ = 0;
  int idle_timeout_ms_ = 5000;
  std::vector<std::string> pending_;
};

// The chart commands of a command line (LOAD / LIST with a chart file and an optional number,
// "/V"). Registered by the chart database when it exists; the stand-in loads the charts of a
// LOAD (or of a bare file name) into the calculated-charts list.

using ChartCommandProcessor = std::function<void(const std::string& line)>;
void SetChartCommandProcessor(ChartCommandProcessor processor);
void ProcessCommandLine(const std::string& line);

}  // namespace hy
