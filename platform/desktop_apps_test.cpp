/*
 * Tests the search for desktop programs against a small made-up desktop. The fixture points the
 * XDG variables into a temporary folder, and each test writes entries, lists and executable
 * scripts there before asking for a program. Nothing is cached between calls, so a test can add
 * files and ask again to see the answer change. The variables are put back afterwards.
 */
#include "platform/desktop_apps.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <map>
#include <string>
#include <vector>

namespace hy {
namespace {

// A desktop of its own in a temporary folder: the XDG folders point there for the test.
class DesktopAppsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only variables that are set get saved; a missing key later tells TearDown to unset the
    // variable rather than leave it empty.
    for (const char* name : kVariables) {
      if (qEnvironmentVariableIsSet(name)) saved_[name] = qgetenv(name);
    }
    root_ = dir_.path().toStdString() + "/";
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(root_ + "home-share"));
    qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(root_ + "system-share"));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(root_ + "config"));
    qputenv("XDG_CONFIG_DIRS", QByteArray::fromStdString(root_ + "system-config"));
  }
  void TearDown() override {
    for (const char* name : kVariables) {
      if (saved_.count(name)) qputenv(name, saved_[name]);
      else qunsetenv(name);
    }
  }
  // Creates the parent folders too, so a test can name any path below the root. Returns the full
  // path, ready for an Exec line.
  std::string Write(const std::string& relative, const std::string& text) {
    const QString path = QString::fromStdString(root_ + relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), static_cast<qint64>(text.size()));
    return path.toStdString();
  }
  // The script must exist and be executable, since an entry whose program fails that check is
  // passed over. It is never run here.
  std::string Program(const std::string& name) {
    const std::string path = Write("bin/" + name, "#!/bin/sh\n");
    QFile::setPermissions(QString::fromStdString(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
  }
  std::string Entry(const std::string& exec, const std::string& extra = "") {
    return "[Desktop Entry]\nType=Application\nName=Thing\nExec=" + exec + "\n" + extra;
  }

  // The variables the search reads for its folders. One left out would let the real desktop's
  // entries into the results.
  static constexpr const char* kVariables[] = {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"};
  // Deletes the folder with its contents when the fixture is destroyed, after TearDown.
  QTemporaryDir dir_;
  std::string root_;
  std::map<std::string, QByteArray> saved_;
};

TEST_F(DesktopAppsTest, TheUsersChoiceComesFirstThenWhatSaysItOpensTheType) {
  const std::string mine = Program("my-editor");
  const std::string other = Program("other-editor");
  // No mimeapps.list exists yet, so the answer comes from the later scan of MimeType lines.
  Write("system-share/applications/other.desktop", Entry(other + " %F", "MimeType=text/plain;text/x-c;\n"));
  // Without a choice: the program that says it opens plain text.
  auto app = DefaultAppForType("text/plain");
  ASSERT_TRUE(app);
  EXPECT_EQ(app->program, other);
  EXPECT_TRUE(app->arguments.empty());  // field codes are dropped
  // The user's mimeapps.list wins; its first installed entry is taken.
  Write("home-share/applications/mine.desktop", Entry("\"" + mine + "\" --new-window %U"));
  // gone.desktop has no file in either applications folder, so the loop over the ids goes on to
  // mine.desktop. The quotes around its program are removed and %U is dropped, which leaves one
  // argument.
  Write("config/mimeapps.list", "[Default Applications]\ntext/plain=gone.desktop;mine.desktop;\n");
  app = DefaultAppForType("text/plain");
  ASSERT_TRUE(app);
  EXPECT_EQ(app->program, mine);
  EXPECT_EQ(app->arguments, std::vector<std::string>{"--new-window"});
  // No list or MimeType line names this type, so both searches run out.
  EXPECT_FALSE(DefaultAppForType("image/png"));
}

TEST_F(DesktopAppsTest, AProgramThatIsNotInstalledIsNotOffered) {
  Write("system-share/applications/calc.desktop",
        Entry(root_ + "bin/missing-calculator", "Categories=Utility;Calculator;\n"));
  EXPECT_FALSE(FirstAppInCategory("Calculator"));
  const std::string calc = Program("sums");
  Write("system-share/applications/sums.desktop", Entry(calc, "Categories=Utility;Calculator;\n"));
  // Sorted by name, a-tryexec and hidden come before sums, so the search meets and rejects both
  // first: one for Hidden=true, the other because its TryExec program does not exist.
  Write("system-share/applications/hidden.desktop", Entry(calc, "Categories=Calculator;\nHidden=true\n"));
  Write("system-share/applications/a-tryexec.desktop",
        Entry(calc, "Categories=Calculator;\nTryExec=" + root_ + "bin/nothing\n"));
  const auto app = FirstAppInCategory("Calculator");
  ASSERT_TRUE(app);
  EXPECT_EQ(app->program, calc);
  EXPECT_FALSE(FirstAppInCategory("Calc"));  // whole category names only
}

TEST_F(DesktopAppsTest, OnlyDesktopEntriesAreReadInNameOrder) {
  const std::string first = Program("first"), second = Program("second"), kept = Program("kept");
  // A backup copy and a note beside the entries are not entries, though they say the same.
  Write("system-share/applications/a-copy.desktop.bak", Entry(first, "Categories=Viewer;\n"));
  // This note and the backup sort ahead of both viewers, so taking either as an entry would return
  // `first`.
  Write("system-share/applications/a-note", Entry(first, "Categories=Viewer;\n"));
  Write("system-share/applications/c-viewer.desktop", Entry(second, "Categories=Viewer;\n"));
  // The ending is compared without regard to case, so this counts as an entry.
  Write("system-share/applications/B-VIEWER.DESKTOP", Entry(kept, "Categories=Viewer;\n"));
  const auto app = FirstAppInCategory("Viewer");
  ASSERT_TRUE(app);
  EXPECT_EQ(app->program, kept);  // "B-VIEWER.DESKTOP" before "c-viewer.desktop"
}

}  // namespace
}  // namespace hy
