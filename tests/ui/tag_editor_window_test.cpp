// The tag editor driven as a user would, on real MP3 bytes in a temporary directory.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "fake_dialogs.h"
#include "platform/file.h"
#include "settings/last_directory.h"
#include "support/memory_file.h"
#include "support/temp_dir.h"
#include "tags/id3v1.h"
#include "tags/id3v2_read.h"
#include "tags/tag_bytes.h"
#include "tags/tag_edits.h"
#include "ui/main_window.h"
#include "ui/qt_text.h"
#include "ui/tag_editor_window.h"

using namespace tagtest;

namespace {

// The caption expected as the title of success, failure and warning messages.
const QString kCaption = QStringLiteral("Corvane批量修改文件名工具");
const QString kHome = QStringLiteral("https://corvane.org/");
const std::string kZhongWen = "\xD6\xD0\xCE\xC4";  // two double-byte characters
// The audio body every test file is built around; several tests check it survives an update byte
// for byte.
const std::string kAudio = Audio(4000, 3);

std::string V2Tag(const std::string& frames) {
  return Tag(3, frames, 200);
}

// Reads the ID3v1 block from bytes held in memory. A failed read sets the title to "(no tag)", so
// a comparison shows the failure instead of matching an empty record.
tags::TagRecord ReadV1(const std::string& bytes) {
  MemoryFile file(bytes);
  tags::TagRecord record;
  if (!tags::ReadId3v1(file, record, kGbk)) record.Title = "(no tag)";
  return record;
}

// Same as ReadV1 for the ID3v2 tag at the start of the bytes.
tags::TagRecord ReadV2(const std::string& bytes) {
  MemoryFile file(bytes);
  tags::TagRecord record;
  if (!tags::ReadId3v2(file, record, kGbk)) record.Title = "(no tag)";
  return record;
}

// Types text as a user would: ASCII from the keyboard, Chinese committed by an input
// method one character at a time.
void Type(QWidget* widget, const QString& text) {
  for (QChar c : text) {
    // Characters below 0x80 are sent as key clicks. Others go as a QInputMethodEvent commit
    // string, since keyClick takes only a Latin-1 character.
    if (c.unicode() < 0x80) {
      QTest::keyClick(widget, c.toLatin1());
    } else {
      QInputMethodEvent commit;
      commit.setCommitString(QString(c));
      QApplication::sendEvent(widget, &commit);
    }
  }
}

// A double click as the mouse gives it: press, release, double click, release.
void DoubleClick(QTableView* list, int row) {
  // The point is the center of the row's first cell in viewport coordinates, because item views
  // take their mouse events on the viewport.
  const QPoint pos = list->visualRect(list->model()->index(row, 0)).center();
  QTest::mousePress(list->viewport(), Qt::LeftButton, {}, pos);
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, pos);
  // mouseDClick alone sends only the double-click event; the press and release around it make the
  // sequence a real mouse gives. The main-window test then counts one doubleClicked signal per
  // call.
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, pos);
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, pos);
}

// The TCON text as stored, genre numbers and all.
std::string StoredGenre(const std::string& bytes) {
  // The first 10 bytes are the ID3v2 header; if they do not parse, the file has no tag. Length()
  // then bounds the frame search to the tag, so the audio is never scanned for TCON.
  auto header = tags::ParseId3v2Header(bytes.substr(0, 10));
  if (!header) return "(no tag)";
  return tagtest::ReadFrameText(bytes.substr(0, static_cast<std::size_t>(header->Length())), "TCON",
                                kGbk);
}

}  // namespace

class TagEditorWindowTest : public QObject {
  Q_OBJECT

 private:
  // Created fresh by init() for each test and deleted in cleanup() after the editor.
  std::unique_ptr<TempDir> dir_;
  // Records messages, opened URLs and file-picker calls instead of showing anything. It is
  // declared before editor_, so it outlives the editor that holds a reference to it.
  FakeDialogs dialogs_;
  std::unique_ptr<TagEditorWindow> editor_;
  // The name last opened; FileBytes reads this file back from dir_.
  std::string name_;

  // Opens the editor on a file with these bytes.
  void Open(const std::string& bytes, const std::string& name = "song.mp3") {
    // The previous editor is destroyed before the next file is written, so a second Open in one
    // test starts from a new window.
    editor_.reset();
    name_ = name;
    std::string path = dir_->Write(name, bytes);
    editor_ = std::make_unique<TagEditorWindow>(QString::fromStdString(path), kGbk, dialogs_);
    // A failed load would leave a window with nothing in it; the check stops the test there.
    QVERIFY(editor_->Loaded());
    editor_->show();
    // Waits until the window is mapped, so key and mouse events reach it.
    QVERIFY(QTest::qWaitForWindowExposed(editor_.get()));
  }
  std::string FileBytes() { return dir_->Read(name_); }

