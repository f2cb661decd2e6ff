/*
 * MP3 tag editor for one file, with an ID3v1 group and an ID3v2 group. Each text box is registered
 * in fields_[group] with a pointer to the TagRecord member it shows, so ShowGroup can write model_
 * into the boxes and StoreGroup can read them back with one loop. The constructor builds the
 * controls, then core::OpenTagEditor fills model_ from the file. The filling_ counter mutes
 * OnEdited while the program sets texts; user edits set the group's Changed flag and enable
 * Update. The copy buttons fold the boxes into model_, copy one tag onto the other and show the
 * result, and UpdateTags writes Model() and reports each tag's outcome.
 */
#include "ui/tag_editor_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "text/number.h"
#include "ui/byte_limit.h"
#include "ui/dialogs.h"
#include "ui/genre_combo.h"
#include "ui/language.h"
#include "ui/qt_text.h"
#include "ui/site.h"
#include "words/words.h"

namespace {

using tags::TagRecord;

// The caption is translated on each call, so it follows the language in use.
QString Caption() {
  return Tr("Corvane批量修改文件名工具");
}
// These are the box colours for a group that is on, a group switched off and the text of a
// disabled box, as applied by SetGroupEnabled.
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kDisabledText(0x40, 0x40, 0x40);
// These are the property keys under which PutText records the program's own bytes and the text as
// the box then shows it, for TextOf to compare.
constexpr char kInternalText[] = "internalText";
constexpr char kShownText[] = "shownText";

// Only QLineEdit and QPlainTextEdit boxes are registered; anything that is not a QLineEdit is
// treated as a plain text edit.
QString ShownText(const QWidget* box) {
  if (auto* line = qobject_cast<const QLineEdit*>(box)) return line->text();
  return static_cast<const QPlainTextEdit*>(box)->toPlainText();
}

// Typing limits bind the user only: the program's own texts go in whole.
void PutText(QWidget* box, const std::string& internal) {
  // The validator is taken off while the text is set, so a text longer than the byte limit is not
  // refused, and it is put back afterwards.
  if (auto* line = qobject_cast<QLineEdit*>(box)) {
    const QValidator* validator = line->validator();
    line->setValidator(nullptr);
    line->setText(ToQString(internal));
    line->setValidator(validator);
  } else {
    static_cast<QPlainTextEdit*>(box)->setPlainText(ToQString(internal));
  }
  // The byte array is built from data and size, so embedded zero bytes are kept.
  box->setProperty(kInternalText,
                   QByteArray(internal.data(), static_cast<qsizetype>(internal.size())));
  // The shown text is read back after setting, so it includes any change the box made, such as
  // converted line ends.
  box->setProperty(kShownText, ShownText(box));
}

// A text the user has not touched goes back byte for byte, even where its bytes
// are no characters (a field another program cut in half) or its line ends changed.
std::string TextOf(const QWidget* box) {
  // Example: a field whose bytes are not valid UTF-8 shows replacement characters. While the box
  // still shows exactly that, the original bytes are returned; after any edit, the shown text is
  // converted instead. A box that PutText never filled has no stored property and is always
  // converted.
  QString shown = ShownText(box);
  QVariant stored = box->property(kInternalText);
  if (stored.isValid() && shown == box->property(kShownText).toString()) {
    QByteArray bytes = stored.toByteArray();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  }
  return FromQString(shown);
}

QLabel* Label(const char* text, QWidget* parent) {
  return new QLabel(QString::fromUtf8(text), parent);
}

}  // namespace

