/*
 * Installs the build tree once into a temporary prefix with cmake, then checks what landed there.
 * It checks that the programs, launcher and metainfo files exist, that each PNG icon equals the
 * in-program drawing and the SVG renders close to the 256 px PNG, and that outside validators
 * accept the launcher and metainfo. It also checks where installed and copied programs look for
 * their database. runProgram drives every child process with merged output. session() gives child
 * programs private data, config and runtime folders under home_ plus the offscreen platform, so no
 * real user folder or display is touched. initTestCase must succeed first, since every other test
 * reads from prefix_.
 */
#include "store/DataLocation.h"
#include "support/core/TestRegistry.h"
#include "ui/Icons.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Outcome of one child process; exitCode stays -1 when the program could not start, ran past the
// timeout or crashed.
struct Ran {
    int exitCode = -1;
    QString output;  // standard output and error together
};

// Feeds input to standard input and then closes it, so a program reading a password from stdin
// sees end of input instead of waiting; allows up to 120 seconds and reads the merged output only
// after the process ends.
Ran runProgram(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
               const QByteArray& input = {}) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Ran ran;
    if (!process.waitForStarted()) return ran;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000)) return ran;
    // A crash yields -1, so it can never pass for an expected exit code such as 0 or 1.
    ran.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    ran.output = QString::fromUtf8(process.readAll());
    return ran;
}

// Brings images to one non-premultiplied pixel format so comparisons are of colours, not of how
// each image happens to be stored.
QImage straightAlpha(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

// Mean difference per channel, 0 to 255.
double meanDifference(const QImage& a, const QImage& b) {
    // Walks a's size and reads b at the same spots. The four channel differences are averaged over
    // all pixels; for example, opaque white against full transparency gives 4×255 per pixel,
    // divided by 4, so 255.
    const QImage x = straightAlpha(a), y = straightAlpha(b);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) +
                   std::abs(qAlpha(p) - qAlpha(q));
        }
    return sum / (4.0 * x.width() * x.height());
}

}  // namespace

// prefix_ holds the single installation that all tests share; home_ is the root of the private
// session folders.
class InstallTest : public QObject {
    Q_OBJECT

    QTemporaryDir prefix_;
    QTemporaryDir home_;

    QString installed(const QString& relative) const { return prefix_.filePath(relative); }
    // size is a folder name such as "16x16" or "scalable" under the hicolor theme.
    QString icon(const QString& size, const char* extension) const {
        return installed(QStringLiteral("share/icons/hicolor/%1/apps/com.korvane.Keyfold.%2")
                             .arg(size, QString::fromLatin1(extension)));
    }
    // A desktop session of the test's own: data, settings and runtime folders.
    QProcessEnvironment session() const {
        // Starts from the real environment so PATH and the like still work; only the XDG folders
        // and the Qt platform are replaced.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home_.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_.filePath(QStringLiteral("run")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return environment;
    }
    // Where the installed programs are expected to keep their database, inside the session's data
    // folder.
    QString userDatabase() const { return home_.filePath(QStringLiteral("data/korvane-keyfold/kfd.db")); }

private slots:
    void initTestCase() {
        QVERIFY(prefix_.isValid() && home_.isValid());
        QDir().mkpath(home_.filePath(QStringLiteral("run")));
        // Qt checks that the runtime folder is private to its owner, so it is made owner-only
        // before any child uses it.
        QFile::setPermissions(home_.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The cmake program and build folder come from macros; the install goes to prefix_ with
        // the test's real environment.
        const Ran install = runProgram(QStringLiteral(KEYFOLD_CMAKE),
                                       {"--install", QStringLiteral(KEYFOLD_BUILD_DIR), "--prefix", prefix_.path()},
                                       QProcessEnvironment::systemEnvironment());
        QVERIFY2(install.exitCode == 0, qPrintable(install.output));
    }

    void installsEveryFile() {
        QStringList expected{"bin/keyfold", "bin/keyfold-cli", "share/applications/com.korvane.Keyfold.desktop",
                             "share/metainfo/com.korvane.Keyfold.metainfo.xml"};
        for (const QString& file : expected) QVERIFY2(QFileInfo(installed(file)).isFile(), qPrintable(file));
        for (const char* program : {"bin/keyfold", "bin/keyfold-cli"})
            QVERIFY(QFileInfo(installed(QString::fromLatin1(program))).isExecutable());
        QVERIFY(QFileInfo(icon(QStringLiteral("scalable"), "svg")).isFile());
    }

    // Every size is drawn afresh, and where the tray has a size of its own
    // the installed icon is that very picture.
    void iconsAreTheTrayPicture() {
        const QIcon tray = ui::appIcon();
        for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
            const QImage png(icon(QStringLiteral("%1x%1").arg(side), "png"));
            QCOMPARE(png.size(), QSize(side, side));
            QCOMPARE(straightAlpha(png), straightAlpha(ui::appIconImage(side)));
            // Only sizes the tray icon holds itself are compared; any other size would be a scaled
            // copy.
            if (tray.availableSizes().contains(QSize(side, side)))
                QCOMPARE(straightAlpha(png), straightAlpha(tray.pixmap(QSize(side, side)).toImage()));
        }
    }