  template <typename T>
  T* Find(const char* name) {
    T* widget = editor_->findChild<T*>(QString::fromUtf8(name));
    // qFatal ends the whole run, so a renamed control fails with its name instead of crashing on a
    // null pointer.
    if (!widget) qFatal("no control %s", name);
    return widget;
  }
  QLineEdit* Edit(const char* name) { return Find<QLineEdit>(name); }
  QPushButton* Button(const char* name) { return Find<QPushButton>(name); }
  QCheckBox* Check(const char* name) { return Find<QCheckBox>(name); }
  QComboBox* Combo(const char* name) { return Find<QComboBox>(name); }
  // Clicks through the mouse at the widget's center rather than calling click().
  void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  void Retype(QLineEdit* edit, const QString& text) {
    // Selecting all first makes the typed text replace the whole value instead of appending to it.
    edit->selectAll();
    Type(edit, text);
  }

 private slots:
  void init() {
    dir_ = std::make_unique<TempDir>();
    // The same test object runs every test function, so reassigning dialogs_ clears messages, URLs
    // and counts left by the previous test.
    dialogs_ = FakeDialogs();
  }
  void cleanup() {
    // The editor goes first: it refers to dialogs_ and its file lives in dir_.
    editor_.reset();
    dir_.reset();
  }

