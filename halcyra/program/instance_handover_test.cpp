#include "halcyra/program/instance_handover.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>

#include <memory>

#include "tests/test_support.h"

namespace hy {
namespace {

class InstanceHandoverTest : public test::TempHomeTest {};

// A later instance handing over its line, as from a process of its own: this thread's event loop
// serves the running instance meanwhile.
HandoverResult HandOverWith(const std::string& line, int answer_timeout_ms = InstanceHandover::kAnswerTimeoutMs) {
  return test::WhileEventsTurn([line, answer_timeout_ms] { return InstanceHandover::HandOver(line, 1000, answer_timeout_ms); });
}
bool HandOverNow(const std::string& line) { return HandOverWith(line) == HandoverResult::kTaken; }

std::vector<std::string> WaitForLines(InstanceHandover& running, int expected) {
  std::vector<std::string> lines;
  QElapsedTimer clock;
  clock.start();
  while (static_cast<int>(lines.size()) < expected && clock.elapsed() < 3000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    for (auto& line : running.TakePendingLines()) lines.push_back(line);
  }
  return lines;
}

TEST_F(InstanceHandoverTest, ASecondInstanceHandsItsFirstLineToTheRunningOne) {
  EXPECT_FALSE(InstanceHandover::HandToRunningInstance("LOAD a.HYcht", 200));  // nobody runs yet

  InstanceHandover running;
  ASSERT_TRUE(running.Listen());
  int activations = 0;
  QObject::connect(&running, &InstanceHandover::ActivationRequested, [&] { ++activations; });
  EXPECT_TRUE(HandOverNow("load Family.HYcht 3"));
  EXPECT_EQ(WaitForLines(running, 1), std::vector<std::string>{"load Family.HYcht 3"});  // passed unchanged
  // Without arguments the running instance only comes forward.
  EXPECT_TRUE(HandOverNow(""));
  EXPECT_TRUE(WaitForLines(running, 1).empty());
  EXPECT_EQ(activations, 2);
}

TEST_F(InstanceHandoverTest, LinesAreCheckedLikeTypedOnes) {
  EXPECT_TRUE(IsAcceptableHandoverLine("LOAD /home/a/My Family.HYcht 2 /V"));
  EXPECT_FALSE(IsAcceptableHandoverLine("LOAD a\x01"));
  EXPECT_FALSE(IsAcceptableHandoverLine(std::string(2000, 'a')));

  InstanceHandover running;
  ASSERT_TRUE(running.Listen());
  EXPECT_TRUE(HandOverNow(std::string("LOAD a\x1b[2J")));
  EXPECT_TRUE(WaitForLines(running, 1).empty());
}

// The file is the item after the last keyword, the number the item after it; a path whose folders
// begin with a V is a file, and only "/V" alone stands for the view switch.
TEST_F(InstanceHandoverTest, ChartCommandsNameTheirFileAndNumber) {
  struct Case { const char* line; const char* file; int number; bool list; };
  for (const Case& c : {Case{"LOAD /home/vera/Family.HYcht 3 /V", "/home/vera/Family.HYcht", 3, false},
                        Case{"load \"/var/My Charts/a.HYcht\",2", "/var/My Charts/a.HYcht", 2, false},
                        Case{"LIST /v/b.HYcht", "/v/b.HYcht", 0, true},
                        Case{"LOAD /V", "", 0, false},
                        Case{"/tmp/c.HYcht", "/tmp/c.HYcht", 0, false}}) {
    SCOPED_TRACE(c.line);
    const ChartCommand command = ParseChartCommand(c.line);
    EXPECT_EQ(command.file, c.file);
    EXPECT_EQ(command.number, c.number);
    EXPECT_EQ(command.list, c.list);
  }
}

TEST_F(InstanceHandoverTest, AStaleSocketOfACrashedRunIsReplaced) {
  const std::string path = HandoverSocketPath();
  WriteFile(path.substr(home().size()), "left over");
  InstanceHandover running;
  EXPECT_TRUE(running.Listen());
  EXPECT_TRUE(HandOverNow("LOAD x"));
  EXPECT_EQ(WaitForLines(running, 1), std::vector<std::string>{"LOAD x"});
}

// Two instances that start together both find nobody to hand over to: the later one must not take
// the socket of the one that listens already. The socket is the user's alone.
TEST_F(InstanceHandoverTest, ARunningInstancesSocketIsNotTakenOver) {
  InstanceHandover first;
  ASSERT_TRUE(first.Listen());
  EXPECT_EQ(QFile::permissions(QString::fromStdString(HandoverSocketPath())) & 0x0077, QFileDevice::Permissions());
  InstanceHandover second;
  EXPECT_FALSE(second.Listen());
  EXPECT_TRUE(HandOverNow("LOAD first"));
  EXPECT_EQ(WaitForLines(first, 1), std::vector<std::string>{"LOAD first"});
  EXPECT_TRUE(first.IsListening());
}

void SpinEvents(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

int StillConnected(const std::vector<std::unique_ptr<QLocalSocket>>& clients) {
  int n = 0;
  for (const auto& c : clients) {
    QCoreApplication::processEvents();
    if (c->state() == QLocalSocket::ConnectedState) ++n;
  }
  return n;
}

// Clients that connect and say nothing once brought the server down at the file limit.
TEST_F(InstanceHandoverTest, IdleConnectionsAreCappedAndTimedOut) {
  InstanceHandover running;
  running.SetIdleTimeoutMs(400);
  ASSERT_TRUE(running.Listen());
  int activations = 0;
  QObject::connect(&running, &InstanceHandover::ActivationRequested, [&] { ++activations; });
  std::vector<std::unique_ptr<QLocalSocket>> clients;
  for (int i = 0; i < 40; ++i) {
    clients.push_back(std::make_unique<QLocalSocket>());
    clients.back()->connectToServer(QString::fromStdString(HandoverSocketPath()));
    ASSERT_TRUE(clients.back()->waitForConnected(1000));
  }
  SpinEvents(150);
  EXPECT_LE(StillConnected(clients), InstanceHandover::kMaxConnections);
  SpinEvents(800);
  EXPECT_EQ(StillConnected(clients), 0);
  EXPECT_EQ(activations, 0);  // nobody sent a line: nothing comes forward
  EXPECT_TRUE(running.IsListening());
  EXPECT_TRUE(HandOverNow("LOAD after.HYcht"));
  EXPECT_EQ(WaitForLines(running, 1), std::vector<std::string>{"LOAD after.HYcht"});
}

// Sixteen clients that connect and say nothing hold every slot; a later instance's line is still
// taken (the longest-waiting idle client gives way) and the sender hears so.
TEST_F(InstanceHandoverTest, IdleConnectionsHoldingEverySlotDoNotLoseALine) {
  InstanceHandover running;
  ASSERT_TRUE(running.Listen());
  std::vector<std::unique_ptr<QLocalSocket>> idle;
  for (int i = 0; i < InstanceHandover::kMaxConnections; ++i) {
    idle.push_back(std::make_unique<QLocalSocket>());
    idle.back()->connectToServer(QString::fromStdString(HandoverSocketPath()));
    ASSERT_TRUE(idle.back()->waitForConnected(1000));
  }
  SpinEvents(100);
  ASSERT_EQ(StillConnected(idle), InstanceHandover::kMaxConnections);
  EXPECT_EQ(HandOverWith("LOAD held.HYcht"), HandoverResult::kTaken);
  EXPECT_EQ(WaitForLines(running, 1), std::vector<std::string>{"LOAD held.HYcht"});
  EXPECT_EQ(HandOverWith("LOAD second.HYcht"), HandoverResult::kTaken);
  EXPECT_EQ(WaitForLines(running, 1), std::vector<std::string>{"LOAD second.HYcht"});
}

// An instance that listens but never takes the line (hung) is not taken for one that did: the
// later instance learns that nobody took it, and starts by itself.
TEST_F(InstanceHandoverTest, ALineNobodyTakesIsNotReportedAsTaken) {
  InstanceHandover running;
  ASSERT_TRUE(running.Listen());
  // This thread's event loop does not turn: the running instance is as good as hung.
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(InstanceHandover::HandOver("LOAD waiting.HYcht", 300, 300), HandoverResult::kNoAnswer);
  EXPECT_LT(clock.elapsed(), 2000);
}

TEST_F(InstanceHandoverTest, TheServerListensAgainWhenItsSocketIsGone) {
  InstanceHandover running;
  ASSERT_TRUE(running.Listen());
  ASSERT_TRUE(QFile::remove(QString::fromStdString(HandoverSocketPath())));
  EXPECT_FALSE(running.IsListening());
  EXPECT_FALSE(InstanceHandover::HandToRunningInstance("LOAD lost", 200));
  SpinEvents(700);
  EXPECT_TRUE(running.IsListening());
  EXPECT_TRUE(HandOverNow("LOAD again"));
  EXPECT_EQ(WaitForLines(running, 1), std::vector<std::string>{"LOAD again"});
}

}  // namespace
}  // namespace hy
