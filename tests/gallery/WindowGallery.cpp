// Shows every window of the program in turn, filled as a person would see
// it, and saves each with its window-manager frame from the screen:
//   keyfold-gallery OUTPUT_FOLDER SUFFIX
// Run under a real X server (scripts/screenshots); QT_SCALE_FACTOR sets the
// scale. Built only with the test hooks, which answer its prompts.
#include "app/Forms.h"
#include "app/TFrmRestore.h"
#include "store/Backups.h"
#include "support/gui/AppFixture.h"
#include "support/gui/Widgets.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTextStream>
#include <QTreeWidget>
#include <QWindow>

namespace {

QString outputFolder;
QString suffix;

// The window as the screen shows it, title bar and border included.
void shoot(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
    QTest::qWaitForWindowExposed(window);
    QTest::qWait(400);  // the window manager's frame and the first paint
    const QRect frame = window->frameGeometry();
    QScreen* screen = window->screen();
    const QPixmap shot = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    const QString file = outputFolder + QLatin1Char('/') + window->objectName() + QLatin1Char('-') + suffix + ".png";
    if (!shot.save(file)) QTextStream(stderr) << "could not save " << file << '\n';
    QTextStream(stdout) << file << '\n';
}

void shootAndHide(QWidget* window) {
    shoot(window);
    window->hide();
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 3) {
        QTextStream(stderr) << "usage: keyfold-gallery OUTPUT_FOLDER SUFFIX\n";
        return 2;
    }
    outputFolder = QString::fromLocal8Bit(argv[1]);
    suffix = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(outputFolder);

    AppFixture fixture;
    Forms& f = forms();
    shootAndHide(f.login);
    shootAndHide(f.newProfile);
    fixture.createProfile(QStringLiteral("ann"), QStringLiteral("correct horse"));
    // GALLERY-SEED
    shoot(f.main);
    for (QWidget* window : std::initializer_list<QWidget*>{f.settings, f.categories, f.addFolder, f.addPwd, f.desc,
                                                           f.showDesc, f.account, f.about, f.changePwd, f.deleteConfirm})
        shootAndHide(window);
    return 0;
}
