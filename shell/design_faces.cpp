/*
 * Maps a family named by the window design to one this system shows. The table of design faces is
 * built once from the face combo's non-empty items. Each entry is decided on its first lookup and
 * reused after that.
 */
#include "shell/design_faces.h"

#include <QApplication>
#include <QFont>
#include <QHash>

#include "shell/gbk_text.h"
#include "shell/main_window_definition.h"
#include "shell/toolkit/font_families.h"

namespace mivvo {

QString shown_face(const QString& family) {
    // The GUI thread's alone, like every font.
    static QHash<QString, QString> decided = [] {
        QHash<QString, QString> faces;
        for (const ControlDefinition& control : main_window_definition().controls)
            if (control.name == design_name::face_combo)
                for (const std::string_view item : control.items)
                    if (!item.empty()) faces.insert(from_utf8(item), QString());
        return faces;
    }();
    const auto found = decided.find(family);
    if (found == decided.end()) return family;
    // An empty value means the face has not been decided yet.
    if (found->isEmpty()) *found = font_family_installed(family) ? family : QApplication::font().family();
    return *found;
}

}  // namespace mivvo
