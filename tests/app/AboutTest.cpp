#include "app/TFrmAbout.h"
#include "app/TWaterEffect.h"
#include "support/gui/AppFixture.h"
#include "ui/FlatButton.h"

#include <QDir>
#include <QLabel>
#include <QRandomGenerator>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <memory>

namespace {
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
int stepsUntilFlat(TWaterEffect& water, const QImage& source, int limit = 5000) {
    QImage out;
    for (int n = 1; n <= limit; ++n) {
        water.Render(source, out);
        if (water.isFlat()) return n;
    }
    return -1;
}
}  // namespace

class AboutTest : public QObject {
    Q_OBJECT

private slots:
    void flatWaterRendersTheSourceUnchanged() {
        TWaterEffect water;
        QCOMPARE(water.damping(), 20);
        water.SetSize(332, 71);
        const QImage source = noise(332, 71);
        QImage out;
        water.Render(source, out);
        QCOMPARE(out, source);
    }

    void blobDisturbsThenDiesOut() {
        TWaterEffect water;
        water.SetSize(332, 71);
        const QImage source = noise(332, 71);
        water.Blob(100, 30, 1, 500);
        QImage out;
        water.Render(source, out);
        QVERIFY(out != source);
        QVERIFY(stepsUntilFlat(water, source) > 0);
        water.Render(source, out);
        QCOMPARE(out, source);
    }

    void strongerDampingSettlesSooner() {
        const QImage source = noise(64, 48);
        int steps[2] = {};
        int damping[2] = {20, 90};
        for (int k = 0; k < 2; ++k) {
            TWaterEffect water;
            water.Damping(damping[k]);
            water.SetSize(64, 48);
            water.Blob(30, 20, 3, 800);
            steps[k] = stepsUntilFlat(water, source);
            QVERIFY(steps[k] > 0);
        }
        QVERIFY2(steps[1] < steps[0], qPrintable(QStringLiteral("%1 vs %2").arg(steps[1]).arg(steps[0])));
    }

    void dampingOutsideItsScaleIsIgnored() {
        TWaterEffect water;
        water.Damping(0);
        water.Damping(100);
        QCOMPARE(water.damping(), 20);
        water.Damping(99);
        QCOMPARE(water.damping(), 99);
    }

    void blobOffTheSurfaceLandsSomewhereOnIt() {
        TWaterEffect water;
        water.SetSize(20, 10);
        water.Blob(-1, -1, 1, 50);
        QVERIFY(!water.isFlat());
        water.ClearWater();
        QVERIFY(water.isFlat());
    }

    void okFadesOutInFortyOneSteps() {
        AppFixture app;
        TFrmAbout* about = forms().about;
        about->show();
        QVERIFY(!about->blend->isActive());
        about->SpeedButton2->click();
        QVERIFY(about->blend->isActive());
        QCOMPARE(about->blend->interval(), 10);
        about->blend->stop();  // ticks are driven by hand
        int ticks = 0;
        while (about->isVisible() && ticks < 100) {
            about->blendTimer();
            ++ticks;
            if (about->isVisible()) QCOMPARE(about->opacity(), 255 - 5 * ticks);
        }
        QCOMPARE(ticks, 41);
        QVERIFY(!about->isVisible());
        QCOMPARE(about->opacity(), 255);
        about->show();
        QCOMPARE(about->windowOpacity(), 1.0);
    }

    void windowContents() {
        AppFixture app;
        TFrmAbout* about = forms().about;
        about->show();
        QCOMPARE(about->windowTitle(), QStringLiteral("About Tarnwick"));
        const QString text = about->memoabout->toPlainText();
        for (const char* part : {"GENERAL", "HOW TO USE", "DONATIONS", "Korvane Keyfold"})
            QVERIFY2(text.contains(QString::fromLatin1(part)), part);
        QVERIFY2(text.endsWith(QStringLiteral("YOUR DATA\nThe database (kfd.db) and the settings (config.ini) are kept "
                                              "in ") +
                               QDir::toNativeSeparators(app.folder().chopped(1)) + u'.'),
                 qPrintable(text));
        QCOMPARE(about->lsite->x(), about->width() / 2 - about->lsite->width() / 2);
        QCOMPARE(about->img->size(), QSize(332, 71));
        QCOMPARE(about->Timer->interval(), 70);
        QVERIFY(about->Timer->isActive());
        QCOMPARE(about->water().width(), 332);
        for (const char* name : {"imgyoutube", "Image1", "Image2", "Image3", "Image4"})
            QVERIFY(!about->findChild<QLabel*>(QString::fromLatin1(name))->pixmap().isNull());
    }
};

QTEST_MAIN(AboutTest)
#include "AboutTest.moc"
