#include "ui/chinese_locale.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void UseChineseLocale(QCoreApplication& app) {
  const QLocale chinese(QLocale::Chinese, QLocale::China);
  // Numbers and dates that Qt formats with the default locale.
  QLocale::setDefault(chinese);
  // Qt's own captions and buttons (打开, 取消, 是, 否 ...).
  auto* translator = new QTranslator(&app);
  if (translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  } else {
    delete translator;
  }
}
