#include "platform/desktop_opener.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <optional>

#include "tests/test_support.h"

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

// The desktop names no program for the document's type nor for mail, and the one browser it could
// fall back on takes anything and shows nothing (a text browser without a terminal): the hand-over
// is refused at once, not after the browser gave up, nor "taken" by a browser nobody sees.
class NothingRegisteredTest : public test::TempHomeTest {};

TEST_F(NothingRegisteredTest, ADocumentOrAMessageWithNoProgramForItIsRefusedAtOnce) {
  const test::NoDesktopHandlers empty_desktop(home());
  const std::string browser = WriteFile("bin/silent-browser", "#!/bin/sh\nsleep 60\nexit 0\n");
  QFile::setPermissions(QString::fromStdString(browser), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("BROWSER", QByteArray::fromStdString(browser));
  const std::string receipt = WriteFile("Receipt.rtf", "{\\rtf1\\ansi Receipt}");
  for (const auto& [program, arguments] : std::vector<std::pair<std::string, std::vector<std::string>>>{
           {"xdg-open", {receipt}}, {"xdg-email", {"--subject", "Charts", "a@example.org"}}}) {
    const auto out = RunOpener(program, arguments);
    ASSERT_TRUE(out) << program << " was not answered while the browser ran";
    EXPECT_FALSE(out->Result.Ok) << program;
    EXPECT_EQ(out->Result.ExitCode, 3) << program;
  }
  EXPECT_EQ(DesktopOpenerError("xdg-email", 3), "No mail program is set up on this computer.");
}

}  // namespace
}  // namespace hy
