#pragma once

#include "core/PasswordGenerator.h"
#include "ui/Form.h"

#include <functional>

class QCheckBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
namespace ui {
class FlatButton;
class StrengthBar;
}  // namespace ui

// "Add Credentials": a new credential for the open key file, with the
// password generator. Created once; the generator keeps its settings from
// one showing to the next, the four fields are emptied at each.
class CredentialDialog : public ui::Form {
    Q_OBJECT
public:
    struct NewCredential {
        QString user, password, url, description;
    };

    explicit CredentialDialog(QWidget* parent = nullptr);

    // Shows the dialog over `owner`; "Add" hands the typed credential to
    // `add`, which stores it (an error keeps the dialog open), then hides.
    void startNew(const QWidget* owner, std::function<void(const NewCredential&)> add);
    // "Edit Credentials": the dialog filled with a credential's values; its
    // main button hands all four fields back to `apply`.
    void startEdit(const QWidget* owner, const NewCredential& current, std::function<void(const NewCredential&)> apply);
    // Hides the dialog; what was typed is dropped.
    void cancel();

    // The generator's length and classes, which outlive the run: set
    // without a word, reported as the person changes them.
    void setGeneratorChoices(const core::GeneratorChoices& choices);
    core::GeneratorChoices generatorChoices() const;

signals:
    void generatorChoicesChanged(const core::GeneratorChoices& choices);

protected:
    void onShown() override;
    void onResized() override;

private:
    void buildGenerator();
    void reportGeneratorChanges();
    void buildCredentialFields();
    void buildBottomBar();
    void setTabOrders();
    QCheckBox* addCharacterClass(const QString& objectName, const QString& caption);
    QLineEdit* addCredentialField(QGridLayout* grid, int row, const QString& objectName, const QString& caption);
    ui::FlatButton* addPasteButton(QGridLayout* grid, int row, const QString& objectName, QLineEdit* field);
    void start(const QWidget* owner, std::function<void(const NewCredential&)> done);
    void generatePassword();
    void submit();
    void updateStrength();

    QFrame* generatorPanel_ = nullptr;
    QSpinBox* lengthField_ = nullptr;
    QCheckBox* digitsOption_ = nullptr;
    QCheckBox* lowerCaseOption_ = nullptr;
    QCheckBox* upperCaseOption_ = nullptr;
    QCheckBox* symbolsOption_ = nullptr;
    QCheckBox* leaveOutLookAlikesOption_ = nullptr;
    ui::FlatButton* generateButton_ = nullptr;
    QPlainTextEdit* descriptionField_ = nullptr;
    QLineEdit* userField_ = nullptr;
    ui::FlatButton* pasteUserButton_ = nullptr;
    QLineEdit* passwordField_ = nullptr;
    ui::FlatButton* pastePasswordButton_ = nullptr;
    QLabel* strengthLine_ = nullptr;
    ui::StrengthBar* strengthBar_ = nullptr;
    QLineEdit* urlField_ = nullptr;
    ui::FlatButton* pasteUrlButton_ = nullptr;
    ui::FlatButton* cancelButton_ = nullptr;
    ui::FlatButton* submitButton_ = nullptr;

    std::function<void(const NewCredential&)> onSubmit_;
    bool settingGenerator_ = false;
    QString generated_;
    int generatedAlphabetSize_ = 0;
};
