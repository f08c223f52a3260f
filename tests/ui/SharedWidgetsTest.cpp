/*
 * Checks the shared widgets and their pictures. PercentBar keeps its position inside its range and
 * shows a rounded percent; img16 holds 34 distinct, non-blank pictures at 16 and 32 pixels; every
 * ButtonPicture draws something; BottomPanel keeps a fixed height with its background under the
 * buttons; and GlowLabel grows by its margin and draws a light halo. hasInk is the shared test for
 * "drew something": any pixel that is not fully transparent.
 */
#include <QLabel>
#include <QtTest>

#include <climits>

#include "support/core/TestRegistry.h"
#include "ui/BottomPanel.h"
#include "ui/FlatButton.h"
#include "ui/GlowLabel.h"
#include "ui/Icons.h"
#include "ui/PercentBar.h"

namespace {

// Returns at the first pixel whose alpha is not zero; a fully transparent or empty image gives
// false.
bool hasInk(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) return true;
    return false;
}

}  // namespace

class SharedWidgetsTest : public QObject {
    Q_OBJECT

private slots:
    void percentText_data();
    void percentText();
    void rangeChangeClampsPosition();
    void img16HasEveryPictureAtBothSizes();
    void img16PicturesAreDistinct();
    void everyButtonPictureIsDrawn();
    void bottomPanelKeepsBackgroundBeneathButtons();
    void glowLabelPaintsHaloAroundBlackText();
};

void SharedWidgetsTest::percentText_data() {
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("shownPosition");
    QTest::addColumn<QString>("text");

    QTest::newRow("quarter of 0..100") << 0 << 100 << 25 << 25 << "25%";
    QTest::newRow("quarter of 0..4") << 0 << 4 << 1 << 1 << "25%";
    QTest::newRow("beyond maximum") << 0 << 100 << 150 << 100 << "100%";
    QTest::newRow("below minimum") << 0 << 100 << -5 << 0 << "0%";
    // 100 lies halfway through 50..150, so 50%.
    QTest::newRow("offset range") << 50 << 150 << 100 << 100 << "50%";
    QTest::newRow("one third rounds down") << 0 << 3 << 1 << 1 << "33%";
    QTest::newRow("two thirds rounds up") << 0 << 3 << 2 << 2 << "67%";
    // 1 of 8 is 12.5%, shown as 13%.
    QTest::newRow("half rounds up") << 0 << 8 << 1 << 1 << "13%";
    QTest::newRow("empty range") << 5 << 5 << 5 << 5 << "0%";
    // With minimum 10 above maximum 0, the position is clamped up to the minimum and the text
    // reads 0%.
    QTest::newRow("inverted range") << 10 << 0 << 7 << 10 << "0%";
    // The span INT_MIN..INT_MAX is wider than int can hold, yet 0 must come out as 50%.
    QTest::newRow("full int range") << INT_MIN << INT_MAX << 0 << 0 << "50%";
}

void SharedWidgetsTest::percentText() {
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, position);
    QFETCH(int, shownPosition);
    QFETCH(QString, text);

    ui::PercentBar bar;
    bar.setMinimum(minimum);
    bar.setMaximum(maximum);
    bar.setPosition(position);
    QCOMPARE(bar.position(), shownPosition);
    QCOMPARE(bar.text(), text);
}

void SharedWidgetsTest::rangeChangeClampsPosition() {
    ui::PercentBar bar;
    bar.setPosition(80);
    // Lowering the maximum below 80 pulls the position down to 50, which is the whole range, so
    // 100%.
    bar.setMaximum(50);
    QCOMPARE(bar.position(), 50);
    QCOMPARE(bar.text(), QStringLiteral("100%"));

    bar.setMinimum(60);  // now an empty range
    QCOMPARE(bar.position(), 60);
    QCOMPARE(bar.text(), QStringLiteral("0%"));

    // Widening the range again does not bring back the earlier 80: the position stays at the
    // minimum, 60.
    bar.setMaximum(160);
    QCOMPARE(bar.position(), 60);
    QCOMPARE(bar.text(), QStringLiteral("0%"));
}

void SharedWidgetsTest::img16HasEveryPictureAtBothSizes() {
    const QList<QIcon>& icons = ui::img16();
    QCOMPARE(icons.size(), 34);
    for (int i = 0; i < icons.size(); ++i) {
        const QIcon& icon = icons.at(i);
        QVERIFY2(!icon.isNull(), qPrintable(QString::number(i)));
        const QList<QSize> sizes = icon.availableSizes();
        QVERIFY2(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(32, 32)), qPrintable(QString::number(i)));
        for (int px : {16, 32}) {
            const QPixmap pm = icon.pixmap(QSize(px, px));
            QCOMPARE(pm.size(), QSize(px, px));
            QVERIFY2(hasInk(pm.toImage()), qPrintable(QStringLiteral("picture %1 at %2 px is blank").arg(i).arg(px)));
        }
    }
    // Only indexes 0..33 give a picture; one index past either end gives a null icon.
    QVERIFY(ui::img16Icon(-1).isNull());
    QVERIFY(ui::img16Icon(34).isNull());
    QCOMPARE(ui::img16Icon(14).pixmap(16).toImage(), icons.at(14).pixmap(16).toImage());
}

