#pragma once

// Every picture of the program is drawn here with QPainter, so nothing is
// loaded from files and everything stays sharp at high scaling factors.

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QSize>

class QPainter;

namespace ui {

// Indices into the shared 16x16 list; the tree stores 0..9 and 14 in the
// database, so these numbers must never move.
namespace img {
inline constexpr int FolderFirst = 0;
inline constexpr int FolderLast = 9;
inline constexpr int FolderAdd = 10;
inline constexpr int PaintCan = 11;
inline constexpr int RootFolderAdd = 12;
inline constexpr int KeyAdd = 13;
inline constexpr int Key = 14;
inline constexpr int Padlock = 15;
inline constexpr int RootKeyAdd = 16;
inline constexpr int ExpandAll = 17;
inline constexpr int CollapseAll = 18;
inline constexpr int RenameField = 19;
inline constexpr int RenameFolder = 20;
inline constexpr int Cross = 21;
inline constexpr int Restore = 22;
inline constexpr int Logoff = 23;
inline constexpr int AddDisc = 24;
inline constexpr int Copy = 25;
inline constexpr int BlueArrow = 26;
inline constexpr int GreenArrow = 27;
inline constexpr int Import = 28;
inline constexpr int Export = 29;
inline constexpr int StarGrey = 30;
inline constexpr int StarOrange = 31;
inline constexpr int Open = 32;
inline constexpr int Note = 33;
inline constexpr int Count = 34;
}  // namespace img

// The 16x16 image list `Img16`; each icon carries 16 and 32 pixel pixmaps.
const QList<QIcon>& img16();
// A null icon for an index outside 0..33.
QIcon img16Icon(int index);

// Body colour of the folder picture for colour index 0..9 (invalid otherwise).
QColor folderColour(int index);

// The steel safe shown while no key file is open.
QPixmap safePicture(const QSize& size = {128, 128});
// The gradient strip behind the bottom button panels.
QPixmap backgroundBar(const QSize& size);
// The application and tray icon (16, 22, 32, 48 and 64 pixels).
QIcon appIcon();
// The same picture at any size, drawn afresh: the installed icons.
QImage appIconImage(int pixels);
// The same picture over a square of `side` units from the painter's origin,
// on any device (the scalable icon).
void paintAppIcon(QPainter& painter, qreal side);

enum class ButtonPicture {
    Settings,
    Cancel,
    Login,
    Create,
    Add,
    Ok,
    Apply,
    Updates,
    Logoff,
    About,
    Account,
    Delete,
    Export,
    Import,
    Paste,
    NoWay,
    Yes,
    Generate
};
// 16x16 picture for a flat button (with a 32 pixel variant).
QIcon buttonIcon(ButtonPicture picture);

// 32x32 yellow warning triangle.
QPixmap warningSign();
// 332x71 banner at the top of the About window, drawn at `pixelRatio`
// device pixels per pixel so that it stays sharp on a scaled desktop.
QPixmap aboutHeader(qreal pixelRatio = 1.0);
// 24x24 link glyphs: 0 video channel, 1..3 social pages, 4 contact (mail).
// A null pixmap for any other index.
QPixmap linkPicture(int i);
// Decoration at the edge of the password generator panel (normally 23x127).
QPixmap generatorStrip(const QSize& size = {23, 127});

}  // namespace ui
