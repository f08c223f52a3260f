/*
 * Builds and drives the dialog that adds or edits one credential. A generator panel of length,
 * character classes and a look-alike option fills the password field. A strength line and bar
 * follow every change of that field, and paste buttons fill single fields from the clipboard.
 * startNew and startEdit set title and button caption, keep a callback and show the form. Add or
 * Apply checks user and password, hands the four values to the callback, then hides the form and
 * drops the callback; Cancel only hides and drops it.
 */
#include "credentials/TFrmAddPwd.h"

#include "credentials/MemoText.h"
#include "credentials/PasswordGenerator.h"
#include "credentials/PasswordStrength.h"
#include "credentials/StrengthBar.h"
#include "store/StoreOps.h"
#include "store/Text.h"
#include "ui/BottomPanel.h"
#include "ui/FlatButton.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <algorithm>

namespace {
// Room for the look-alike option in the generator panel, and for the
// strength line under the password field.
constexpr int optionRow = 18;
constexpr int strengthRow = 20;
}  // namespace

TFrmAddPwd::TFrmAddPwd(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmAddPwd"), QStringLiteral("Add Credentials"), Border::FixedCloseOnly, 315,
               347 + optionRow + strengthRow, parent) {
    setDisablesMainWindow(true);
    buildGenerator();
    buildFields();
    buildBottom();
    // Runs after every widget exists, because it measures the captions and moves the check boxes,
    // spin box and edits.
    fitToFont();
    // Tab runs from the description through the three fields into the generator options.
    setTabOrder(desc, edtuser);
    setTabOrder(edtuser, edtpwd);
    setTabOrder(edtpwd, edturl);
    setTabOrder(edturl, cnum);
    setTabOrder(cnum, splen);
    setTabOrder(splen, clower);
    setTabOrder(clower, cupper);
    setTabOrder(cupper, csymb);
    setTabOrder(csymb, clookalike);
    // Centres Generate once the panel has its final width.
    FormResize();
}

void TFrmAddPwd::buildGenerator() {
    genbox = new QFrame(this);
    genbox->setObjectName(QStringLiteral("genbox"));
    genbox->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    genbox->setGeometry(8, 8, 299, 131 + optionRow);

    Label3 = new QLabel(QStringLiteral("Password length : "), genbox);
    Label3->move(8, 8);
    splen = new QSpinBox(genbox);
    splen->setObjectName(QStringLiteral("splen"));
    splen->setGeometry(103, 5, 98, 22);
    splen->setRange(credentials::MinPasswordLength, credentials::MaxPasswordLength);
    // Ten characters unless changed; the range comes from the generator's limits.
    splen->setValue(10);
    splen->setAccessibleName(QStringLiteral("Password length"));
    Label3->setBuddy(splen);

    cnum = addClass("cnum", "Include numbers (0 - 9)", 32, true);
    clower = addClass("clower", "Include lowercase chars (a - z)", 49, false);
    cupper = addClass("cupper", "Include uppercase chars (A - Z)", 66, false);
    csymb = addClass("csymb", "Include symboles (@ # $ * % ; ? ! \u00A7 )", 84, false);
    // The look-alike box sits at 101, and Generate moves down by the option row, to 105 + 18 =
    // 123.
    clookalike = addClass("clookalike", "Leave out look-alikes ( l 1 I | O 0 o )", 101, false);

    spgen = new ui::FlatButton(QStringLiteral("spgen"), QStringLiteral("Generate"), ui::ButtonPicture::Generate,
                               genbox);
    spgen->setGeometry(103, 105 + optionRow, 97, 22);
    ui::connectGuarded(spgen, &QToolButton::clicked, this, [this] { spgenClick(); });

    ImgPwd = new QLabel(genbox);
    ImgPwd->setObjectName(QStringLiteral("ImgPwd"));
    // The strip hugs the panel's right edge at 299 − 25 = 274 and leaves 2 pixels top and bottom
    // of the 149-pixel panel.
    ImgPwd->setGeometry(genbox->width() - 23 - 2, 2, 23, 127 + optionRow);
    ImgPwd->setPixmap(ui::generatorStrip(ImgPwd->size()));
}

QCheckBox* TFrmAddPwd::addClass(const char* name, const char* caption, int top, bool checked) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), genbox);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(8, top, 217, 17);
    box->setChecked(checked);
    return box;
}

