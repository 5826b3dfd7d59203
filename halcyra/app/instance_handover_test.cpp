/*
 * Exercises the handover of a command line from a later program instance to the running one, with
 * both ends in one process. Each test that needs a receiver calls Listen first, sends through the
 * static hand-over call, then collects the result with WaitForLines, which runs the Qt event loop.
 */
#include "halcyra/app/instance_handover.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "tests/test_support.h"

namespace hy {
namespace {

class InstanceHandoverTest : public test::TempHomeTest {};

std::vector<std::string> WaitForLines(InstanceHandover& running, int expected) {
  std::vector<std::string> lines;
  QElapsedTimer clock;
  clock.start();
  // Ends at the expected count or after 3000 ms, so asking for 1 line when none should come takes
  // the full three seconds.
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
  EXPECT_TRUE(InstanceHandover::HandToRunningInstance("load Family.HYcht 3"));
  EXPECT_EQ(WaitForLines(running, 1), std::vector<std::string>{"load Family.HYcht 3"});  // passed unchanged
  // Without arguments the running instance only comes forward.
  EXPECT_TRUE(InstanceHandover::HandToRunningInstance(""));
  EXPECT_TRUE(WaitForLines(running, 1).empty());
  // The line counts once and the empty hand-over once, 1 + 1 = 2, though the latter yields no
  // line.
  EXPECT_EQ(activations, 2);
}

TEST_F(InstanceHandoverTest, LinesAreCheckedLikeTypedOnes) {
  EXPECT_TRUE(IsAcceptableHandoverLine("LOAD /home/a/My Family.HYcht 2 /V"));
  EXPECT_FALSE(IsAcceptableHandoverLine("LOAD a\x01"));
  EXPECT_FALSE(IsAcceptableHandoverLine(std::string(2000, 'a')));

  InstanceHandover running;
  ASSERT_TRUE(running.Listen());
  // True here means only that the line was delivered: the escape character keeps it out of the
  // pending lines.
  EXPECT_TRUE(InstanceHandover::HandToRunningInstance(std::string("LOAD a\x1b[2J")));
  EXPECT_TRUE(WaitForLines(running, 1).empty());
}

TEST_F(InstanceHandoverTest, AStaleSocketOfACrashedRunIsReplaced) {
  const std::string path = HandoverSocketPath();
  // Cutting off the home prefix gives WriteFile a path relative to the test's home; a plain file
  // then occupies the socket's place before Listen.
  WriteFile(path.substr(home().size()), "left over");
  InstanceHandover running;
  EXPECT_TRUE(running.Listen());
  EXPECT_TRUE(InstanceHandover::HandToRunningInstance("LOAD x"));
  EXPECT_EQ(WaitForLines(running, 1), std::vector<std::string>{"LOAD x"});
}

}  // namespace
}  // namespace hy
