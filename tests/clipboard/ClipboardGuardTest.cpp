// A copied secret leaves the clipboard after the delay, but never takes
// with it what someone copied after us.
#include "clipboard/ClipboardGuard.h"
#include "support/core/TestRegistry.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {
QString clipboardText() { return QGuiApplication::clipboard()->text(); }
}  // namespace

class ClipboardGuardTest : public QObject {
    Q_OBJECT
    clipboard::ClipboardGuard& guard = clipboard::ClipboardGuard::instance();

private slots:
    void init() { QGuiApplication::clipboard()->clear(); }
    void cleanup() { guard.setDelay(10s); }

    void clearedAfterTheDelayOnlyWhileItHoldsOurText_data() {
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<QString>("copiedAfterUs");  // empty: nobody copied after us
        QTest::addColumn<QString>("expected");
        QTest::newRow("ours: cleared") << 40 << QString() << QString();
        QTest::newRow("another copy stays") << 40 << QStringLiteral("theirs") << QStringLiteral("theirs");
        QTest::newRow("never: stays") << 0 << QString() << QStringLiteral("s3cret");
    }
    void clearedAfterTheDelayOnlyWhileItHoldsOurText() {
        QFETCH(int, delayMs);
        QFETCH(QString, copiedAfterUs);
        QFETCH(QString, expected);
        guard.setDelay(std::chrono::milliseconds(delayMs));
        QSignalSpy cleared(&guard, &clipboard::ClipboardGuard::cleared);
        QSignalSpy released(&guard, &clipboard::ClipboardGuard::released);
        guard.copy(QStringLiteral("s3cret"));
        QCOMPARE(clipboardText(), QStringLiteral("s3cret"));
        QVERIFY(guard.clipboardHoldsOurs());
        QCOMPARE(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("x-kde-passwordManagerHint")),
                 QByteArray("secret"));
        if (!copiedAfterUs.isEmpty()) QGuiApplication::clipboard()->setText(copiedAfterUs);
        QCOMPARE(guard.clipboardHoldsOurs(), copiedAfterUs.isEmpty());
        QTest::qWait(delayMs + 200);
        QCOMPARE(clipboardText(), expected);
        QCOMPARE(cleared.size(), expected.isEmpty() ? 1 : 0);
        // Whoever waits for the guard hears when there is nothing left to clear.
        QCOMPARE(released.size(), delayMs > 0 ? 1 : 0);
        QCOMPARE(guard.clipboardHoldsOurs(), delayMs == 0);
    }

    // Not before the delay; a second copy starts the delay afresh, and the
    // first copy's time no longer counts.
    void aNewCopyRestartsTheDelay() {
        guard.setDelay(300ms);
        guard.copy(QStringLiteral("first"));
        QTest::qWait(200);
        QCOMPARE(clipboardText(), QStringLiteral("first"));
        guard.copy(QStringLiteral("second"));
        QTest::qWait(200);
        QCOMPARE(clipboardText(), QStringLiteral("second"));
        QTRY_COMPARE_WITH_TIMEOUT(clipboardText(), QString(), 5000);
    }

    // Clearing at once (log-off, quit) follows the same rule, and only once.
    void clearingAtOnceTakesOnlyOurText() {
        guard.copy(QStringLiteral("s3cret"));
        QVERIFY(guard.clearIfOurs());
        QCOMPARE(clipboardText(), QString());
        QGuiApplication::clipboard()->setText(QStringLiteral("s3cret"));
        QVERIFY(!guard.clearIfOurs());
        QCOMPARE(clipboardText(), QStringLiteral("s3cret"));

        guard.copy(QStringLiteral("mine"));
        QGuiApplication::clipboard()->setText(QStringLiteral("theirs"));
        QVERIFY(!guard.clearIfOurs());
        QCOMPARE(clipboardText(), QStringLiteral("theirs"));
    }
};

KEYFOLD_TEST_MAIN(ClipboardGuardTest)
#include "ClipboardGuardTest.moc"
