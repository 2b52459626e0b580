#pragma once

#include <QString>

namespace mivvo {

// The family the window shows for a face it names. The design's faces (the
// face combo's items, among them the input box's and the welcome block's)
// are Windows faces that other systems seldom have. For one that no
// installed font carries, Qt searches every installed font, once per face
// and script, and ends where fontconfig ends for any unknown name: on the
// faces of the application's own font, as no fontconfig rule names these
// faces. Naming that font directly shows the same glyphs without the
// search. Each design face is looked up once; any other family is shown as
// it is.
QString shown_face(const QString& family);

}  // namespace mivvo
