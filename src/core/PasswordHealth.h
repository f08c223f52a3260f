#pragma once

#include "core/PasswordStrength.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

// Which credentials of an account should get a new password, and why: the
// report shared by the window and keyfold-cli. No windows, no store: the
// caller reads the credentials and hands them in.
namespace core {

// One credential as the report reads it; the description is not needed.
struct HealthInput {
    QString id;           // data_id
    QString keyId;        // its key file
    QString keyFilePath;  // where that key file lies in the tree, as the caller shows it
    QString user;
    QString password;
    QString url;
};

// One credential with at least one problem. Never holds the password.
struct HealthRow {
    QString id, keyId, keyFilePath, user, url;
    bool empty = false;
    bool weak = false;
    double bits = 0;       // of a weak password
    int reusedCount = 0;   // credentials sharing the password, this one included; 0 when unique
    bool sameAsAccount = false;
    bool duplicate = false;  // another credential has the same address and user name
    bool notHttps = false;
    int severity = 0;        // higher first

    // "weak (18 bits) · reused 3× · not https"
    QString reasonsText() const;
    // The reasons one by one, in the order reasonsText joins them.
    QStringList reasons() const;
};

struct HealthSummary {
    int checked = 0;
    int withProblems = 0;
    int empty = 0, weak = 0, reused = 0, sameAsAccount = 0, duplicate = 0, notHttps = 0;

    // "12 credentials checked, 4 with problems: 2 weak, 3 reused, 1 not https."
    QString text() const;
};

struct HealthReport {
    std::vector<HealthRow> rows;  // by severity, then key-file path and user name
    HealthSummary summary;
};

// Thrown by a progress callback to stop the work where it stands.
struct HealthCancelled {};

// The credentials of one account and what their passwords are judged to be.
// zxcvbn and the account's digest run once per distinct password and are
// kept: a credential changed later costs one estimate, not a new report.
// Holds passwords: wipe() overwrites them when the session ends.
class PasswordHealth {
public:
    // `accountPasswordHash` is the account's stored password digest: each
    // password is digested the same way and compared with it, so the
    // account's password itself is never needed.
    explicit PasswordHealth(QString accountPasswordHash);
    ~PasswordHealth();
    PasswordHealth(const PasswordHealth&) = delete;
    PasswordHealth& operator=(const PasswordHealth&) = delete;

    // Called once per distinct password estimated, with the count done and
    // the count to do; may throw HealthCancelled.
    using Progress = std::function<void(int done, int total)>;

    // Replaces every credential and judges every password not judged yet.
    void load(std::vector<HealthInput> credentials, const Progress& progress = {});
    // A credential added or changed (its id already known or not), or
    // removed (nothing given).
    void update(const QString& id, std::optional<HealthInput> credential);
    // Key files removed from the tree take their credentials with them.
    void removeKeyFiles(const QStringList& keyIds);

    HealthReport report() const;
    int size() const { return int(credentials_.size()); }

    void wipe();

private:
    struct Verdict {
        PasswordStrength strength;
        bool sameAsAccount = false;
    };
    int verdictIndex(const QString& password) const;  // -1 when not judged yet
    void judge(const QString& password);
    void judgeAll(const Progress& progress);

    QString accountPasswordHash_;
    std::vector<HealthInput> credentials_;
    // Judged passwords and their verdicts by index; found through the
    // text's hash value, so that no map key holds a copy of a password.
    std::vector<QString> passwords_;
    std::vector<Verdict> verdicts_;
    std::unordered_multimap<size_t, int> byHash_;
};

}  // namespace core
