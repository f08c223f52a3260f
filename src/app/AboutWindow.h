#pragma once

#include "app/RippleEffect.h"
#include "ui/Form.h"

#include <QHash>
#include <QImage>

class QLabel;
class QTextEdit;
class QTimer;

// About the product: a rippling header, the About text, the maker's links
// and an "OK" that fades the window out. Enter fades it out as "OK" does;
// Escape closes it at once, as the close box does.
class AboutWindow : public ui::Form {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);

protected:
    void onShown() override;
    void onHidden() override;
    void onResized() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader();
    void buildText();
    void buildBottomBar();
    void startRipples();
    void makeLink(QLabel* link, const QString& address);
    void showWholeLinesOnly();
    void disturbWaterAt(QPoint at);
    void rippleTick();
    void fadeTick();
    void setOpacity(int value);

    QLabel* headerPicture_ = nullptr;
    QTextEdit* aboutText_ = nullptr;
    QLabel* siteLink_ = nullptr;
    QTimer* fadeTimer_ = nullptr;
    // The web address behind each link picture and the site's name.
    QHash<const QObject*, QString> linkAddresses_;

    // The header is drawn at the screen's pixel ratio, so that it stays
    // sharp when the desktop is scaled; the ripples work on those pixels.
    qreal pixelRatio_ = 1.0;
    RippleEffect water_;
    QImage calmHeader_;
    QImage rippledHeader_;
    // Opacity as the fade counts it, 0 (invisible) to 255 (opaque).
    int opacity_ = 255;
};
