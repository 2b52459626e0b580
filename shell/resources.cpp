#include "shell/resources.h"

#include <QFile>

#include "shell/gbk_text.h"

namespace mivvo {

QByteArray resource_bytes(std::string_view name) {
    QFile file(from_utf8(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace mivvo
