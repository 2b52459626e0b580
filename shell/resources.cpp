#include "shell/resources.h"

#include "shell/embedded_picture.h"

namespace mivvo {

QImage resource_picture(std::string_view name) {
    for (const EmbeddedPicture& p : k_embedded_pictures)
        if (p.name == name)
            return QImage(reinterpret_cast<const uchar*>(p.pixels), p.width, p.height, p.bytes_per_line,
                          QImage::Format(p.format));
    return {};
}

}  // namespace mivvo
