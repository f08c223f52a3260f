/*
 * The add and edit dialog for a credential, laid out at fixed coordinates. It holds a generator
 * panel on top, a description memo, a grid of user name, password and address fields with paste
 * buttons and a strength line, and a bottom button bar. startNew and startEdit set the wording,
 * keep the callback and show the dialog. submit checks the user name and password, passes the four
 * fields to the callback and hides the dialog. Changes to the generator options are reported
 * through generatorChoicesChanged unless setGeneratorChoices is filling them in. A generated
 * password is remembered, so that its strength can be measured exactly.
 */
#include "credentials/CredentialDialog.h"

#include "credentials/MemoText.h"
#include "core/PasswordGenerator.h"
#include "core/PasswordStrength.h"
#include "store/StoreOps.h"
#include "store/Text.h"
#include "ui/BottomPanel.h"
#include "ui/FlatButton.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/LabelledField.h"
#include "ui/MessageBox.h"
#include "ui/StrengthBar.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace {
// Room for the look-alike option in the generator panel, and for the
// strength line under the password field.
constexpr int optionRow = 18;
// The strength row adds room only below the fields: it enters bottomTop and none of the offsets
// above it.
constexpr int strengthRow = 20;

constexpr int clientWidth = 315;
constexpr int margin = 8;
// 315 - 2 * 8 = 299 pixels for the panel, the memo and the fields area.
constexpr int panelWidth = clientWidth - 2 * margin;
// With optionRow at 18, the panel is 149 high, the memo sits at 180 and the fields at 244. With
// strengthRow at 20 as well, the bottom bar sits at 344.
constexpr int generatorHeight = 131 + optionRow;
constexpr int descriptionTop = 162 + optionRow;
constexpr int fieldsTop = 226 + optionRow;
constexpr int bottomTop = 306 + optionRow + strengthRow;
// Gap between a field and the paste button on its right.
constexpr int pasteGap = 6;
}  // namespace

CredentialDialog::CredentialDialog(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmAddPwd"), QStringLiteral("Add Credentials"), Border::FixedCloseOnly, clientWidth,
               bottomTop + ui::BottomPanel::Height, parent) {
    setDisablesMainWindow(true);
    buildGenerator();
    buildCredentialFields();
    buildBottomBar();
    setTabOrders();
    setKeyButtons(submitButton_, cancelButton_);
    // Called once here, so the Generate button starts out centred.
    onResized();
}

// The generator's captions sit in a column layout, so that a wider face
// widens the panel's rows instead of running under the length field.
void CredentialDialog::buildGenerator() {
    generatorPanel_ = new QFrame(this);
    generatorPanel_->setObjectName(QStringLiteral("genbox"));
    generatorPanel_->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    generatorPanel_->setGeometry(margin, margin, panelWidth, generatorHeight);

    auto* stripe = new QLabel(generatorPanel_);
    stripe->setObjectName(QStringLiteral("ImgPwd"));
    // The stripe is 23 wide and sits 2 pixels inside the panel's right edge, at x = 299 - 25 =
    // 274.
    stripe->setGeometry(panelWidth - 23 - 2, 2, 23, generatorHeight - 4);
    stripe->setPixmap(ui::generatorStrip(stripe->size()));

    auto* rows = new QVBoxLayout(generatorPanel_);
    // The right margin keeps the rows clear of the stripe: 299 - 274 + 4 = 29 pixels.
    rows->setContentsMargins(margin, 5, panelWidth - stripe->x() + 4, 4);
    rows->setSpacing(0);

    lengthField_ = new QSpinBox(generatorPanel_);
    lengthField_->setObjectName(QStringLiteral("splen"));
    lengthField_->setFixedSize(98, 22);
    lengthField_->setRange(core::MinPasswordLength, core::MaxPasswordLength);
    auto* lengthRow = new QHBoxLayout;
    lengthRow->setSpacing(4);
    lengthRow->addWidget(ui::addCaption(generatorPanel_, QStringLiteral("Password length : "), {}, lengthField_));
    lengthRow->addWidget(lengthField_);
    lengthRow->addStretch();
    rows->addLayout(lengthRow);
    rows->addSpacing(5);

    digitsOption_ = addCharacterClass(QStringLiteral("cnum"), QStringLiteral("Include numbers (0 - 9)"));
    lowerCaseOption_ = addCharacterClass(QStringLiteral("clower"), QStringLiteral("Include lowercase chars (a - z)"));
    upperCaseOption_ = addCharacterClass(QStringLiteral("cupper"), QStringLiteral("Include uppercase chars (A - Z)"));
    symbolsOption_ =
        addCharacterClass(QStringLiteral("csymb"), QStringLiteral("Include symboles (@ # $ * % ; ? ! \u00A7 )"));
    leaveOutLookAlikesOption_ =
        addCharacterClass(QStringLiteral("clookalike"), QStringLiteral("Leave out look-alikes ( l 1 I | O 0 o )"));
    rows->addStretch();
    // Fills the controls with default choices. This runs before reportGeneratorChanges connects
    // anything, so no change is reported.
    setGeneratorChoices({});
    reportGeneratorChanges();

    // Not in the layout: onResized keeps it centred across the whole
    // panel, the stripe included.
    generateButton_ = ui::addBarButton(
        generatorPanel_, {QStringLiteral("spgen"), QStringLiteral("Generate"), ui::ButtonPicture::Generate,
                          {103, 105 + optionRow, 97, 22}},
        this, [this] { generatePassword(); });
}

