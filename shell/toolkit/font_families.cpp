/*
 * Checks whether a font family is installed by asking fontconfig to list the fonts that match a
 * pattern with only the family set.
 */
#include "shell/toolkit/font_families.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace mivvo {

bool font_family_installed(const QString& family) {
    const QByteArray name = family.toUtf8();
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(),
                                                                          FcPatternDestroy);
    const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_FAMILY, nullptr), FcObjectSetDestroy);
    // A failed allocation or a rejected family string counts as not installed.
    if (!pattern || !objects ||
        !FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData())))
        return false;
    const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(
        FcFontList(nullptr, pattern.get(), objects.get()), FcFontSetDestroy);
    // The object set requests only the family field; any listed font counts as a match.
    return fonts && fonts->nfont > 0;
}

}  // namespace mivvo
