#include "core/ImportPlan.h"

#include "store/AnsiCodePage.h"

#include <QHash>
#include <stdexcept>

namespace core {
namespace {

// The key file a group path names: its folders, then the key file's name.
QStringList keyFilePath(const ImportRecord& record) {
    return record.group.isEmpty() ? QStringList{importedKeyFileName} : record.group;
}

// The stored key file at that path, or -1 when a part of it is missing.
int storedKeyFileAt(const TreeShape& tree, const QStringList& path) {
    int parent = -1;
    for (qsizetype i = 0; i + 1 < path.size(); ++i)
        if ((parent = tree.childNamed(parent, false, path[i])) < 0) return -1;
    return tree.childNamed(parent, true, path.back());
}

// Which credentials count as the same: user name, address and password.
QString sameness(const QString& user, const QString& url, const QString& password) {
    return QString::number(user.size()) + u':' + user + QString::number(url.size()) + u':' + url + password;
}

// A place in the tree as it will be: a stored node, a node the plan makes,
// or the root level (stored, index -1).
struct Place {
    bool isNew = false;
    int index = -1;
    bool operator==(const Place&) const = default;
};

size_t qHash(const Place& place, size_t seed = 0) { return ::qHash(std::pair(place.isNew, place.index), seed); }

class Planner {
public:
    Planner(const ImportGround& ground, const ImportChoice& choice) : ground_(ground), choice_(choice) {}

    ImportPlan plan(const CsvRecords& records) {
        plan_.emptyRows = records.emptyRows;
        plan_.duplicatesKept = choice_.keepDuplicates;
        const int openKeyFile = ground_.keyFile(choice_.openKeyId);
        if (!choice_.keepGroups && openKeyFile < 0)
            throw std::logic_error("an import into the open key file needs a key file in the tree");
        for (const ImportRecord& record : records.records) {
            const int target = choice_.keepGroups ? targetAt(keyFilePath(record)) : storedTarget(openKeyFile);
            if (repeatsStored(target, record)) {
                ++plan_.duplicates;
                if (!choice_.keepDuplicates) continue;
            }
            add(target, record);
        }
        return std::move(plan_);
    }

private:
    // The target of the key file at the path, its folders and itself made
    // as needed.
    int targetAt(const QStringList& path) {
        Place parent;
        for (qsizetype depth = 0; depth + 1 < path.size(); ++depth) parent = folderIn(parent, path[depth], depth);
        if (!parent.isNew)
            if (const int stored = ground_.tree.childNamed(parent.index, true, path.back()); stored >= 0)
                return storedTarget(stored);
        const auto made = newKeyFiles_.constFind({parent, path.back()});
        if (made != newKeyFiles_.constEnd()) return *made;

        plan_.batch.keyFiles.push_back({path.back(), parent.isNew ? parent.index : -1, parentId(parent)});
        const int target = addTarget(path, int(plan_.batch.keyFiles.size()) - 1, {});
        newKeyFiles_.insert({parent, path.back()}, target);
        return target;
    }

    // Group paths start at the root level, so a folder's place in the path
    // is its depth.
    Place folderIn(const Place& parent, const QString& name, qsizetype depth) {
        if (!parent.isNew)
            if (const int stored = ground_.tree.childNamed(parent.index, false, name); stored >= 0)
                return {false, stored};
        const auto made = newFolders_.constFind({parent, name});
        if (made != newFolders_.constEnd()) return {true, *made};
        plan_.batch.folders.push_back({name, parent.isNew ? parent.index : -1, parentId(parent), QString::number(depth)});
        const int index = int(plan_.batch.folders.size()) - 1;
        newFolders_.insert({parent, name}, index);
        return {true, index};
    }

    QString parentId(const Place& parent) const {
        if (parent.isNew) return {};
        return parent.index < 0 ? QStringLiteral("-1") : ground_.tree.node(parent.index).id;
    }

    int storedTarget(int keyFile) {
        const auto found = storedTargets_.constFind(keyFile);
        if (found != storedTargets_.constEnd()) return *found;
        const QString keyId = ground_.tree.node(keyFile).id;
        const int target = addTarget(ground_.tree.names(keyFile), -1, keyId);
        storedTargets_.insert(keyFile, target);
        const auto stored = ground_.credentials.constFind(keyId);
        if (stored != ground_.credentials.constEnd())
            for (const store::Credential& c : *stored)
                stored_[std::size_t(target)].insert(sameness(c.user, c.url, c.password));
        return target;
    }

