/*
 * Checks the request envelope that encrypt_data writes and that decrypt_data and envelope_size
 * read, against an independent libsodium rebuild. The envelope is a 6-byte header of "M1" plus a
 * 4-byte big-endian length of nonce, data and tag. Then comes a random 24-byte nonce and the
 * XChaCha20-Poly1305 ciphertext, sealed with the header as additional data under an Argon2id key
 * derived from the password. documented_key, open_as_documented and seal_as_documented rebuild
 * each step without the client's code, so any layout change shows up as a mismatch. Further tests
 * cover key preparation on another thread, concurrent callers, flipped bits, malformed envelopes
 * and the single accepted algorithm number.
 */
#include "core/request_cipher.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <array>
#include <climits>
#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/request_key.h"
#include "core/settings.h"
#include "core/wire_protocol.h"

namespace mivvo {
namespace {

// Must equal k_default_request_password, as a later test asserts, so documented_key() is the
// built-in key.
constexpr std::string_view password = "QXT";
// Sizes of libsodium's XChaCha20-Poly1305 IETF nonce and authentication tag.
constexpr std::size_t nonce_size = 24;
constexpr std::size_t tag_size = 16;

// Views the string's bytes through libsodium's unsigned char interface without copying them.
const unsigned char* bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// The key as the README tells a server to derive it, computed here without
// the client's code.
std::array<unsigned char, 32> documented_key(std::string_view pass) {
    std::array<unsigned char, 32> k{};
    constexpr std::string_view salt = "mivvo-request-v1";
    // crypto_pwhash needs sodium_init to have returned 0 or 1 (already initialised) first.
    EXPECT_GE(sodium_init(), 0);
    // Argon2id with libsodium's interactive limits; the salt constant is exactly 16 bytes, the
    // length crypto_pwhash reads.
    EXPECT_EQ(crypto_pwhash(k.data(), k.size(), pass.data(), pass.size(), bytes(salt),
                            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                            crypto_pwhash_ALG_ARGON2ID13),
              0);
    return k;
}

const std::array<unsigned char, 32>& documented_key() {
    // The function-local static derives the key once per process, even when first reached from
    // several threads, so tests pay the interactive cost only once.
    static const auto key = documented_key(password);
    return key;
}

// Opens an envelope the way the README describes, with the header as
// additional data.
std::optional<std::string> open_as_documented(std::string_view envelope,
                                              const std::array<unsigned char, 32>& key = documented_key()) {
    // The smallest envelope is 6 + 24 + 16 = 46 bytes, for empty data. The check keeps
    // sealed.size() - tag_size from wrapping below zero.
    if (envelope.size() < 6 + nonce_size + tag_size) return std::nullopt;
    // The header is not inspected here; it only enters as additional data, so any change to it
    // fails authentication.
    const std::string_view header = envelope.substr(0, 6);
    const std::string_view nonce = envelope.substr(6, nonce_size);
    const std::string_view sealed = envelope.substr(6 + nonce_size);
    std::string plain(sealed.size() - tag_size, '\0');
    unsigned long long written = 0;
    // The IETF construction has no secret nonce, hence nullptr. A nonzero result means the tag did
    // not verify.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.data()), &written,
                                                   nullptr, bytes(sealed), sealed.size(), bytes(header),
                                                   header.size(), bytes(nonce), key.data()) != 0)
        return std::nullopt;
    plain.resize(written);
    return plain;
}

// Seals data under the given header and additional data, as a server's
// peer written from the README would.
std::string seal_as_documented(std::string_view data, std::string_view header,
                               std::string_view additional_data) {
    // The header and the additional data are separate parameters, so a test can seal under a
    // header the cipher does not bind.
    std::string envelope(header);
    std::string nonce(nonce_size, '\0');
    randombytes_buf(nonce.data(), nonce.size());
    envelope += nonce;
    std::string sealed(data.size() + tag_size, '\0');
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        reinterpret_cast<unsigned char*>(sealed.data()), &written, bytes(data), data.size(),
        bytes(additional_data), additional_data.size(), nullptr, bytes(nonce), documented_key().data());
    return envelope + sealed;
}

// The length covers nonce, data and tag. For example, 70000 bytes of data give 70040 = 0x00011198,
// written high byte first as 00 01 11 98. Each char cast keeps the low 8 bits of its shift.
std::string header_for(std::size_t data_size) {
    const auto rest = static_cast<std::uint32_t>(nonce_size + data_size + tag_size);
    return std::string{'M',
                       '1',
                       static_cast<char>(rest >> 24),
                       static_cast<char>(rest >> 16),
                       static_cast<char>(rest >> 8),
                       static_cast<char>(rest)};
}

struct Payload {
    const char* name;
    std::string data;
};

