/*
 * Tests the About window and the RippleEffect that animates its header. The ripple tests render a
 * fixed noise image through a RippleEffect and compare the output with that image, counting render
 * steps until isFlat() holds. The window tests take an AboutWindow from an AppFixture and reach
 * its widgets and timers by object name through child<>(). The fade test counts the ticks of the
 * window's "blend" timer and reads the opacity each tick leaves.
 */
#include "app/AboutWindow.h"
#include "app/RippleEffect.h"
#include "support/core/TestRegistry.h"
#include "support/app/AppFixture.h"
#include "support/gui/FontScope.h"
#include "support/gui/Widgets.h"
#include "ui/FlatButton.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <memory>

namespace {
// Fills every byte of every RGB888 row from a generator seeded with 7, so each run gets the same
// image and any pixel the ripple moves changes the output. Each row holds 3 bytes per pixel, hence
// x runs to 3 * width; rows are reached through scanLine because a row may be padded past those
// bytes.
QImage noise(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < 3 * width; ++x) row[x] = uchar(random.bounded(256));
    }
    return image;
}

// Renders until the water is flat; -1 when it is still moving after `limit` steps.
int stepsUntilFlat(RippleEffect& water, const QImage& source, int limit = 5000) {
    // One output image is reused for every step; n counts render calls, so water already flat
    // after the first render gives 1, and 0 is never returned.
    QImage out;
    for (int n = 1; n <= limit; ++n) {
        water.render(source, out);
        if (water.isFlat()) return n;
    }
    return -1;
}
}  // namespace

class AboutTest : public QObject {
    Q_OBJECT

private slots:
    // Untouched water must pass the image through pixel for pixel; the default damping is checked
    // here as well.
    void flatWaterRendersTheSourceUnchanged() {
        RippleEffect water;
        QCOMPARE(water.damping(), 20);
        water.setSize(332, 71);
        const QImage source = noise(332, 71);
        QImage out;
        water.render(source, out);
        QCOMPARE(out, source);
    }

    void blobDisturbsThenDiesOut() {
        RippleEffect water;
        water.setSize(332, 71);
        const QImage source = noise(332, 71);
        water.splash(100, 30, 1, 500);
        QImage out;
        water.render(source, out);
        // A single render after the splash already differs from the source.
        QVERIFY(out != source);
        // Once isFlat() holds, the next render is again an exact copy, so the splash leaves
        // nothing behind.
        QVERIFY(stepsUntilFlat(water, source) > 0);
        water.render(source, out);
        QCOMPARE(out, source);
    }

    void strongerDampingSettlesSooner() {
        const QImage source = noise(64, 48);
        // steps[0] is for damping 20 and steps[1] for 90; each pass uses fresh water and the same
        // splash, so only the damping differs.
        int steps[2] = {};
        int damping[2] = {20, 90};
        for (int k = 0; k < 2; ++k) {
            RippleEffect water;
            water.setDamping(damping[k]);
            water.setSize(64, 48);
            water.splash(30, 20, 3, 800);
            steps[k] = stepsUntilFlat(water, source);
            QVERIFY(steps[k] > 0);
        }
        // On failure the message gives the stronger damping's count first.
        QVERIFY2(steps[1] < steps[0], qPrintable(QStringLiteral("%1 vs %2").arg(steps[1]).arg(steps[0])));
    }

    void dampingOutsideItsScaleIsIgnored() {
        RippleEffect water;
        // Both 0 and 100 are turned down and the default 20 stays; 99 is the highest value the
        // test shows being taken.
        water.setDamping(0);
        water.setDamping(100);
        QCOMPARE(water.damping(), 20);
        water.setDamping(99);
        QCOMPARE(water.damping(), 99);
    }

    void blobOffTheSurfaceLandsSomewhereOnIt() {
        RippleEffect water;
        water.setSize(20, 10);
        // (-1, -1) lies outside the 20 by 10 surface, yet the splash still disturbs it; calm()
        // then flattens it at once, with no render in between.
        water.splash(-1, -1, 1, 50);
        QVERIFY(!water.isFlat());
        water.calm();
        QVERIFY(water.isFlat());
    }

    void okFadesOutInFortyOneSteps() {
        AppFixture app;
        AboutWindow* about = app.aboutWindow();
        about->show();
        // The fade timer stays idle until OK is clicked and ticks every 10 ms.
        auto* fade = child<QTimer>(about, QStringLiteral("blend"));
        QVERIFY(!fade->isActive());
        QCOMPARE(fade->interval(), 10);
        // Read after the window's own step: the opacity each tick leaves.
        QList<int> opacities;
        connect(fade, &QTimer::timeout, about, [about, &opacities] {
            // Only ticks that leave the window shown are recorded, so the tick that hides it adds
            // no reading.
            if (about->isVisible()) opacities << qRound(about->windowOpacity() * 255);
        });
        QSignalSpy ticks(fade, &QTimer::timeout);
        child<QToolButton>(about, QStringLiteral("SpeedButton2"))->click();
        QVERIFY(fade->isActive());
        QVERIFY(QTest::qWaitFor([about] { return !about->isVisible(); }, 5000));
        // 41 ticks: 40 steps of 5 take the opacity from 255 down to 55, and the 41st hides the
        // window. Reading k, counted from 0, is 255 - 5(k+1), so 250 first and 55 last.
        QCOMPARE(ticks.size(), 41);
        QCOMPARE(opacities.size(), 40);
        for (int tick = 0; tick < opacities.size(); ++tick) QCOMPARE(opacities[tick], 255 - 5 * (tick + 1));
        QVERIFY(!fade->isActive());
        // Shown again, the window must start at full opacity and not where the fade stopped.
        about->show();
        QCOMPARE(about->windowOpacity(), 1.0);
    }

