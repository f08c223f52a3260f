#pragma once

#include <QLabel>

// The line above the credential list that says what the list shows: the
// open key file's path, "Search: TEXT, N results" or "Favourites, N". Too
// long a text ends in an ellipsis rather than widening the window.
class ListHeading : public QLabel {
    Q_OBJECT
public:
    explicit ListHeading(QWidget* parent = nullptr);

    void showKeyFile(const QString& path);
    void showSearch(const QString& text, int found);
    void showFavourites(int count);
    void showNothing();

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