// Covers the ten folder colours (the tree stores the index as the colour)
// and catches two menu entries sharing a picture by mistake.
void SharedWidgetsTest::img16PicturesAreDistinct() {
    QList<QImage> images;
    for (const QIcon& icon : ui::img16()) images.append(icon.pixmap(16).toImage());
    for (int a = 0; a < images.size(); ++a)
        for (int b = a + 1; b < images.size(); ++b)
            QVERIFY2(images.at(a) != images.at(b),
                     qPrintable(QStringLiteral("pictures %1 and %2 are equal").arg(a).arg(b)));

    // Indexes 0 to 9 give ten different colours, and index 10 gives an invalid QColor.
    for (int a = 0; a < 10; ++a)
        for (int b = a + 1; b < 10; ++b) QVERIFY(ui::folderColour(a) != ui::folderColour(b));
    QVERIFY(!ui::folderColour(10).isValid());
}

void SharedWidgetsTest::everyButtonPictureIsDrawn() {
    // Casts every integer from 0 up to Generate, so each ButtonPicture value in that span is
    // drawn.
    for (int i = 0; i <= static_cast<int>(ui::ButtonPicture::Generate); ++i) {
        const QIcon icon = ui::buttonIcon(static_cast<ui::ButtonPicture>(i));
        QVERIFY2(hasInk(icon.pixmap(16).toImage()), qPrintable(QString::number(i)));
    }
}

void SharedWidgetsTest::bottomPanelKeepsBackgroundBeneathButtons() {
    QWidget window;
    auto* panel = new ui::BottomPanel(&window);
    auto* button =
        new ui::FlatButton(QStringLiteral("splog"), QStringLiteral("Login   "), ui::ButtonPicture::Login, panel);
    button->setGeometry(8, 8, 73, 27);
    // The panel keeps a height of 41 whatever height is asked for (checked below).
    panel->setGeometry(0, 100, 253, 60);  // a fixed height wins over the asked 60
    // lower() puts the button at the bottom of the stack, below imgback, so the panel has to lift
    // it back above the background.
    button->lower();                      // even a lowered button must stay above the bar

    QCOMPARE(panel->objectName(), QStringLiteral("pbottom"));
    QCOMPARE(panel->height(), 41);
    auto* imgback = panel->findChild<QLabel*>(QStringLiteral("imgback"));
    QVERIFY(imgback);
    window.show();  // a hidden widget receives its resize events only when shown
    panel->resize(300, 41);
    // The background label follows the panel's resize to cover its whole rect.
    QCOMPARE(imgback->geometry(), panel->rect());
    QCOMPARE(panel->childAt(20, 20), button);
    // Widget children are listed in stacking order, bottom first.
    const QList<QWidget*> stack = panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QVERIFY(stack.indexOf(imgback) < stack.indexOf(button));

    // The accessible name trims the trailing spaces that the shown text keeps.
    QCOMPARE(button->accessibleName(), QStringLiteral("Login"));
    QCOMPARE(button->text(), QStringLiteral("Login   "));
    // Tab reaches it; a click leaves the focus where it was (FormKeysTest drives both).
    QCOMPARE(button->focusPolicy(), Qt::TabFocus);
}

void SharedWidgetsTest::glowLabelPaintsHaloAroundBlackText() {
    ui::GlowLabel label(QStringLiteral("Username : "), nullptr);
    // size(0, text) is the text's own extent; the label adds GlowMargin on each side.
    const QSize plain = label.fontMetrics().size(0, label.text());
    QCOMPARE(label.size(), plain + QSize(2 * ui::GlowLabel::GlowMargin, 2 * ui::GlowLabel::GlowMargin));

    // On a dark ground the halo shows as light pixels beside the black text.
    label.setAutoFillBackground(true);
    QPalette pal = label.palette();
    pal.setColor(QPalette::Window, QColor(20, 20, 60));
    label.setPalette(pal);
    const QImage image = label.grab().toImage();
    int black = 0;
    int light = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The ground (20, 20, 60) has HSL lightness (60 + 20) / 2 = 40, which is neither below
            // 15 nor above 120, so the light pixels can only come from the halo.
            if (c.lightness() < 15) ++black;
            if (c.lightness() > 120) ++light;
        }
    QVERIFY2(black > 10, "no black text drawn");
    QVERIFY2(light > 10, "no halo drawn");
}

KEYFOLD_TEST_MAIN(SharedWidgetsTest)
#include "SharedWidgetsTest.moc"
