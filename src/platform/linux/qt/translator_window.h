#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>

#include "ui/translator_window.h"

namespace talvo {

using UrlOpener = std::function<void(const Text& url)>;

// The desktop's URL handler (no shell in between).
void DesktopOpenUrl(const Text& url);

// TranslatorWindow on Qt. Closing hides the widget and the next open starts it afresh, so
// a Translate still in its wait never outlives the object it belongs to.
class QtTranslatorWindow final : public QWidget, public TranslatorView {
 public:
  QtTranslatorWindow(Hotkeys& hotkeys, ClipboardFlow& flow,
                     std::function<std::vector<FlowSection>()> engines, UrlOpener openUrl);

  // Opens the window, or brings back the one that is open.
  void Open();

  QPlainTextEdit* input() const { return input_; }
  QComboBox* engines() const { return engines_; }
  QPushButton* button() const { return button_; }
  QLabel* webSites() const { return webSites_; }
  QPlainTextEdit* result() const { return result_; }

  Text InputText() override;
  int EngineIndex() override { return engines_->currentIndex(); }
  void SetEngineNames(const std::vector<Text>& names) override;
  Text ResultText() override;
  void SetResultText(const Text& text) override;
  void AppendResultText(const Text& text) override;
  void SetButton(const Text& caption, bool enabled) override;
  void ShowMessage(const Text& text) override;
  void OpenUrl(const Text& url) override { openUrl_(url); }
  bool WaitDispatching(int ms) override;
  void Deliver(std::function<void()> done) override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  TranslatorWindow logic_;
  UrlOpener openUrl_;
  QPlainTextEdit *input_, *result_;
  QComboBox* engines_;
  QPushButton* button_;
  QLabel* webSites_;
  unsigned opening_ = 0;  // counts the opens, so that a wait can tell its window is gone
};

}  // namespace talvo