    void scalableIconIsTheSamePicture() {
        QSvgRenderer svg(icon(QStringLiteral("scalable"), "svg"));
        QVERIFY(svg.isValid());
        // A 256 by 256 view box makes rendering into a 256 px image a one-to-one match with the
        // 256 px PNG.
        QCOMPARE(svg.viewBox(), QRect(0, 0, 256, 256));
        QImage rendered(256, 256, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it is cleared to transparent before the SVG is
        // drawn.
        rendered.fill(Qt::transparent);
        QPainter painter(&rendered);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        painter.end();
        const QImage png(icon(QStringLiteral("256x256"), "png"));
        const double difference = meanDifference(rendered, png);
        qInfo("mean difference from the 256 px PNG: %.2f of 255", difference);
        // Allows up to 3 of 255 on average for antialiasing differences between the renderers.
        QVERIFY2(difference < 3.0, qPrintable(QString::number(difference)));
        // A blank or shifted picture would be far off.
        QImage blank(256, 256, QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::transparent);
        // Proves the measure can fail: an empty picture must differ by more than 20.
        QVERIFY(meanDifference(blank, png) > 20.0);
    }

    void launcherAndAppStreamEntryValidate_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("desktop-file-validate")
            << "desktop-file-validate" << QStringList{installed(QStringLiteral("share/applications/com.korvane.Keyfold.desktop"))};
        QTest::newRow("appstreamcli validate")
            << "appstreamcli"
            << QStringList{"validate", "--no-net", installed(QStringLiteral("share/metainfo/com.korvane.Keyfold.metainfo.xml"))};
    }
    void launcherAndAppStreamEntryValidate() {
        QFETCH(QString, tool);
        QFETCH(QStringList, arguments);
        // A validator missing from PATH skips its row instead of failing it.
        if (QStandardPaths::findExecutable(tool).isEmpty()) QSKIP("validator not installed (scripts/install-deps)");
        const Ran ran = runProgram(tool, arguments, QProcessEnvironment::systemEnvironment());
        QVERIFY2(ran.exitCode == 0, qPrintable(ran.output));
        // A zero exit is not enough; any "error" in the output, in any case, fails the row.
        QVERIFY2(!ran.output.contains(QStringLiteral("error"), Qt::CaseInsensitive), qPrintable(ran.output));
    }

    // The installed copy lies in a folder it could write (the test runs as
    // its owner), yet keeps kfd.db in the per-user data folder; both
    // programs find the same database there.
    void installedCopyKeepsItsDataPerUser() {
        // Before the window ever ran, the CLI must fail with exit 1 and name the per-user path,
        // even though the bin folder is writable.
        const Ran before = runProgram(installed(QStringLiteral("bin/keyfold-cli")),
                                      {"-u", "nobody", "--password-stdin", "ls"}, session(), "pw\n");
        QCOMPARE(before.exitCode, 1);
        QVERIFY2(before.output.contains(QStringLiteral("There is no Keyfold database at '%1'").arg(userDatabase())),
                 qPrintable(before.output));

        QProcess window;
        window.setProcessEnvironment(session());
        window.start(installed(QStringLiteral("bin/keyfold")), {});
        QVERIFY(window.waitForStarted());
        // The sign-in window makes sure the database exists as it shows.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(userDatabase()), 60000);
        // Killed rather than closed: only the file's existence matters here.
        window.kill();
        window.waitForFinished();
        // Nothing may be written beside the installed programs.
        QVERIFY(!QFileInfo::exists(installed(QStringLiteral("bin/kfd.db"))));
        QVERIFY(!QFileInfo::exists(installed(QStringLiteral("bin/config.ini"))));

        // The message now changes to a sign-in failure, showing the CLI opened the same file the
        // window created.
        const Ran after = runProgram(installed(QStringLiteral("bin/keyfold-cli")),
                                     {"-u", "nobody", "--password-stdin", "ls"}, session(), "pw\n");
        QCOMPARE(after.exitCode, 1);
        QVERIFY2(after.output.contains(QStringLiteral("Username doesn't exist or password is wrong !")),
                 qPrintable(after.output));
    }

    // A copy of the tool outside the installation, in a folder it can write,
    // is portable: its database is the kfd.db beside it.
    void copyElsewhereIsPortable() {
        QTemporaryDir portable;
        const QString copy = portable.filePath(QStringLiteral("keyfold-cli"));
        QVERIFY(QFile::copy(installed(QStringLiteral("bin/keyfold-cli")), copy));
        // The copy runs in the same private session, yet must report kfd.db beside itself, not the
        // per-user path.
        const Ran ran = runProgram(copy, {"-u", "nobody", "--password-stdin", "ls"}, session(), "pw\n");
        QCOMPARE(ran.exitCode, 1);
        QVERIFY2(ran.output.contains(QStringLiteral("There is no Keyfold database at '%1'")
                                         .arg(portable.filePath(QStringLiteral("kfd.db")))),
                 qPrintable(ran.output));
    }
};

KEYFOLD_TEST_MAIN(InstallTest)
#include "InstallTest.moc"