void TFrmAddPwd::buildFields() {
    Label5 = new QLabel(QStringLiteral("Description ( Write some info about this credential)"), this);
    Label5->move(8, 145 + optionRow);
    desc = new QPlainTextEdit(this);
    desc->setObjectName(QStringLiteral("desc"));
    desc->setAccessibleName(QStringLiteral("Description"));
    desc->setGeometry(8, 162 + optionRow, 299, 58);
    desc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    desc->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    desc->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab leaves the description instead of typing a tab, which the tab order set in the
    // constructor relies on.
    desc->setTabChangesFocus(true);
    Label5->setBuddy(desc);

    constexpr int userTop = 226 + optionRow;
    constexpr int passwordTop = 253 + optionRow;
    // The address row is strengthRow lower than the spacing alone would put it, leaving the 20
    // pixels under the password for the strength line and bar: user 244, password 271, address
    // 318.
    constexpr int urlTop = 280 + optionRow + strengthRow;
    edtuser = addField("edtuser", "Username :", userTop, &Label4);
    SpeedButton1 = addPasteButton("SpeedButton1", userTop, edtuser);
    ui::connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    edtpwd = addField("edtpwd", "Password : ", passwordTop, &Label2);
    sppaste = addPasteButton("sppaste", passwordTop, edtpwd);
    ui::connectGuarded(sppaste, &QToolButton::clicked, this, [this] { sppasteClick(); });
    edturl = addField("edturl", "Site URL :", urlTop, &Label1);
    SpeedButton2 = addPasteButton("SpeedButton2", urlTop, edturl);
    ui::connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });

    lblstrength = new QLabel(this);
    lblstrength->setObjectName(QStringLiteral("lblstrength"));
    // For the password at 271 the label sits at 294 and the bar at 298, between password and
    // address.
    lblstrength->setGeometry(70, passwordTop + 23, 130, 16);
    strengthBar = new StrengthBar(this);
    strengthBar->setGeometry(204, passwordTop + 27, 69, 8);
    // Every change remeasures the password: typed, pasted, generated, or set by startEdit.
    connect(edtpwd, &QLineEdit::textChanged, this, [this] { updateStrength(); });
}

// A password just generated is measured exactly; once edited, or typed, it
// is estimated from the kinds of characters it holds.
void TFrmAddPwd::updateStrength() {
    const QString password = edtpwd->text();
    const credentials::PasswordStrength strength =
        !password.isEmpty() && password == generated_ ? credentials::generatedStrength(int(password.size()), generatedAlphabetSize_)
                                                      : credentials::typedStrength(password);
    lblstrength->setText(credentials::strengthLine(strength));
    QPalette colours = lblstrength->palette();
    // The label takes the level's colour; for None the line is empty anyway.
    colours.setColor(QPalette::WindowText, StrengthBar::colourOf(strength.level));
    lblstrength->setPalette(colours);
    strengthBar->setStrength(strength);
}

QLineEdit* TFrmAddPwd::addField(const char* name, const char* caption, int top, QLabel** label) {
    *label = new QLabel(QString::fromLatin1(caption), this);
    (*label)->move(8, top + 3);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(70, top, 203, 21);
    // "Username :" gives "Username"; addPasteButton builds its name from this, so each field is
    // made before its paste button.
    edit->setAccessibleName(QString::fromLatin1(caption).remove(u':').trimmed());
    (*label)->setBuddy(edit);
    return edit;
}

ui::FlatButton* TFrmAddPwd::addPasteButton(const char* name, int top, QLineEdit* field) {
    auto* button = new ui::FlatButton(QString::fromLatin1(name), QString(), ui::ButtonPicture::Paste, this);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAccessibleName(QStringLiteral("Paste into ") + field->accessibleName());
    button->setToolTip(QStringLiteral("Paste"));
    // The paste buttons sit right of the 203-wide edits, which end at 70 + 203 = 273.
    button->setGeometry(279, top, 28, 22);
    return button;
}

// The places are those of an 8-point face; a wider face moves the edits
// right of their captions instead of covering them.
void TFrmAddPwd::fitToFont() {
    constexpr int gap = 4;
    // With the strip at 274 this gives 274 − 4 − 8 = 262, and the boxes never get narrower than
    // their 217 design width.
    const int boxWidth = ImgPwd->x() - gap - 8;
    for (QCheckBox* box : {cnum, clower, cupper, csymb, clookalike}) box->resize(std::max(217, boxWidth), box->height());
    // The spin box moves right of 103 only when its caption plus the 4-pixel gap reaches past it.
    const int spinLeft = std::max(splen->x(), 8 + Label3->sizeHint().width() + gap);
    splen->move(spinLeft, splen->y());

    const int captionWidth = std::max({Label4->sizeHint().width(), Label2->sizeHint().width(),
                                       Label1->sizeHint().width()});
    // All three edits share a left edge set by the widest caption and keep their right edge at
    // 272, so wider captions narrow the edits.
    const int editLeft = std::max(edtuser->x(), 8 + captionWidth + gap);
    const int editRight = edtuser->geometry().right();
    for (QLineEdit* edit : {edtuser, edtpwd, edturl})
        edit->setGeometry(editLeft, edit->y(), editRight - editLeft + 1, edit->height());
}

