#include "shell/settings_file.h"

#include <QSettings>
#include <QStringList>

#include "shell/gbk_text.h"

namespace mivvo {
namespace {

// The request password is a secret: a refused one is named, never shown.
std::string shown_value(const std::string& key, const QString& value) {
    if (key == "request_password") return "(hidden)";
    return '"' + value.toStdString() + '"';
}

}  // namespace

Settings read_settings_file(const std::filesystem::path& file, std::ostream& errors) {
    Settings settings;
    const QString path = QString::fromStdString(file.string());
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Settings"));
    const QStringList keys = ini.childKeys();
    if (ini.status() != QSettings::NoError) {
        errors << file.string() << ": cannot be read as an INI file; every setting keeps its default\n";
        return settings;
    }
    for (const QString& key : keys) {
        const QVariant stored = ini.value(key);
        // An unquoted value with commas reads back as a list; it meant the text.
        const QString value = stored.userType() == QMetaType::QStringList
                                  ? stored.toStringList().join(QLatin1Char(','))
                                  : stored.toString();
        const std::string name = key.toStdString();
        const std::string refused = apply_setting(settings, name, to_gbk(value));
        if (!refused.empty())
            errors << file.string() << ": [Settings] " << name << " = " << shown_value(name, value) << ": "
                   << refused << "; the default stays\n";
    }
    return settings;
}

}  // namespace mivvo
