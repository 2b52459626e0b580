#pragma once

#include <QByteArrayView>
#include <QString>
#include <string>
#include <string_view>

#include "core/gbk_codec.h"

namespace mivvo {

// GBK bytes of the chat core to and from the text Qt shows.
inline QString from_gbk(std::string_view gbk) { return QString::fromStdString(gbk_to_utf8(gbk)); }
inline std::string to_gbk(const QString& text) { return utf8_to_gbk(text.toStdString()); }
// The transcript file's bytes, as the transcript view reads them.
inline QString from_gbk_bytes(QByteArrayView gbk) {
    return from_gbk(std::string_view(gbk.data(), static_cast<std::size_t>(gbk.size())));
}

// The sources' own UTF-8 texts as Qt text.
inline QString from_utf8(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace mivvo
