#include "platform/linux/qt/engines_window.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QShortcut>
#include <QVBoxLayout>

#include "platform/linux/qt/window_util.h"
#include "platform/threads.h"
#include "translate/keyed/chat.h"
#include "ui/texts.h"

namespace talvo {

namespace {

QLineEdit* Field(QWidget* parent, bool secret = false) {
  auto* field = new QLineEdit(parent);
  // A key is not shown to whoever looks over the user's shoulder.
  if (secret) field->setEchoMode(QLineEdit::Password);
  return field;
}

}  // namespace

QtEnginesWindow::QtEnginesWindow(EngineSet& engines, EngineStorage& storage)
    : QWidget(nullptr), logic_(*this, engines, storage, &SystemThreads()) {
  setWindowTitle(qt::FromLiteral(texts::kEnginesTitle));
  setWindowIcon(qt::ProgramIcon());
  list_ = new QListWidget(this);
  up_ = new QPushButton(qt::FromLiteral(texts::kMoveUp), this);
  down_ = new QPushButton(qt::FromLiteral(texts::kMoveDown), this);
  shown_ = new QCheckBox(qt::FromLiteral(texts::kShowInPopup), this);
  name_ = Field(this);
  provider_ = new QComboBox(this);
  for (const ChatProvider& p : ChatProviders())
    provider_->addItem(qt::FromLiteral(p.label), QString::fromLatin1(p.id));
  baseUrl_ = Field(this);
  model_ = Field(this);
  key_ = Field(this, true);
  secret_ = Field(this, true);
  test_ = new QPushButton(qt::FromLiteral(texts::kTestButton), this);
  save_ = new QPushButton(qt::FromLiteral(texts::kSaveButton), this);
  result_ = new QPlainTextEdit(this);
  result_->setReadOnly(true);
  result_->setTabChangesFocus(true);
  note_ = new QLabel(this);
  note_->setWordWrap(true);

  auto* form = new QFormLayout;
  const auto row = [&](const char* label, QWidget* field) {
    auto* caption = new QLabel(qt::FromLiteral(label), this);
    caption->setBuddy(field);  // a screen reader names the field by it
    form->addRow(caption, field);
    return caption;
  };
  row(texts::kEngineName, name_);
  providerLabel_ = row(texts::kEngineProvider, provider_);
  baseUrlLabel_ = row(texts::kEngineBaseUrl, baseUrl_);
  modelLabel_ = row(texts::kEngineModel, model_);
  keyLabel_ = row(texts::kApiKey, key_);
  secretLabel_ = row(texts::kBaiduKey, secret_);
  auto* moves = new QHBoxLayout;
  moves->addWidget(up_);
  moves->addWidget(down_);
  auto* left = new QVBoxLayout;
  left->addWidget(list_);
  left->addLayout(moves);
  auto* right = new QVBoxLayout;
  right->addWidget(shown_);
  right->addLayout(form);
  right->addWidget(test_, 0, Qt::AlignLeft);
  right->addWidget(result_);
  auto* top = new QHBoxLayout;
  top->addLayout(left, 2);
  top->addLayout(right, 3);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(note_, 1);
  bottom->addWidget(save_, 0, Qt::AlignBottom);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addLayout(bottom);
  resize(640, 420);

  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!filling_) logic_.OnSelect(row);
  });
  // Ticking the box shows at once in the list.
  connect(shown_, &QCheckBox::toggled, this, [this](bool on) {
    if (filling_ || !list_->currentItem()) return;
    QString line = list_->currentItem()->text().mid(2);
    list_->currentItem()->setText(qt::FromLiteral(on ? texts::kShownMark : texts::kHiddenMark) +
                                  line);
  });
  connect(provider_, &QComboBox::currentIndexChanged, this, [this](int) {
    if (!filling_) logic_.OnProviderChanged(provider_->currentData().toString().toStdString());
  });
  connect(up_, &QPushButton::clicked, this, [this] { logic_.OnMoveUp(); });
  connect(down_, &QPushButton::clicked, this, [this] { logic_.OnMoveDown(); });
  connect(test_, &QPushButton::clicked, this, [this] { logic_.OnTest(); });
  connect(save_, &QPushButton::clicked, this, [this] { logic_.OnSave(); });
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void QtEnginesWindow::Open() {
  if (isVisible()) return qt::Reactivate(this);
  logic_.OnCreate();
  show();
  raise();
  activateWindow();
  list_->setFocus();
}

void QtEnginesWindow::ShowList(const std::vector<Text>& lines, int selected) {
  filling_ = true;
  list_->clear();
  for (const Text& line : lines) list_->addItem(qt::Q(line));
  list_->setCurrentRow(selected);
  up_->setEnabled(selected > 0);
  down_->setEnabled(selected + 1 < static_cast<int>(lines.size()));
  filling_ = false;
}

void QtEnginesWindow::ShowFields(const EngineFields& fields) {
  filling_ = true;
  shown_->setChecked(fields.shown);
  name_->setText(qt::Q(fields.name));
  const auto show = [](QLabel* label, QWidget* field, bool on) {
    label->setVisible(on);
    field->setVisible(on);
  };
  show(providerLabel_, provider_, fields.fields & kFieldProvider);
  show(baseUrlLabel_, baseUrl_, fields.fields & kFieldBaseUrl);
  show(modelLabel_, model_, fields.fields & kFieldModel);
  show(keyLabel_, key_, fields.fields & kFieldKey);
  show(secretLabel_, secret_, fields.fields & kFieldSecret);
  keyLabel_->setText(qt::Q(fields.keyLabel));
  secretLabel_->setText(qt::Q(fields.secretLabel));
  const int provider = provider_->findData(QString::fromStdString(fields.settings.provider));
  provider_->setCurrentIndex(provider >= 0 ? provider : provider_->count() - 1);
  baseUrl_->setText(qt::Q(fields.settings.baseUrl));
  model_->setText(qt::Q(fields.settings.model));
  key_->setText(qt::Q(fields.settings.key));
  secret_->setText(qt::Q(fields.settings.secret));
  filling_ = false;
}

EngineFields QtEnginesWindow::ReadFields() {
  EngineFields fields;
  fields.shown = shown_->isChecked();
  fields.name = name_->text().trimmed().toStdString();
  fields.settings.provider = provider_->currentData().toString().toStdString();
  // Pasted keys often carry spaces or a line break at an end.
  fields.settings.baseUrl = baseUrl_->text().trimmed().toStdString();
  fields.settings.model = model_->text().trimmed().toStdString();
  fields.settings.key = key_->text().trimmed().toStdString();
  fields.settings.secret = secret_->text().trimmed().toStdString();
  return fields;
}

void QtEnginesWindow::SetNote(const Text& note) {
  note_->setText(qt::Q(note));
}

void QtEnginesWindow::SetTestResult(const Text& text) {
  result_->setPlainText(qt::ForBox(text));
}

void QtEnginesWindow::SetTestButton(bool enabled) {
  test_->setEnabled(enabled);
}

void QtEnginesWindow::Deliver(std::function<void()> done) {
  // Queued to this widget's thread; Qt drops it if the widget is gone.
  QMetaObject::invokeMethod(this, std::move(done), Qt::QueuedConnection);
}

void QtEnginesWindow::closeEvent(QCloseEvent* event) {
  logic_.OnDestroying();
  event->accept();  // hidden; the next open starts afresh from what is in use
}

}  // namespace talvo