    void windowContents() {
        AppFixture app;
        AboutWindow* about = app.aboutWindow();
        about->show();
        QCOMPARE(about->windowTitle(), QStringLiteral("About Tarnwick"));
        const QString text = child<QTextEdit>(about, QStringLiteral("memoabout"))->toPlainText();
        for (const char* part : {"GENERAL", "HOW TO USE", "DONATIONS", "Korvane Keyfold"})
            QVERIFY2(text.contains(QString::fromLatin1(part)), part);
        // The text must end with the data-folder sentence, the path being the fixture's folder
        // minus its last character, in native separators; on failure the whole text is printed.
        QVERIFY2(text.endsWith(QStringLiteral("YOUR DATA\nThe database (kfd.db) and the settings (config.ini) are kept "
                                              "in ") +
                               QDir::toNativeSeparators(app.folder().chopped(1)) + u'.'),
                 qPrintable(text));
        const auto* site = child<QLabel>(about, QStringLiteral("lsite"));
        // Centred with integer halves: a 348-wide window and a 101-wide label give 174 - 50 = 124.
        QCOMPARE(site->x(), about->width() / 2 - site->width() / 2);
        const auto* header = child<QLabel>(about, QStringLiteral("img"));
        QCOMPARE(header->size(), QSize(332, 71));
        const auto* ripples = child<QTimer>(about, QStringLiteral("Timer"));
        // The ripple timer, every 70 ms, is already running once the window is shown.
        QCOMPARE(ripples->interval(), 70);
        QVERIFY(ripples->isActive());
        // The header keeps a logical size of 332 by 71 whatever the pixmap's device pixel ratio.
        QCOMPARE(header->pixmap().deviceIndependentSize(), QSizeF(332, 71));
        // Each named label must carry a picture.
        for (const char* name : {"imgyoutube", "Image1", "Image2", "Image3", "Image4"})
            QVERIFY(!child<QLabel>(about, QString::fromLatin1(name))->pixmap().isNull());
    }

    // Also run on a desktop scaled to 200 %, where a header drawn at 332 by
    // 71 pixels and blown up would look soft.
    void headerIsDrawnOnTheScreensOwnPixels() {
        AppFixture app;
        AboutWindow* about = app.aboutWindow();
        about->show();
        const auto* header = child<QLabel>(about, QStringLiteral("img"));
        const qreal ratio = about->devicePixelRatioF();
        // Sharp means the pixmap carries the window's pixel ratio and is 332 × ratio device pixels
        // wide while staying 332 by 71 logical; at ratio 2 that is 664 pixels.
        auto drawnSharp = [header, ratio] {
            const QPixmap picture = header->pixmap();
            return picture.devicePixelRatio() == ratio && picture.width() == qRound(332 * ratio) &&
                   picture.deviceIndependentSize() == QSizeF(332, 71);
        };
        QVERIFY(drawnSharp());
        QTest::qWait(150);  // a ripple or two redraw the picture
        QVERIFY(drawnSharp());
    }

    void textShowsWholeLinesOnly_data() {
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("platform's face") << 0;
        QTest::newRow("program's face") << 11;
        QTest::newRow("large face") << 17;
    }
    void textShowsWholeLinesOnly() {
        QFETCH(int, pixelSize);
        // Made before the fixture, so the window is shown under this face; the face lasts until
        // the test returns.
        const FontScope face(pixelSize);
        AppFixture app;
        AboutWindow* about = app.aboutWindow();
        about->show();
        QVERIFY(QTest::qWaitForWindowExposed(about));

        const auto* text = child<QTextEdit>(about, QStringLiteral("memoabout"));
        const qreal room = text->viewport()->height();
        const QTextDocument* document = text->document();
        QVERIFY(document->size().height() > room);  // the text runs on below: a line could be cut
        int whole = 0;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            // Line rectangles are relative to their block, so each one is shifted by the block's
            // top before it is compared with the viewport height; this treats the view as scrolled
            // to its top.
            const qreal blockTop = document->documentLayout()->blockBoundingRect(block).top();
            for (int i = 0; i < block.layout()->lineCount(); ++i) {
                const QRectF line = block.layout()->lineAt(i).rect().translated(0, blockTop);
                // A line may end at or above the viewport's bottom or start at or below it, but it
                // may never straddle it; the message gives its edges and the room.
                QVERIFY2(line.bottom() <= room || line.top() >= room,
                         qPrintable(QStringLiteral("line from %1 to %2, room %3").arg(line.top()).arg(line.bottom()).arg(room)));
                if (line.bottom() <= room) ++whole;
            }
        }
        // At least five whole lines must show, so the check cannot pass by showing almost nothing.
        QVERIFY(whole >= 5);
        // It stays in its place, at most one line shorter.
        QCOMPARE(text->geometry().topLeft(), QPoint(8, 79));
        QVERIFY(text->height() <= 138);
    }
};

KEYFOLD_TEST_MAIN(AboutTest)
#include "AboutTest.moc"
