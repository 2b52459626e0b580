#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mivvo {

// Request envelope, algorithm 1 (the only one):
//
//   offset  size  content
//   0       2     "M1" (4D 31)
//   2       4     L, big-endian: the number of bytes that follow
//   6       24    random nonce
//   30      n+16  XChaCha20-Poly1305-IETF ciphertext of the n request bytes,
//                 with the 6 header bytes as additional data
//
// L = 24 + n + 16. The key is the password's request key (request_key.h):
// 32 bytes of Argon2id v1.3 (libsodium crypto_pwhash) over the password's
// bytes, salt "mivvo-request-v1", OPSLIMIT_INTERACTIVE and
// MEMLIMIT_INTERACTIVE.

inline constexpr int k_request_algorithm = 1;
inline constexpr std::size_t k_envelope_header_size = 6;
inline constexpr std::size_t k_envelope_overhead = k_envelope_header_size + 24 + 16;

// The wire bytes for the data; empty for any algorithm but 1, or when the
// cipher library cannot be used. Waits for the password's key when it is
// still being derived.
std::string encrypt_data(std::string_view data, std::string_view password, int algorithm);

// The request bytes of one whole envelope, or nothing when it is malformed,
// truncated, over-long, forged, or made with another password or algorithm.
std::optional<std::string> decrypt_data(std::string_view envelope, std::string_view password, int algorithm);

// For a stream of envelopes: the length of the envelope that starts the
// buffer, once its header is there. Gives nothing while fewer than 6 bytes
// are buffered, and 0 when the header is not an envelope header.
std::optional<std::size_t> envelope_size(std::string_view buffered);

}  // namespace mivvo
