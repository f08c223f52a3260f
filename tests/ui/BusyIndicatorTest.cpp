// A long wait on the GUI thread shows a window that moves; a short one shows
// nothing; and while it waits only paints get through.
#include "support/core/TestRegistry.h"
#include "ui/BusyBar.h"
#include "ui/BusyIndicator.h"
#include "ui/BusyWindow.h"
#include "support/gui/Widgets.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

ui::BusyWindow* shownBusyWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* busy = qobject_cast<ui::BusyWindow*>(window); busy && busy->isVisible()) return busy;
    return nullptr;
}

// Steps enough for the clock to be read `reads` times.
void stepThroughClockReads(ui::BusyIndicator& busy, int reads) {
    for (unsigned i = 0; i < ui::BusyIndicator::stepsPerClockRead * unsigned(reads); ++i) busy.step();
}

// A widget that counts its paints.
class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

}  // namespace

class BusyIndicatorTest : public QObject {
    Q_OBJECT
    std::chrono::milliseconds now{1000};

    void useFakeClock() {
        ui::BusyIndicator::setTiming({500ms, 40ms, [this] { return now; }});
    }

private slots:
    void init() { useFakeClock(); }
    void cleanup() { ui::BusyIndicator::setTiming(ui::BusyIndicator::defaultTiming()); }

    void shownOnlyOnceTheWorkOutlastsTheDelay_data() {
        QTest::addColumn<int>("workedMs");
        QTest::addColumn<bool>("shown");
        QTest::newRow("just short of the delay") << 499 << false;
        QTest::newRow("the delay") << 500 << true;
        QTest::newRow("long") << 3000 << true;
    }
    void shownOnlyOnceTheWorkOutlastsTheDelay() {
        QFETCH(int, workedMs);
        QFETCH(bool, shown);
        {
            ui::BusyIndicator busy(QStringLiteral("Opening the key file..."), nullptr);
            stepThroughClockReads(busy, 3);
            now += std::chrono::milliseconds(workedMs);
            stepThroughClockReads(busy, 1);
            QCOMPARE(busy.isShown(), shown);
            ui::BusyWindow* window = shownBusyWindow();
            QCOMPARE(window != nullptr, shown);
            if (window) {
                QCOMPARE(window->text(), QStringLiteral("Opening the key file..."));
                // Every other window of the program waits with the person.
                QCOMPARE(window->windowModality(), Qt::ApplicationModal);
                QCOMPARE(QApplication::activeModalWidget(), window);
            }
        }
        QVERIFY(!shownBusyWindow());
    }

    // The bar moves with the work, at most once per paint interval, so that
    // a loop over many rows is not slowed by painting.
    void theBarMovesOncePerPaintInterval() {
        ui::BusyIndicator busy(QStringLiteral("Importing the file..."), nullptr);
        now += 600ms;
        stepThroughClockReads(busy, 1);
        ui::BusyWindow* window = shownBusyWindow();
        QVERIFY(window);
        const int shownPhase = child<ui::BusyBar>(window, QStringLiteral("busyBar"))->phase();
        stepThroughClockReads(busy, 50);  // the clock stands still
        QCOMPARE(child<ui::BusyBar>(window, QStringLiteral("busyBar"))->phase(), shownPhase);
        now += 40ms;
        stepThroughClockReads(busy, 1);
        QCOMPARE(child<ui::BusyBar>(window, QStringLiteral("busyBar"))->phase(), shownPhase + 1);
    }

    // A timer served in the middle of an operation could end the session
    // under it; paints must still get through, or nothing moves.
    void onlyPaintsGetThroughWhileWaiting() {
        PaintCounter other;
        other.resize(50, 50);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        bool timerFired = false;
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, this, [&] { timerFired = true; });
        {
            ui::BusyIndicator busy(QStringLiteral("Importing the file..."), nullptr);
            now += 600ms;
            stepThroughClockReads(busy, 1);
            QVERIFY(busy.isShown());
            timer.start(0);
            QTest::qSleep(20);
            const int paintsBefore = other.paints;
            other.update();
            now += 40ms;
            stepThroughClockReads(busy, 1);
            QVERIFY(other.paints > paintsBefore);
            QVERIFY(!timerFired);
        }
        // The timer was due all along: it fires once the wait is over.
        QTRY_VERIFY(timerFired);
    }

    void stopTakesTheWindowAwayForGood() {
        ui::BusyIndicator busy(QStringLiteral("Importing the file..."), nullptr);
        now += 600ms;
        stepThroughClockReads(busy, 1);
        QVERIFY(shownBusyWindow());
        busy.stop();
        QVERIFY(!shownBusyWindow());
        now += 600ms;
        stepThroughClockReads(busy, 2);
        QVERIFY(!busy.isShown());
        QVERIFY(!shownBusyWindow());
    }
};

KEYFOLD_TEST_MAIN(BusyIndicatorTest)
#include "BusyIndicatorTest.moc"
