/*
 * Checks how the store chooses and sets its data and configuration folders. initTestCase points
 * XDG_DATA_HOME and XDG_CONFIG_HOME into a temporary home, so the per-user folders named by
 * userData and userConfig are created there. installedBin builds a prefix whose share/applications
 * holds a launcher file, which marks the bin folder beside it as an installed copy.
 */
#include "store/DataLocation.h"
#include "store/DatabasePath.h"
#include "support/core/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using store::DataFolders;

class TestDataLocation : public QObject {
    Q_OBJECT

    QTemporaryDir home_;
    QString userData() const { return home_.filePath(QStringLiteral("data/korvane-keyfold")); }
    QString userConfig() const { return home_.filePath(QStringLiteral("config/korvane-keyfold")); }

    // An installed copy: bin/ beside share/applications holding the launcher.
    QString installedBin() const {
        const QString prefix = home_.filePath(QStringLiteral("prefix"));
        QDir().mkpath(prefix + QStringLiteral("/bin"));
        QDir().mkpath(prefix + QStringLiteral("/share/applications"));
        // Opening the file for writing creates it empty; only its existence matters. Calling this
        // helper again reuses the same paths.
        QFile launcher(prefix + QStringLiteral("/share/applications/com.korvane.Keyfold.desktop"));
        launcher.open(QIODevice::WriteOnly);
        return prefix + QStringLiteral("/bin");
    }

private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        // These must be set before any test asks for per-user folders, so that those folders land
        // inside home_.
        qputenv("XDG_DATA_HOME", home_.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", home_.filePath(QStringLiteral("config")).toUtf8());
    }

    void writableFolderIsPortable() {
        QTemporaryDir portable;
        const DataFolders folders = store::chooseDataFolders(portable.path());
        QCOMPARE(folders.data, portable.path());
        QCOMPARE(folders.config, portable.path());
        QVERIFY(folders.portable);
        QCOMPARE(QDir(portable.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{});  // the write test leaves nothing behind
    }

    // /proc takes no new file even from root, for whom permission bits say
    // nothing; a folder that is not there takes none either.
    void folderThatRefusesFilesUsesPerUserFolders_data() {
        QTest::addColumn<QString>("executableFolder");
        QTest::newRow("proc") << "/proc";
        QTest::newRow("missing") << "/nonexistent/bin";
        // This folder is writable, but the launcher beside it marks it as installed, so it also
        // gets the per-user folders.
        QTest::newRow("installed, though writable") << installedBin();
    }
    void folderThatRefusesFilesUsesPerUserFolders() {
        QFETCH(QString, executableFolder);
        const DataFolders folders = store::chooseDataFolders(executableFolder);
        QVERIFY(!folders.portable);
        QCOMPARE(folders.data, userData());
        QCOMPARE(folders.config, userConfig());
        // chooseDataFolders must create the per-user folders, not just name them.
        QVERIFY(QFileInfo(folders.data).isDir());
        QVERIFY(QFileInfo(folders.config).isDir());
    }

    // Start-up may set config.ini apart; pointing the store at a folder
    // again brings it back beside kfd.db.
    void configurationFolderFollowsTheDatabaseUnlessSetApart() {
        store::setDataFolders(QStringLiteral("/data"), QStringLiteral("/config"));
        QCOMPARE(store::databasePath(), QStringLiteral("/data/kfd.db"));
        QCOMPARE(store::configFolder(), QStringLiteral("/config/"));
        // Setting the database folder moves the configuration folder along with it, replacing the
        // separate one set above.
        store::setDatabaseFolder(QStringLiteral("/other"));
        QCOMPARE(store::configFolder(), QStringLiteral("/other/"));
        // A file path sets the database folder to the file's directory, again ending in a
        // separator.
        store::setDatabaseFile(QStringLiteral("/files/vault.db"));
        QCOMPARE(store::databasePath(), QStringLiteral("/files/vault.db"));
        QCOMPARE(store::databaseFolder(), QStringLiteral("/files/"));
    }

    void installedCopyIsKnownByItsLauncher() {
        QVERIFY(store::isInstalledCopy(installedBin()));
        QTemporaryDir build;
        QVERIFY(!store::isInstalledCopy(build.path()));
        QVERIFY(store::folderAcceptsFiles(installedBin()));
        QVERIFY(!store::folderAcceptsFiles(QStringLiteral("/proc")));
    }
};

KEYFOLD_TEST_GUILESS_MAIN(TestDataLocation)
#include "DataLocationTest.moc"