TagEditorWindow::TagEditorWindow(const QString& path, text::LegacyCodePage legacy, Dialogs& dialogs,
                                 QWidget* parent)
    : ButtonClosedDialog(parent), dialogs_(dialogs) {
  setObjectName(QStringLiteral("TagEditorWindow"));
  setWindowTitle(QStringLiteral("MP3标签信息"));
  setFixedSize(564, 384);
  // filling_ is a counter, so the ShowGroup and LimitV1Comment calls that raise it inside this
  // span stay balanced.
  ++filling_;  // building the controls is no edit

  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(Label("文件：", this));
  path_ = new QLineEdit(path, this);
  path_->setObjectName(QStringLiteral("MP3文件名编辑框"));
  path_->setReadOnly(true);
  fileRow->addWidget(path_, 1);

  auto* groups = new QHBoxLayout;
  // The stretch factors 5:8 give ID3v2 the wider share of the row.
  groups->addWidget(BuildV1Group(), 5);
  groups->addWidget(BuildV2Group(), 8);

  auto makeButton = [this](const char* name, const char* text) {
    auto* button = new QPushButton(QString::fromUtf8(text), this);
    button->setObjectName(QString::fromUtf8(name));
    // Enter in an edit box must not press a button.
    button->setAutoDefault(false);
    return button;
  };
  copyV1ToV2_ = makeButton("v1复制到v2按钮", "ID3v1 复制到 ID3v2");
  copyV2ToV1_ = makeButton("v2复制到v1按钮", "ID3v2 复制到 ID3v1");
  update_ = makeButton("更新按钮", "更新");
  close_ = makeButton("关闭按钮", "关闭");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(copyV1ToV2_);
  buttons->addWidget(copyV2ToV1_);
  buttons->addStretch(1);
  buttons->addWidget(update_);
  buttons->addWidget(close_);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(8, 8, 8, 8);
  outer->setSpacing(6);
  outer->addLayout(fileRow);
  outer->addLayout(groups, 1);
  outer->addLayout(buttons);

  connect(copyV1ToV2_, &QPushButton::clicked, this, &TagEditorWindow::CopyV1ToV2);
  connect(copyV2ToV1_, &QPushButton::clicked, this, &TagEditorWindow::CopyV2ToV1);
  connect(update_, &QPushButton::clicked, this, &TagEditorWindow::UpdateTags);
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);
  // A user click on a group's check box switches that group's boxes on or off at once.
  for (Group group : {kV1, kV2}) {
    connect(check_[group], &QCheckBox::clicked, this,
            [this, group](bool on) { SetGroupEnabled(group, on); });
  }
  --filling_;
  TranslateTexts(this);
  // The window's size is made for the Chinese captions; another language's may need
  // more room.
  if (words::CurrentLanguage() != text::Language::Chinese) {
    setFixedSize(size().expandedTo(outer->minimumSize()));
  }

  // The window is centred on its parent's screen, or on the primary screen when it has no parent.
  if (QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }

  // The boxes' starting texts; a file without an ID3v2 tag keeps them.
  model_.V2.Url = FromQString(SitePage("/").toString());
  // On failure a message is shown and the constructor returns before any group is shown, leaving
  // loaded_ false.
  if (!core::OpenTagEditor(FromQString(path), legacy, model_)) {
    dialogs_.Message(parent, Tr("打开文件：%1失败！").arg(path), Tr("错误"), QMessageBox::Critical);
    return;
  }
  loaded_ = true;
  // ShowGroup sets each check box from the file, and the group's enablement then follows it.
  for (Group group : {kV1, kV2}) {
    ShowGroup(group);
    SetGroupEnabled(group, check_[group]->isChecked());
  }
  // SetGroupEnabled always enables Update, so it is disabled again here: a freshly opened file has
  // nothing to write.
  update_->setEnabled(false);
}

