/*
 * Turns what one reply left on a HostileLink into an Outcome value that tests compare whole, and
 * that gtest prints byte by byte on failure. A test saves the transcript before the reply and
 * passes it to outcome_of afterwards, which takes as prepended whatever now stands in front of
 * that saved text.
 */
#pragma once

#include <ostream>
#include <string>

#include "tests/hostile/hostile_link.h"

namespace mivvo::testing {

// What a reply left behind, as the user would see it.
struct Outcome {
    std::string pairing_state;
    std::string stranger_id;
    std::string status_text;
    std::string online_count_text;
    // The bytes put in front of the transcript; "" for none.
    std::string prepended;

    bool operator==(const Outcome&) const = default;
};

inline Outcome outcome_of(HostileLink& link, const std::string& transcript_before) {
    const std::string now = link.transcript();
    // This text stays when the transcript no longer ends with the saved one, so rewritten history
    // never matches an expected prepend. Example: with "ab" saved and "xab" now, the tail matches
    // from offset 1, so prepended is "x".
    std::string prepended = "(the transcript was rewritten)";
    if (now.size() >= transcript_before.size() &&
        now.compare(now.size() - transcript_before.size(), std::string::npos, transcript_before) == 0)
        prepended = now.substr(0, now.size() - transcript_before.size());
    return {pairing_state(link.core(), link.view()), link.core().link.stranger_id, link.view().status_text,
            link.view().online_count, prepended};
}

// Bytes shown printable, everything else as \xNN.
inline void print_bytes(const std::string& bytes, std::ostream* out) {
    static const char hex[] = "0123456789ABCDEF";
    *out << '"';
    for (const unsigned char c : bytes) {
        // A backslash is escaped too, so a real \x5C is never read as an escape. Byte 0xC4 prints
        // as \xC4, from hex[12] and hex[4].
        if (c >= 0x20 && c < 0x7F && c != '\\')
            *out << c;
        else
            *out << "\\x" << hex[c >> 4] << hex[c & 15];
    }
    *out << '"';
}

inline void PrintTo(const Outcome& o, std::ostream* out) {
    *out << "{" << o.pairing_state << ", stranger_id ";
    print_bytes(o.stranger_id, out);
    *out << ", status ";
    print_bytes(o.status_text, out);
    *out << ", count ";
    print_bytes(o.online_count_text, out);
    *out << ", prepended ";
    print_bytes(o.prepended, out);
    *out << "}";
}

}  // namespace mivvo::testing
