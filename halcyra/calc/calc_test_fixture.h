#pragma once
// Fixture of the engine's tests: default settings, a fresh ephemeris state (standard folder) and
// a recording message back end.
#include <swephexp.h>

#include <memory>

#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/house_systems.h"
#include "halcyra/calc/library_calls.h"
#include "halcyra/calc/swiss_eph.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy::test {

class CalcTest : public TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetCalcSettings();
    ResetSwissEphState();
    EqualSwitchShown() = false;
  }
  void TearDown() override {
    ResetSwissEphState();
    ResetCalcSettings();
    TempHomeTest::TearDown();
  }
  std::unique_ptr<ChartSlot> NewSlot() { return std::make_unique<ChartSlot>(); }
  // The library's own result, independent of the engine.
  static void Library(double jd, int body, int flags, double xx[6]) {
    char serr[AS_MAXCH];
    swe::SetEphePath("/usr/share/libswe/ephe");
    swe::Calc(jd, body, flags, xx, serr);
  }
};

}  // namespace hy::test
