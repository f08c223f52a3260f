#pragma once

#include "core/CsvRecords.h"
#include "core/TreeShape.h"
#include "store/BulkOps.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <vector>

// Where the credentials of an import go, worked out before anything is
// stored, so that the preview and keyfold-cli show exactly what storing
// will do.
namespace core {

struct ImportChoice {
    // Keep the file's groups as folders and key files; otherwise everything
    // goes into the key file `openKeyId`.
    bool keepGroups = true;
    QString openKeyId;
    // Store rows that repeat a stored credential (same key file, user name,
    // address and password) all the same.
    bool keepDuplicates = false;
};

// The key file rows without a group go to, at the root level.
inline const QString importedKeyFileName = QStringLiteral("Imported");

struct ImportTarget {
    QStringList path;  // names from the root level down to the key file
    bool isNew = false;
    int count = 0;     // credentials stored there
};

struct ImportPlan {
    store::ImportBatch batch;
    std::vector<ImportTarget> targets;  // in the order of their first row
    std::vector<int> entryTarget;       // for each entry of the batch, its target
    int emptyRows = 0;
    int duplicates = 0;  // rows that repeat a stored credential
    bool duplicatesKept = false;

    int skipped() const { return emptyRows + (duplicatesKept ? 0 : duplicates); }
};

// What the store holds that an import meets: the tree, and the credentials
// of the stored key files the import may add to (the only ones compared).
struct ImportGround {
    TreeShape tree;
    QHash<QString, std::vector<store::Credential>> credentials;

    // The tree node of the stored key file with this id, or -1.
    int keyFile(const QString& keyId) const { return keyId.isEmpty() ? -1 : tree.find(true, keyId); }
};

// The stored key files the records reach under either choice.
QSet<QString> reachedKeyFiles(const TreeShape& tree, const std::vector<ImportRecord>& records, const QString& openKeyId);

// The account's tree and the credentials of every key file the records reach.
ImportGround readImportGround(const QString& userName, const std::vector<ImportRecord>& records,
                              const QString& openKeyId);

// Folders and key files that a group path names at the same place are
// reused; the others are made, folders from the root down, each key file in
// the last folder of its path. Rows without a group go to a root key file
// "Imported". Without keepGroups, or when the open key file is not in the
// tree, see ImportChoice.
ImportPlan planImport(const CsvRecords& records, const ImportGround& ground, const ImportChoice& choice);

// The counts as the preview, the closing message and keyfold-cli give them:
// "12 credentials into 3 key files (2 new), 1 new folder."
QString storedCounts(const ImportPlan& plan);
// "Skipped: 1 empty row, 2 duplicates of stored credentials." or "Skipped: none."
QString skippedCounts(const ImportPlan& plan);
// "1 credential", "12 credentials".
QString credentialCount(qsizetype count);
// A target as a line: "Social/Media (new): 4".
QString targetLine(const ImportTarget& target);

}  // namespace core
