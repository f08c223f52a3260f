#pragma once

#include <QObject>
#include <QString>
#include <vector>

class CredentialTableModel;
class CredentialTableView;

// The list as every command sees it: its rows, the view's selection, the
// key file that is open, and whether it shows that key file or results.
class CredentialList : public QObject {
    Q_OBJECT
public:
    enum class Showing { KeyFile, SearchResults, Favourites };

    CredentialList(CredentialTableModel* rows, CredentialTableView* view, QObject* parent);

    CredentialTableModel& rows() const { return *rows_; }
    CredentialTableView& view() const { return *view_; }

    // The key file whose credentials are listed, and into which new ones go.
    QString openKeyId() const { return openKeyId_; }
    void setOpenKeyId(const QString& keyId);
    // Whether the open key file's rows were listed (before results took
    // their place, if they did).
    bool keyFileListed() const { return keyFileListed_; }
    void setKeyFileListed(bool listed) { keyFileListed_ = listed; }

    Showing showing() const { return showing_; }
    void setShowing(Showing showing);
    bool showingResults() const { return showing_ != Showing::KeyFile; }

    // The selected row is the first selected one in list order; -1 if none.
    int selectedRow() const;
    std::vector<int> selectedRows() const;
    // Where the credential with this id is listed, or -1.
    int rowWithId(const QString& dataId) const;
    // The key file a command that needs one acts on: the open one, or in a
    // result list the selected row's.
    QString targetKeyId() const;

signals:
    // The open key file or what the list shows changed.
    void showingChanged();

private:
    CredentialTableModel* rows_;
    CredentialTableView* view_;
    QString openKeyId_;
    bool keyFileListed_ = false;
    Showing showing_ = Showing::KeyFile;
};
