#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace velmora {

// Makes the program, and Qt's own dialogs and buttons, speak the first of `languages` (in the
// user's order of preference, as QLocale::uiLanguages() gives them) that the program has a
// translation for. English, the language the texts are written in, needs none: a preference for
// it, or for no language at all (the C locale), stops the search. The translators belong to
// `app`. Returns the name of the translation installed ("de"), empty for English.
QString installProgramLanguage(QCoreApplication &app, const QStringList &languages);

// The same for the user's own languages; none in the C locale.
QString installProgramLanguage(QCoreApplication &app);

} // namespace velmora