  void WindowAndStartingState() {
    Open(kAudio);
    QCOMPARE(editor_->objectName(), QStringLiteral("TagEditorWindow"));
    QCOMPARE(editor_->windowTitle(), QStringLiteral("MP3标签信息"));
    QCOMPARE(editor_->size(), QSize(564, 384));
    // Equal minimum and maximum sizes make the window fixed at 564 by 384.
    QCOMPARE(editor_->minimumSize(), editor_->maximumSize());
    // With neither the close box nor the system menu, the window closes only through its close
    // button or Esc.
    QVERIFY(!(editor_->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(editor_->windowFlags() & Qt::WindowSystemMenuHint));
    QCOMPARE(Edit("MP3文件名编辑框")->text(), QString::fromStdString(dir_->Path() + "song.mp3"));
    QVERIFY(Edit("MP3文件名编辑框")->isReadOnly());
    QCOMPARE(Check("ID3v1选择框")->text(), QStringLiteral("ID3v1 标签"));
    QCOMPARE(Check("ID3v2选择框")->text(), QStringLiteral("ID3v2 标签"));
    // With no ID3v2 tag in the file, the URL box still starts with kHome. A tag without a URL
    // frame leaves it empty instead (FilledFromBothTags).
    QCOMPARE(Edit("URL编辑框")->text(), kHome);
    QCOMPARE(Edit("歌曲名2编辑框")->text(), QString());
    // Nothing is edited yet, so there is nothing to update.
    QVERIFY(!Button("更新按钮")->isEnabled());
    QCOMPARE(Button("v1复制到v2按钮")->text(), QStringLiteral("ID3v1 复制到 ID3v2"));
    QCOMPARE(Button("v2复制到v1按钮")->text(), QStringLiteral("ID3v2 复制到 ID3v1"));
    QCOMPARE(Button("关闭按钮")->text(), QStringLiteral("关闭"));
    for (const char* name : {"注释1编辑框", "注释2编辑框"}) QVERIFY(Find<QPlainTextEdit>(name));
    for (const char* name :
         {"歌曲名1编辑框", "艺术家1编辑框", "专辑1编辑框", "年代1编辑框", "音轨1编辑框",
          "艺术家2编辑框", "专辑2编辑框", "年代2编辑框", "音轨2编辑框", "版权编辑框",
          "作曲家编辑框", "原创者编辑框", "编码者编辑框"}) {
      QVERIFY2(Edit(name)->text().isEmpty(), name);
    }
    // Both genre lists: the fixed order, each item carrying its genre number.
    for (const char* name : {"流派1组合框", "流派2组合框"}) {
      QComboBox* genre = Combo(name);
      // The 126 items are sorted by name, not by number: index 14 carries number 0 and index 125
      // carries 28. Index -1 means no item is selected.
      QCOMPARE(genre->count(), 126);
      QCOMPARE(genre->currentIndex(), -1);
      QCOMPARE(genre->itemText(0), QStringLiteral("A capella"));
      QCOMPARE(genre->itemData(0).toInt(), 123);
      QCOMPARE(genre->itemText(14), QStringLiteral("Blues"));
      QCOMPARE(genre->itemData(14).toInt(), 0);
      QCOMPARE(genre->itemText(125), QStringLiteral("Vocal"));
      QCOMPARE(genre->itemData(125).toInt(), 28);
    }
    // Only the ID3v2 list accepts typed genre text.
    QVERIFY(!Combo("流派1组合框")->isEditable());
    QVERIFY(Combo("流派2组合框")->isEditable());
  }

  void FilledFromBothTags() {
    // ID3v2 has a title, the genre "(17)" and a composer in kGbk bytes. ID3v1 has track 200 and
    // genre byte 17, which the boxes below show.
    Open(V2Tag(Frame23("TIT2", Latin("Song")) + Frame23("TCON", Latin("(17)")) +
               Frame23("TCOM", Latin(kZhongWen))) +
         kAudio + Id3v1("Title", "Artist", "Album", "1999", "note", 0, 200, 17));
    QVERIFY(Check("ID3v1选择框")->isChecked());
    QVERIFY(Check("ID3v2选择框")->isChecked());
    QCOMPARE(Edit("歌曲名1编辑框")->text(), QStringLiteral("Title"));
    // A program text is shown whole, whatever the box lets the user type.
    QCOMPARE(Edit("音轨1编辑框")->text(), QStringLiteral("200"));
    QCOMPARE(Find<QPlainTextEdit>("注释1编辑框")->toPlainText(), QStringLiteral("note"));
    QCOMPARE(Combo("流派1组合框")->currentData().toInt(), 17);
    QCOMPARE(Edit("作曲家编辑框")->text(), QStringLiteral("中文"));
    // The stored "(17)" appears as the name in the editable box, yet currentIndex stays -1: the
    // text was not picked from the list.
    QCOMPARE(Combo("流派2组合框")->currentText(), QStringLiteral("Rock"));
    QCOMPARE(Combo("流派2组合框")->currentIndex(), -1);
    // An ID3v2 tag without a URL frame leaves the box empty rather than filling in kHome.
    QCOMPARE(Edit("URL编辑框")->text(), QString());
    QVERIFY(!Button("更新按钮")->isEnabled());
    // Filling the boxes from the file is no edit.
    QVERIFY(!editor_->Model().ChangedV1);
    QVERIFY(!editor_->Model().ChangedV2);
  }

  void GenreByte_data() {
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("index");
    // Byte 17 selects index 100 and byte 0 index 14. Bytes 200 and 255 match no item and leave the
    // list unselected.
    QTest::newRow("17 Rock") << 17 << 100;
    QTest::newRow("0 Blues") << 0 << 14;
    QTest::newRow("200 none") << 200 << -1;
    QTest::newRow("255 none") << 255 << -1;
  }
  void GenreByte() {
    QFETCH(int, byte);
    QFETCH(int, index);
    Open(kAudio + Id3v1("t", "", "", "", "", 0, 0, byte));
    QCOMPARE(Combo("流派1组合框")->currentIndex(), index);
    // currentData holds the genre number, so a selected item must carry the file's byte back.
    if (index >= 0) QCOMPARE(Combo("流派1组合框")->currentData().toInt(), byte);
  }

  void Id3v2OnlyGreysTheId3v1Group() {
    Open(V2Tag(Frame23("TIT2", Latin("Song"))) + kAudio);
    QVERIFY(!Check("ID3v1选择框")->isChecked());
    for (const char* name : {"歌曲名1编辑框", "艺术家1编辑框", "音轨1编辑框"}) {
      QVERIFY2(!Edit(name)->isEnabled(), name);
      QCOMPARE(Edit(name)->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
    }
    auto* comment1 = Find<QPlainTextEdit>("注释1编辑框");
    QVERIFY(!comment1->isEnabled());
    QCOMPARE(comment1->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
    QVERIFY(!Combo("流派1组合框")->isEnabled());
    // Only copying out of the greyed group is off; copying into it stays on.
    QVERIFY(!Button("v1复制到v2按钮")->isEnabled());
    QVERIFY(!Button("更新按钮")->isEnabled());
    QVERIFY(Edit("歌曲名2编辑框")->isEnabled());
    QCOMPARE(Edit("歌曲名2编辑框")->palette().color(QPalette::Base), QColor(Qt::white));
    QVERIFY(Button("v2复制到v1按钮")->isEnabled());

    // Ticking the group brings it back and allows an update, but is no change by itself.
    Click(Check("ID3v1选择框"));
    QVERIFY(Edit("歌曲名1编辑框")->isEnabled());
    QCOMPARE(Edit("歌曲名1编辑框")->palette().color(QPalette::Base), QColor(Qt::white));
    QVERIFY(Combo("流派1组合框")->isEnabled());
    QVERIFY(Button("v1复制到v2按钮")->isEnabled());
    QVERIFY(Button("更新按钮")->isEnabled());
    // Ticking enables the update button, yet the model records no ID3v1 change.
    QVERIFY(!editor_->Model().ChangedV1);
    // Unticking ID3v2 greys it and its copy button.
    Click(Check("ID3v2选择框"));
    QVERIFY(!Edit("URL编辑框")->isEnabled());
    QVERIFY(!Combo("流派2组合框")->isEnabled());
    QVERIFY(!Button("v2复制到v1按钮")->isEnabled());
  }

  void UncheckingId3v1RemovesTheTagSilently() {
    Open(kAudio + Id3v1("Title"));
    Click(Check("ID3v1选择框"));
    Click(Button("更新按钮"));
    // Unticking a present ID3v1 tag and updating strips its block and leaves exactly the audio,
    // with no message shown.
    QCOMPARE(FileBytes(), kAudio);
    QCOMPARE(dialogs_.Messages.size(), 0);
  }

  void TickingAnUntouchedGroupWritesNothingInAnyOpening() {
    // An earlier opening with edits in both groups must not carry over.
    Open(V2Tag(Frame23("TIT2", Latin("Song"))) + kAudio + Id3v1("Title"), "first.mp3");
    QTest::keyClicks(Edit("歌曲名1编辑框"), QStringLiteral("x"));
    QTest::keyClicks(Edit("歌曲名2编辑框"), QStringLiteral("x"));
    // The close button hides the first editor; the next Open destroys it.
    Click(Button("关闭按钮"));

    Open(kAudio, "second.mp3");
    Click(Check("ID3v1选择框"));
    Click(Check("ID3v2选择框"));
    Click(Button("更新按钮"));
    QCOMPARE(FileBytes(), kAudio);
    QCOMPARE(dialogs_.Messages.size(), 0);
  }

  void CopyV2ToV1_data() {
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QByteArray>("cut");
    // 40 ASCII bytes are cut to 30. In the second row, 29 single bytes plus a two-byte character
    // would put byte 30 inside the character, so the whole character is dropped and 29 bytes
    // remain.
    const std::string ascii40(40, 'a');
    const std::string straddling = std::string(29, 'b') + kZhongWen;
    QTest::newRow("40 bytes") << QByteArray::fromStdString(ascii40)
                              << QByteArray::fromStdString(ascii40.substr(0, 30));
    QTest::newRow("byte 30 inside a character")
        << QByteArray::fromStdString(straddling)
        << QByteArray::fromStdString(straddling.substr(0, 29));
  }
  void CopyV2ToV1() {
    QFETCH(QByteArray, title);
    QFETCH(QByteArray, cut);
    // TRCK "12/15" shows whole in the ID3v1 track box but is written as "12". The genre text
    // "Rock" maps to number 17.
    Open(V2Tag(Frame23("TIT2", Latin(title.toStdString())) + Frame23("TRCK", Latin("12/15")) +
               Frame23("TCON", Latin("Rock")) + Frame23("TCOP", Latin("(C)"))) +
         kAudio);
    Click(Button("v2复制到v1按钮"));
    QVERIFY(Check("ID3v1选择框")->isChecked());
    QVERIFY(Edit("歌曲名1编辑框")->isEnabled());
    QVERIFY(Button("v1复制到v2按钮")->isEnabled());
    QVERIFY(Button("更新按钮")->isEnabled());
    // FromQString turns the shown text back into bytes, so the cut is compared byte for byte.
    QCOMPARE(FromQString(Edit("歌曲名1编辑框")->text()), cut.toStdString());
    QCOMPARE(Edit("音轨1编辑框")->text(), QStringLiteral("12/15"));
    // The file's genre text was not picked from the list, yet it names its item.
    QCOMPARE(Combo("流派1组合框")->currentData().toInt(), 17);

    // The file here is the ID3v2 tag plus the audio, so before.size() - kAudio.size() is the tag's
    // length. The comparison after the update checks that many leading bytes are unchanged.
    const std::string before = FileBytes();
    Click(Button("更新按钮"));
    // Only the version that was edited is written; the ID3v2 tag stays as it was.
    QCOMPARE(dialogs_.Messages.size(), 1);
    QCOMPARE(dialogs_.Messages[0].Text, QStringLiteral("ID3v1标签更新成功！"));
    QCOMPARE(dialogs_.Messages[0].Title, kCaption);
    QCOMPARE(dialogs_.Messages[0].Icon, QMessageBox::NoIcon);
    QCOMPARE(FileBytes().substr(0, before.size() - kAudio.size()),
             before.substr(0, before.size() - kAudio.size()));
    tags::TagRecord v1 = ReadV1(FileBytes());
    QCOMPARE(v1.Title, cut.toStdString());
    QCOMPARE(v1.Track, std::string("12"));
    // The ID3v1 genre is read back as the text of its number.
    QCOMPARE(v1.Genre, std::string("17"));
  }

  void CopyV1ToV2CreatesATagWithTheStartingUrl() {
    // The ID3v1 title is in kGbk bytes, with track 7 and genre byte 17.
    Open(kAudio + Id3v1(kZhongWen, "Artist", "", "2004", "", 0, 7, 17));
    Click(Button("v1复制到v2按钮"));
    QVERIFY(Check("ID3v2选择框")->isChecked());
    QCOMPARE(Edit("歌曲名2编辑框")->text(), QStringLiteral("中文"));
    QCOMPARE(Edit("音轨2编辑框")->text(), QStringLiteral("7"));
    // Copying carries genre 17 over as list index 100, the same mapping GenreByte checks.
    QCOMPARE(Combo("流派2组合框")->currentIndex(), 100);
    // A newly created ID3v2 group gets kHome in its URL box, and the update writes it as the URL
    // frame.
    QCOMPARE(Edit("URL编辑框")->text(), kHome);
    Click(Button("更新按钮"));
    const std::string bytes = FileBytes();
    tags::TagRecord v2 = ReadV2(bytes);
    QCOMPARE(v2.Title, kZhongWen);
    QCOMPARE(v2.Artist, std::string("Artist"));
    QCOMPARE(v2.Year, std::string("2004"));
    QCOMPARE(v2.Url, FromQString(kHome));
    // A genre that came from the list is stored as its number in parentheses, followed by its
    // name.
    QCOMPARE(StoredGenre(bytes), std::string("(17)Rock"));
    // The audio must survive intact somewhere after the new tag.
    QVERIFY(bytes.find(kAudio) != std::string::npos);
  }

  void UpdateKeepsAudioAndOtherFrames() {
    // A picture frame the editor has no box for must be copied through unchanged when another
    // frame is edited.
    const std::string picture =
        Frame23("APIC", Bytes({0}) + "image/png" + Bytes({0, 3, 0}) + Audio(900, 5));
    const std::string v1 = Id3v1("Title", "Artist", "", "", "", 0, 3, 17);
    Open(V2Tag(Frame23("TIT2", Latin("Old")) + picture +
               Frame23("COMM", Bytes({0}) + "eng" + Bytes({0}) + "one\r\ntwo")) +
         kAudio + v1);
    Retype(Edit("歌曲名2编辑框"), QStringLiteral("新歌"));
    Click(Button("更新按钮"));
    QCOMPARE(dialogs_.Messages.size(), 1);
    QCOMPARE(dialogs_.Messages[0].Text, QStringLiteral("ID3v2标签更新成功！"));
    const std::string bytes = FileBytes();
    QVERIFY(bytes.find(picture) != std::string::npos);
    // After the update, the file ends with the audio and then the original 128-byte ID3v1 block,
    // untouched because only ID3v2 was edited.
    QCOMPARE(bytes.substr(bytes.size() - 128 - kAudio.size(), kAudio.size()), kAudio);
    QCOMPARE(bytes.substr(bytes.size() - 128), v1);
    tags::TagRecord v2 = ReadV2(bytes);
    // The retyped title, stored as bytes in kGbk.
    QCOMPARE(v2.Title, std::string("\xD0\xC2\xB8\xE8"));
    // The untouched comment goes back with its own line ends.
    QCOMPARE(v2.Comment, std::string("one\r\ntwo"));
  }

  void UntouchedTextsGoBackByteForByte() {
    // A title another program cut inside a character: no GBK character shows for its
    // last byte (it reads as Latin-1), yet an update leaves the byte as it was.
    const std::string v1 = Id3v1("abc\xB8", "Artist", "", "", "", 0, 0, 255);
    Open(kAudio + v1);
    QTest::keyClicks(Edit("艺术家1编辑框"), QStringLiteral("s"));
    Click(Button("更新按钮"));
    const std::string bytes = FileBytes();
    // The title field starts 125 bytes from the end: the 128-byte block minus its 3-byte marker.
    // The five bytes are the four title bytes and the zero pad after them.
    QCOMPARE(bytes.substr(bytes.size() - 125, 5), std::string("abc\xB8\0", 5));
    tags::TagRecord back = ReadV1(bytes);
    // Only the typed "s" is added to the artist; the title byte is unaffected.
    QCOMPARE(back.Artist, std::string("Artists"));
  }

  void Id3v2GenreTexts() {
    Open(V2Tag(Frame23("TIT2", Latin("Song")) + Frame23("TCON", Latin("Chiptune"))) + kAudio);
    // Genre text that matches no item is shown as stored.
    QCOMPARE(Combo("流派2组合框")->currentText(), QStringLiteral("Chiptune"));
    Retype(Edit("歌曲名2编辑框"), QStringLiteral("Other song"));
    Click(Button("更新按钮"));
    // Editing another field writes the untouched free genre text back with no number added.
    QCOMPARE(StoredGenre(FileBytes()), std::string("Chiptune"));

    // Typed into the box: written as typed.
    QLineEdit* genreEdit = Combo("流派2组合框")->lineEdit();
    Retype(genreEdit, QStringLiteral("中文 Rock"));
    // Return in an editable combo box can insert the text as a new item; the count staying at 126
    // shows the list is unchanged.
    QTest::keyClick(genreEdit, Qt::Key_Return);
    QCOMPARE(Combo("流派2组合框")->count(), 126);
    Click(Button("更新按钮"));
    // Typed genre text is stored as its kGbk bytes with no number prefix.
    QCOMPARE(StoredGenre(FileBytes()), "\xD6\xD0\xCE\xC4 Rock");

    // Picked from the list: stored with its number.
    Combo("流派2组合框")->setFocus();
    // From no selection, Down moves to index 0.
    QTest::keyClick(Combo("流派2组合框"), Qt::Key_Down);
    QCOMPARE(Combo("流派2组合框")->currentIndex(), 0);
    QCOMPARE(Combo("流派2组合框")->currentText(), QStringLiteral("A capella"));
    Click(Button("更新按钮"));
    // Item 0 carries number 123, so it is stored with that prefix.
    QCOMPARE(StoredGenre(FileBytes()), std::string("(123)A capella"));
  }

  void PickingAGenreIsAChange() {
    Open(kAudio);
    Click(Check("ID3v1选择框"));
    QVERIFY(!editor_->Model().ChangedV1);
    // Down on the unselected ID3v1 list picks item 0 (number 123), which flags only the ID3v1 side
    // as changed.
    QTest::keyClick(Combo("流派1组合框"), Qt::Key_Down);
    QVERIFY(editor_->Model().ChangedV1);
    QVERIFY(!editor_->Model().ChangedV2);
    Click(Button("更新按钮"));
    QCOMPARE(ReadV1(FileBytes()).Genre, std::string("123"));
  }

  void TypingLimits_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    const QString x35(35, QLatin1Char('x'));
    // Sixteen of this character would need more than the 30-byte artist field at two bytes each in
    // kGbk. Fifteen fill it exactly, so no character is split.
    QTest::newRow("title 30 bytes") << "歌曲名1编辑框" << x35 << QString(30, QLatin1Char('x'));
    QTest::newRow("artist whole characters")
        << "艺术家1编辑框" << QString(16, QChar(0x4E2D)) << QString(15, QChar(0x4E2D));
    // The year field keeps 4 bytes; the fifth digit is refused.
    QTest::newRow("year 4 bytes") << "年代1编辑框"
                                  << "19999"
                                  << "1999";
    QTest::newRow("track digits and -") << "音轨1编辑框"
                                        << "1a/-9"
                                        << "1-";
    // The ID3v2 track box accepts the n/m form that the ID3v1 box refuses.
    QTest::newRow("ID3v2 track n/m") << "音轨2编辑框"
                                     << "12/15"
                                     << "12/15";
    // "100/1000" is cut to seven characters, "100/100".
    QTest::newRow("ID3v2 track 7 bytes") << "音轨2编辑框"
                                         << "100/1000"
                                         << "100/100";
    QTest::newRow("ID3v2 title unlimited") << "歌曲名2编辑框" << x35 << x35;
    QTest::newRow("comment 30 bytes") << "注释1编辑框" << x35 << QString(30, QLatin1Char('x'));
    QTest::newRow("ID3v2 comment unlimited") << "注释2编辑框" << x35 << x35;
  }
  void TypingLimits() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    Open(V2Tag(Frame23("TIT2", Latin("Song"))) + kAudio + Id3v1("Title"));
    QWidget* widget = editor_->findChild<QWidget*>(box);
    QVERIFY(widget);
    // A line edit is cleared first, so its preset text does not count against the limit.
    if (auto* line = qobject_cast<QLineEdit*>(widget)) line->clear();
    Type(widget, typed);
    auto* plain = qobject_cast<QPlainTextEdit*>(widget);
    QCOMPARE(plain ? plain->toPlainText() : static_cast<QLineEdit*>(widget)->text(), kept);
    // Typing into any of these boxes enables the update button.
    QVERIFY(Button("更新按钮")->isEnabled());
  }

  void CommentLimitFollowsTheTrack() {
    // With a track number the ID3v1 block keeps 28 bytes of comment, else 30.
    Open(kAudio + Id3v1("Title"));
    auto* comment = Find<QPlainTextEdit>("注释1编辑框");
    Type(comment, QString(35, QLatin1Char('x')));
    QCOMPARE(comment->toPlainText(), QString(30, QLatin1Char('x')));
    Type(Edit("音轨1编辑框"), QStringLiteral("3"));
    // Typing a track shrinks the existing 30-byte comment to 28, dropping its last two bytes.
    QCOMPARE(comment->toPlainText(), QString(28, QLatin1Char('x')));
    Edit("音轨1编辑框")->clear();
    Type(comment, QStringLiteral("yy"));
    // Clearing the track restores the 30-byte limit, so "yy" fits after the 28 kept bytes: 28 + 2
    // = 30.
    QCOMPARE(comment->toPlainText(), QString(28, QLatin1Char('x')) + QStringLiteral("yy"));
  }

  void ADisabledGroupStaysReadable() {
    Open(V2Tag(Frame23("TIT2", Latin("Song"))) + kAudio);
    QLineEdit* title = Edit("歌曲名2编辑框");
    Click(Check("ID3v2选择框"));
    QVERIFY(!title->isEnabled());
    const QPalette palette = title->palette();
    // These are the Disabled-group colors, the ones drawn while the group is unticked.
    const QColor text = palette.color(QPalette::Disabled, QPalette::Text);
    const QColor base = palette.color(QPalette::Disabled, QPalette::Base);
    QCOMPARE(base, QColor(0xC0, 0xC0, 0xC0));
    // Far apart in lightness, so the value can be read on the silver.
    QVERIFY2(base.lightness() - text.lightness() > 100, qPrintable(text.name()));
  }

  void UpdateReportsAFileThatCannotBeOpened() {
    Open(V2Tag(Frame23("TIT2", Latin("Song"))) + kAudio + Id3v1("Title"));
    Retype(Edit("歌曲名1编辑框"), QStringLiteral("Other"));
    Click(Check("ID3v2选择框"));
    // The file is removed after the edits, so each write the update attempts fails to open it.
    QVERIFY(QFile::remove(QString::fromStdString(dir_->Path() + name_)));
    Click(Button("更新按钮"));
    QCOMPARE(dialogs_.Messages.size(), 1);
    // The messages, and why: the file is gone.
    QCOMPARE(dialogs_.Messages[0].Text,
             QStringLiteral("ID3v1标签更新失败！\n删除ID3v2标签失败！\n文件不存在"));
    QCOMPARE(dialogs_.Messages[0].Title, kCaption);
    QCOMPARE(dialogs_.Messages[0].Icon, QMessageBox::Critical);
  }

  void OpenFailureShowsTheErrorOnly() {
    const QString path = QString::fromStdString(dir_->Path()) + QStringLiteral("没有.mp3");
    // A missing file: the editor is built on the stack, never shown, and reports only the error.
    TagEditorWindow editor(path, kGbk, dialogs_);
    QVERIFY(!editor.Loaded());
    QCOMPARE(dialogs_.Messages.size(), 1);
    QCOMPARE(dialogs_.Messages[0].Text,
             QStringLiteral("打开文件：") + path + QStringLiteral("失败！"));
    // The open error uses its own title, not kCaption.
    QCOMPARE(dialogs_.Messages[0].Title, QStringLiteral("错误"));
    QCOMPARE(dialogs_.Messages[0].Icon, QMessageBox::Critical);
  }

  void EnterPressesNoButtonAndEscClosesLikeTheCloseButton() {
    const std::string bytes = kAudio + Id3v1("Title");
    Open(bytes);
    // Enter in a box presses no button.
    QTest::keyClick(Edit("歌曲名1编辑框"), Qt::Key_Return);
    QVERIFY(editor_->isVisible());
    QVERIFY(!Check("ID3v2选择框")->isChecked());
    QCOMPARE(dialogs_.Messages.size(), 0);
    // Esc, from a box with an edit in it, closes without writing the edit.
    QTest::keyClicks(Edit("歌曲名1编辑框"), QStringLiteral("X"));
    QTest::keyClick(Edit("歌曲名1编辑框"), Qt::Key_Escape);
    QVERIFY(!editor_->isVisible());
    // Esc rejects the dialog rather than accepting it.
    QCOMPARE(editor_->result(), int(QDialog::Rejected));
    QCOMPARE(FileBytes(), bytes);
    // The file is reopened to check that the close button hides the window the same way.
    Open(bytes);
    Click(Button("关闭按钮"));
    QVERIFY(!editor_->isVisible());
  }

  // ---- Opening from the main window

  void MainWindowOpensTheEditorForMp3RowsOnly() {
    TempDir home;
    AppState state;
    // The config and last-directory files go in their own temporary directory, apart from the MP3
    // files in dir_.
    state.ConfigPath = home.Path() + "config.ini";
    state.LastDirPath = home.Path() + "dir.txt";
    MainWindow window(state, dialogs_);
    window.show();
    const std::string mp3 = dir_->Write("b.MP3", V2Tag(Frame23("TIT2", Latin("Song"))) + kAudio);
    // The fake file picker returns these two paths on the next AddFiles call.
    dialogs_.NextFiles = {QString::fromStdString(dir_->Write("a.txt", "text")),
                          QString::fromStdString(mp3)};
    window.AddFiles();
    auto* list = window.findChild<QTableView*>(QStringLiteral("显示超级列表框"));
    QCOMPARE(list->model()->rowCount(), 2);
    QAction* item = window.MenuAction(QStringLiteral("MP3标签信息菜单"));

    // With no row selected, the menu item is disabled.
    window.PrepareListMenu();
    QVERIFY(!item->isEnabled());

    // Not an MP3: the menu item says so, a double click does nothing.
    list->selectRow(0);
    window.PrepareListMenu();
    QVERIFY(item->isEnabled());
    item->trigger();
    QCOMPARE(dialogs_.Messages.size(), 1);
    QCOMPARE(dialogs_.Messages[0].Text, QStringLiteral("抱歉，该文件不是MP3文件！"));
    QCOMPARE(dialogs_.Messages[0].Title, kCaption);
    QCOMPARE(dialogs_.Messages[0].Icon, QMessageBox::Warning);
    QSignalSpy doubleClicks(list, &QAbstractItemView::doubleClicked);
    DoubleClick(list, 0);
    QCOMPARE(doubleClicks.size(), 1);
    QCOMPARE(dialogs_.Messages.size(), 1);
    // The double click on the non-MP3 row adds no message. The single picker call is the one
    // AddFiles made.
    QCOMPARE(dialogs_.OpenFilesCalls, 1);

    // An MP3 row (upper-case extension) opens the editor on its full path, from the
    // menu and from a double click.
    QStringList opened;
    // The editor runs modal, so trigger() and the double click block until it closes. A zero-time
    // timer fires inside that modal loop, records the path shown and clicks the close button.
    auto closeEditor = [&] {
      if (auto* editor = qobject_cast<TagEditorWindow*>(QApplication::activeModalWidget())) {
        opened << editor->findChild<QLineEdit*>(QStringLiteral("MP3文件名编辑框"))->text();
        editor->findChild<QPushButton*>(QStringLiteral("关闭按钮"))->click();
      }
    };
    list->selectRow(1);
    // A timer is armed before each opening, so each fires once that editor is running.
    QTimer::singleShot(0, this, closeEditor);
    item->trigger();
    QTimer::singleShot(0, this, closeEditor);
    DoubleClick(list, 1);
    QCOMPARE(doubleClicks.size(), 2);
    // Both routes open the editor on the full path, even with the upper-case extension, and show
    // no further message.
    QCOMPARE(opened, QStringList({QString::fromStdString(mp3), QString::fromStdString(mp3)}));
    QCOMPARE(dialogs_.Messages.size(), 1);
  }
};

QTEST_MAIN(TagEditorWindowTest)
#include "tag_editor_window_test.moc"
