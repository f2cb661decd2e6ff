// The names-list page on its own: choosing the list's file through the dialogs, the
// form it is read in, what it says of the list and of its fit to the entries, and
// files that cannot be used.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "core/name_list.h"
#include "fake_dialogs.h"
#include "support/temp_dir.h"
#include "text/encoding.h"
#include "ui/list_page.h"
#include "ui/window_helpers.h"

class ListPageTest : public QObject {
  Q_OBJECT

 private:
  FakeDialogs dialogs_;
  std::unique_ptr<TempDir> dir_;
  std::unique_ptr<ListPage> page_;

  // Warns with the name when no control has it, so a wrong name shows in the log before the null
  // is used.
  template <typename T = QWidget>
  T* Find(const char* name) {
    T* widget = page_->findChild<T*>(QString::fromUtf8(name));
    if (!widget) qWarning("no control %s", name);
    return widget;
  }
  QString Path(const std::string& name) { return QString::fromStdString(dir_->Path() + name); }
  // Chooses the file through the page's button, as a user would.
  void Choose(const std::string& name) {
    // The fake dialog answers the button's open-file call with this path.
    dialogs_.NextFiles = {Path(name)};
    QTest::mouseClick(Find<QPushButton>("名称列表选择按钮"), Qt::LeftButton);
  }
  // The summary label states the list's size, its fit to the entries, or why the file could not be
  // used.
  QString Summary() { return Find<QLabel>("名称列表统计标签")->text(); }

 private slots:
  void initTestCase() { UseProgramFont(); }

  void init() {
    // Fresh dialogs, folder and page for each test, so no list carries over.
    dialogs_ = FakeDialogs();
    dir_ = std::make_unique<TempDir>();
    page_ = std::make_unique<ListPage>(dialogs_);
    // A fixed size and a shown page, so the page lays out as it does in a window.
    page_->resize(590, 110);
    page_->show();
    QVERIFY(QTest::qWaitForWindowExposed(page_.get()));
  }

  void cleanup() { page_.reset(); }

  void startsWithoutAList() {
    QVERIFY(!page_->Input().List);
    QVERIFY(Find<QRadioButton>("每行一个名称单选框")->isChecked());
    QVERIFY(!Find<QPushButton>("名称列表重读按钮")->isEnabled());
    QCOMPARE(Summary(), QStringLiteral("尚未选择名称列表"));
    // Cancelling the dialog changes nothing.
    QSignalSpy changed(page_.get(), &ListPage::Changed);
    // NextFiles is empty, so the fake dialog returns no file, as a cancel does.
    QTest::mouseClick(Find<QPushButton>("名称列表选择按钮"), Qt::LeftButton);
    QCOMPARE(dialogs_.OpenFilesCalls, 1);
    QCOMPARE(changed.count(), 0);
    QVERIFY(!page_->Input().List);
  }

  void theChosenFileIsReadInTheFormItsNameSuggests() {
    // CRLF line ends and names in three scripts, one outside the basic plane.
    dir_->Write("names.txt", "一.txt\r\n한글.txt\r\n😀.txt\r\n");
    // The upper-case .CSV still picks the pairs form; the quoted field keeps its comma.
    dir_->Write("pairs.CSV", "a.txt,一.txt\n\"b,c.txt\",😀.txt\n");
    QSignalSpy changed(page_.get(), &ListPage::Changed);

    Choose("names.txt");
    QCOMPARE(changed.count(), 1);
    core::ListRuleInput input = page_->Input();
    QVERIFY(input.List);
    QCOMPARE(input.List->Form(), core::ListForm::Lines);
    QCOMPARE(input.List->Size(), std::size_t{3});
    QCOMPARE(QString::fromStdString(text::ToUtf8Lossy(input.List->Names()[1].Name)),
             QStringLiteral("한글.txt"));
    QCOMPARE(input.Path, text::Literal(dir_->Path() + "names.txt"));
    QCOMPARE(Find<QLineEdit>("名称列表路径编辑框")->text(), Path("names.txt"));
    QCOMPARE(Summary(), QStringLiteral("共 3 个名称"));
    QVERIFY(Find<QPushButton>("名称列表重读按钮")->isEnabled());

    Choose("pairs.CSV");
    QCOMPARE(changed.count(), 2);
    // Choosing a CSV file also switches the form radio to pairs.
    QVERIFY(Find<QRadioButton>("CSV名称对单选框")->isChecked());
    QCOMPARE(page_->Input().List->Form(), core::ListForm::Pairs);
    QVERIFY(page_->Input().List->Find("b,c.txt"));
    QCOMPARE(Summary(), QStringLiteral("共 2 个名称"));
    // The dialog opens where the last list was.
    Choose("pairs.CSV");
    // LastStartDirectory has no trailing slash, while the folder's path has one.
    QCOMPARE(dialogs_.LastStartDirectory + "/", QString::fromStdString(dir_->Path()));
  }