QWidget* TagEditorWindow::BuildV1Group() {
  auto* box = new QGroupBox(QStringLiteral("ID3v1"), this);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(8, 4, 8, 8);
  grid->setVerticalSpacing(4);
  grid->setHorizontalSpacing(6);
  check_[kV1] = new QCheckBox(QStringLiteral("ID3v1 标签"), box);
  check_[kV1]->setObjectName(QStringLiteral("ID3v1选择框"));
  grid->addWidget(check_[kV1], 0, 0, 1, 4, Qt::AlignLeft);

  // Title, artist and album take core::kV1TextLength bytes; the year takes 4 and the track 2
  // digits.
  const int limit = static_cast<int>(core::kV1TextLength);
  grid->addWidget(Label("歌曲名", box), 1, 0);
  grid->addWidget(AddLine(kV1, "歌曲名1编辑框", &TagRecord::Title, limit), 1, 1, 1, 3);
  grid->addWidget(Label("艺术家", box), 2, 0);
  grid->addWidget(AddLine(kV1, "艺术家1编辑框", &TagRecord::Artist, limit), 2, 1, 1, 3);
  grid->addWidget(Label("专辑", box), 3, 0);
  grid->addWidget(AddLine(kV1, "专辑1编辑框", &TagRecord::Album, limit), 3, 1, 1, 3);
  grid->addWidget(Label("年代", box), 4, 0);
  grid->addWidget(AddLine(kV1, "年代1编辑框", &TagRecord::Year, 4), 4, 1);
  grid->addWidget(Label("音轨 #", box), 4, 2);
  v1Track_ = AddLine(kV1, "音轨1编辑框", &TagRecord::Track, 2, true);
  grid->addWidget(v1Track_, 4, 3);
  grid->addWidget(Label("流派", box), 5, 0);
  grid->addWidget(AddGenre(kV1, "流派1组合框"), 5, 1, 1, 3);
  grid->addWidget(Label("注释", box), 6, 0, Qt::AlignTop);
  v1Comment_ = AddComment(kV1, "注释1编辑框");
  grid->addWidget(v1Comment_, 6, 1, 1, 3);
  grid->setRowStretch(6, 1);
  grid->setColumnStretch(1, 3);
  grid->setColumnStretch(3, 2);
  // The comment's limit is checked again after every change to the comment.
  connect(v1Comment_, &QPlainTextEdit::textChanged, this, &TagEditorWindow::LimitV1Comment);
  // A track number takes two bytes of the comment's field.
  connect(v1Track_, &QLineEdit::textChanged, this, &TagEditorWindow::LimitV1Comment);
  return box;
}

QWidget* TagEditorWindow::BuildV2Group() {
  auto* box = new QGroupBox(QStringLiteral("ID3v2"), this);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(8, 4, 8, 8);
  grid->setVerticalSpacing(4);
  grid->setHorizontalSpacing(6);
  check_[kV2] = new QCheckBox(QStringLiteral("ID3v2 标签"), box);
  check_[kV2]->setObjectName(QStringLiteral("ID3v2选择框"));
  grid->addWidget(check_[kV2], 0, 0, 1, 4, Qt::AlignLeft);

  grid->addWidget(Label("歌曲名", box), 1, 0);
  grid->addWidget(AddLine(kV2, "歌曲名2编辑框", &TagRecord::Title, 0), 1, 1, 1, 3);
  grid->addWidget(Label("艺术家", box), 2, 0);
  grid->addWidget(AddLine(kV2, "艺术家2编辑框", &TagRecord::Artist, 0), 2, 1, 1, 3);
  grid->addWidget(Label("专辑", box), 3, 0);
  grid->addWidget(AddLine(kV2, "专辑2编辑框", &TagRecord::Album, 0), 3, 1, 1, 3);

  grid->addWidget(Label("年代", box), 4, 0);
  auto* yearTrack = new QHBoxLayout;
  yearTrack->setSpacing(6);
  yearTrack->addWidget(AddLine(kV2, "年代2编辑框", &TagRecord::Year, 0), 3);
  yearTrack->addWidget(Label("音轨 #", box));
  // "n/m" up to 7 bytes: track 12 of 15, or track 100.
  yearTrack->addWidget(AddLine(kV2, "音轨2编辑框", &TagRecord::Track, 7), 2);
  grid->addLayout(yearTrack, 4, 1);
  grid->addWidget(Label("流派", box), 4, 2);
  grid->addWidget(AddGenre(kV2, "流派2组合框"), 4, 3);

  grid->addWidget(Label("作曲家", box), 5, 0);
  grid->addWidget(AddLine(kV2, "作曲家编辑框", &TagRecord::Composer, 0), 5, 1);
  grid->addWidget(Label("原创者", box), 5, 2);
  grid->addWidget(AddLine(kV2, "原创者编辑框", &TagRecord::OriginalArtist, 0), 5, 3);
  grid->addWidget(Label("版权", box), 6, 0);
  grid->addWidget(AddLine(kV2, "版权编辑框", &TagRecord::Rights, 0), 6, 1);
  grid->addWidget(Label("编码者", box), 6, 2);
  grid->addWidget(AddLine(kV2, "编码者编辑框", &TagRecord::Encoder, 0), 6, 3);
  grid->addWidget(Label("URL", box), 7, 0);
  grid->addWidget(AddLine(kV2, "URL编辑框", &TagRecord::Url, 0), 7, 1, 1, 3);
  grid->addWidget(Label("注释", box), 8, 0, Qt::AlignTop);
  grid->addWidget(AddComment(kV2, "注释2编辑框"), 8, 1, 1, 3);
  grid->setRowStretch(8, 1);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  return box;
}

