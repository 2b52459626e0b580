#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mivvo::testing {

// Reads what restrict_line_markup gave back and says whether it holds only
// the markup our chat-line template writes, and whether it kept every allowed
// tag of the line it was given up to the bound on kept tags (an escaped "<"
// must start no allowed tag while fewer were kept before it).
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
    // Where each tag stands in `shown`.
    std::vector<std::size_t> tag_offsets;
    // The elements its tags leave open at its end, closing tags ending the
    // innermost open element of their name and everything inside it.
    std::size_t left_open = 0;
};

MarkupScan scan_restricted_markup(std::string_view restricted);

// What must hold of restrict_line_markup's result for a line: only allowed
// markup; it reads as the line (as far as the length bound holds whole
// characters of it; given a paragraph in front when it begins none) followed
// by nothing but closing tags; it keeps no more tags of the line than the
// bound; and it leaves nothing open. "" when all hold, else the first that
// does not.
std::string restriction_fault(std::string_view line, std::string_view restricted);

// True when the whole text is one tag of the allowed forms.
bool is_allowed_tag_form(std::string_view tag);

}  // namespace mivvo::testing
