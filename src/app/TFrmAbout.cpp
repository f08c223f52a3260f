/*
 * Builds the About window and drives its two animations. At creation the header picture is copied
 * into the RGB888 image Bmp. Every 70 ms TimerTimer may add a random drop, renders through the
 * water effect into rippled_ and puts that back on the label; mouse moves over the header add
 * drops at the pointer. The text area shows the fixed About text followed by the data and settings
 * folders. eventFilter routes clicks on the site label and the five link pictures to handlers that
 * open addresses, and OK starts the blend timer, which fades the window out and hides it.
 */
#include "app/TFrmAbout.h"

#include "app/MakerLinks.h"
#include "store/DatabasePath.h"
#include "ui/BottomPanel.h"
#include "ui/FlatButton.h"
#include "ui/Guard.h"
#include "ui/Icons.h"

#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

namespace {

const QString aboutText = QStringLiteral(
    "GENERAL\n"
    "Your passwords open your mail, your bank and your work: anyone who learns one can act in your name. "
    "Passwords must stay secret, and written on paper or in a plain file they do not. Korvane Keyfold keeps "
    "your login codes secure: every name and field you store is enciphered under a key that only your "
    "password opens.\n"
    "\n"
    "HOW TO USE\n"
    "Create an account by choosing a login name and a password. Open the application with them. Then add "
    "your entries with a right click, which opens a list of options: folders, key files and the credentials "
    "they hold.\n"
    "\n"
    "Korvane Keyfold contains no malware of any kind: no spyware, no adware, nothing that sends your data "
    "anywhere.\n"
    "\n"
    "DONATIONS\n"
    "Korvane Keyfold is free. If it helps you, please consider a donation to support its development.");

// Where this copy keeps its files: beside the executable, or in the per-user
// folders when installed.
QString dataLocationText() {
    auto shown = [](QString folder) {
        // Trims one trailing separator but leaves a lone "/" as it is; "C:\Data\" becomes
        // "C:\Data" before the separators are made native.
        if (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\'))) folder.chop(1);
        return QDir::toNativeSeparators(folder);
    };
    const QString data = shown(store::databaseFolder());
    const QString config = shown(store::configFolder());
    // Compared after trimming and conversion, so the same folder written with and without a
    // trailing slash gives the single-sentence form.
    if (data == config)
        return QStringLiteral("\n\nYOUR DATA\nThe database (kfd.db) and the settings (config.ini) are kept in %1.").arg(data);
    return QStringLiteral("\n\nYOUR DATA\nThe database (kfd.db) is kept in %1 and the settings (config.ini) in %2.")
        .arg(data, config);
}

// The fade takes 5 off the 0 to 255 opacity per blend tick and stops at or below 50: from 255 that
// is 41 ticks, ending exactly at 50, about 410 ms at the 10 ms interval.
constexpr int fadeStep = 5;
constexpr int fadeEnd = 50;
constexpr int opaque = 255;

void openAddress(const QString& address) { QDesktopServices::openUrl(QUrl(address)); }

}  // namespace

TFrmAbout::TFrmAbout(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmAbout"), QStringLiteral("About Tarnwick"), Border::FixedCloseMinimise, 329, 285,
               parent) {
    buildHeader();
    buildText();
    buildBottomBar();

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(70);
    blend = new QTimer(this);
    blend->setObjectName(QStringLiteral("blend"));
    blend->setInterval(10);
    ui::connectGuarded(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
    ui::connectGuarded(blend, &QTimer::timeout, this, [this] { blendTimer(); });
    FormCreate();
    Timer->start();
}

void TFrmAbout::buildHeader() {
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 329, 73);
    Panel1->setAutoFillBackground(true);
    QPalette colours = Panel1->palette();
    colours.setColor(QPalette::Window, QColor(34, 41, 54));
    Panel1->setPalette(colours);
    img = new QLabel(Panel1);
    img->setObjectName(QStringLiteral("img"));
    img->setPixmap(ui::aboutHeader());
    img->setGeometry(-4, 0, 332, 71);
    // Mouse tracking lets move events reach the filter without a button held.
    img->setMouseTracking(true);
    img->installEventFilter(this);
}

void TFrmAbout::buildText() {
    memoabout = new QTextEdit(this);
    memoabout->setObjectName(QStringLiteral("memoabout"));
    memoabout->setGeometry(8, 79, 314, 138);
    memoabout->setReadOnly(true);
    memoabout->setFrameShape(QFrame::NoFrame);
    memoabout->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoabout->viewport()->setAutoFillBackground(false);
    // The viewport no longer paints itself, so the style sheet fills the text area with the window
    // colour to match the form.
    memoabout->setStyleSheet(QStringLiteral("QTextEdit { background: palette(window); }"));
    memoabout->setPlainText(aboutText + dataLocationText());
    memoabout->setAccessibleName(QStringLiteral("About"));

    lsite = new QLabel(app::links::siteName, this);
    lsite->setObjectName(QStringLiteral("lsite"));
    lsite->setStyleSheet(QStringLiteral("color: blue;"));
    lsite->setCursor(Qt::PointingHandCursor);
    lsite->setGeometry(8, 223, 120, 13);
    // adjustSize replaces the 120-pixel width with the text's own width, which FormResize then
    // centres.
    lsite->adjustSize();
    lsite->installEventFilter(this);
}

QLabel* TFrmAbout::addLink(const char* name, int pictureIndex, int left, QWidget* parent) {
    auto* link = new QLabel(parent);
    link->setObjectName(QString::fromLatin1(name));
    link->setPixmap(ui::linkPicture(pictureIndex));
    link->setGeometry(left, 9, 24, 24);
    link->setCursor(Qt::PointingHandCursor);
    link->installEventFilter(this);
    return link;
}

void TFrmAbout::buildBottomBar() {
    auto* bottom = new ui::BottomPanel(this);
    bottom->setObjectName(QStringLiteral("pbottom"));
    bottom->setGeometry(0, 244, 329, 41);
    imgyoutube = addLink("imgyoutube", 0, 8, bottom);
    Image1 = addLink("Image1", 1, 38, bottom);
    Image2 = addLink("Image2", 2, 68, bottom);
    Image3 = addLink("Image3", 3, 98, bottom);
    Image4 = addLink("Image4", 4, 128, bottom);
    SpeedButton2 = new ui::FlatButton(QStringLiteral("SpeedButton2"), QStringLiteral("OK"), ui::ButtonPicture::Ok,
                                      bottom);
    SpeedButton2->setGeometry(249, 8, 73, 27);
    ui::connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
}

void TFrmAbout::FormCreate() {
    // Must run after buildHeader has set the pixmap; the water grid is sized to that picture's
    // width and height.
    Bmp = img->pixmap().toImage().convertToFormat(QImage::Format_RGB888);
    rippled_ = Bmp.copy();  // the ripples are drawn into this copy
    Water.SetSize(Bmp.width(), Bmp.height());
}

void TFrmAbout::FormResize() { lsite->move(ui::centredLeft(width(), lsite->width()), lsite->y()); }

bool TFrmAbout::eventFilter(QObject* watched, QEvent* event) {
    // Moves are passed on by returning false, so the label still gets them; only link releases are
    // consumed.
    if (watched == img && event->type() == QEvent::MouseMove) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        ui::guarded([&] { imgMouseMove(at.x(), at.y()); });
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Each clickable widget is paired with its handler; a left release on any of them runs the
        // handler and stops the event, and everything else falls through to the base filter.
        const std::pair<QObject*, void (TFrmAbout::*)()> links[] = {
            {lsite, &TFrmAbout::lsiteClick},   {imgyoutube, &TFrmAbout::imgyoutubeClick},
            {Image1, &TFrmAbout::Image1Click}, {Image2, &TFrmAbout::Image2Click},
            {Image3, &TFrmAbout::Image3Click}, {Image4, &TFrmAbout::Image4Click},
        };
        for (const auto& [widget, handler] : links)
            if (watched == widget) {
                ui::guarded([this, handler = handler] { (this->*handler)(); });
                return true;
            }
    }
    return ui::Form::eventFilter(watched, event);
}

