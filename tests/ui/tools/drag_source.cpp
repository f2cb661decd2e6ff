// A drag source for trying drops by hand or with xdotool under a real window
// system: a small window that starts a drag of the files named on its command line
// when pressed, and prints what the target made of it (copy, move, link, ignore).
//
//   corvane-drag-source [--move-only] FILE...
//
// By default it offers copy and move, as file managers do.
#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <cstdio>

namespace {

const char* ActionName(Qt::DropAction action) {
  switch (action) {
    case Qt::CopyAction:
      return "copy";
    case Qt::MoveAction:
      return "move";
    case Qt::LinkAction:
      return "link";
    default:
      return "ignore";
  }
}

class DragSource : public QLabel {
 public:
  DragSource(QList<QUrl> urls, Qt::DropActions offered)
      : QLabel(QStringLiteral("drag source")), urls_(std::move(urls)), offered_(offered) {
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::Box);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setUrls(urls_);
    drag->setMimeData(mime);
    Qt::DropAction result = drag->exec(offered_, Qt::CopyAction);
    std::printf("%s\n", ActionName(result));
    std::fflush(stdout);
  }

 private:
  QList<QUrl> urls_;
  Qt::DropActions offered_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
  QList<QUrl> urls;
  for (const QString& arg : QApplication::arguments().mid(1)) {
    if (arg == QLatin1String("--move-only")) {
      offered = Qt::MoveAction;
    } else {
      urls << QUrl::fromLocalFile(arg);
    }
  }
  DragSource source(urls, offered);
  source.setWindowTitle(QStringLiteral("drag source"));
  source.resize(160, 80);
  source.show();
  return app.exec();
}
