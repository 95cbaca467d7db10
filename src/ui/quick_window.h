// QuickWindow's logic: its creation, the close request, the tray icon and the menu.
#pragma once

#include <functional>

#include "hotkeys/hotkeys.h"
#include "ui/clipboard_flow.h"
#include "ui/quick_window_view.h"

namespace talvo {

enum class MenuItem { Settings = 1, Translator = 2, Exit = 3, Engines = 4, History = 5 };

// Tray notification codes.
enum TrayCode { kTrayClick = 1, kTrayDoubleClick = 2, kTrayMenu = 3 };

// Opens the secondary windows, or activates (restores) the one already open.
class WindowOpener {
 public:
  virtual ~WindowOpener() = default;
  virtual void OpenSettings() = 0;
  virtual void OpenTranslator() = 0;
  virtual void OpenEngines() = 0;
  virtual void OpenHistory() = 0;
};

// Ctrl+C with TranslateCopiedText, then the lone C with TranslateOnSecondC.
void RegisterTranslationHotkeys(Hotkeys& hotkeys, ClipboardFlow& flow);

class QuickWindow {
 public:
  QuickWindow(QuickWindowView& view, Hotkeys& hotkeys, ClipboardFlow& flow, WindowOpener& opener,
              std::function<void(int)> exitProgram);

  // Window data and the creation steps: welcome text, immediate mode, tray icon, hotkeys.
  void OnCreate();
  // Close button, Alt+F4, and the log-off or shut-down query: hide; never close.
  bool OnCloseRequest();
  void OnTrayNotify(int code);
  void OnMenu(MenuItem item);
  // The program was started again in the same session: the running one shows its window as
  // a translation does (visible, restored, raised above the others, not left on top).
  void OnAnotherStart();
  // The popup's "加入生词本": the translation it shows goes into the word book.
  void OnAddToBook();

 private:
  QuickWindowView& view_;
  Hotkeys& hotkeys_;
  ClipboardFlow& flow_;
  WindowOpener& opener_;
  std::function<void(int)> exitProgram_;
};

}  // namespace talvo
