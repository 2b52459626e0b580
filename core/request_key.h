#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace mivvo {

// The 32-byte key of the request envelope: Argon2id v1.3 (libsodium
// crypto_pwhash) over the password's bytes, salt "mivvo-request-v1",
// OPSLIMIT_INTERACTIVE and MEMLIMIT_INTERACTIVE. Deriving one takes about
// 0.15 s of CPU and 64 MiB of working memory.
using RequestKey = std::array<unsigned char, 32>;

// The key of the built-in password. That password is a public default, so
// deriving its key protects nothing; the key is a constant of the program.
extern const RequestKey k_built_in_request_key;

// The key derived now, on the caller's thread; nothing when the cipher
// library cannot be used or the memory is not there.
std::optional<RequestKey> derive_request_key(std::string_view password);

// Starts deriving the password's key on a thread of its own, so that no
// request has to wait for it later. Does nothing for the built-in password
// or a key that is known or under way.
void prepare_request_key(std::string_view password);

// The password's key, derived at most once per password and run: the
// built-in one, one derived before, or one under way, which is waited for;
// otherwise it is derived now. Safe from any thread. A derivation that
// failed is tried again at the next call.
std::optional<RequestKey> request_key(std::string_view password);

}  // namespace mivvo
