#pragma once

#include <QObject>
#include <QString>
#include <functional>

class CredentialChanges;
class CredentialList;
class CredentialTableModel;
class DescriptionEditor;
class DescriptionViewer;
namespace store {
class SessionTicket;
}  // namespace store

// The list menu's commands on the selected credentials: editing one field,
// the description windows, favourites, deletion, and the password masks.
// Each changes the row first and then writes one store operation per
// credential.
class CredentialCommands : public QObject {
    Q_OBJECT
public:
    CredentialCommands(CredentialList& list, CredentialChanges& changes, QWidget* window);

    void setDescriptionWindows(DescriptionEditor* editor, DescriptionViewer* viewer) {
        descriptionEditor_ = editor;
        descriptionViewer_ = viewer;
    }

    void editUser();
    void editPassword();
    void editUrl();
    void editDescription();
    void showFullDescription();
    void flagFavourites();
    void unflagFavourites();
    void deleteSelectedRows();
    void hidePasswords(bool hidden);

private:
    using FieldSetter = std::function<void(CredentialTableModel&, int row, const QString&)>;
    void editField(const QString& caption, const QString& prompt, const FieldSetter& apply);
    // The row is found again by its id once the answer is in: ending the
    // session meanwhile empties the list, and the answer is then dropped.
    int rowAfterAsking(const store::SessionTicket& ticket, const QString& dataId) const;
    // Writes the row's four fields as they now are.
    void store(int row);
    void setFavourites(bool favourite);

    CredentialList& list_;
    CredentialChanges& changes_;
    QWidget* window_;
    DescriptionEditor* descriptionEditor_ = nullptr;
    DescriptionViewer* descriptionViewer_ = nullptr;
};
