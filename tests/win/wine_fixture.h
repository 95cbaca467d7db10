// Every Windows test program checks first that it runs where it means to: the program's ANSI
// code page (65001 through the manifest, or 936 for the program without one), and the system
// that wine-run.sh set up (its code page and, where asked, its display DPI). A wrong setting
// cannot then let a case pass silently.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

namespace talvo::testing {

class CodePageEnvironment : public ::testing::Environment {
 public:
  explicit CodePageEnvironment(UINT programCodePage) : programCodePage_(programCodePage) {}

  void SetUp() override {
    ASSERT_EQ(GetACP(), programCodePage_);
    if (const char* system = std::getenv("TALVO_SYSTEM_ACP")) {
      char value[16] = {};
      GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE, value, sizeof value);
      ASSERT_EQ(std::string(value), system) << "the system's ANSI code page";
    }
    if (const char* dpi = std::getenv("TALVO_EXPECT_DPI")) {
      HDC screen = GetDC(nullptr);
      const int seen = GetDeviceCaps(screen, LOGPIXELSY);
      ReleaseDC(nullptr, screen);
      ASSERT_EQ(seen, std::atoi(dpi)) << "the prefix's LogPixels";
    }
  }

 private:
  UINT programCodePage_;
};

}  // namespace talvo::testing
