// Opening a big key file and importing a big exchange file show that work
// goes on, list exactly what they list without it, and keep the rows of a
// session that ended during the wait off the screen.
#include "CredentialFixture.h"

#include "store/ExchangeFile.h"
#include "store/Session.h"
#include "support/core/TestRegistry.h"
#include "ui/BusyIndicator.h"
#include "ui/BusyWindow.h"

#include <QFile>
#include <utility>

using namespace credentials;
using namespace std::chrono_literals;

namespace {

bool busyWindowShown() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<ui::BusyWindow*>(window) && window->isVisible()) return true;
    return false;
}

QList<QStringList> listedRows(const CredentialTableModel* list) {
    QList<QStringList> rows;
    for (int i = 0; i < list->rowCount(); ++i) {
        const CredentialRow& row = list->row(i);
        rows << QStringList{row.fields.user, row.fields.password, row.fields.url, row.fields.description, row.dataId,
                            row.favourite ? QStringLiteral("fav") : QString()};
    }
    return rows;
}

std::vector<store::ExchangeRecord> records(int count) {
    std::vector<store::ExchangeRecord> made;
    for (int i = 0; i < count; ++i)
        made.push_back({QStringLiteral("user%1").arg(i), QStringLiteral("pw|%1").arg(i),
                        QStringLiteral("https://site%1.example").arg(i), QStringLiteral("line 1\r\nline %1").arg(i)});
    return made;
}

}  // namespace

class BusyOperationsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<CredentialFixture> f;
    // The work's clock: each reading is 10 ms of work. The indicator reads
    // it once every few dozen rows, so only a long list gets past 50 ms.
    std::chrono::milliseconds now{0};
    bool sawBusyWindow = false;
    std::function<void()> onBusyWindow;

    void useWorkClock() {
        sawBusyWindow = false;
        ui::BusyIndicator::setTiming({50ms, 0ms, [this] {
                                          now += 10ms;
                                          if (busyWindowShown()) {
                                              sawBusyWindow = true;
                                              if (onBusyWindow) std::exchange(onBusyWindow, {})();
                                          }
                                          return now;
                                      }});
    }
    void useStoppedClock() {
        ui::BusyIndicator::setTiming({50ms, 0ms, [this] { return now; }});
    }

    void storeCredentials(int count) {
        std::vector<store::Credential> entries;
        for (const store::ExchangeRecord& r : records(count))
            entries.push_back({QString(), r.user, r.password, r.url, r.description, QStringLiteral("0")});
        store::insertEntries(f->user, f->keyId, entries);
        if (count > 1) store::setEntryFavourite(f->user, QStringLiteral("1"), QStringLiteral("1"));
    }

    QString exchangeFile(int count) {
        const QString path = f->app.folder() + QStringLiteral("import.kfd");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return {};
        file.write(store::exchangeFileText(records(count)).toLatin1());
        return path;
    }

    // As the list menu's "Import from file (*.kfd)" does once the file is chosen.
    void importFrom(const QString& file) {
        ui::testing::queueChooserReply(file);
        f->action("Importfromfilekfd1")->trigger();
    }

    // Ends the session from a posted event, as a queued signal served during
    // the wait would.
    void endSessionDuringTheWait() {
        onBusyWindow = [this] {
            QMetaObject::invokeMethod(f->main, [] { store::Session::instance().end(); }, Qt::QueuedConnection);
        };
    }

    static void addSizeRows() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("shown");
        QTest::newRow("a few rows: nothing flashes") << 3 << false;
        QTest::newRow("many rows") << 300 << true;
    }

private slots:
    void init() { f = std::make_unique<CredentialFixture>(); }
    void cleanup() {
        ui::BusyIndicator::setTiming(ui::BusyIndicator::defaultTiming());
        onBusyWindow = {};
        QVERIFY(!busyWindowShown());
        QVERIFY(AppFixture::answersUsedUp());
        QCOMPARE(shownTitlesAndTexts(), QStringList());
        f.reset();
    }

    void openingAKeyFileListsTheSameRows_data() { addSizeRows(); }
    void openingAKeyFileListsTheSameRows() {
        QFETCH(int, count);
        QFETCH(bool, shown);
        storeCredentials(count);
        useStoppedClock();
        f->open(f->keyId);
        const QList<QStringList> unhurried = listedRows(f->rows);
        QCOMPARE(unhurried.size(), count);

        useWorkClock();
        f->open(f->keyId);
        QCOMPARE(sawBusyWindow, shown);
        QCOMPARE(listedRows(f->rows), unhurried);
    }

    void importingStoresAndListsTheSameRecords_data() { addSizeRows(); }
    void importingStoresAndListsTheSameRecords() {
        QFETCH(int, count);
        QFETCH(bool, shown);
        const QString file = exchangeFile(count);
        useStoppedClock();
        importFrom(file);
        const QList<QStringList> unhurried = listedRows(f->rows);
        QCOMPARE(unhurried.size(), count);

        // Into an empty key file, the same file again.
        const QString secondKey = QStringLiteral("1");
        store::insertKey(f->user, secondKey, QStringLiteral("-1"), QStringLiteral("Second"));
        f->open(secondKey);
        useWorkClock();
        importFrom(file);
        QCOMPARE(sawBusyWindow, shown);
        const QList<QStringList> listed = listedRows(f->rows);
        QCOMPARE(listed.size(), count);
        // The same records after the first import's, under the next free ids.
        for (int i = 0; i < count; ++i) {
            QCOMPARE(listed[i].mid(0, 4), unhurried[i].mid(0, 4));
            QCOMPARE(listed[i][4], QString::number(count + i));
        }
        QCOMPARE(int(f->stored().size()), count);
        const auto stored = f->stored(secondKey);
        QCOMPARE(int(stored.size()), count);
        QCOMPARE(stored.back().description, unhurried.back()[3]);
    }

    void aDamagedBigFileIsRefusedAndStoresNothing() {
        QString file = exchangeFile(300);
        QFile damaged(file);
        QVERIFY(damaged.open(QIODevice::ReadWrite));
        damaged.seek(200);
        damaged.write("%41");  // a byte of the body: the digest no longer matches
        damaged.close();
        useWorkClock();
        importFrom(file);
        QVERIFY(sawBusyWindow);
        QCOMPARE(shownTitlesAndTexts(),
                 QStringList{"Wrong file / This file is not a valid Korvane Password File, please choose a valid file !"});
        QVERIFY(f->stored().empty());
        QCOMPARE(f->rowCount(), 0);
    }

    void aKeyFileOfASessionEndedDuringTheWaitIsNotListed() {
        storeCredentials(300);
        useWorkClock();
        endSessionDuringTheWait();
        f->open(f->keyId);
        QVERIFY(sawBusyWindow);
        QVERIFY(!store::Session::instance().isOpen());
        QCOMPARE(f->rowCount(), 0);
    }

    // Ended while the file is read: the key is gone, so nothing may be
    // enciphered and stored, under this account or under no name at all.
    void anImportWhoseSessionEndedWhileReadingStoresNothing() {
        const QString file = exchangeFile(300);
        useWorkClock();
        endSessionDuringTheWait();
        importFrom(file);
        QVERIFY(sawBusyWindow);
        QVERIFY(!store::Session::instance().isOpen());
        QCOMPARE(f->rowCount(), 0);
        QVERIFY(store::readCredentials(f->user, f->keyId).empty());
        QVERIFY(store::readCredentials(QString(), f->keyId).empty());
    }
};

KEYFOLD_TEST_MAIN(BusyOperationsTest)
#include "BusyOperationsTest.moc"
