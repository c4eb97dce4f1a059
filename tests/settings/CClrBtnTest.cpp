/*
 * Drives a colour button the way a user would and judges it by what it paints. The fixture shows a
 * fresh 40 by 20 button for each test; pictures are grabbed from it and single pixels compared,
 * while the colour dialog is answered by a handler set up before the click. Stored colours keep
 * red in the low byte, so 0x563412 is red 0x12, green 0x34, blue 0x56.
 */
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QImage>
#include <QTest>

#include "ModalWatcher.h"
#include "settings/CClrBtn.h"
#include "settings/ColorRef.h"

namespace {

class ColorButton : public ::testing::Test {
  protected:
    void SetUp() override {
        m_button.resize(40, 20);
        m_button.show();
    }

    QImage Picture() { return m_button.grab().toImage(); }

    QColor Swatch() {
        const QImage image = Picture();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }

    // Clicks the button and answers the colour dialog: OK with the colour, or Cancel.
    QColor ClickAndChoose(const QColor& chosen, bool ok) {
        // Filled by the handler while the dialog is open. The handler holds references to these
        // locals, so it has to run before mouseClick returns.
        QColor preset;
        OnNextModal<QColorDialog>([&](QColorDialog* dialog) {
            preset = dialog->currentColor();
            dialog->setCurrentColor(chosen);
            if (ok)
                dialog->accept();
            else
                dialog->reject();
        });
        QTest::mouseClick(&m_button, Qt::LeftButton);
        return preset;
    }

    CClrBtn m_button;
};

TEST_F(ColorButton, NeverSetShowsRed) {
    EXPECT_EQ(m_button.GetColor(), 0x0000FFu);
    EXPECT_EQ(Swatch(), QColor(255, 0, 0));
}

TEST_F(ColorButton, SwatchFollowsTheColourChosenInTheDialog) {
    m_button.SetColor(0x00FF00);
    const QColor preset = ClickAndChoose(QColor(0x12, 0x34, 0x56), true);
    EXPECT_EQ(preset, QColor(0, 255, 0));
    EXPECT_EQ(m_button.GetColor(), 0x563412u);
    EXPECT_EQ(Swatch(), QColor(0x12, 0x34, 0x56));
}

TEST_F(ColorButton, CancelledDialogChangesNothing) {
    m_button.SetColor(0xFFFFFFFF);  // a stored value the dialog cannot show exactly
    ClickAndChoose(QColor(1, 2, 3), false);
    EXPECT_EQ(m_button.GetColor(), 0xFFFFFFFFu);
    // The top byte is ignored for painting, so 0xFFFFFFFF shows as white.
    EXPECT_EQ(Swatch(), QColor(255, 255, 255));
}

TEST_F(ColorButton, SetColorRepaintsTheSwatch) {
    m_button.SetColor(0x0080FF);
    EXPECT_EQ(Swatch(), QColor(255, 128, 0));
}

TEST_F(ColorButton, PressedButtonShowsAFaceBorderRoundTheFramedSwatch) {
    m_button.SetColor(0xFF0000);
    const QColor face = m_button.palette().color(QPalette::Button);
    const QColor blue(0, 0, 255);
    QImage image = Picture();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(39, 19), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(1, 1), blue);

    // Pressing moves the black frame in by one pixel: (0, 0) turns from black to face, (1, 1) from
    // blue to black, and blue starts at (2, 2).
    m_button.setDown(true);
    image = Picture();
    EXPECT_EQ(image.pixelColor(0, 0), face);
    EXPECT_EQ(image.pixelColor(39, 19), face);
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(38, 18), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(2, 2), blue);
}

TEST(ColorRef, ConvertsBetweenStoredAndQtColours) {
    const struct {
        uint32_t stored;
        QColor color;
    } cases[] = {
        {0x0000FF, QColor(255, 0, 0)},
        {0x408000, QColor(0, 128, 64)},
        {0x0080FF, QColor(255, 128, 0)},
        {0x563412, QColor(0x12, 0x34, 0x56)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorRefToQColor(c.stored), c.color) << c.stored;
        EXPECT_EQ(QColorToColorRef(c.color), c.stored) << c.stored;
    }
    // A set top byte is dropped on the way to Qt, so this direction cannot be reversed exactly.
    EXPECT_EQ(ColorRefToQColor(0xFF0000FF), QColor(255, 0, 0));
}

}  // namespace
