// One main for every test executable: a QApplication exists (windows are tested headless).
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/system_zone.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  // Tests that start the program from a fresh home expect the default place of a machine in South
  // Australia, whatever zone the machine running them is in.
  hy::SetSystemTimeZoneId("Australia/Adelaide");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
