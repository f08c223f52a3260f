#include "credentials/CredentialPanel.h"

#include "app/TFrmMain.h"

#include <QMenu>
#include <QTreeWidget>

CredentialPanel::CredentialPanel(TFrmMain* main) : QObject(main), main_(main), lstpwd_(new QTreeWidget) {
    lstpwd_->setObjectName(QStringLiteral("lstpwd"));
    lstpwd_->setAccessibleName(QStringLiteral("Credentials"));
    poplst_ = new QMenu(lstpwd_);
    poplst_->setObjectName(QStringLiteral("poplst"));
}

CredentialPanel::~CredentialPanel() = default;

void CredentialPanel::listPwdEntries(const QString&) { clear(); }

void CredentialPanel::clear() { lstpwd_->clear(); }

void CredentialPanel::genpwdfile(const QString&) {}

void CredentialPanel::loadPwdFile(const QString&) {}
