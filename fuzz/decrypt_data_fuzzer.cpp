// decrypt_data on any bytes. It may accept only a genuine envelope: one whose
// ciphertext, sealed again by libsodium here with the key derived here, is
// exactly the bytes given. And encrypting the input, then decrypting, gives
// the input back; another password or algorithm is refused.

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/request_cipher.h"
#include "fuzz/fuzz_check.h"

namespace {

// The second password differs from the first only in its last byte, and decrypt_data must still
// refuse it.
constexpr std::string_view k_password = "QXT";
constexpr std::string_view k_other_password = "QXU";
// crypto_pwhash reads exactly crypto_pwhash_SALTBYTES (16) bytes of salt, which is this text's
// length.
constexpr std::string_view k_salt = "mivvo-request-v1";
constexpr std::size_t k_header_size = 6;
constexpr std::size_t k_nonce_size = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;

using Key = std::array<unsigned char, crypto_aead_xchacha20poly1305_ietf_KEYBYTES>;

// Derives the key independently of the code under test, with Argon2id at the interactive limits.
// If sodium_init or the derivation fails, the check aborts the run.
Key derive_key() {
    Key key{};
    const bool ok = sodium_init() >= 0 &&
                    crypto_pwhash(key.data(), key.size(), k_password.data(), k_password.size(),
                                  reinterpret_cast<const unsigned char*>(k_salt.data()),
                                  crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                                  crypto_pwhash_ALG_ARGON2ID13) == 0;
    MIVVO_FUZZ_CHECK(ok, "the key can be derived");
    return key;
}

// The envelope this plain text makes with the nonce and header of `given`.
std::string seal_like(std::string_view given, const std::string& plain) {
    // Derived once per process, since Argon2id is slow and uses much memory, and every accepted
    // input reaches this line.
    static const Key key = derive_key();
    const auto* header = reinterpret_cast<const unsigned char*>(given.data());
    std::string sealed(
        k_header_size + k_nonce_size + plain.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES, '\0');
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    // Takes the header and nonce from the input, which the caller has checked is long enough. The
    // header also serves as additional data, so a changed header byte changes the tag.
    std::copy(header, header + k_header_size + k_nonce_size, out);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        out + k_header_size + k_nonce_size, &written, reinterpret_cast<const unsigned char*>(plain.data()),
        plain.size(), header, k_header_size, nullptr, header + k_header_size, key.data());
    return sealed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    (void)mivvo::envelope_size(bytes);
    if (const auto plain = mivvo::decrypt_data(bytes, k_password, mivvo::k_request_algorithm)) {
        // Must hold before seal_like, which reads the header and nonce from the input.
        MIVVO_FUZZ_CHECK(bytes.size() >= k_header_size + k_nonce_size, "an envelope holds a nonce");
        // Sealing the recovered text again under the input's own nonce and header must give back
        // every input byte, so an accepted input with altered or trailing bytes breaks this.
        MIVVO_FUZZ_CHECK(seal_like(bytes, *plain) == bytes, "only a genuine envelope is accepted");
    }

    // The envelope is checked by its size and by decrypting it, not byte for byte.
    const std::string envelope = mivvo::encrypt_data(bytes, k_password, mivvo::k_request_algorithm);
    MIVVO_FUZZ_CHECK(envelope.size() == bytes.size() + mivvo::k_envelope_overhead,
                     "an envelope is the data plus a fixed overhead");
    const auto round_trip = mivvo::decrypt_data(envelope, k_password, mivvo::k_request_algorithm);
    MIVVO_FUZZ_CHECK(round_trip && *round_trip == bytes, "decrypting gives the data back");
    MIVVO_FUZZ_CHECK(!mivvo::decrypt_data(envelope, k_other_password, mivvo::k_request_algorithm),
                     "another password is refused");
    // Adding one gives an algorithm identifier different from the request one.
    MIVVO_FUZZ_CHECK(!mivvo::decrypt_data(envelope, k_password, mivvo::k_request_algorithm + 1),
                     "another algorithm is refused");
    return 0;
}
