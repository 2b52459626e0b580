#include "shell/toolkit/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace mivvo {

bool load_toolkit_translation(const QLocale& locale, QObject& owner) {
    // Every text a widget of Qt shows comes from its base module; the
    // meta catalogue would load the other modules' ones too, for nothing.
    auto* translator = new QTranslator(&owner);
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

}  // namespace mivvo
