#include "HealthBenchmarks.h"

#include "Pairs.h"

#include "core/PasswordHealth.h"
#include "credentials/PasswordHealthWorker.h"
#include "store/BulkOps.h"
#include "store/DatabasePath.h"
#include "store/Digest.h"
#include "store/Session.h"
#include "store/Schema.h"
#include "store/StoreOps.h"

#include <QTemporaryDir>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>
#include <zxcvbn.h>

namespace bench {

namespace {

constexpr int credentialsPerPassword = 5;
constexpr int credentialsPerKeyFile = 10;

const char* const words[] = {"summer", "dragon", "monkey", "Falcon", "orange", "Shadow", "silver", "winter",
                             "garden", "Rocket", "purple", "castle", "Tiger", "yellow", "planet", "Harbor"};

// Distinct password number p: a word, digits and a symbol, as people make
// them, some of them weak; 10 to 16 characters.
QString samplePassword(int p) {
    static const char symbols[] = "!#$%&*@?";
    return QString::fromLatin1(words[p % 16]) + QString::number((p * 7919) % 100000) +
           QChar::fromLatin1(symbols[p % 8]) + QString::number(p);
}

// N credentials over N/10 key files, each password shared by five.
class HealthDataset {
public:
    explicit HealthDataset(int n) : n_(n) {
        if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
        activate();
        store::execStatement(QStringLiteral("INSERT INTO users VALUES (?, ?)"),
                             {store::accountId(user), store::passwordHash(QStringLiteral("pw"))});
        const int keyFiles = n / credentialsPerKeyFile;
        for (int k = 0; k < keyFiles; ++k) {
            std::vector<store::Credential> entries;
            for (int i = k; i < n; i += keyFiles)
                entries.push_back({{}, QStringLiteral("user%1").arg(i), passwordOf(i),
                                   QStringLiteral("https://site%1.example").arg(i), QStringLiteral("note %1").arg(i), {}});
            store::insertEntries(user, QString::number(k), entries);
            paths.insert(QString::number(k), QStringLiteral("Folder / Key file %1").arg(k));
        }
    }

    void activate() const {
        store::setDatabaseFolder(dir_.path());
        store::Session::instance().setUserName(user);
        store::Session::instance().setKey(key);
    }
    QString passwordOf(int i) const { return samplePassword(i % (n_ / credentialsPerPassword)); }

    const QString user = QStringLiteral("bench");
    const QString key = store::sessionKey(user, QStringLiteral("pw"));
    QHash<QString, QString> paths;

private:
    int n_;
    QTemporaryDir dir_;
};

HealthDataset& healthDataset(int n) {
    static std::map<int, std::unique_ptr<HealthDataset>> made;
    auto& slot = made[n];
    if (!slot) slot = std::make_unique<HealthDataset>(n);
    slot->activate();
    return *slot;
}

// What the window's worker does, on this thread so that its CPU time is
// counted: read, judge, group.
core::HealthReport programReport(const HealthDataset& d) {
    return credentials::PasswordHealthWorker::build(d.user, d.paths)->report();
}

// The floor: the passwords already in memory as bytes; grouped in a hash
// map, and zxcvbn run once for each distinct one.
size_t floorReport(const std::vector<std::string>& passwords) {
    std::unordered_map<std::string, int> sharing;
    sharing.reserve(passwords.size());
    for (const std::string& p : passwords) ++sharing[p];
    size_t weakOrReused = 0;
    for (const auto& [password, count] : sharing) {
        const double bits = ZxcvbnMatch(password.c_str(), nullptr, nullptr);
        if (count > 1 || bits < 19.93) weakOrReused += size_t(count);
    }
    return weakOrReused;
}

std::vector<std::string> plainPasswords(const HealthDataset& d, int n) {
    std::vector<std::string> passwords;
    passwords.reserve(size_t(n));
    for (int i = 0; i < n; ++i) passwords.push_back(d.passwordOf(i).toStdString());
    return passwords;
}

// Every credential shares its password with four others, so both sides
// must list all of them.
void checkHealthFloor(int n) {
    const HealthDataset& d = healthDataset(n);
    const core::HealthReport report = programReport(d);
    if (report.summary.checked != n || report.summary.reused != n || floorReport(plainPasswords(d, n)) != size_t(n))
        throw std::runtime_error("the health report and its floor disagree");
}

}  // namespace

void registerHealthBenchmarks() {
    for (int n : sizes()) checkHealthFloor(n);
    registerPair(
        "health report (N/5 distinct passwords)",
        [](benchmark::State& state, int n) {
            const HealthDataset& d = healthDataset(n);
            for (auto _ : state) benchmark::DoNotOptimize(programReport(d).rows.size());
        },
        [](benchmark::State& state, int n) {
            const std::vector<std::string> passwords = plainPasswords(healthDataset(n), n);
            for (auto _ : state) benchmark::DoNotOptimize(floorReport(passwords));
        });
}

}  // namespace bench