// The empty and one-byte payloads are the edges. The embedded zero bytes show that nothing stops
// at '\0', and 70000 bytes need three nonzero length bytes.
std::vector<Payload> payloads() {
    return {
        {"empty", ""},
        {"one byte", "x"},
        {"search request", search_request()},
        {"zero bytes inside", std::string("a\0b\0", 4)},
        {"length needs three bytes", std::string(70000, '\xC4')},
    };
}

TEST(RequestCipher, EnvelopeHasTheDocumentedLayout) {
    for (const Payload& p : payloads()) {
        SCOPED_TRACE(p.name);
        // Both the size and the header must match exactly, and both the independent opener and
        // decrypt_data must recover the data.
        const std::string wire = encrypt_data(p.data, password, k_request_algorithm);
        ASSERT_EQ(wire.size(), 6 + nonce_size + p.data.size() + tag_size);
        EXPECT_EQ(wire.substr(0, 6), header_for(p.data.size()));
        EXPECT_EQ(open_as_documented(wire), p.data);
        EXPECT_EQ(decrypt_data(wire, password, k_request_algorithm), p.data);
    }
}

TEST(RequestCipher, LengthFieldIsBigEndian) {
    const std::string wire = encrypt_data(std::string(70000, 'a'), password, k_request_algorithm);
    // 24 + 70000 + 16 = 70040 = 0x00011198
    EXPECT_EQ(wire.substr(0, 6), std::string("M1\x00\x01\x11\x98", 6));
}

TEST(RequestCipher, OpensEnvelopesSealedFromTheDescription) {
    const std::string data = search_request();
    const std::string header = header_for(data.size());
    // A peer that binds the header is accepted; the same data sealed with empty additional data is
    // refused.
    EXPECT_EQ(decrypt_data(seal_as_documented(data, header, header), password, k_request_algorithm), data);
    // The header is bound as additional data: sealing without it is a forgery.
    EXPECT_EQ(decrypt_data(seal_as_documented(data, header, ""), password, k_request_algorithm),
              std::nullopt);
}

TEST(RequestCipher, EveryEnvelopeHasAFreshNonce) {
    const std::string a = encrypt_data("same", password, k_request_algorithm);
    const std::string b = encrypt_data("same", password, k_request_algorithm);
    // Bytes 6 to 29 are the nonce. Two 192-bit random nonces collide with negligible chance, so
    // equal bytes would mean the nonce is not fresh.
    EXPECT_NE(a.substr(6, nonce_size), b.substr(6, nonce_size));
    EXPECT_EQ(decrypt_data(b, password, k_request_algorithm), "same");
}

// The built-in password's key is a constant of the program; it must stay
// the one the README's derivation gives.
TEST(RequestCipher, TheBuiltInKeyIsTheDocumentedOne) {
    // ASSERT stops the test if the constant changes, since every following comparison relies on
    // it.
    ASSERT_EQ(password, k_default_request_password);
    // Three ways to the key — the constant, request_key and derive_request_key — must all agree
    // with the independent derivation.
    EXPECT_EQ(k_built_in_request_key, documented_key());
    EXPECT_EQ(request_key(password), documented_key());
    EXPECT_EQ(derive_request_key(password), documented_key());
}

// The header depends only on the data size, not the password. Each key opens only its own
// envelopes.
TEST(RequestCipher, AnotherPasswordSealsWithItsOwnKey) {
    const std::string wire = encrypt_data(search_request(), "ABC", k_request_algorithm);
    EXPECT_EQ(wire.substr(0, 6), header_for(search_request().size()));
    EXPECT_EQ(open_as_documented(wire, documented_key("ABC")), search_request());
    EXPECT_EQ(open_as_documented(wire), std::nullopt);
    EXPECT_EQ(decrypt_data(wire, "ABC", k_request_algorithm), search_request());
    EXPECT_EQ(decrypt_data(wire, password, k_request_algorithm), std::nullopt);
}

// The key is derived on a thread of its own while the window comes up; a
// request sent before that ends waits for the key instead of going out
// without one or deriving it a second time.
TEST(RequestCipher, ARequestSentWhileItsKeyIsDerivedGoesOutSealed) {
    // Uses a password no other test uses. The send is issued at once, before the preparation can
    // be assumed finished.
    prepare_request_key("PRE");
    const std::string wire = encrypt_data(search_request(), "PRE", k_request_algorithm);
    EXPECT_EQ(open_as_documented(wire, documented_key("PRE")), search_request());
}