void TFrmAddPwd::buildBottom() {
    pbottom = new ui::BottomPanel(this);
    // The bottom panel starts at 306 + 18 + 20 = 344.
    pbottom->setGeometry(0, 306 + optionRow + strengthRow, 315, ui::BottomPanel::Height);
    spcancel = new ui::FlatButton(QStringLiteral("spcancel"), QStringLiteral("Cancel"), ui::ButtonPicture::Cancel,
                                  pbottom);
    spcancel->setGeometry(153, 8, 73, 27);
    splog = new ui::FlatButton(QStringLiteral("splog"), QStringLiteral("Add"), ui::ButtonPicture::Add, pbottom);
    splog->setGeometry(232, 8, 73, 27);
    ui::connectGuarded(spcancel, &QToolButton::clicked, this, [this] { spcancelClick(); });
    ui::connectGuarded(splog, &QToolButton::clicked, this, [this] { splogClick(); });
}

void TFrmAddPwd::FormShow() {
    edtuser->clear();
    edtpwd->clear();
    edturl->clear();
    desc->clear();
}

void TFrmAddPwd::FormResize() { spgen->move(ui::centredLeft(genbox->width(), spgen->width()), spgen->y()); }

void TFrmAddPwd::spgenClick() {
    const QString alphabet = credentials::generatorAlphabet(
        {cnum->isChecked(), clower->isChecked(), cupper->isChecked(), csymb->isChecked(), clookalike->isChecked()});
    // An empty alphabet gets a message and leaves the password field as it is.
    if (alphabet.isEmpty()) {
        ui::showMessage(QStringLiteral("Chose some chars"), QStringLiteral("You need to choose at least one option above !"),
                        ui::Icon::Information);
        return;
    }
    // The text and alphabet size are stored before setText, whose textChanged runs updateStrength;
    // that check must find them already set to measure the new password exactly.
    generated_ = store::randomText(alphabet, credentials::generatorLength(splen->text()));
    generatedAlphabetSize_ = int(alphabet.size());
    edtpwd->setText(generated_);
}

// Each paste button replaces the whole field; no text on the clipboard
// empties it.
void TFrmAddPwd::SpeedButton1Click() { edtuser->setText(QApplication::clipboard()->text()); }
// Pasted text goes in as it is, spaces and line breaks included, as the field takes them.
void TFrmAddPwd::sppasteClick() { edtpwd->setText(QApplication::clipboard()->text()); }
void TFrmAddPwd::SpeedButton2Click() { edturl->setText(QApplication::clipboard()->text()); }

void TFrmAddPwd::startNew(const QWidget* owner, std::function<void(const NewCredential&)> add) {
    setWindowTitle(QStringLiteral("Add Credentials"));
    // The same dialog serves editing, so the add captions are set back each time.
    splog->setText(QStringLiteral("Add"));
    start(owner, std::move(add));
}

void TFrmAddPwd::startEdit(const QWidget* owner, const NewCredential& current,
                           std::function<void(const NewCredential&)> apply) {
    setWindowTitle(QStringLiteral("Edit Credentials"));
    splog->setText(QStringLiteral("Apply"));
    start(owner, std::move(apply));
    // After the showing, which empties the fields.
    edtuser->setText(current.user);
    edtpwd->setText(current.password);
    edturl->setText(current.url);
    credentials::setMemoText(desc, current.description);
}

void TFrmAddPwd::start(const QWidget* owner, std::function<void(const NewCredential&)> done) {
    // A new callback replaces any earlier one, so a dialog started again while open reports only
    // to its latest caller.
    add_ = std::move(done);
    centreOver(owner);
    show();
    raise();
    activateWindow();
}

void TFrmAddPwd::spcancelClick() { cancel(); }

void TFrmAddPwd::cancel() {
    // Dropping the callback means no later Add can reach a caller that has cancelled.
    add_ = nullptr;
    hide();
}

void TFrmAddPwd::splogClick() {
    // Address and description may stay empty; user name and password may not be blank.
    if (store::isBlank(edtuser->text()) || store::isBlank(edtpwd->text())) {
        ui::showMessage(QStringLiteral("Information"), QStringLiteral("You must at least enter a username and password !"),
                        ui::Icon::Information);
        return;
    }
    // The values go in the order user, password, address, description. Closing through cancel
    // drops the callback, so it runs at most once per start.
    if (add_) add_({edtuser->text(), edtpwd->text(), edturl->text(), credentials::memoText(desc)});
    cancel();
}
