/*
 * Draws the three status marks with QPainter and hands them out by StatusMark. Each mark is drawn
 * once, into a function-local static, on first use.
 */
#include "ui/status_images.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Draws an antialiased disc on a transparent 16×15 pixmap, with a white tick for success or a
// white cross for failure. The half-pixel offset centres the 14-pixel circle's edge on pixel
// boundaries.
QPixmap Draw(bool success) {
  QPixmap pixmap(16, 15);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(success ? QColor(0x2e, 0x9e, 0x3b) : QColor(0xd3, 0x2f, 0x2f));
  painter.drawEllipse(QRectF(0.5, 0.5, 14, 14));
  painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  if (success) {
    QPainterPath tick;
    tick.moveTo(4, 7.5);
    tick.lineTo(6.5, 10);
    tick.lineTo(11, 5);
    painter.drawPath(tick);
  } else {
    painter.drawLine(QPointF(5, 5), QPointF(10, 10));
    painter.drawLine(QPointF(10, 5), QPointF(5, 10));
  }
  return pixmap;
}

// An amber triangle with an exclamation mark: a warning, not an outcome.
QPixmap DrawWarning() {
  QPixmap pixmap(16, 15);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0xe0, 0x8e, 0x0b));
  QPainterPath triangle;
  triangle.moveTo(8, 0.5);
  triangle.lineTo(15.5, 14.5);
  triangle.lineTo(0.5, 14.5);
  triangle.closeSubpath();
  painter.drawPath(triangle);
  painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(8, 5), QPointF(8, 9.5));
  painter.drawPoint(QPointF(8, 12.5));
  return pixmap;
}

}  // namespace

QPixmap StatusImage(StatusMark mark) {
  static const QPixmap success = Draw(true);
  static const QPixmap failure = Draw(false);
  static const QPixmap warning = DrawWarning();
  switch (mark) {
    case StatusMark::Success:
      return success;
    case StatusMark::Failure:
      return failure;
    case StatusMark::Conflict:
      return warning;
  }
  // Reached only for a value outside the enum's three enumerators, and then gives a null pixmap.
  return {};
}
