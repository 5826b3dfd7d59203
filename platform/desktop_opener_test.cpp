#include "platform/desktop_opener.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <optional>

namespace hy {
namespace {

// Runs the opener and waits, with the event loop turning, for its answer on this thread.
struct Outcome {
  DesktopOpenerResult Result;
  bool OnMainThread = false;
  bool AnsweredBeforeReturn = false;
};
std::optional<Outcome> RunOpener(const std::string& program, const std::vector<std::string>& arguments) {
  std::optional<Outcome> out;
  bool returned = false;
  RunDesktopOpener(program, arguments, [&](const DesktopOpenerResult& r) {
    out = Outcome{r, QThread::currentThread() == QCoreApplication::instance()->thread(), !returned};
  });
  returned = true;
  QDeadlineTimer deadline(20000);
  while (!out && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return out;
}

TEST(DesktopOpenerTest, TheExitStatusComesBackOnTheWindowThreadAfterTheCallReturns) {
  struct Case {
    std::string Program;
    std::vector<std::string> Arguments;
    bool Ok;
    int Code;
  };
  // "test" compares its arguments as given: a shell would have split "a;b" into two commands.
  for (const Case& c : {Case{"/bin/true", {}, true, 0}, Case{"/bin/false", {}, false, 1},
                        Case{"test", {"a;b $(x)", "=", "a;b $(x)"}, true, 0},
                        Case{"/nonexistent/xdg-open", {"file.rtf"}, false, -1}}) {
    const auto out = RunOpener(c.Program, c.Arguments);
    ASSERT_TRUE(out) << c.Program;
    EXPECT_EQ(out->Result.Ok, c.Ok) << c.Program;
    EXPECT_EQ(out->Result.ExitCode, c.Code) << c.Program;
    EXPECT_EQ(out->Result.Error.empty(), c.Ok) << c.Program;
    EXPECT_TRUE(out->OnMainThread) << c.Program;
    EXPECT_FALSE(out->AnsweredBeforeReturn) << c.Program;
  }
}

TEST(DesktopOpenerTest, NoHandlerIsToldApartFromAProgramThatCannotStart) {
  EXPECT_EQ(DesktopOpenerError("xdg-open", 3), "No program on this computer is set up to open it.");
  EXPECT_NE(DesktopOpenerError("xdg-open", -1).find("xdg-open could not be started"), std::string::npos);
  EXPECT_EQ(DesktopOpenerError("xdg-open", 0), "");
}

TEST(DesktopOpenerTest, AnInstalledRunnerStandsInForTheProgram) {
  std::vector<std::string> seen;
  SetDesktopOpenerRunner([&seen](const std::string& program, const std::vector<std::string>& arguments) {
    seen.push_back(program);
    seen.insert(seen.end(), arguments.begin(), arguments.end());
    return 3;
  });
  const auto out = RunOpener("xdg-email", {"--attach", "/tmp/x.cht"});
  SetDesktopOpenerRunner({});
  ASSERT_TRUE(out);
  EXPECT_FALSE(out->Result.Ok);
  EXPECT_EQ(out->Result.ExitCode, 3);
  EXPECT_EQ(seen, (std::vector<std::string>{"xdg-email", "--attach", "/tmp/x.cht"}));
}

}  // namespace
}  // namespace hy