  void changingTheFormReadsTheFileAgain() {
    dir_->Write("names.txt", "a.txt,甲.txt\nb.txt,乙.txt\nc.txt\n");
    Choose("names.txt");
    QCOMPARE(page_->Input().List->Size(), std::size_t{3});
    QSignalSpy changed(page_.get(), &ListPage::Changed);
    // Clicked at (6, 6), on the radio's indicator.
    QTest::mouseClick(Find<QRadioButton>("CSV名称对单选框"), Qt::LeftButton, {}, QPoint(6, 6));
    // Changing the form rereads the same file: three lines make two pairs, and the line c.txt,
    // with no comma, is no pair.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(page_->Input().List->Form(), core::ListForm::Pairs);
    QCOMPARE(page_->Input().List->Size(), std::size_t{2});
    QCOMPARE(Summary(), QStringLiteral("共 2 个名称"));

    // The list is what the file held when read: an edit counts once read again.
    dir_->Write("names.txt", "a.txt,甲.txt\n");
    QCOMPARE(page_->Input().List->Size(), std::size_t{2});
    // Only the reread button picks up the edit, going from two pairs to one.
    QTest::mouseClick(Find<QPushButton>("名称列表重读按钮"), Qt::LeftButton);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(page_->Input().List->Size(), std::size_t{1});
  }

  void theFitToTheEntriesIsShown() {
    dir_->Write("names.txt", "一.txt\n二.txt\n셋.txt\n😀.txt\n");
    Choose("names.txt");
    core::EntryTable entries;
    entries.Append(entries.InternDirectory("/p/"), {"a.txt", "b.txt"});
    page_->ShowFit(entries);
    // Names pair with entries in order, so names three and four are the extra ones.
    QCOMPARE(Summary(), QStringLiteral("共 4 个名称，多出 2 个"));
    auto* report = Find<QLabel>("名称列表报告标签");
    // The label shows the first problem line; the tooltip holds all of them.
    QVERIFY2(report->text().startsWith(QStringLiteral("第 3 行：多出的名称 셋.txt")),
             qPrintable(report->text()));
    QCOMPARE(report->toolTip(),
             QStringLiteral("第 3 行：多出的名称 셋.txt\n第 4 行：多出的名称 😀.txt"));

    // Five entries against four names leave one file without a new name, and the report is
    // cleared.
    entries.Append(0, {"c.txt", "d.txt", "e.txt"});
    page_->ShowFit(entries);
    QCOMPARE(Summary(), QStringLiteral("共 4 个名称，1 个文件没有新名称"));
    QCOMPARE(report->text(), QString());
    QCOMPARE(report->toolTip(), QString());
  }

  void aFileThatCannotBeUsedIsSaidAndLeavesNoList() {
    dir_->Write("good.txt", "a.txt\n");
    dir_->Write("binary.txt", std::string("\x80\xFF\x80", 3));
    // A good list first, so each failure is seen to drop a list already read.
    Choose("good.txt");
    QVERIFY(page_->Input().List);
    struct Case {
      std::string name;
      QString message;
    } cases[] = {
        {"binary.txt", QStringLiteral("名称列表不是 UTF-8、UTF-16 或 GBK 文本：%1")},
        {"missing.txt", QStringLiteral("无法读取名称列表：%1")},
    };
    for (const Case& c : cases) {
      QSignalSpy changed(page_.get(), &ListPage::Changed);
      const int before = dialogs_.Messages.size();
      Choose(c.name);
      // Exactly one warning for each file that cannot be used.
      QCOMPARE(dialogs_.Messages.size(), before + 1);
      QCOMPARE(dialogs_.Messages.last().Text, c.message.arg(Path(c.name)));
      QCOMPARE(dialogs_.Messages.last().Icon, QMessageBox::Warning);
      // The failed read leaves no list at all, not the one before it.
      QVERIFY(!page_->Input().List);
      QCOMPARE(Summary(), c.message.arg(Path(c.name)));
      // The preview follows: the entries lose the names of the list before.
      QCOMPARE(changed.count(), 1);
    }
  }
};

QTEST_MAIN(ListPageTest)
#include "list_page_test.moc"
