#include "app/Forms.h"

#include "accounts/TFrmAccount.h"
#include "accounts/TFrmChangePwd.h"
#include "accounts/TFrmDelete.h"
#include "accounts/TFrmLogin.h"
#include "accounts/TFrmNewProfile.h"
#include "app/TFrmAbout.h"
#include "app/TFrmCat.h"
#include "app/TFrmMain.h"
#include "app/TFrmSet.h"
#include "credentials/TFrmAddPwd.h"
#include "credentials/TFrmDesc.h"
#include "credentials/TFrmShowDesc.h"
#include "tree/TFrmAddFolder.h"

Forms& forms() {
    static Forms instance;
    return instance;
}

void createForms() {
    Forms& f = forms();
    f.login = new TFrmLogin;
    f.main = new TFrmMain;
    f.settings = new TFrmSet;
    f.categories = new TFrmCat;
    f.newProfile = new TFrmNewProfile;
    f.addPwd = new TFrmAddPwd;
    f.addFolder = new TFrmAddFolder;
    f.desc = new TFrmDesc;
    f.showDesc = new TFrmShowDesc;
    f.account = new TFrmAccount;
    f.deleteConfirm = new TFrmDelete;
    f.about = new TFrmAbout;
    f.changePwd = new TFrmChangePwd;
}

void destroyForms() {
    Forms& f = forms();
    delete f.changePwd;
    delete f.about;
    delete f.deleteConfirm;
    delete f.account;
    delete f.showDesc;
    delete f.desc;
    delete f.addFolder;
    delete f.addPwd;
    delete f.newProfile;
    delete f.categories;
    delete f.settings;
    delete f.main;
    delete f.login;
    f = Forms{};
}