// RowHeight is the font's line height plus 4 pixels; it is applied to every line box and genre
// box.
int TagEditorWindow::RowHeight() const {
  // Boxes a little lower than the style's, so that nine rows and a comment of
  // several lines fit the ID3v2 group.
  return fontMetrics().height() + 4;
}

// A maxBytes of 0 means no validator, as for the ID3v2 fields. The box is appended to
// fields_[group] in creation order, which is the order ShowGroup and StoreGroup walk.
QLineEdit* TagEditorWindow::AddLine(Group group, const char* name, std::string TagRecord::*member,
                                    int maxBytes, bool digitsOnly) {
  auto* line = new QLineEdit(this);
  line->setObjectName(QString::fromUtf8(name));
  line->setFixedHeight(RowHeight());
  if (maxBytes > 0) {
    line->setValidator(new ByteLimitValidator(
        maxBytes,
        digitsOnly ? ByteLimitValidator::Chars::SignedDigits : ByteLimitValidator::Chars::Any,
        line));
  }
  // Every text change calls OnEdited, which ignores changes made while filling_ is above zero.
  connect(line, &QLineEdit::textChanged, this, [this, group] { OnEdited(group); });
  fields_[group].push_back({member, line});
  return line;
}

QPlainTextEdit* TagEditorWindow::AddComment(Group group, const char* name) {
  auto* comment = new QPlainTextEdit(this);
  comment->setObjectName(QString::fromUtf8(name));
  // With tabChangesFocus set, Tab moves to the next control instead of being typed into the
  // comment.
  comment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  comment->setTabChangesFocus(true);
  connect(comment, &QPlainTextEdit::textChanged, this, [this, group] { OnEdited(group); });
  fields_[group].push_back({&TagRecord::Comment, comment});
  return comment;
}

// Both groups get the same genre list, but only ID3v2 can be typed into. Starting at index -1
// shows no genre until ShowGroup sets one. activated fires only for a user's choice.
QComboBox* TagEditorWindow::AddGenre(Group group, const char* name) {
  auto* combo = new QComboBox(this);
  combo->setObjectName(QString::fromUtf8(name));
  combo->setFixedHeight(RowHeight());
  FillGenreCombo(combo);
  if (group == kV2) {
    combo->setEditable(true);
    // A typed genre is written as typed; it never becomes an item of the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    connect(combo, &QComboBox::editTextChanged, this, [this] { OnEdited(kV2); });
  }
  combo->setCurrentIndex(-1);
  combo->setMaxVisibleItems(16);
  connect(combo, &QComboBox::activated, this,
          [this, group](int item) { OnGenreChosen(group, item); });
  genre_[group] = combo;
  return combo;
}

