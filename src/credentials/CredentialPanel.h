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
    CredentialPanel(TFrmMain* main, QTreeWidget* lstpwd);
    ~CredentialPanel() override;

    void listPwdEntries(const QString& keyId);
    void clear();
    void genpwdfile(const QString& fileName);
    void loadPwdFile(const QString& fileName);

    QMenu* poplst() const { return poplst_; }

private:
    TFrmMain* main_;
    QTreeWidget* lstpwd_;
    QMenu* poplst_ = nullptr;
};
