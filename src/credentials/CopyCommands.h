#pragma once

#include <QObject>
#include <QString>
#include <functional>

class CredentialList;
namespace core {
enum class CopiedField;
}  // namespace core
namespace store {
struct EntryFields;
}  // namespace store

// Copying one field of the selected credential to the clipboard, as a
// secret that the clipboard guard takes off again, and saying so.
class CopyCommands : public QObject {
    Q_OBJECT
public:
    CopyCommands(CredentialList& list, QObject* parent);

    void copyUser();
    // The plain password, whatever the column shows.
    void copyPassword();
    // What a double click and Enter on a row do: the password, announced in
    // the words a double click always used.
    void copyRowPassword();
    void copyUrl();
    void copyDescription();

signals:
    void copied(const QString& title, const QString& text);

private:
    // False when no row is selected.
    bool copySelected(const std::function<QString(const store::EntryFields&)>& field);
    void copyField(core::CopiedField which, const std::function<QString(const store::EntryFields&)>& field);

    CredentialList& list_;
};
