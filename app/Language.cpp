/*
 * Swaps the application's translators: the old ones are removed first, then one is loaded, either
 * the program's English or Qt's Chinese.
 */
#include "app/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace fadrix::app {

namespace {

std::unique_ptr<QTranslator> GProgram, GQt;

// Qt keeps only a pointer, so the translator is deregistered before it is destroyed.
void Remove(std::unique_ptr<QTranslator>& translator) {
  if (translator) QCoreApplication::removeTranslator(translator.get());
  translator.reset();
}

void Install(std::unique_ptr<QTranslator>& slot, const QString& name, const QString& folder) {
  auto translator = std::make_unique<QTranslator>();
  // A failed load leaves the slot empty and the source texts showing.
  if (!translator->load(name, folder)) return;
  QCoreApplication::installTranslator(translator.get());
  slot = std::move(translator);
}

}  // namespace

void InstallLanguage(TLanguage language) {
  Remove(GProgram);
  Remove(GQt);
  if (language == TLanguage::lgEnglish) {
    Install(GProgram, QStringLiteral("fadrix_en"), QStringLiteral(":/i18n"));
  } else {
    Install(GQt, QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  }
}

}  // namespace fadrix::app
