// The engines window as Qt widgets; what a click does is EnginesWindow's.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include "ui/engines_window.h"

namespace talvo {

class QtEnginesWindow final : public QWidget, public EnginesView {
 public:
  QtEnginesWindow(EngineSet& engines, EngineStorage& storage);

  // Opens the window, or brings back the one that is open.
  void Open();

  QListWidget* list() const { return list_; }
  QCheckBox* shown() const { return shown_; }
  QLineEdit* name() const { return name_; }
  QComboBox* provider() const { return provider_; }
  QLineEdit* baseUrl() const { return baseUrl_; }
  QLineEdit* model() const { return model_; }
  QLineEdit* key() const { return key_; }
  QLineEdit* secret() const { return secret_; }
  QPushButton* up() const { return up_; }
  QPushButton* down() const { return down_; }
  QPushButton* test() const { return test_; }
  QPushButton* save() const { return save_; }
  QPlainTextEdit* result() const { return result_; }
  QLabel* note() const { return note_; }

  void ShowList(const std::vector<Text>& lines, int selected) override;
  void ShowFields(const EngineFields& fields) override;
  EngineFields ReadFields() override;
  void SetNote(const Text& note) override;
  void SetTestResult(const Text& text) override;
  void SetTestButton(bool enabled) override;
  void Deliver(std::function<void()> done) override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  EnginesWindow logic_;
  QListWidget* list_;
  QCheckBox* shown_;
  QLineEdit *name_, *baseUrl_, *model_, *key_, *secret_;
  QComboBox* provider_;
  QLabel *providerLabel_, *baseUrlLabel_, *modelLabel_, *keyLabel_, *secretLabel_;
  QPushButton *up_, *down_, *test_, *save_;
  QPlainTextEdit* result_;
  QLabel* note_;
  bool filling_ = false;  // the logic fills the widgets: their signals are not the user's
};

}  // namespace talvo
