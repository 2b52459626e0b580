#pragma once

#include <filesystem>
#include <ostream>

#include "core/settings.h"

namespace mivvo {

// The defaults, overridden by the [Settings] group of an INI file whose keys
// are named as the fields. A missing file or key keeps the default; a value
// that is refused, an unknown key and a file that cannot be read are each
// reported on `errors` with the file, the key and the value, and the default
// stays. Values are taken as GBK texts, like every text of the chat core.
Settings read_settings_file(const std::filesystem::path& file, std::ostream& errors);

}  // namespace mivvo
