#include "platform/win32/app/single_instance.h"

#include "platform/win32/ui/quick_window.h"

namespace talvo {

namespace {

// "Local\": the session's own namespace, so other users' sessions run their own copy.
constexpr char kMutexName[] = "Local\\Talvo.Translator.SingleInstance";

}  // namespace

SingleInstance::SingleInstance() {
  mutex_ = CreateMutexA(nullptr, FALSE, kMutexName);
  first_ = !(mutex_ && GetLastError() == ERROR_ALREADY_EXISTS);
}

SingleInstance::~SingleInstance() {
  if (mutex_) CloseHandle(mutex_);
}

bool ShowRunningInstance(DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    // The running program may still be starting: its window comes a moment after the mutex.
    if (HWND window = FindWindowA(Win32QuickWindow::kClassName, nullptr)) {
      DWORD process = 0;
      GetWindowThreadProcessId(window, &process);
      // This start came from the user, so it may hand the foreground on.
      AllowSetForegroundWindow(process);
      return PostMessageA(window, Win32QuickWindow::kAnotherStart, 0, 0) != FALSE;
    }
    if (GetTickCount() - start >= timeoutMs) return false;
    Sleep(50);
  }
}

}  // namespace talvo
