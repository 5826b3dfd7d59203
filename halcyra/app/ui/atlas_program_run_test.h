#pragma once
// The whole program started with the small test atlas bound in place of the installed one.
#include <gtest/gtest.h>

#include <string>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/entry/atlas_binding.h"
#include "platform/atlas/atlas_fixture.h"

namespace hy::test {

class AtlasProgramRunTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    std::string error;
    atlas_ = atlas::SharedFixtureAtlas(&error);
    ASSERT_FALSE(atlas_.empty()) << error;
  }
  void TearDown() override {
    ResetAtlasBindingForTests();
    ProgramRunTest::TearDown();
  }
  // A start as the user's, from the program's own start-up, with the test atlas bound.
  void StartWithAtlas() {
    window_.reset();
    ResetProgramRun();
    ResetAtlasBindingForTests(atlas_);
    ASSERT_TRUE(StartInstalled());
  }
  std::string atlas_;
};

}  // namespace hy::test