QCheckBox* CredentialDialog::addCharacterClass(const QString& objectName, const QString& caption) {
    auto* box = new QCheckBox(caption, generatorPanel_);
    box->setObjectName(objectName);
    box->setFixedHeight(17);
    // The box joins the panel's vertical layout made in buildGenerator, so the boxes stack in the
    // order they are added.
    generatorPanel_->layout()->addWidget(box);
    return box;
}

void CredentialDialog::reportGeneratorChanges() {
    const auto report = [this] {
        // settingGenerator_ silences the reports while setGeneratorChoices writes several
        // controls, so filling them in emits nothing.
        if (!settingGenerator_) emit generatorChoicesChanged(generatorChoices());
    };
    connect(lengthField_, &QSpinBox::valueChanged, this, report);
    for (QCheckBox* box : {digitsOption_, lowerCaseOption_, upperCaseOption_, symbolsOption_, leaveOutLookAlikesOption_})
        connect(box, &QCheckBox::toggled, this, report);
}

// The three one-line fields share a grid: the caption column is as wide as
// the widest caption in the running face, so none is covered by its field.
void CredentialDialog::buildCredentialFields() {
    descriptionField_ = credentials::addDescriptionMemo(this);
    descriptionField_->setGeometry(margin, descriptionTop, panelWidth, 58);
    ui::addCaption(this, QStringLiteral("Description ( Write some info about this credential)"),
                   {margin, descriptionTop - 17}, descriptionField_);

    auto* fieldsArea = new QWidget(this);
    // The area runs from the fields down to 4 pixels above the bottom bar: 344 - 244 - 4 = 96
    // pixels high.
    fieldsArea->setGeometry(margin, fieldsTop, panelWidth, bottomTop - fieldsTop - 4);
    auto* grid = new QGridLayout(fieldsArea);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(pasteGap);
    grid->setVerticalSpacing(5);
    // Only the field column takes spare width; the caption and paste-button columns keep their
    // natural size.
    grid->setColumnStretch(1, 1);

    userField_ = addCredentialField(grid, 0, QStringLiteral("edtuser"), QStringLiteral("Username :"));
    pasteUserButton_ = addPasteButton(grid, 0, QStringLiteral("SpeedButton1"), userField_);
    passwordField_ = addCredentialField(grid, 1, QStringLiteral("edtpwd"), QStringLiteral("Password : "));
    pastePasswordButton_ = addPasteButton(grid, 1, QStringLiteral("sppaste"), passwordField_);
    // The address goes in grid row 3, because row 2 holds the strength bar and line under the
    // password.
    urlField_ = addCredentialField(grid, 3, QStringLiteral("edturl"), QStringLiteral("Site URL :"));
    pasteUrlButton_ = addPasteButton(grid, 3, QStringLiteral("SpeedButton2"), urlField_);

    strengthLine_ = new QLabel(fieldsArea);
    strengthLine_->setObjectName(QStringLiteral("lblstrength"));
    strengthBar_ = new ui::StrengthBar(fieldsArea);
    strengthBar_->setFixedSize(69, 8);
    // The bar sits under the caption, which leaves the words the width of
    // the field and its paste button: "very strong" is the longest line.
    grid->addWidget(strengthBar_, 2, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(strengthLine_, 2, 1, 1, 2);
    // The strength is redrawn on every change of the password, a generated one set by setText
    // included.
    connect(passwordField_, &QLineEdit::textChanged, this, [this] { updateStrength(); });
}

QLineEdit* CredentialDialog::addCredentialField(QGridLayout* grid, int row, const QString& objectName,
                                          const QString& caption) {
    QWidget* area = grid->parentWidget();
    auto* field = new QLineEdit(area);
    field->setObjectName(objectName);
    field->setFixedHeight(21);
    grid->addWidget(ui::addCaption(area, caption, {}, field), row, 0);
    grid->addWidget(field, row, 1);
    return field;
}

// Each paste button replaces the whole field; no text on the clipboard
// empties it.
ui::FlatButton* CredentialDialog::addPasteButton(QGridLayout* grid, int row, const QString& objectName, QLineEdit* field) {
    auto* button = ui::addBarButton(grid->parentWidget(), {objectName, QString(), ui::ButtonPicture::Paste, {}}, this,
                                    [field] { field->setText(QApplication::clipboard()->text()); });
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAccessibleName(QStringLiteral("Paste into ") + field->accessibleName());
    button->setToolTip(QStringLiteral("Paste"));
    button->setFixedSize(28, 22);
    grid->addWidget(button, row, 2);
    return button;
}

void CredentialDialog::buildBottomBar() {
    auto* bar = new ui::BottomPanel(this);
    bar->setGeometry(0, bottomTop, clientWidth, ui::BottomPanel::Height);
    cancelButton_ = ui::addBarButton(
        bar, {QStringLiteral("spcancel"), QStringLiteral("Cancel"), ui::ButtonPicture::Cancel, {153, 8, 73, 27}}, this,
        [this] { cancel(); });
    submitButton_ = ui::addBarButton(
        bar, {QStringLiteral("splog"), QStringLiteral("Add"), ui::ButtonPicture::Add, {232, 8, 73, 27}}, this,
        [this] { submit(); });
}

// The four fields in the order people have always tabbed through them, top
// to bottom: description, user name, password, address; then the generator,
// and the buttons, which Tab once could not reach, at the end.
void CredentialDialog::setTabOrders() {
    QWidget* previous = nullptr;
    for (QWidget* next : std::initializer_list<QWidget*>{
             descriptionField_, userField_, passwordField_, urlField_, digitsOption_, lengthField_, lowerCaseOption_,
             upperCaseOption_, symbolsOption_, leaveOutLookAlikesOption_, generateButton_, pasteUserButton_,
             pastePasswordButton_, pasteUrlButton_, cancelButton_, submitButton_}) {
        // Each widget is chained to the one before it, so Tab follows the list from start to end.
        if (previous) setTabOrder(previous, next);
        previous = next;
    }
}

void CredentialDialog::setGeneratorChoices(const core::GeneratorChoices& choices) {
    settingGenerator_ = true;
    lengthField_->setValue(choices.length);
    digitsOption_->setChecked(choices.classes.digits);
    lowerCaseOption_->setChecked(choices.classes.lowercase);
    upperCaseOption_->setChecked(choices.classes.uppercase);
    symbolsOption_->setChecked(choices.classes.symbols);
    leaveOutLookAlikesOption_->setChecked(choices.classes.leaveOutLookAlikes);
    settingGenerator_ = false;
}

core::GeneratorChoices CredentialDialog::generatorChoices() const {
    // The length is read from the spin box's text through generatorLength, not from its value.
    return {core::generatorLength(lengthField_->text()),
            {digitsOption_->isChecked(), lowerCaseOption_->isChecked(), upperCaseOption_->isChecked(),
             symbolsOption_->isChecked(), leaveOutLookAlikesOption_->isChecked()}};
}

// A password just generated is measured exactly; once edited, or typed, it
// is estimated.
void CredentialDialog::updateStrength() {
    const QString password = passwordField_->text();
    // The exact measure, from the length and the alphabet size, applies only while the field still
    // equals the last generated password. An empty field is always estimated.
    const core::PasswordStrength strength =
        !password.isEmpty() && password == generated_
            ? core::generatedStrength(int(password.size()), generatedAlphabetSize_)
            : core::estimatedStrength(password);
    ui::showStrength(strengthLine_, strengthBar_, {core::strengthLine(strength), strength.score});
}

void CredentialDialog::onShown() {
    // Each showing empties the fields; startEdit fills them in afterwards.
    userField_->clear();
    passwordField_->clear();
    urlField_->clear();
    descriptionField_->clear();
    descriptionField_->setFocus();
}

void CredentialDialog::onResized() {
    // Only the horizontal position changes: the button is centred across the panel's whole width.
    generateButton_->move(ui::centredLeft(generatorPanel_->width(), generateButton_->width()), generateButton_->y());
}

void CredentialDialog::generatePassword() {
    const core::GeneratorChoices choices = generatorChoices();
    const QString alphabet = core::generatorAlphabet(choices.classes);
    // An empty alphabet means no character class was chosen, so nothing is generated and the
    // password field is left alone.
    if (alphabet.isEmpty()) {
        ui::showMessage(QStringLiteral("Chose some chars"), QStringLiteral("You need to choose at least one option above !"),
                        ui::Icon::Information);
        return;
    }
    // generated_ is set before setText, because setText runs updateStrength, which compares the
    // field against it.
    generated_ = store::randomText(alphabet, choices.length);
    // With only digits chosen, the size is 10.
    generatedAlphabetSize_ = int(alphabet.size());
    passwordField_->setText(generated_);
}

void CredentialDialog::startNew(const QWidget* owner, std::function<void(const NewCredential&)> add) {
    setWindowTitle(QStringLiteral("Add Credentials"));
    submitButton_->setText(QStringLiteral("Add"));
    start(owner, std::move(add));
}

void CredentialDialog::startEdit(const QWidget* owner, const NewCredential& current,
                           std::function<void(const NewCredential&)> apply) {
    setWindowTitle(QStringLiteral("Edit Credentials"));
    submitButton_->setText(QStringLiteral("Apply"));
    start(owner, std::move(apply));
    // After the showing, which empties the fields.
    userField_->setText(current.user);
    passwordField_->setText(current.password);
    urlField_->setText(current.url);
    credentials::setMemoText(descriptionField_, current.description);
}

void CredentialDialog::start(const QWidget* owner, std::function<void(const NewCredential&)> done) {
    // Each start replaces the callback, so only the latest caller receives the result.
    onSubmit_ = std::move(done);
    centreOver(owner);
    show();
    raise();
    activateWindow();
}

void CredentialDialog::cancel() {
    // Dropping the callback means a later submit with no new start passes nothing on.
    onSubmit_ = nullptr;
    hide();
}

void CredentialDialog::submit() {
    // Only the user name and password are required; the address and description may be blank.
    if (store::isBlank(userField_->text()) || store::isBlank(passwordField_->text())) {
        ui::showMessage(QStringLiteral("Information"), QStringLiteral("You must at least enter a username and password !"),
                        ui::Icon::Information);
        return;
    }
    if (onSubmit_)
        onSubmit_({userField_->text(), passwordField_->text(), urlField_->text(), credentials::memoText(descriptionField_)});
    // After a successful submit, cancel drops the callback and hides the dialog.
    cancel();
}
