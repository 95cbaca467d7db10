// TranslatorWindow's logic: a typed text through the chosen engine, and the same text in
// four translation web sites.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "hotkeys/hotkeys.h"
#include "ui/clipboard_flow.h"

namespace talvo {

class TranslatorView {
 public:
  virtual ~TranslatorView() = default;
  virtual Text InputText() = 0;   // 编辑框1
  virtual int EngineIndex() = 0;  // 组合框1
  // The engines 组合框1 lists, in order; the first is selected.
  virtual void SetEngineNames(const std::vector<Text>& names) = 0;
  virtual Text ResultText() = 0;  // 编辑框2
  virtual void SetResultText(const Text& text) = 0;
  // Caret to the end of 编辑框2, then the text in place of the empty selection.
  virtual void AppendResultText(const Text& text) = 0;
  virtual void SetButton(const Text& caption, bool enabled) = 0;  // 按钮1
  // Caption "信息：", OK only, no icon, modal for the whole program.
  virtual void ShowMessage(const Text& text) = 0;
  virtual void OpenUrl(const Text& url) = 0;
  // Dispatches the thread's window messages over and over for that long. False when the
  // window was closed meanwhile: the caller must then touch nothing of it.
  virtual bool WaitDispatching(int ms) = 0;
  // Runs `done` on the window's thread soon; callable from any thread. It may be dropped
  // when the window is gone by then.
  virtual void Deliver(std::function<void()> done) = 0;
};

// The four web sites' URLs for a text, in the order they are opened. The text's UTF-8
// bytes are percent-encoded, so "&", "#", "?", spaces and line breaks stay part of it.
std::vector<Text> WebSiteUrls(const Text& text);

class TranslatorWindow {
 public:
  // Where an engine's thread hands its result over: to the view while the window exists,
  // to nobody after it closed (the view may be gone by the time the engine ends).
  class Mailbox {
   public:
    explicit Mailbox(TranslatorView* view) : view_(view) {}
    void Deliver(std::function<void()> done);
    void Close();

   private:
    std::mutex mutex_;
    TranslatorView* view_;
  };

  // With `threads`, a translation runs on a thread of its own and the window stays responsive;
  // without, on the window's thread.
  TranslatorWindow(TranslatorView& view, Hotkeys& hotkeys, ClipboardFlow& flow,
                   std::function<std::vector<FlowSection>()> engines,
                   ThreadStarter* threads = nullptr);
  ~TranslatorWindow();
  TranslatorWindow(const TranslatorWindow&) = delete;
  TranslatorWindow& operator=(const TranslatorWindow&) = delete;

  // Both hotkeys off while the window exists.
  void OnCreate();
  // About to be destroyed: Ctrl+C and C translate again.
  void OnDestroying();
  void OnTranslate();
  void OnOpenWebSites();

 private:
  void Finish(unsigned run, const Translation& result);

  TranslatorView& view_;
  Hotkeys& hotkeys_;
  ClipboardFlow& flow_;
  std::function<std::vector<FlowSection>()> engines_;
  ThreadStarter* threads_;
  // Counts translations and closings, on the window's thread: a result of an earlier run, or
  // one that arrives after the window closed, is dropped.
  unsigned run_ = 0;
  Text input_, heading_;              // of the run under way, for the history
  std::shared_ptr<Mailbox> mailbox_;  // of the run under way
  // The engine calls under way on their threads: the window waits for them when it goes, for
  // they use the engines, which may go with it.
  struct Running {
    std::mutex mutex;
    std::condition_variable ended;
    int count = 0;
  };
  std::shared_ptr<Running> running_ = std::make_shared<Running>();
};

}  // namespace talvo
