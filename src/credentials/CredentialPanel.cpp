#include "credentials/CredentialPanel.h"

#include "app/TFrmMain.h"

#include <QMenu>
#include <QTreeWidget>

CredentialPanel::CredentialPanel(TFrmMain* main, QTreeWidget* lstpwd)
    : QObject(main), main_(main), lstpwd_(lstpwd), poplst_(new QMenu(lstpwd)) {
    poplst_->setObjectName(QStringLiteral("poplst"));
}

CredentialPanel::~CredentialPanel() = default;

void CredentialPanel::listPwdEntries(const QString&) { clear(); }

void CredentialPanel::clear() { lstpwd_->clear(); }

void CredentialPanel::genpwdfile(const QString&) {}

void CredentialPanel::loadPwdFile(const QString&) {}