// For ID3v2 the index is set before the edit text, because selecting an item replaces the edit
// text; the file's own genre text is then put back as it was.
void TagEditorWindow::ShowGroup(Group group, bool pickGenre) {
  ++filling_;
  const TagRecord& values = group == kV1 ? model_.V1 : model_.V2;
  for (const FieldBox& field : fields_[group]) PutText(field.Box, values.*field.Member);
  QComboBox* genre = genre_[group];
  if (group == kV1) {
    // A genre byte the list has no item for selects nothing, and is kept.
    genre->setCurrentIndex(GenreComboIndexOf(model_.V1Genre));
  } else {
    // The file's text stands as it is; a copied genre picks its item.
    genre->setCurrentIndex(pickGenre ? GenreComboIndexOf(tags::GenreNumberOf(model_.V2.Genre))
                                     : -1);
    genre->setEditText(ToQString(model_.V2.Genre));
  }
  // The item now shown is remembered, so choosing it again later does not count as an edit.
  seenGenreItem_[group] = genre->currentIndex();
  // setChecked emits no clicked, so the group's enablement is left to the caller.
  check_[group]->setChecked(group == kV1 ? model_.V1On : model_.V2On);
  --filling_;
}

// A V1 genre byte with no list item leaves the combo at -1, and the byte already in the model is
// kept. ID3v2 takes whatever text the combo shows.
void TagEditorWindow::StoreGroup(Group group, core::TagEditorModel& model) const {
  TagRecord& values = group == kV1 ? model.V1 : model.V2;
  for (const FieldBox& field : fields_[group]) values.*field.Member = TextOf(field.Box);
  if (group == kV1) {
    model.V1On = check_[kV1]->isChecked();
    if (genre_[kV1]->currentIndex() >= 0) model.V1Genre = genre_[kV1]->currentData().toInt();
  } else {
    model.V2On = check_[kV2]->isChecked();
    model.V2.Genre = FromQString(genre_[kV2]->currentText());
  }
}

// Returns model_ with the boxes' current values laid over it; model_ itself is not changed.
core::TagEditorModel TagEditorWindow::Model() const {
  core::TagEditorModel model = model_;
  StoreGroup(kV1, model);
  StoreGroup(kV2, model);
  return model;
}

// The palette is set for the Disabled group as well, so the switched-off colours apply while the
// boxes are disabled. Update is enabled on every call, whether the group goes on or off.
void TagEditorWindow::SetGroupEnabled(Group group, bool on) {
  for (const FieldBox& field : fields_[group]) {
    QPalette palette = field.Box->palette();
    palette.setColor(QPalette::Base, on ? kWhite : kSilver);
    // The silver of a group switched off must not swallow the values it still shows.
    palette.setColor(QPalette::Disabled, QPalette::Base, kSilver);
    palette.setColor(QPalette::Disabled, QPalette::Text, kDisabledText);
    field.Box->setPalette(palette);
    field.Box->setEnabled(on);
  }
  genre_[group]->setEnabled(on);
  (group == kV1 ? copyV1ToV2_ : copyV2ToV1_)->setEnabled(on);
  update_->setEnabled(true);
}

// Only the group that was edited gets its Changed flag set.
void TagEditorWindow::OnEdited(Group group) {
  if (filling_ > 0) return;
  update_->setEnabled(true);
  (group == kV1 ? model_.ChangedV1 : model_.ChangedV2) = true;
}

// Example: ID3v1 shows item 3; choosing item 3 again returns here, while choosing item 5 records 5
// and marks ID3v1 as edited.
void TagEditorWindow::OnGenreChosen(Group group, int item) {
  if (item == seenGenreItem_[group]) return;
  seenGenreItem_[group] = item;
  OnEdited(group);
}

// Only the low byte of the track counts. Example: "7" gives 7 and the shorter limit of
// kV1TextLength minus 2 bytes, while "256" masks to 0 and leaves the full length.
std::size_t TagEditorWindow::V1CommentLimit() const {
  // As the ID3v1 block stores it: with a track number the comment has 28 bytes.
  bool track = (text::TextToNumber(FromQString(v1Track_->text())) & 0xFF) != 0;
  return track ? core::kV1TextLength - 2 : core::kV1TextLength;
}

