#pragma once

#include "app/TWaterEffect.h"
#include "ui/Form.h"

#include <QImage>

class QLabel;
class QTextEdit;
class QTimer;
namespace ui {
class FlatButton;
}  // namespace ui

// About the product: a rippling header, the About text, the maker's links
// and an "OK" that fades the window out.
class TFrmAbout : public ui::Form {
    Q_OBJECT
public:
    explicit TFrmAbout(QWidget* parent = nullptr);

    QWidget* Panel1 = nullptr;
    QLabel* img = nullptr;
    QTextEdit* memoabout = nullptr;
    QLabel* lsite = nullptr;
    QLabel* imgyoutube = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Image3 = nullptr;
    QLabel* Image4 = nullptr;
    ui::FlatButton* SpeedButton2 = nullptr;  // "OK"
    QTimer* Timer = nullptr;                 // ripples
    QTimer* blend = nullptr;                 // fade-out

    // Opacity as the fade counts it, 0 (invisible) to 255 (opaque).
    int opacity() const { return alphaBlendValue_; }
    TWaterEffect& water() { return Water; }

    void imgMouseMove(int x, int y);
    void TimerTimer();
    void blendTimer();
    void SpeedButton2Click();
    void lsiteClick();
    void imgyoutubeClick();
    void Image1Click();
    void Image2Click();
    void Image3Click();
    void Image4Click();

protected:
    void FormResize() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void buildHeader();
    void buildText();
    void buildBottomBar();
    QLabel* addLink(const char* name, int pictureIndex, int left, QWidget* parent);
    void setOpacity(int value);

    TWaterEffect Water;
    QImage Bmp;
    QImage rippled_;
    int alphaBlendValue_ = 255;
};
