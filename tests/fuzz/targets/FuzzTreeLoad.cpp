// Loading the tree from a database whose rows may be damaged: ids that are
// not numbers, parents that do not exist, cycles, names enciphered under
// another key or not hex at all. Loading either succeeds or throws one of the
// store's own errors, and the placement plan built from what was read keeps
// every parent link pointing at an earlier node.
//
// Input: one row per line, fields separated by '|':
//   F|id|parent|depth|colour|name      a folders row
//   K|id|parent|name                   a keys row
// A name starting with '~' is stored as it stands (damaged); any other is
// enciphered under the session key first.
#include "store/BulkOps.h"
#include "store/Cipher.h"
#include "store/Database.h"
#include "store/DatabasePath.h"
#include "store/Schema.h"
#include "store/Session.h"
#include "core/TreePlan.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

const QString kUser = QStringLiteral("fuzz");

QString storedName(const QString& field) {
    return field.startsWith(u'~') ? field.mid(1) : store::encryptText(field);
}

QString fieldAt(const QStringList& fields, int index) { return index < fields.size() ? fields[index] : QString(); }

void storeRow(store::Connection& connection, const QStringList& f) {
    if (f.value(0) == QStringLiteral("F"))
        connection.execute(QStringLiteral("INSERT INTO folders VALUES (?, ?, ?, ?, ?, ?)"),
                           {fieldAt(f, 1), fieldAt(f, 2), fieldAt(f, 3), kUser, fieldAt(f, 4),
                            storedName(fieldAt(f, 5))});
    else if (f.value(0) == QStringLiteral("K"))
        connection.execute(QStringLiteral("INSERT INTO keys VALUES (?, ?, ?, ?)"),
                           {kUser, fieldAt(f, 1), fieldAt(f, 2), storedName(fieldAt(f, 3))});
}

// One database for the whole run, in memory-backed storage where there is
// some: every input replaces its rows.
const QString& databaseFolder() {
    static std::unique_ptr<QTemporaryDir> dir = [] {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        return std::make_unique<QTemporaryDir>(base + QStringLiteral("/keyfold-fuzz-XXXXXX"));
    }();
    static const QString folder = dir->path() + u'/';
    return folder;
}

// The tree is filled by appending each planned node to its parent, so a parent
// must come earlier in the plan and be a folder.
void checkPlan(const std::vector<core::PlannedNode>& plan) {
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const int parent = plan[i].parent;
        if (parent < -1 || parent >= int(i) || (parent >= 0 && plan[std::size_t(parent)].isKey)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    store::setDatabaseFolder(databaseFolder());
    store::Session::instance().open(kUser, QStringLiteral("552898cf06c5d8f0291ee66339449770"));
    store::ensureDatabase();
    {
        store::Connection connection(store::databasePath());
        store::Transaction transaction(connection);
        connection.execute(QStringLiteral("DELETE FROM folders"));
        connection.execute(QStringLiteral("DELETE FROM keys"));
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
        for (const QString& line : text.split(u'\n')) storeRow(connection, line.split(u'|'));
        transaction.commit();
    }
    try {
        checkPlan(core::planTree(store::readFolders(kUser), store::readKeys(kUser)));
    } catch (const store::ConversionError&) {
    }
    return 0;
}
