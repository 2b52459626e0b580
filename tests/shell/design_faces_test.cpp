/*
 * Checks how the face names in the window design map to the families that are actually shown. For
 * each face, shown_face must return the face itself when font_family_installed finds it, and
 * otherwise the application font's family. Text drawn with both fonts must then match pixel for
 * pixel, which shows that Qt's own matching reaches the same glyphs. Other names pass through
 * unchanged, and the window's input box and welcome block use the mapped faces.
 * font_family_installed is also checked against the second family names that fontconfig lists.
 */
#include "shell/design_faces.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include "shell/gbk_text.h"
#include "shell/main_window_definition.h"
#include "shell/toolkit/font_families.h"
#include "shell/toolkit/transcript_view.h"
#include "tests/shell/window_fixture.h"

namespace mivvo::testing {
namespace {

namespace n = design_name;

// Draws a fixed mix of CJK, Latin and digits into a white image so that two fonts can be compared
// pixel for pixel. The image is 520 wide and 2 * pixels + 8 high, for example 40 rows at 16 px.
QImage drawn(QFont font, int pixels, bool bold) {
    font.setPixelSize(pixels);
    font.setBold(bold);
    QImage image(520, 2 * pixels + 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("Mivvo：你好，陌生人！abc 123"));
    return image;
}

// Collects the face combo's items from the window definition and skips empty ones, so the faces
// tested are the design's own.
QStringList design_faces() {
    QStringList faces;
    for (const ControlDefinition& control : main_window_definition().controls)
        if (control.name == n::face_combo)
            for (const std::string_view item : control.items)
                if (!item.empty()) faces << from_utf8(item);
    return faces;
}

// Each of the design's faces shows the glyphs Qt's own search gives it.
TEST(DesignFaces, EachFaceLooksAsQtWouldShowIt) {
    // Six non-empty faces are expected; any empty item in the combo has already been left out by
    // design_faces.
    ASSERT_EQ(design_faces().size(), 6);
    for (const QString& face : design_faces()) {
        SCOPED_TRACE(face.toStdString());
        const QString shown = shown_face(face);
        // A face that is not installed must map to the family of the application font.
        EXPECT_EQ(shown, font_family_installed(face) ? face : QApplication::font().family());
        // Several sizes and both weights guard against a match that holds at only one size or
        // weight.
        for (const int pixels : {12, 16, 37})
            for (const bool bold : {false, true})
                EXPECT_EQ(drawn(QFont(shown), pixels, bold), drawn(QFont(face), pixels, bold))
                    << pixels << " px, bold " << bold;
    }
}

TEST(DesignFaces, OtherFamiliesAreShownAsTheyAre) {
    // The list includes the empty name and a name with a trailing blank, which must come back with
    // the blank still there.
    for (const char* family : {"", "Arial", "SimSun", "宋体 ", "DejaVu Sans"}) {
        SCOPED_TRACE(family);
        EXPECT_EQ(shown_face(QString::fromUtf8(family)), QString::fromUtf8(family));
    }
}

class DesignFacesInTheWindow : public WindowFixture {};

TEST_F(DesignFacesInTheWindow, TheInputBoxAndTheWelcomeBlockUseTheShownFaces) {
    start();
    EXPECT_EQ(control<QPlainTextEdit>(n::input_box).font().family(), shown_face(QStringLiteral("宋体")));
    const QTextDocument& document = *control<TranscriptView>(n::transcript_view).document();
    const QTextBlock welcome = document.firstBlock();
    ASSERT_TRUE(welcome.isValid());
    // The first fragment of the first block carries the welcome text's character format; value(0)
    // gives its first family, or an empty string if none is set.
    EXPECT_EQ(welcome.begin().fragment().charFormat().fontFamilies().toStringList().value(0),
              shown_face(QStringLiteral("黑体")));
}

// A name that only a localized family name of a font carries counts, as it
// does for Qt's font matching.
TEST(FontFamilies, KnowsAFontByAnyOfItsNames) {
    // QFontInfo gives the family the application font really resolves to, so it must count as
    // installed; the upper-case check shows that the lookup ignores case.
    const QString installed = QFontInfo(QApplication::font()).family();
    EXPECT_TRUE(font_family_installed(installed)) << installed.toStdString();
    EXPECT_TRUE(font_family_installed(installed.toUpper()));
    EXPECT_FALSE(font_family_installed(QStringLiteral("No Such Family 7F3A")));
    EXPECT_FALSE(font_family_installed(QString()));

    // Lists all installed fonts with only their family names, to find one that has a second family
    // name at index 1.
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcPattern* any = FcPatternCreate();
    FcFontSet* fonts = FcFontList(nullptr, any, objects);
    QString second_name;
    for (int i = 0; fonts && i < fonts->nfont && second_name.isEmpty(); ++i) {
        FcChar8* name = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 1, &name) == FcResultMatch)
            second_name = QString::fromUtf8(reinterpret_cast<const char*>(name));
    }
    // The font set, pattern and object set all belong to the caller and are freed here, once the
    // name has been copied into a QString.
    FcFontSetDestroy(fonts);
    FcPatternDestroy(any);
    FcObjectSetDestroy(objects);
    // The test is skipped rather than failed on systems where no font has a second family name.
    if (second_name.isEmpty()) GTEST_SKIP() << "no installed font has a second family name";
    EXPECT_TRUE(font_family_installed(second_name)) << second_name.toStdString();
}

}  // namespace
}  // namespace mivvo::testing
