#pragma once

#include <QLocale>

class QTranslator;

namespace vurmalo {

// Loads the toolkit's own catalogue (Qt's "qtbase" translations, from qtCatalogueFolder()) for
// the locale and installs it in the application, so that the standard buttons of the message
// boxes ("Yes", "No", "OK") and the context menu of the text boxes are in the player's language.
// Where Qt has no catalogue for the language, its English stays, without a word. Returns the
// installed translator, owned by the application (deleting it uninstalls it), or null when there
// was none to load.
QTranslator* installQtTranslations(const QLocale& locale = QLocale::system());

}  // namespace vurmalo
