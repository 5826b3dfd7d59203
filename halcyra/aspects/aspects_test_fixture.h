#pragma once
// Fixture of the aspect tests: fresh aspect tables, settings, manager, pattern table and display
// source around each test, on top of the engine's fixture (temporary home, recorded messages).
#include "halcyra/aspects/aspect_manager.h"
#include "halcyra/aspects/aspect_patterns.h"
#include "halcyra/aspects/aspect_queries.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/foundation/folder_table.h"

namespace hy::test {

class AspectTest : public CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    ResetAll();
    InitPointOrder();
  }
  void TearDown() override {
    ResetAll();
    CalcTest::TearDown();
  }
  static void ResetAll() {
    ResetAspectTables();
    ResetAspectOptions();
    ResetAspectManager();
    ResetPatternTable();
    ResetAspectDisplaySource();
    ResetChartTable();
  }
  // A position with the given longitude and speed (latitude and its speed given or 0).
  static BodyPosition At(double longitude, double speed = 0.0, double latitude = 0.0, double latitude_speed = 0.0) {
    BodyPosition p;
    p.Longitude = longitude;
    p.LongitudeSpeed = speed;
    p.Latitude = latitude;
    p.LatitudeSpeed = latitude_speed;
    return p;
  }
};

}  // namespace hy::test