// Coordinates are in the header label's own frame, the one FormCreate sized the grid to.
void TFrmAbout::imgMouseMove(int x, int y) { Water.Blob(x, y, 1, 500); }

void TFrmAbout::TimerTimer() {
    QRandomGenerator* random = QRandomGenerator::global();
    // bounded(6) == 1 fires on about one tick in six; the last argument ranges from 50 to 549,
    // because bounded(500) gives 0 to 499.
    if (random->bounded(6) == 1) Water.Blob(-1, -1, 1, 50 + int(random->bounded(500)));
    Water.Render(Bmp, rippled_);
    img->setPixmap(QPixmap::fromImage(rippled_));
    // repaint draws at once instead of waiting for the event loop.
    img->repaint();
}

void TFrmAbout::SpeedButton2Click() { blend->start(); }

void TFrmAbout::blendTimer() {
    setOpacity(alphaBlendValue_ - fadeStep);
    if (alphaBlendValue_ <= fadeEnd) {
        blend->stop();
        // Once hidden, opacity is put back to opaque so the next showing starts fully visible.
        hide();
        setOpacity(opaque);
    }
}

void TFrmAbout::setOpacity(int value) {
    alphaBlendValue_ = value;
    // Maps 0 to 255 onto Qt's 0.0 to 1.0 range: 50 gives about 0.196.
    setWindowOpacity(value / 255.0);
}

void TFrmAbout::lsiteClick() { openAddress(app::links::site); }
void TFrmAbout::imgyoutubeClick() { openAddress(app::links::videoChannel); }
void TFrmAbout::Image1Click() { openAddress(app::links::socialFirst); }
void TFrmAbout::Image2Click() { openAddress(app::links::socialSecond); }
void TFrmAbout::Image3Click() { openAddress(app::links::socialThird); }
void TFrmAbout::Image4Click() { openAddress(app::links::contact); }
