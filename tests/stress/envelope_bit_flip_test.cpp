// A request envelope with any single bit flipped, or cut or lengthened by a
// byte, is refused: the header is authenticated with the ciphertext, and the
// length must match exactly.

#include <gtest/gtest.h>

#include <string>

#include "core/gbk_codec.h"
#include "core/request_cipher.h"

namespace mivvo {
namespace {

constexpr std::string_view k_password = "QXT";

class EnvelopeBitFlip : public ::testing::Test {
protected:
    // The re-search request: every field kind, 27 bytes.
    const std::string request = gbk(">寻找： #$") + "7" + gbk("#$重新寻找陌生人");
    const std::string envelope = encrypt_data(request, k_password, k_request_algorithm);
};

TEST_F(EnvelopeBitFlip, TheUntouchedEnvelopeIsAccepted) {
    ASSERT_EQ(envelope.size(), request.size() + k_envelope_overhead);
    EXPECT_EQ(decrypt_data(envelope, k_password, k_request_algorithm), request);
}

TEST_F(EnvelopeBitFlip, EverySingleBitFlipIsRefused) {
    int accepted = 0;
    for (std::size_t byte = 0; byte < envelope.size(); ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string flipped = envelope;
            flipped[byte] = static_cast<char>(flipped[byte] ^ (1 << bit));
            if (decrypt_data(flipped, k_password, k_request_algorithm).has_value()) {
                ++accepted;
                ADD_FAILURE() << "accepted with bit " << bit << " of byte " << byte << " flipped";
            }
        }
    }
    EXPECT_EQ(accepted, 0);
}

TEST_F(EnvelopeBitFlip, EveryCutAndAnAddedByteAreRefused) {
    for (std::size_t size = 0; size < envelope.size(); ++size) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(decrypt_data(envelope.substr(0, size), k_password, k_request_algorithm));
    }
    EXPECT_FALSE(decrypt_data(envelope + '\0', k_password, k_request_algorithm));
}

}  // namespace
}  // namespace mivvo
