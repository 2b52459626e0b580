#pragma once

#include <QString>

namespace mivvo {

// Whether a font installed on this system has the family under one of its
// names, a localized one included, case aside: whether Qt's font matching
// finds it by name without a fallback search. Asks fontconfig, which Qt
// reads its fonts from, for the family alone: a small fraction of the cost
// of resolving it through fontconfig's substitution rules.
bool font_family_installed(const QString& family);

}  // namespace mivvo
