/*
 * Checks resource_picture, which hands out pictures compiled into the program by name. Each known
 * picture must have its recorded size and pixel hash and must equal what read_picture_file decodes
 * from the assets folder. Repeated lookups must share one block of pixel memory, and names outside
 * the list must give a null picture. The recorded hashes pin the pixels apart from the files, so a
 * change in the compiled data or in the decoder is caught.
 */
#include "shell/resources.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

#include "shell/toolkit/picture_reader.h"
#include "tests/shell/qt_printers.h"

namespace mivvo::testing {
namespace {

// SHA-256 of the rows, top to bottom, each pixel as 32-bit ARGB in memory
// order.
QByteArray pixel_hash(const QImage& picture) {
    // Converting first makes the hash depend on the pixel values, not on the format the picture is
    // stored in.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Only width * 4 bytes of each scan line go into the hash, so the result rests on the pixels
    // alone.
    for (int y = 0; y < argb.height(); ++y)
        hash.addData(QByteArrayView(argb.constScanLine(y), argb.width() * 4));
    return hash.result().toHex();
}

// The pictures compiled into the program are pixel for pixel what the
// program showed when it still decoded the picture files at start-up: the
// hashes were taken from that decoding. The window's outline is cut from the
// background's magenta corners, so those count as much as the face.
TEST(ResourcePicture, EveryPictureKeepsThePixelsItsFileDecodedTo) {
    // One expectation per picture: the name resource_picture looks up, the size, and the hex
    // digest pixel_hash must return.
    struct Case {
        const char* name;
        QSize size;
        const char* sha256;
    };
    // clang-format off
    const Case cases[] = {
        {"art/background.bmp", {688, 588}, "5b30c259c668172a420d5bb01273516dd78b3a4805364caff1bb0f23e8244b11"},
        {"art/bold_1.gif", {22, 18}, "3990e1c3f8cda973b9cc4ca5df1d4d66e9bbef235c5636e00a78a7e1bbe1e72e"},
        {"art/bold_2.gif", {22, 18}, "f0ef1ea15a4fcf347c7f6670efd9397af742accd396c54e72075704c000a0d7d"},
        {"art/bold_3.gif", {22, 18}, "ce715060447f904844bd149fd425a08bdd237d303e9f68095c6ddb402d54effd"},
        {"art/count_label.gif", {93, 38}, "96692cf431d128c26ad76582ce51e77fcae9d8b36dfa6e06528a94d007aa909f"},
        {"art/emoticon_list.png", {960, 24}, "aed03b3fc199dcd803f2b15129750281dfeee1603424650399c5025be376efa0"},
        {"art/emoticon_toggle_1.gif", {30, 28}, "38ed26ff11ac2d17b499aac8b72edb1254786a6ea5790fd22d07306b61ceb56a"},
        {"art/emoticon_toggle_2.gif", {30, 28}, "4f0ad106ae9758bbf5e5727d2a3acda4a5d4ce1074db1a7965e1949450418232"},
        {"art/exit_1.gif", {49, 27}, "eea2d9b0ccf2796d008b45adaa53511597fbd6f02e23e3dd13feb453de367a2f"},
        {"art/exit_2.gif", {49, 27}, "aa3fcb42e1feb7738510ce3678ea473e9613ba18cbf77ce2246b998a03300712"},
        {"art/idle_1.gif", {32, 27}, "a9957fc7242b3be003db9336e159981e6cb482a542cffbd4b2c63a316177b790"},
        {"art/idle_2.gif", {32, 27}, "cd7b0e73bafa482920867e5d71f233f96b4936261a331ee31c508fdfd9f5b017"},
        {"art/italic_1.gif", {20, 15}, "a9a77861781717a043be468f6a9dc09d4d93db3998d67ec71e5272d0e0b642a9"},
        {"art/italic_2.gif", {20, 15}, "c5ccc1575ff5af36a18bdd3b344631f24439c1c64effbe179ea501be1471e55b"},
        {"art/italic_3.gif", {20, 15}, "564e1ebea8d674865aa0ff6c9fe69c27ed34030edf1ee7bb450193fc9fa36d37"},
        {"art/minimise_1.gif", {32, 27}, "85a9b82a2ad73588ce9193840978516fbde1446e6a25b32273810cf98b4ae525"},
        {"art/minimise_2.gif", {32, 27}, "c01b7c43683b982867158da627f15ea94d7fc744352155e20daf817407365198"},
        {"art/mivvo.ico", {64, 64}, "7adb4dd080920dcd8d1dcffd9d0a4a5256faa97500047ec6a794d24d82f3a3cd"},
        {"art/search_1.gif", {149, 32}, "9f244540debeb25fc56b7a044ef5fea6a974fe94354f1ecb9a89aa53e7c9a1a5"},
        {"art/search_2.gif", {149, 32}, "d10341cac2c40e53e6e5ce8fc16ef8005efbadea3d30f8b0e16095be24db714e"},
        {"art/send_1.gif", {129, 32}, "aab4525301fc89d73c13981e0c716b550d076399314db1608929ec6524a7e238"},
        {"art/send_2.gif", {129, 32}, "965a3f31daf95efcd1419f6fca0967b0bd7d7c1669642f8251faa7197394327d"},
        {"art/status_label.gif", {373, 37}, "2b38b2dae50f5cd9f84706ce1ada17459b47eb4ac826d1cce66479c24f1d822b"},
        {"art/toolbar.bmp", {677, 30}, "66759fda20401ab02acf9a2c7aa5d4d47a0e2f50f5135a8d762bbbb9aa3c7c8b"},
        {"art/toolbar_toggle_1.gif", {25, 24}, "9be4beb5435640cf156062f120621738267a5dac19c85d4ede6bfe178d83e71a"},
        {"art/toolbar_toggle_2.gif", {25, 24}, "d52c9d4eef407928f237d30ae9e3d6e58efe512d8d350cf0f8cdd7da75dbcec6"},
        {"art/underline_1.gif", {19, 17}, "a95081d9376abab89cce47ddb625691c07f7a4f9151da83f8bc524b04df534af"},
        {"art/underline_2.gif", {19, 17}, "cb66d561a027ef0e2be368c855e8e42795ca206087ed9eb6607a2db28c267168"},
        {"art/underline_3.gif", {19, 17}, "9813b93cc9abb4faae307b237b087325eec4cb9fa72ef6a0b06b210679689fc8"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Tags each failure with the picture's name, so one bad entry in the long list is easy to
        // find.
        SCOPED_TRACE(c.name);
        const QImage picture = resource_picture(c.name).to_image();
        // ASSERT ends the whole test at the first wrong size, before a hash of the wrong
        // dimensions is compared.
        ASSERT_EQ(picture.size(), c.size);
        EXPECT_EQ(pixel_hash(picture), c.sha256);
        // The files in assets/ still decode to the same pixels.
        const QImage file =
            read_picture_file(QStringLiteral(MIVVO_ASSETS_FOLDER "/") + QLatin1String(c.name));
        // Both sides are converted to ARGB32, so a difference in stored format alone does not fail
        // the comparison.
        EXPECT_EQ(picture.convertToFormat(QImage::Format_ARGB32),
                  file.convertToFormat(QImage::Format_ARGB32));
    }
}

// Wrapped where they lie in the program, not decoded or copied for each use.
TEST(ResourcePicture, PicturesAreWrappedInPlace) {
    // Two separate lookups of one name. If each lookup decoded or copied the data, their pixel
    // pointers would differ.
    const QImage first = resource_picture("art/toolbar.bmp").to_image();
    const QImage second = resource_picture("art/toolbar.bmp").to_image();
    // constBits does not detach, so equal pointers mean both images wrap the same memory.
    EXPECT_EQ(first.constBits(), second.constBits());
    // The wrapped data must also start on a 4-byte boundary, a multiple of the 32-bit pixel size.
    EXPECT_EQ(reinterpret_cast<quintptr>(first.constBits()) % 4, 0u);
}

TEST(ResourcePicture, AnUnknownNameGivesANullPicture) {
    // A name must match exactly. The empty name, a name not in the list, a name carrying a Qt
    // resource prefix and a name without its art/ folder all give null.
    for (const char* name : {"", "art/none.gif", ":/art/background.bmp", "background.bmp"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(resource_picture(name).is_null());
    }
}

}  // namespace
}  // namespace mivvo::testing
