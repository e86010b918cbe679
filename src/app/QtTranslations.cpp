#include "app/QtTranslations.h"

#include "app/QtCatalogueFolder.h"

#include <QCoreApplication>
#include <QTranslator>

#include <memory>

namespace vurmalo {

QTranslator* installQtTranslations(const QLocale& locale) {
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    // Tries the locale's languages in the order the player prefers them (LANGUAGE, then LANG),
    // each from the most specific name to the bare language: qtbase_hu_HU.qm, then qtbase_hu.qm.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          qtCatalogueFolder())) {
        return nullptr;
    }
    QCoreApplication::installTranslator(translator.get());
    return translator.release();
}

}  // namespace vurmalo
