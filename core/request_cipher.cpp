/*
 * Seals request bytes into envelopes and opens them with libsodium's XChaCha20-Poly1305,
 * authenticating the six-byte header as additional data so its length field cannot be altered
 * unnoticed. A stream reader calls envelope_size on buffered bytes to learn how many form one
 * envelope, then hands exactly those to decrypt_data. Both directions take the key from
 * request_key, which may wait for a derivation under way.
 */
#include "core/request_cipher.h"

#include <sodium.h>

#include <array>
#include <tuple>

#include "core/request_key.h"

namespace mivvo {
namespace {

constexpr std::array<unsigned char, 2> k_magic{0x4D, 0x31};
constexpr std::size_t k_nonce_size = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t k_tag_size = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// These tie the envelope layout declared in the header to the library's nonce, tag and key sizes
// at compile time.
static_assert(k_envelope_overhead == k_envelope_header_size + k_nonce_size + k_tag_size);
static_assert(std::tuple_size_v<RequestKey> == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);

const unsigned char* bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// Needs the six header bytes; reads bytes 2 to 5 big-endian, so 00 00 00 29 gives 41, the length
// for a one-byte request (24 + 1 + 16).
std::uint32_t read_length(std::string_view header) {
    const auto* b = bytes(header);
    return (std::uint32_t{b[2]} << 24) | (std::uint32_t{b[3]} << 16) | (std::uint32_t{b[4]} << 8) |
           std::uint32_t{b[5]};
}

}  // namespace

std::string encrypt_data(std::string_view data, std::string_view password, int algorithm) {
    if (algorithm != k_request_algorithm) return {};
    const std::size_t rest = k_nonce_size + data.size() + k_tag_size;
    // The length field has 32 bits; data too long for it yields an empty string.
    if (rest > UINT32_MAX) return {};
    if (sodium_init() < 0) return {};
    const auto key = request_key(password);
    if (!key) return {};

    std::string wire(k_envelope_header_size + rest, '\0');
    auto* out = reinterpret_cast<unsigned char*>(wire.data());
    out[0] = k_magic[0];
    out[1] = k_magic[1];
    out[2] = static_cast<unsigned char>(rest >> 24);
    out[3] = static_cast<unsigned char>(rest >> 16);
    out[4] = static_cast<unsigned char>(rest >> 8);
    out[5] = static_cast<unsigned char>(rest);
    unsigned char* nonce = out + k_envelope_header_size;
    randombytes_buf(nonce, k_nonce_size);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + k_nonce_size, &written, bytes(data), data.size(), out,
                                               k_envelope_header_size, nullptr, nonce, key->data());
    return wire;
}

std::optional<std::size_t> envelope_size(std::string_view buffered) {
    if (buffered.size() < k_envelope_header_size) return std::nullopt;
    // 0 rather than nothing: these bytes can never become an envelope, whereas nothing means more
    // bytes may still complete the header.
    if (bytes(buffered)[0] != k_magic[0] || bytes(buffered)[1] != k_magic[1]) return 0;
    const std::uint32_t rest = read_length(buffered);
    if (rest < k_nonce_size + k_tag_size) return 0;
    return k_envelope_header_size + std::size_t{rest};
}

std::optional<std::string> decrypt_data(std::string_view envelope, std::string_view password, int algorithm) {
    if (algorithm != k_request_algorithm) return std::nullopt;
    const auto size = envelope_size(envelope);
    // Trailing or missing bytes are refused; only one whole envelope is opened.
    if (!size || *size == 0 || *size != envelope.size()) return std::nullopt;
    if (sodium_init() < 0) return std::nullopt;
    const auto key = request_key(password);
    if (!key) return std::nullopt;

    const std::string_view header = envelope.substr(0, k_envelope_header_size);
    const std::string_view nonce = envelope.substr(k_envelope_header_size, k_nonce_size);
    const std::string_view sealed = envelope.substr(k_envelope_header_size + k_nonce_size);
    // envelope_size already ensured at least 40 bytes after the header, so this subtraction cannot
    // wrap.
    std::string plain(sealed.size() - k_tag_size, '\0');
    unsigned long long written = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.data()), &written,
                                                   nullptr, bytes(sealed), sealed.size(), bytes(header),
                                                   header.size(), bytes(nonce), key->data()) != 0)
        return std::nullopt;
    plain.resize(static_cast<std::size_t>(written));
    return plain;
}

}  // namespace mivvo
