#pragma once

#include "core/PasswordHealth.h"

#include <QHash>
#include <QString>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

namespace credentials {

// Builds the password-health report of one account off the main thread:
// reads every credential of the account once, keeps those whose key file
// lies in the tree, and judges each distinct password once. Reports its
// progress, and stops at the next row or password once cancelled.
class PasswordHealthWorker : public QThread {
    Q_OBJECT
public:
    // `keyFilePaths`: where each key file lies in the tree, by id.
    PasswordHealthWorker(QString userName, QHash<QString, QString> keyFilePaths, QObject* parent = nullptr);
    ~PasswordHealthWorker() override;

    // The work itself, on the calling thread: `reading` hears of the rows
    // read, `judging` of the passwords judged; either may throw
    // core::HealthCancelled to stop it.
    struct Progress {
        std::function<void(int rows)> reading;
        core::PasswordHealth::Progress judging;
    };
    static std::unique_ptr<core::PasswordHealth> build(const QString& userName,
                                                       const QHash<QString, QString>& keyFilePaths,
                                                       const Progress& progress = {});

    void cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }

    // Once finished: the judged credentials, or null when it failed or was
    // cancelled; then the failure's message, if any.
    std::unique_ptr<core::PasswordHealth> takeResult() { return std::move(result_); }
    QString failure() const { return failure_; }

signals:
    // Credentials read so far (reading), then passwords judged of `total`.
    void reading(int rows);
    void judging(int done, int total);

protected:
    void run() override;

private:
    void stopIfCancelled() const;

    QString userName_;
    QHash<QString, QString> keyFilePaths_;
    std::atomic<bool> cancelled_ = false;
    std::unique_ptr<core::PasswordHealth> result_;
    QString failure_;
};

}  // namespace credentials