// Six concurrent sends, with the key either prepared beforehand or first asked for by the senders
// themselves. Each case has its own password. Capturing c by reference holds because every future
// is read before the loop moves on.
TEST(RequestCipher, ThreadsAskingForAKeyAtOnceAllGetIt) {
    struct Case {
        const char* name;
        const char* password;
        bool prepared;
    };
    const Case cases[] = {{"prepared", "CON", true}, {"asked for first", "ASK", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.prepared) prepare_request_key(c.password);
        std::vector<std::future<std::string>> sent;
        for (int i = 0; i < 6; ++i)
            sent.push_back(std::async(std::launch::async, [&c, i] {
                return encrypt_data(std::string(1, static_cast<char>('a' + i)), c.password,
                                    k_request_algorithm);
            }));
        // Derived only after the threads start, so it runs alongside them.
        const auto key = documented_key(c.password);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(open_as_documented(sent[static_cast<std::size_t>(i)].get(), key),
                      std::string(1, static_cast<char>('a' + i)));
    }
}

// Flips each bit of the envelope alone, 8 per byte, across header, nonce, ciphertext and tag.
// ASSERT stops at the first accepted forgery, and the message names its byte and bit.
TEST(RequestCipher, RefusesEverySingleFlippedBit) {
    const std::string wire = encrypt_data(search_request(), password, k_request_algorithm);
    for (std::size_t i = 0; i < wire.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string forged = wire;
            forged[i] = static_cast<char>(forged[i] ^ (1 << bit));
            ASSERT_EQ(decrypt_data(forged, password, k_request_algorithm), std::nullopt)
                << "byte " << i << " bit " << bit;
        }
    }
}

TEST(RequestCipher, RefusesMalformedEnvelopes) {
    const std::string wire = encrypt_data(search_request(), password, k_request_algorithm);
    std::string lowered_length = wire;
    // Sets the lowest length byte to 39, one below nonce plus tag, and cuts the envelope to 6 + 39
    // bytes. The size then agrees with a length that is too short.
    lowered_length[5] = static_cast<char>(nonce_size + tag_size - 1);
    lowered_length.resize(6 + nonce_size + tag_size - 1);
    struct Case {
        const char* name;
        std::string envelope;
        std::string_view password;
    };
    const Case cases[] = {
        {"wrong password", wire, "QXU"},
        {"empty", "", password},
        {"header only", wire.substr(0, 6), password},
        {"five bytes", wire.substr(0, 5), password},
        {"truncated by one byte", wire.substr(0, wire.size() - 1), password},
        {"one byte too many", wire + '\0', password},
        {"two envelopes in one", wire + wire, password},
        {"unknown magic", "M2" + wire.substr(2), password},
        {"length below nonce and tag", lowered_length, password},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Covers wrong length in both directions, a concatenated second envelope, a changed magic
        // and a wrong password; each must yield nullopt.
        EXPECT_EQ(decrypt_data(c.envelope, c.password, k_request_algorithm), std::nullopt);
    }
}

TEST(RequestCipher, KnowsNoAlgorithmButOne) {
    const std::string wire = encrypt_data("x", password, k_request_algorithm);
    // Only k_request_algorithm is accepted. Any other number makes encrypt_data return an empty
    // string and decrypt_data return nullopt, even for a valid envelope.
    for (const int algorithm : {0, 2, -1, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(algorithm);
        EXPECT_EQ(encrypt_data("x", password, algorithm), "");
        EXPECT_EQ(decrypt_data(wire, password, algorithm), std::nullopt);
    }
}

// The result is nullopt while fewer than 6 bytes are buffered. It is 0 for a wrong or lower-case
// magic or a length below 40. Otherwise it is 6 plus the length, read from the header alone
// whatever follows it; for example, "M1" 00 00 00 28 gives 6 + 40 = 46.
TEST(EnvelopeSize, ReadsTheHeaderOfABufferedStream) {
    const std::string wire = encrypt_data("abc", password, k_request_algorithm);
    struct Case {
        const char* name;
        std::string buffered;
        std::optional<std::size_t> size;
    };
    const Case cases[] = {
        {"nothing yet", "", std::nullopt},
        {"five header bytes", wire.substr(0, 5), std::nullopt},
        {"header alone", wire.substr(0, 6), wire.size()},
        {"whole envelope and the next one", wire + wire, wire.size()},
        {"smallest envelope", std::string("M1\0\0\0\x28", 6), 46},
        {"largest length", std::string("M1\xFF\xFF\xFF\xFF", 6), std::size_t{6} + 0xFFFFFFFFu},
        {"length below nonce and tag", std::string("M1\0\0\0\x27", 6), 0},
        {"unknown magic", std::string("M2\0\0\0\x28", 6), 0},
        {"lower-case magic", std::string("m1\0\0\0\x28", 6), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(envelope_size(c.buffered), c.size);
    }
}

}  // namespace
}  // namespace mivvo
