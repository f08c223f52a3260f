#pragma once

#include <QApplication>
#include <QFont>

// Sets the application's font to `pixelSize` pixels (0: the platform's face
// unchanged) for one test, and puts the old font back afterwards.
class FontScope {
public:
    explicit FontScope(int pixelSize) : before_(QApplication::font()) {
        QFont face = before_;
        if (pixelSize > 0) face.setPixelSize(pixelSize);
        QApplication::setFont(face);
    }
    ~FontScope() { QApplication::setFont(before_); }
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    QFont before_;
};
