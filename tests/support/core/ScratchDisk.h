#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace store::test {

// A small file system of the test's own, to see what a full or read-only
// disk does: a tmpfs mounted on a temporary folder. Mounting needs the
// superuser; where it is refused isValid() is false and the test skips.
class ScratchDisk {
public:
    explicit ScratchDisk(int kibibytes) {
        if (!folder_.isValid()) return;
        mounted_ = run({QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                        QStringLiteral("size=%1k,mode=0755").arg(kibibytes), QStringLiteral("tmpfs"), folder_.path()});
    }
    ~ScratchDisk() {
        if (mounted_) QProcess::execute(QStringLiteral("umount"), {folder_.path()});
    }
    ScratchDisk(const ScratchDisk&) = delete;
    ScratchDisk& operator=(const ScratchDisk&) = delete;

    bool isValid() const { return mounted_; }
    QString folder() const { return folder_.path() + u'/'; }
    bool makeReadOnly() {
        return run({QStringLiteral("-o"), QStringLiteral("remount,ro"), folder_.path()});
    }

private:
    static bool run(const QStringList& arguments) {
        QProcess mount;
        mount.start(QStringLiteral("mount"), arguments);
        return mount.waitForFinished(10000) && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
    }

    QTemporaryDir folder_;
    bool mounted_ = false;
};

}  // namespace store::test
