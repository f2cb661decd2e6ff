// The real dialogs, answered by a timer: what they show and what they give back.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "support/temp_dir.h"
#include "ui/dialogs.h"
#include "ui/language.h"

namespace {

// Runs answer on the dialog of type D once it is open.
template <typename D>
void WhenOpen(std::function<void(D*)> answer) {
  // The zero timeout runs once the dialog's own modal loop is spinning, so activeModalWidget is
  // the dialog just opened; qobject_cast gives null when that widget is of another type.
  QTimer::singleShot(0, [answer] {
    auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
    if (!dialog) {
      QFAIL("no dialog open");
      return;
    }
    answer(dialog);
  });
}

}  // namespace

// Each test queues its answer with WhenOpen before making the call that opens the dialog, because
// that call blocks until the dialog closes.
class DialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void FileDialogShowsDatesSizesAndTypesInChinese() {
    // main sets LC_ALL to C.UTF-8, so Chinese text in the dialog can only come from the program's
    // language and not from the environment.
    QVERIFY2(QLocale::system().language() != QLocale::Chinese, "the environment is Chinese");
    TempDir files;
    // 2000 bytes gives a known size to format; the subfolder gives a row whose type column reads
    // as a folder.
    const QString path = QString::fromStdString(files.Write("한😀中文.txt", std::string(2000, 'x')));
    const QFileInfo info(path);
    QVERIFY(QDir().mkpath(info.absolutePath() + QStringLiteral("/目录")));
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QString date;
    QString size;
    QString folderType;
    WhenOpen<QFileDialog>([&](QFileDialog* dialog) {
      auto* proxy = dialog->proxyModel();
      auto* model = proxy ? qobject_cast<QFileSystemModel*>(proxy->sourceModel()) : nullptr;
      // The model reads the directory in the background.
      if (model && QTest::qWaitFor([&] { return model->size(model->index(path)) == 2000; })) {
        const QModelIndex name = model->index(path);
        // QFileSystemModel columns are 0 name, 1 size, 2 type and 3 date modified; indexes go
        // through the proxy because the dialog's view reads the proxy.
        date = proxy->mapFromSource(name.siblingAtColumn(3)).data().toString();
        size = proxy->mapFromSource(name.siblingAtColumn(1)).data().toString();
        const QModelIndex folder = model->index(info.absolutePath() + QStringLiteral("/目录"), 2);
        folderType = proxy->mapFromSource(folder).data().toString();
      }
      // A rejected dialog makes OpenFiles return an empty list.
      dialog->reject();
    });
    QtDialogs dialogs;
    QCOMPARE(dialogs.OpenFiles(nullptr, QStringLiteral("请选择文件(可多选)："),
                               QStringLiteral("所有文件(*.*) (*)"), info.absolutePath()),
             QStringList());
    QCOMPARE(date, chinese.toString(info.lastModified(), QLocale::ShortFormat));
    // The date also has to differ from the system locale's form, so the check cannot pass by
    // chance.
    QVERIFY(date != QLocale::system().toString(info.lastModified(), QLocale::ShortFormat));
    QCOMPARE(size, chinese.formattedDataSize(2000));
    QCOMPARE(folderType, QStringLiteral("文件夹"));
  }

  // The folder dialog shows the choices it was given and returns them as the user
  // left them; a cancelled dialog leaves them as they were.
  void FolderDialogCarriesItsCheckBoxes() {
    TempDir files;
    const QString folder = QString::fromStdString(files.Path() + "相册한😀");
    QVERIFY(QDir().mkpath(folder));
    QtDialogs dialogs;
    DirectoryOptions options{false, true};
    // Both start opposite to the shown options {false, true}, so the check below passes only if
    // the callback read the boxes.
    bool shownSubfolders = true, shownFolders = false;
    WhenOpen<QFileDialog>([&](QFileDialog* dialog) {
      auto* subfolders = dialog->findChild<QCheckBox*>(QStringLiteral("包含子目录复选框"));
      auto* folders = dialog->findChild<QCheckBox*>(QStringLiteral("包含文件夹复选框"));
      // If the boxes are missing, rejecting closes the dialog and ExistingDirectory returns empty,
      // which fails the comparison.
      if (!subfolders || !folders) {
        dialog->reject();
        return;
      }
      shownSubfolders = subfolders->isChecked();
      shownFolders = folders->isChecked();
      QCOMPARE(subfolders->text(), QStringLiteral("包含子目录"));
      QCOMPARE(folders->text(), QStringLiteral("包含文件夹"));
      subfolders->setChecked(true);
      folders->setChecked(false);
      dialog->selectFile(folder);
      QMetaObject::invokeMethod(dialog, "accept");
    });
    QCOMPARE(dialogs.ExistingDirectory(nullptr, QStringLiteral("请选择一个目录"), options), folder);
    QVERIFY(!shownSubfolders && shownFolders);
    QVERIFY(options.Subfolders && !options.Folders);

    // A box changed and then cancelled must not reach options, which keep the values from the
    // accepted run.
    WhenOpen<QFileDialog>([](QFileDialog* dialog) {
      dialog->findChild<QCheckBox*>(QStringLiteral("包含文件夹复选框"))->setChecked(true);
      dialog->reject();
    });
    QCOMPARE(dialogs.ExistingDirectory(nullptr, QStringLiteral("请选择一个目录"), options),
             QString());
    QVERIFY(options.Subfolders && !options.Folders);
  }

  void FontConfirmedUnchangedKeepsTheStoredName() {
    // A face this machine does not have: the dialog shows another in its place.
    const QString stored = QStringLiteral("宋体");
    // A precondition: the machine lacks this family, so the dialog shows a substitute, yet the
    // stored name comes back.
    QVERIFY(!QFontDatabase::families().contains(stored));
    WhenOpen<QFontDialog>([](QFontDialog* dialog) { dialog->accept(); });
    QtDialogs dialogs;
    std::optional<FontChoice> chosen = dialogs.ChooseFont(nullptr, {stored, 12, true, false});
    QVERIFY(chosen);
    QCOMPARE(chosen->Family, stored);
    QCOMPARE(chosen->PointSize, 12);
  }

  void FontPickedInTheDialogIsTaken() {
    QString picked;
    WhenOpen<QFontDialog>([&](QFontDialog* dialog) {
      const QString shown = dialog->currentFont().family();
      // Takes the first family that differs from the one shown, so the result proves the pick was
      // used; on a machine with only one family, picked stays empty and the check below fails.
      for (const QString& family : QFontDatabase::families()) {
        if (family != shown) {
          picked = family;
          break;
        }
      }
      dialog->setCurrentFont(QFont(picked, 10));
      QMetaObject::invokeMethod(dialog, "accept");
    });
    QtDialogs dialogs;
    std::optional<FontChoice> chosen =
        dialogs.ChooseFont(nullptr, {QStringLiteral("宋体"), 10, false, false});
    QVERIFY(!picked.isEmpty());
    QVERIFY(chosen);
    QCOMPARE(chosen->Family, picked);
  }

  // Esc answers a question No, the answer that changes nothing, and closes a message.
  void EscAnswersNoAndClosesMessages() {
    QtDialogs dialogs;
    // The first pass presses Esc and expects false; the second clicks Yes and expects true.
    for (bool yes : {false, true}) {
      WhenOpen<QMessageBox>([yes](QMessageBox* box) {
        if (!yes) QTest::keyClick(box, Qt::Key_Escape);
        // A box that Esc left open is answered Yes, which the check then catches.
        if (box->isVisible()) box->button(QMessageBox::Yes)->click();
      });
      QCOMPARE(dialogs.Ask(nullptr, QStringLiteral("是否真的撤消上一次操作？"),
                           QStringLiteral("询问："), QMessageBox::Information),
               yes);
    }
    bool closed = false;
    WhenOpen<QMessageBox>([&closed](QMessageBox* box) {
      QTest::keyClick(box, Qt::Key_Escape);
      // Records whether Esc closed the box; if it did not, the box is accepted so that Message can
      // return.
      closed = !box->isVisible();
      if (!closed) box->accept();
    });
    dialogs.Message(nullptr, QStringLiteral("한😀"), QStringLiteral("Corvane批量修改文件名工具"),
                    QMessageBox::Information);
    QVERIFY(closed);
  }

  void CancelledFontGivesNothing() {
    WhenOpen<QFontDialog>([](QFontDialog* dialog) { dialog->reject(); });
    QtDialogs dialogs;
    QVERIFY(!dialogs.ChooseFont(nullptr, {QStringLiteral("宋体"), 10, false, false}));
  }
};

int main(int argc, char** argv) {
  // An environment in another language than the program's.
  qputenv("LC_ALL", "C.UTF-8");
  // QApplication is built after LC_ALL is set, so QLocale::system() sees that value; UseLanguage
  // then switches the program to Chinese.
  QApplication app(argc, argv);
  UseLanguage(app, text::Language::Chinese);
  DialogsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "dialogs_test.moc"
