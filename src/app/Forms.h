#pragma once

class TFrmLogin;
class TFrmMain;
class TFrmSet;
class TFrmCat;
class TFrmNewProfile;
class TFrmAddPwd;
class TFrmAddFolder;
class TFrmDesc;
class TFrmShowDesc;
class TFrmAccount;
class TFrmDelete;
class TFrmAbout;
class TFrmChangePwd;

// The one instance of every window. Each is created once, hidden, and lives
// until the process ends; windows reach each other through these.
struct Forms {
    TFrmLogin* login = nullptr;
    TFrmMain* main = nullptr;
    TFrmSet* settings = nullptr;
    TFrmCat* categories = nullptr;
    TFrmNewProfile* newProfile = nullptr;
    TFrmAddPwd* addPwd = nullptr;
    TFrmAddFolder* addFolder = nullptr;
    TFrmDesc* desc = nullptr;
    TFrmShowDesc* showDesc = nullptr;
    TFrmAccount* account = nullptr;
    TFrmDelete* deleteConfirm = nullptr;
    TFrmAbout* about = nullptr;
    TFrmChangePwd* changePwd = nullptr;
};

Forms& forms();

// Creates the thirteen windows in their fixed order; the sign-in window first.
void createForms();
// Deletes them again in reverse order (tests create a fresh set per case).
void destroyForms();
