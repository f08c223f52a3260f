// A window placed where it was left, on today's screen and scale: what does
// not fit is shrunk and moved into the free area, so that its title bar and
// its bottom bar can be reached.
#include "support/core/TestRegistry.h"
#include "ui/ScreenFit.h"

#include <QtTest>

class ScreenFitTest : public QObject {
    Q_OBJECT

private slots:
    void fitsIntoTheFreeArea_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("fitted");
        // 1280 by 900 less a 30-pixel panel, at 100 % and at 200 % (half of it).
        const QRect full(0, 0, 1280, 870), half(0, 0, 640, 435);
        QTest::newRow("fits already") << QRect(40, 30, 700, 480) << full << QRect(40, 30, 700, 480);
        QTest::newRow("saved at 100 %, opened at 200 %") << QRect(40, 30, 700, 480) << half << QRect(0, 0, 640, 435);
        QTest::newRow("larger than the screen") << QRect(0, 0, 2000, 1300) << full << QRect(0, 0, 1280, 870);
        QTest::newRow("off the right and bottom edges") << QRect(1000, 700, 600, 400) << full << QRect(680, 470, 600, 400);
        QTest::newRow("title bar above the screen") << QRect(100, -200, 600, 400) << full << QRect(100, 0, 600, 400);
        QTest::newRow("left of the screen") << QRect(-500, 100, 600, 400) << full << QRect(0, 100, 600, 400);
        QTest::newRow("a panel on top") << QRect(10, 0, 600, 400) << QRect(0, 32, 1280, 868) << QRect(10, 32, 600, 400);
        QTest::newRow("second screen to the left") << QRect(-1500, 50, 2000, 400) << QRect(-1920, 0, 1920, 1080)
                                                    << QRect(-1920, 50, 1920, 400);
        QTest::newRow("far corner within 16-bit coordinates") << QRect(32767, 32767, 32767, 32767) << full << full;
    }
    void fitsIntoTheFreeArea() {
        QFETCH(QRect, frame);
        QFETCH(QRect, area);
        QFETCH(QRect, fitted);
        QCOMPARE(ui::fittedInto(frame, area), fitted);
        QVERIFY(area.contains(ui::fittedInto(frame, area)));
    }
};

KEYFOLD_TEST_MAIN(ScreenFitTest)
#include "ScreenFitTest.moc"