// The byte count comes from the UTF-8 conversion. When the text is too long, the validator trims
// it and moves pos back to match; the text is reset under filling_, and then the cursor is placed
// at the trimmed position. A longer track number can shrink a comment already typed.
void TagEditorWindow::LimitV1Comment() {
  if (filling_ > 0) return;
  QString comment = v1Comment_->toPlainText();
  const std::size_t limit = V1CommentLimit();
  if (FromQString(comment).size() <= limit) return;
  QTextCursor cursor = v1Comment_->textCursor();
  int pos = cursor.position();
  ByteLimitValidator(static_cast<int>(limit), ByteLimitValidator::Chars::Any)
      .validate(comment, pos);
  ++filling_;
  v1Comment_->setPlainText(comment);
  --filling_;
  cursor = v1Comment_->textCursor();
  cursor.setPosition(pos);
  v1Comment_->setTextCursor(cursor);
}

// Folding the boxes into model_ first keeps unsaved edits in both groups through ShowGroup's
// refill. pickGenre lets the copied genre select its list item, and ID3v2 is switched on.
void TagEditorWindow::CopyV1ToV2() {
  model_ = Model();
  core::CopyV1ToV2(model_);
  ShowGroup(kV2, true);
  SetGroupEnabled(kV2, true);
}

// The ID3v1 genre is shown from model_.V1Genre, as set by the copy.
void TagEditorWindow::CopyV2ToV1() {
  model_ = Model();
  core::CopyV2ToV1(model_);
  ShowGroup(kV1);
  SetGroupEnabled(kV1, true);
}

// Writes what the boxes show; model_ itself keeps the values it was loaded or last copied with.
void TagEditorWindow::UpdateTags() {
  const core::UpdateResult result = core::UpdateTags(Model());
  using core::TagUpdate;
  struct Texts {
    const char* Written;
    const char* WriteFailed;
    const char* RemoveFailed;
  };
  // Index 0 is ID3v1 and index 1 is ID3v2, matching the outcomes array below.
  const Texts texts[2] = {
      {"ID3v1标签更新成功！", "ID3v1标签更新失败！", "删除ID3v1标签失败！"},
      {"ID3v2标签更新成功！", "ID3v2标签更新失败！", "删除ID3v2标签失败！"},
  };
  const TagUpdate outcomes[2] = {result.V1, result.V2};
  // The reason goes on a line of its own below the message.
  const std::string_view why = words::TagWriteFailureText(result.Reason);
  const QString reason = QString::fromUtf8(why.data(), static_cast<qsizetype>(why.size()));
  auto withReason = [&](const char* text) {
    QString message = Tr(text);
    if (!reason.isEmpty()) message += QLatin1Char('\n') + reason;
    return message;
  };
  auto failureText = [&](int v) -> const char* {
    if (outcomes[v] == TagUpdate::WriteFailed) return texts[v].WriteFailed;
    if (outcomes[v] == TagUpdate::RemoveFailed) return texts[v].RemoveFailed;
    return nullptr;
  };
  if (result.OpenFailed) {
    // Nothing was touched: one message names every change that could not be made.
    QStringList failures;
    for (int v : {0, 1}) {
      if (const char* text = failureText(v)) failures << Tr(text);
    }
    if (!reason.isEmpty()) failures << reason;
    dialogs_.Message(this, failures.join(QLatin1Char('\n')), Caption(), QMessageBox::Critical);
    return;
  }
  // A tag whose outcome is neither written nor failed shows no message.
  for (int v : {0, 1}) {
    if (outcomes[v] == TagUpdate::Written) {
      dialogs_.Message(this, Tr(texts[v].Written), Caption(), QMessageBox::NoIcon);
    } else if (const char* text = failureText(v)) {
      dialogs_.Message(this, withReason(text), Caption(), QMessageBox::Critical);
    }
  }
}
