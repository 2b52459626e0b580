#pragma once

#include <QLocale>
#include <QObject>

namespace mivvo {

// Puts Qt's own texts (the buttons of a message box, the colour dialog and
// the like) into the locale's language, from the translation that Qt keeps
// in its own folder, for as long as `owner` lives. Without that translation
// installed they stay in English; gives whether it was found.
bool load_toolkit_translation(const QLocale& locale, QObject& owner);

}  // namespace mivvo
