/*
 * Builds the About window: a rippling header, the read-only About text with where this copy keeps
 * its files, a centred site link, and a bar of link pictures with OK. A 70 ms timer runs the
 * ripple from construction on. Each tick draws a frame from the calm header into a second image at
 * the screen's pixel ratio, and mouse moves over the header add splashes. Every link is a label
 * registered in linkAddresses_ and opened by the event filter. OK starts a 10 ms fade that hides
 * the window, and any hiding resets it to opaque.
 */
#include "app/AboutWindow.h"

#include "app/EscapeCloses.h"
#include "app/MakerLinks.h"
#include "store/DatabasePath.h"
#include "ui/BottomPanel.h"
#include "ui/FlatButton.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/WebBrowser.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QUrl>
#include <cmath>
#include <iterator>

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
    // A trailing separator is dropped unless it is the whole path, so "/data/" is shown as "/data"
    // but "/" stays. The separators then follow the platform.
    auto shown = [](QString folder) {
        if (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\'))) folder.chop(1);
        return QDir::toNativeSeparators(folder);
    };
    const QString data = shown(store::databaseFolder());
    const QString config = shown(store::configFolder());
    // When both files share a folder, that folder is named once.
    if (data == config)
        return QStringLiteral("\n\nYOUR DATA\nThe database (kfd.db) and the settings (config.ini) are kept in %1.").arg(data);
    return QStringLiteral("\n\nYOUR DATA\nThe database (kfd.db) is kept in %1 and the settings (config.ini) in %2.")
        .arg(data, config);
}

// The fade takes 5 off the opacity each tick and hides at 50: from 255 that is 41 ticks, about 410
// ms at the 10 ms interval.
constexpr int fadeStep = 5;
constexpr int fadeEnd = 50;
constexpr int opaque = 255;
// The text area's full place; showWholeLinesOnly starts from it each time and only ever shortens
// it.
constexpr QRect textPlace(8, 79, 314, 138);

// True for what opens a link: a left mouse release, or Return, Enter or Space pressed while the
// label has the focus.
bool isActivation(const QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease)
        return static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<const QKeyEvent*>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    }
    return false;
}

}  // namespace

AboutWindow::AboutWindow(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmAbout"), QStringLiteral("About Tarnwick"), Border::FixedCloseMinimise, 329, 285,
               parent) {
    buildHeader();
    buildText();
    buildBottomBar();
    startRipples();
    app::closeOnEscape(this);
}

void AboutWindow::buildHeader() {
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("Panel1"));
    header->setGeometry(0, 0, 329, 73);
    header->setAutoFillBackground(true);
    QPalette colours = header->palette();
    colours.setColor(QPalette::Window, QColor(34, 41, 54));
    header->setPalette(colours);

    // The ratio is read once, here; the header picture, the water's size and every frame use it.
    pixelRatio_ = devicePixelRatioF();
    const QPixmap picture = ui::aboutHeader(pixelRatio_);
    headerPicture_ = new QLabel(header);
    headerPicture_->setObjectName(QStringLiteral("img"));
    headerPicture_->setPixmap(picture);
    headerPicture_->setGeometry(-4, 0, 332, 71);
    headerPicture_->setMouseTracking(true);
    headerPicture_->installEventFilter(this);

    // The ripples are drawn into a copy of the calm picture.
    calmHeader_ = picture.toImage().convertToFormat(QImage::Format_RGB888);
    // The copy starts identical, so both images share size and format for water_.render.
    rippledHeader_ = calmHeader_.copy();
    // The water is sized in the picture's device pixels, not widget pixels, which is why
    // disturbWaterAt scales mouse positions.
    water_.setSize(calmHeader_.width(), calmHeader_.height());
}

void AboutWindow::buildText() {
    aboutText_ = new QTextEdit(this);
    aboutText_->setObjectName(QStringLiteral("memoabout"));
    aboutText_->setGeometry(textPlace);
    aboutText_->setReadOnly(true);
    aboutText_->setFrameShape(QFrame::NoFrame);
    aboutText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    aboutText_->viewport()->setAutoFillBackground(false);
    aboutText_->setStyleSheet(QStringLiteral("QTextEdit { background: palette(window); }"));
    // The folders are read once, when the window is built.
    aboutText_->setPlainText(aboutText + dataLocationText());
    aboutText_->setAccessibleName(QStringLiteral("About"));

    siteLink_ = new QLabel(app::links::siteName, this);
    siteLink_->setObjectName(QStringLiteral("lsite"));
    siteLink_->setStyleSheet(QStringLiteral("QLabel { color: blue; } QLabel:focus { text-decoration: underline; }"));
    siteLink_->setGeometry(8, 223, 120, 13);
    siteLink_->adjustSize();
    makeLink(siteLink_, app::links::site);
}

// A picture or caption that opens `address` when clicked, or when it has the
// focus and Enter or Space is pressed.
void AboutWindow::makeLink(QLabel* link, const QString& address) {
    link->setCursor(Qt::PointingHandCursor);
    // TabFocus lets the keyboard reach a link with Tab, where isActivation accepts Enter and
    // Space.
    link->setFocusPolicy(Qt::TabFocus);
    link->setAccessibleName(address);
    link->installEventFilter(this);
    // Keyed by the label itself; the event filter looks up every watched object here.
    linkAddresses_.insert(link, address);
}