    // A new key file (its index in the batch) or a stored one (its id).
    int addTarget(const QStringList& path, int newKeyFile, const QString& keyId) {
        plan_.targets.push_back({path, newKeyFile >= 0, 0});
        targetNewKeyFile_.push_back(newKeyFile);
        targetKeyIds_.push_back(keyId);
        stored_.emplace_back();
        return int(plan_.targets.size()) - 1;
    }

    // Compared as the store will give the row back: a character the code
    // page lacks is stored as '?', so a second import of a file meets it so.
    bool repeatsStored(int target, const ImportRecord& record) const {
        const QSet<QString>& stored = stored_[std::size_t(target)];
        return !stored.isEmpty() && stored.contains(sameness(store::throughCodePage(record.user),
                                                             store::throughCodePage(record.url),
                                                             store::throughCodePage(record.password)));
    }

    void add(int target, const ImportRecord& record) {
        store::ImportBatch::Entry entry;
        entry.newKeyFile = targetNewKeyFile_[std::size_t(target)];
        entry.keyId = targetKeyIds_[std::size_t(target)];
        entry.credential = {{}, record.user, record.password, record.url, record.description,
                            record.favourite ? QStringLiteral("1") : QStringLiteral("0")};
        plan_.batch.entries.push_back(std::move(entry));
        plan_.entryTarget.push_back(target);
        ++plan_.targets[std::size_t(target)].count;
    }

    using NamedPlace = std::pair<Place, QString>;
    const ImportGround& ground_;
    const ImportChoice& choice_;
    ImportPlan plan_;
    QHash<NamedPlace, int> newFolders_;   // -> index in the batch's folders
    QHash<NamedPlace, int> newKeyFiles_;  // -> target
    QHash<int, int> storedTargets_;       // tree node -> target
    // By target: the new key file (-1: stored), the stored key id, what its
    // stored credentials are.
    std::vector<int> targetNewKeyFile_;
    std::vector<QString> targetKeyIds_;
    std::vector<QSet<QString>> stored_;
};

}  // namespace

QSet<QString> reachedKeyFiles(const TreeShape& tree, const std::vector<ImportRecord>& records, const QString& openKeyId) {
    QSet<QString> reached;
    if (!openKeyId.isEmpty() && tree.find(true, openKeyId) >= 0) reached.insert(openKeyId);
    QSet<QStringList> seen;
    for (const ImportRecord& record : records) {
        const QStringList path = keyFilePath(record);
        if (seen.contains(path)) continue;
        seen.insert(path);
        if (const int keyFile = storedKeyFileAt(tree, path); keyFile >= 0) reached.insert(tree.node(keyFile).id);
    }
    return reached;
}

ImportGround readImportGround(const QString& userName, const std::vector<ImportRecord>& records,
                              const QString& openKeyId) {
    ImportGround ground{TreeShape(planTree(store::readFolders(userName), store::readKeys(userName))), {}};
    ground.credentials =
        store::readCredentialsOfKeyFiles(userName, reachedKeyFiles(ground.tree, records, openKeyId));
    return ground;
}

ImportPlan planImport(const CsvRecords& records, const ImportGround& ground, const ImportChoice& choice) {
    return Planner(ground, choice).plan(records);
}

namespace {
QString counted(qsizetype count, const char* one, const char* many) {
    return QString::number(count) + u' ' + QString::fromLatin1(count == 1 ? one : many);
}
}  // namespace

QString credentialCount(qsizetype count) { return counted(count, "credential", "credentials"); }

QString storedCounts(const ImportPlan& plan) {
    const qsizetype newKeyFiles = qsizetype(plan.batch.keyFiles.size());
    QString text = credentialCount(qsizetype(plan.batch.entries.size())) +
                   QStringLiteral(" into ") + counted(qsizetype(plan.targets.size()), "key file", "key files");
    if (newKeyFiles > 0) text += QStringLiteral(" (%1 new)").arg(newKeyFiles);
    if (!plan.batch.folders.empty())
        text += QStringLiteral(", ") + counted(qsizetype(plan.batch.folders.size()), "new folder", "new folders");
    return text + u'.';
}

QString skippedCounts(const ImportPlan& plan) {
    QStringList parts;
    if (plan.emptyRows > 0) parts << counted(plan.emptyRows, "empty row", "empty rows");
    if (plan.duplicates > 0 && !plan.duplicatesKept)
        parts << counted(plan.duplicates, "duplicate of a stored credential", "duplicates of stored credentials");
    return QStringLiteral("Skipped: ") + (parts.isEmpty() ? QStringLiteral("none") : parts.join(QStringLiteral(", "))) +
           u'.';
}

QString targetLine(const ImportTarget& target) {
    return target.path.join(u'/') + (target.isNew ? QStringLiteral(" (new)") : QString()) +
           QStringLiteral(": %1").arg(target.count);
}

}  // namespace core
