/*
 * Finds a compiled-in picture by name with a linear scan and wraps its pixels in place as a
 * QImage.
 */
#include "shell/resources.h"

#include "shell/embedded_picture.h"

namespace mivvo {

RowPicture resource_picture(std::string_view name) {
    for (const EmbeddedPicture& p : k_embedded_pictures) {
        if (p.name != name) continue;
        QImage rows(reinterpret_cast<const uchar*>(p.pixels), p.width, p.rows, p.bytes_per_line,
                    QImage::Format(p.format));
        // Entries with sources pass them on.
        return p.sources.empty() ? RowPicture(std::move(rows)) : RowPicture(std::move(rows), p.sources);
    }
    return {};
}

}  // namespace mivvo