void AboutWindow::buildBottomBar() {
    auto* bar = new ui::BottomPanel(this);
    bar->setGeometry(0, 244, 329, ui::BottomPanel::Height);
    const struct {
        const char* name;
        QString address;
    } links[] = {
        {"imgyoutube", app::links::videoChannel}, {"Image1", app::links::socialFirst},
        {"Image2", app::links::socialSecond},     {"Image3", app::links::socialThird},
        {"Image4", app::links::contact},
    };
    int left = 8;
    // Each picture sits 30 pixels right of the one before, at 8, 38, 68, 98 and 128, and its index
    // picks its image from ui::linkPicture.
    for (int picture = 0; picture < int(std::size(links)); ++picture, left += 30) {
        auto* link = new QLabel(bar);
        link->setObjectName(QString::fromLatin1(links[picture].name));
        link->setPixmap(ui::linkPicture(picture));
        link->setGeometry(left, 9, 24, 24);
        makeLink(link, links[picture].address);
    }
    auto* okButton = ui::addBarButton(
        bar, {QStringLiteral("SpeedButton2"), QStringLiteral("OK"), ui::ButtonPicture::Ok, {249, 8, 73, 27}}, this,
        [this] { fadeTimer_->start(); });
    setKeyButtons(okButton, nullptr);
}

void AboutWindow::startRipples() {
    auto* rippleTimer = new QTimer(this);
    rippleTimer->setObjectName(QStringLiteral("Timer"));
    rippleTimer->setInterval(70);
    fadeTimer_ = new QTimer(this);
    fadeTimer_->setObjectName(QStringLiteral("blend"));
    fadeTimer_->setInterval(10);
    ui::connectGuarded(rippleTimer, &QTimer::timeout, this, [this] { rippleTick(); });
    ui::connectGuarded(fadeTimer_, &QTimer::timeout, this, [this] { fadeTick(); });
    // Only the ripple timer starts here; the fade timer waits for OK.
    rippleTimer->start();
}

// Run on each showing, so the text area fits the face in use at that time.
void AboutWindow::onShown() { showWholeLinesOnly(); }

// Hidden by the close box or Escape in the middle of a fade: the next
// showing is opaque all the same.
void AboutWindow::onHidden() {
    // The timer is stopped first so that a pending tick cannot lower the opacity again after it is
    // reset.
    fadeTimer_->stop();
    setOpacity(opaque);
}

void AboutWindow::onResized() { siteLink_->move(ui::centredLeft(width(), siteLink_->width()), siteLink_->y()); }

// The text area ends below its last whole line rather than through the
// middle of the next one; how many lines fit depends on the face in use.
void AboutWindow::showWholeLinesOnly() {
    // The full height is restored first, so each fitting measures the same room and not a height
    // cut by an earlier showing.
    aboutText_->setGeometry(textPlace);
    const QTextDocument* document = aboutText_->document();
    const QAbstractTextDocumentLayout* layout = document->documentLayout();
    const qreal room = aboutText_->viewport()->height();
    qreal lastWholeLine = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const qreal blockTop = layout->blockBoundingRect(block).top();
        const QTextLayout* lines = block.layout();
        for (int i = 0; i < lines->lineCount(); ++i) {
            // Line rectangles are relative to their block, so the block's top is added to get the
            // line's bottom in document coordinates.
            const qreal bottom = blockTop + lines->lineAt(i).rect().bottom();
            if (bottom > room) break;
            lastWholeLine = bottom;
        }
    }
    // The new height is the last whole line's bottom, rounded up, plus what the widget has beyond
    // its viewport. With a 134-pixel viewport in the 138-pixel place and a last whole line ending
    // at 126.4, that is 127 + 4 = 131. If no line fits, the size stays as placed.
    if (lastWholeLine > 0) aboutText_->resize(textPlace.width(), int(std::ceil(lastWholeLine)) + textPlace.height() - int(room));
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == headerPicture_ && event->type() == QEvent::MouseMove) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        ui::guarded([&] { disturbWaterAt(at); });
        // Returning false lets the label handle the move as usual; the splash is added on the
        // side.
        return false;
    }
    // Only a registered link with an activating event is handled, and the event is then consumed.
    if (const auto link = linkAddresses_.constFind(watched); link != linkAddresses_.cend() && isActivation(event)) {
        const QString address = *link;
        ui::guarded([&address] { ui::openInBrowser(QUrl(address)); });
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

void AboutWindow::disturbWaterAt(QPoint at) {
    // Mouse positions are in logical pixels and the water in device pixels: at a ratio of 1.5,
    // (10, 20) splashes at (15, 30).
    water_.splash(int(at.x() * pixelRatio_), int(at.y() * pixelRatio_), 1, 500);
}

void AboutWindow::rippleTick() {
    QRandomGenerator* random = QRandomGenerator::global();
    // bounded(6) gives 0 to 5, so a random splash comes on one tick in six, about every 420 ms on
    // average. Its last argument ranges from 50 to 549.
    if (random->bounded(6) == 1) water_.splash(-1, -1, 1, 50 + int(random->bounded(500)));
    water_.render(calmHeader_, rippledHeader_);
    // The frame carries the pixel ratio, so the label draws the device-sized image at the header's
    // logical size.
    QPixmap frame = QPixmap::fromImage(rippledHeader_);
    frame.setDevicePixelRatio(pixelRatio_);
    headerPicture_->setPixmap(frame);
    // repaint, not update, draws each frame at once.
    headerPicture_->repaint();
}

void AboutWindow::fadeTick() {
    setOpacity(opacity_ - fadeStep);
    // The fade ends by hiding, not closing; onHidden then restores full opacity.
    if (opacity_ <= fadeEnd) hide();
}

void AboutWindow::setOpacity(int value) {
    opacity_ = value;
    // setWindowOpacity takes 0 to 1: 255 maps to fully opaque, and 50 to about 0.2.
    setWindowOpacity(value / 255.0);
}
