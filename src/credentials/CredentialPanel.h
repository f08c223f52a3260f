#pragma once

#include <QObject>
#include <QString>

class QMenu;
class QTreeWidget;
class TFrmMain;

// The credential list of the main window: filling, masks, the list menu's
// commands and the exchange file.
class CredentialPanel : public QObject {
    Q_OBJECT
public:
    // Creates the list view `lstpwd`; the main window places it.
    explicit CredentialPanel(TFrmMain* main);
    ~CredentialPanel() override;

    void listPwdEntries(const QString& keyId);
    void clear();
    void genpwdfile(const QString& fileName);
    void loadPwdFile(const QString& fileName);

    QTreeWidget* lstpwd() const { return lstpwd_; }
    QMenu* poplst() const { return poplst_; }

private:
    TFrmMain* main_;
    QTreeWidget* lstpwd_;
    QMenu* poplst_ = nullptr;
};
