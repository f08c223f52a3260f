#include "credentials/PasswordHealthWorker.h"

#include "store/AccountCredentials.h"
#include "store/Text.h"

namespace credentials {

namespace {
// The window hears of every this many rows or passwords: enough to move its
// bar smoothly, few enough not to flood the main thread.
constexpr int reportEvery = 64;
}  // namespace

PasswordHealthWorker::PasswordHealthWorker(QString userName, QHash<QString, QString> keyFilePaths, QObject* parent)
    : QThread(parent), userName_(std::move(userName)), keyFilePaths_(std::move(keyFilePaths)) {
    setObjectName(QStringLiteral("TPasswordHealthThread"));
}

PasswordHealthWorker::~PasswordHealthWorker() {
    cancel();
    wait();
}

void PasswordHealthWorker::stopIfCancelled() const {
    if (cancelled_) throw core::HealthCancelled{};
}

// The key file's path comes with each row; a credential whose key file is not
// in the tree cannot be opened from the report and is left out, as the
// search leaves it out.
std::unique_ptr<core::PasswordHealth> PasswordHealthWorker::build(const QString& userName,
                                                                  const QHash<QString, QString>& keyFilePaths,
                                                                  const Progress& progress) {
    auto health = std::make_unique<core::PasswordHealth>(store::storedPasswordHash(userName));
    int rows = 0;
    std::vector<store::KeyedCredential> stored = store::readAccountLogins(userName, [&] {
        ++rows;
        if (progress.reading) progress.reading(rows);
    });
    std::vector<core::HealthInput> inputs;
    inputs.reserve(stored.size());
    // The password moves into the report, which wipes it; one left behind
    // is wiped here.
    for (store::KeyedCredential& c : stored) {
        const auto path = keyFilePaths.constFind(c.keyId);
        if (path != keyFilePaths.constEnd())
            inputs.push_back({std::move(c.entry.id), std::move(c.keyId), *path, std::move(c.entry.user),
                              std::move(c.entry.password), std::move(c.entry.url)});
        else
            store::wipeText(c.entry.password);
    }
    health->load(std::move(inputs), progress.judging);
    return health;
}

void PasswordHealthWorker::run() {
    try {
        Progress progress;
        progress.reading = [this](int rows) {
            stopIfCancelled();
            if (rows % reportEvery == 0) emit reading(rows);
        };
        progress.judging = [this](int done, int total) {
            stopIfCancelled();
            if (done % reportEvery == 0 || done == total) emit judging(done, total);
        };
        std::unique_ptr<core::PasswordHealth> health = build(userName_, keyFilePaths_, progress);
        stopIfCancelled();
        result_ = std::move(health);
    } catch (const core::HealthCancelled&) {
        // The session ended or the window closed: nothing to hand over.
    } catch (const std::exception& e) {
        failure_ = QString::fromStdString(e.what());
    }
}

}  // namespace credentials
