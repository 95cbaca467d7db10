#include "platform/linux/qt/history_window.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QShortcut>
#include <QVBoxLayout>

#include "platform/linux/qt/window_util.h"
#include "ui/texts.h"

namespace talvo {

QtHistoryWindow::QtHistoryWindow(HistoryParts parts)
    : QWidget(nullptr), logic_(*this, std::move(parts)) {
  setWindowTitle(qt::FromLiteral(texts::kHistoryTitle));
  setWindowIcon(qt::ProgramIcon());
  const auto button = [this](const char* caption) {
    return new QPushButton(qt::FromLiteral(caption), this);
  };
  search_ = new QLineEdit(this);
  search_->setClearButtonEnabled(true);
  auto* searchLabel = new QLabel(qt::FromLiteral(texts::kSearchLabel), this);
  searchLabel->setBuddy(search_);  // a screen reader names the field by it
  bookOnly_ = new QCheckBox(qt::FromLiteral(texts::kBookOnly), this);
  list_ = new QListWidget(this);
  list_->setAccessibleName(qt::FromLiteral(texts::kMenuHistory));
  entry_ = new QPlainTextEdit(this);
  entry_->setReadOnly(true);  // still selectable and copyable
  entry_->setTabChangesFocus(true);
  note_ = new QLineEdit(this);
  auto* noteLabel = new QLabel(qt::FromLiteral(texts::kNoteLabel), this);
  noteLabel->setBuddy(note_);
  copy_ = button(texts::kCopyButton);
  again_ = button(texts::kTranslateAgain);
  remove_ = button(texts::kDeleteButton);
  book_ = button(texts::kAddToBook);
  saveNote_ = button(texts::kSaveNote);
  clear_ = button(texts::kClearHistory);
  exportAnki_ = button(texts::kExportAnki);
  exportCsv_ = button(texts::kExportCsv);
  status_ = new QLabel(this);
  status_->setWordWrap(true);

  auto* top = new QHBoxLayout;
  top->addWidget(searchLabel);
  top->addWidget(search_, 1);
  top->addWidget(bookOnly_);
  auto* noteRow = new QHBoxLayout;
  noteRow->addWidget(noteLabel);
  noteRow->addWidget(note_, 1);
  noteRow->addWidget(saveNote_);
  auto* right = new QVBoxLayout;
  right->addWidget(entry_, 1);
  right->addLayout(noteRow);
  auto* middle = new QHBoxLayout;
  middle->addWidget(list_, 1);
  middle->addLayout(right, 1);
  auto* actions = new QHBoxLayout;
  for (QPushButton* b : {copy_, again_, remove_, book_}) actions->addWidget(b);
  actions->addStretch(1);
  for (QPushButton* b : {exportAnki_, exportCsv_, clear_}) actions->addWidget(b);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addLayout(middle, 1);
  all->addLayout(actions);
  all->addWidget(status_);
  resize(760, 480);

  // Each letter typed searches again: a search takes milliseconds.
  connect(search_, &QLineEdit::textChanged, this, [this] { logic_.OnSearch(); });
  connect(bookOnly_, &QCheckBox::toggled, this, [this](bool on) { logic_.OnBookOnly(on); });
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!filling_) logic_.OnSelect(row);
  });
  connect(copy_, &QPushButton::clicked, this, [this] { logic_.OnCopy(); });
  connect(again_, &QPushButton::clicked, this, [this] { logic_.OnTranslateAgain(); });
  connect(remove_, &QPushButton::clicked, this, [this] { logic_.OnDelete(); });
  connect(book_, &QPushButton::clicked, this, [this] { logic_.OnToggleBook(); });
  connect(saveNote_, &QPushButton::clicked, this, [this] { logic_.OnSaveNote(); });
  connect(note_, &QLineEdit::returnPressed, this, [this] { logic_.OnSaveNote(); });
  connect(clear_, &QPushButton::clicked, this, [this] { logic_.OnClear(); });
  connect(exportAnki_, &QPushButton::clicked, this, [this] { logic_.OnExportAnki(); });
  connect(exportCsv_, &QPushButton::clicked, this, [this] { logic_.OnExportCsv(); });
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
  auto* remove = new QShortcut(QKeySequence::Delete, list_, nullptr, nullptr, Qt::WidgetShortcut);
  connect(remove, &QShortcut::activated, this, [this] { logic_.OnDelete(); });
}

void QtHistoryWindow::Open() {
  if (isVisible()) return qt::Reactivate(this);
  status_->clear();
  logic_.OnCreate();
  show();
  raise();
  activateWindow();
  search_->setFocus();
}

void QtHistoryWindow::ShowList(const std::vector<Text>& lines, int selected) {
  filling_ = true;
  list_->clear();
  for (const Text& line : lines) list_->addItem(qt::Q(line));
  list_->setCurrentRow(selected);
  filling_ = false;
}

void QtHistoryWindow::ShowEntry(const Text& text) {
  entry_->setPlainText(qt::ForBox(text));
}

Text QtHistoryWindow::SearchText() {
  return search_->text().trimmed().toStdString();
}

void QtHistoryWindow::ShowNote(const Text& note, bool editable) {
  note_->setText(qt::Q(note));
  note_->setEnabled(editable);
  saveNote_->setEnabled(editable);
}

Text QtHistoryWindow::NoteText() {
  return note_->text().toStdString();
}

void QtHistoryWindow::SetBookButton(const Text& caption, bool enabled) {
  book_->setText(qt::Q(caption));
  book_->setEnabled(enabled);
}

void QtHistoryWindow::EnableEntryButtons(bool enabled) {
  for (QPushButton* b : {copy_, again_, remove_}) b->setEnabled(enabled);
}

void QtHistoryWindow::SetStatus(const Text& status) {
  status_->setText(qt::Q(status));
}

bool QtHistoryWindow::Confirm(const Text& question) {
  return QMessageBox::question(this, qt::FromLiteral(texts::kHistoryTitle), qt::Q(question)) ==
         QMessageBox::Yes;
}

void QtHistoryWindow::CopyText(const Text& text) {
  QGuiApplication::clipboard()->setText(qt::ForBox(text));
}

Text QtHistoryWindow::AskSavePath(const Text& suggestedName, const Text& filter) {
  QFileDialog dialog(this, qt::FromLiteral(texts::kHistoryTitle),
                     QDir::home().filePath(qt::Q(suggestedName)), qt::Q(filter));
  dialog.setObjectName(QStringLiteral("talvo-export"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return Text();
  return dialog.selectedFiles().front().toStdString();
}

}  // namespace talvo
