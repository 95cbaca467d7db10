// Runs the window tests inside a QApplication that outlives them all.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/linux/system/session.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests at build time needs no display.
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  talvo::KeepWindowsOnXcb();  // as the program does
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  return RUN_ALL_TESTS();
}
