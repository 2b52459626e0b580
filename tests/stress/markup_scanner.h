#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mivvo::testing {

// Reads what restrict_line_markup gave back and says whether it holds only
// the markup our chat-line template writes, and whether it kept every allowed
// tag of the line it was given (an escaped "<" must start no allowed tag).
// Written apart from the core's restriction code (a table of tag patterns run
// by a small backtracking matcher), so that a fault in one is not repeated in
// the other.
struct MarkupScan {
    bool ok = true;
    std::string problem;     // the first fault found, for the failure message
    std::size_t offset = 0;  // where it stands (in `shown` for an escaped tag)
    // The text a reader sees: allowed tags as they stand, the three entities
    // turned back into "<", ">" and "&". Complete only when ok.
    std::string shown;
};

MarkupScan scan_restricted_markup(std::string_view restricted);

// True when the whole text is one tag of the allowed forms.
bool is_allowed_tag_form(std::string_view tag);

}  // namespace mivvo::testing
