/*
 * Wraps the planned tree shape and converts between node indices and escaped paths of labels.
 * splitPath unescapes a path into its names. nodesAt walks those names level by level from the top
 * (-1), keeping every child whose label matches, so two folders with the same name are both
 * followed. resolve then filters the result by kind and demands exactly one node. pathOf and
 * escapeName produce the form that splitPath reads.
 */
#include "cli/VaultTree.h"

#include "cli/CliError.h"

#include <algorithm>

namespace cli {
namespace {

// The noun used in error messages; Any falls out of the switch to "folder or key file".
QString kindWord(VaultTree::Wanted wanted) {
    switch (wanted) {
    case VaultTree::Wanted::Folder: return QStringLiteral("folder");
    case VaultTree::Wanted::KeyFile: return QStringLiteral("key file");
    case VaultTree::Wanted::Any: break;
    }
    return QStringLiteral("folder or key file");
}

}  // namespace

VaultTree::VaultTree(std::vector<core::PlannedNode> nodes) : shape_(std::move(nodes)) {}

std::vector<int> VaultTree::keyFiles() const {
    std::vector<int> keys = below();
    std::erase_if(keys, [this](int index) { return !isKeyFile(index); });
    return keys;
}

QString VaultTree::pathOf(int index) const {
    QStringList names;
    // Climbs parent links until the top (-1), prepending each escaped label, so the result reads
    // from the top down.
    for (int at = index; at >= 0; at = node(at).parent) names.prepend(escapeName(node(at).label));
    // A folder "Work" inside "Mail" gives "Mail/Work/"; a key file there gives "Mail/Work" with no
    // trailing '/'.
    return names.join(u'/') + (isKeyFile(index) ? QString() : QStringLiteral("/"));
}

QString VaultTree::escapeName(const QString& name) {
    QString escaped;
    escaped.reserve(name.size());
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\') escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

QStringList VaultTree::splitPath(const QString& path, bool* folderOnly) {
    QStringList names;
    QString name;
    bool endsInSeparator = false;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QChar c = path[i];
        endsInSeparator = false;
        // A backslash takes the next character literally; a lone backslash at the very end fails
        // this test and is kept as an ordinary character.
        if (c == u'\\' && i + 1 < path.size()) {
            name += path[++i];
        } else if (c == u'/') {
            // A leading '/' only says the path starts at the top.
            if (i > 0) names << name;
            name.clear();
            // A leading '/' does not count as a trailing separator, so "/" alone yields no names
            // and is not read as a folder path.
            endsInSeparator = i > 0;
        } else {
            name += c;
        }
    }
    // Traces: "Mail/" gives ["Mail"] with folderOnly set; "a//b" gives ["a", "", "b"]; "" and "/"
    // give no names, which resolve reports as a missing path.
    if (!endsInSeparator && (!name.isEmpty() || !names.isEmpty())) names << name;
    if (folderOnly) *folderOnly = endsInSeparator;
    return names;
}

std::vector<int> VaultTree::nodesAt(const QStringList& names, QString* missing) const {
    // -1 stands for the top, so the first name is looked up among the top-level nodes.
    std::vector<int> level{-1};
    QStringList walked;
    for (const QString& name : names) {
        std::vector<int> next;
        for (int parent : level)
            for (int child : shape_.children(parent))
                if (node(child).label == name) next.push_back(child);
        if (next.empty()) {
            // The error names the deepest level that was reached, for example "'Mail/' holds no
            // 'Work'".
            const QString where = walked.isEmpty() ? QStringLiteral("the top of the tree")
                                                   : u'\'' + walked.join(u'/') + QStringLiteral("/'");
            *missing = QStringLiteral("%1 holds no '%2'").arg(where, escapeName(name));
            return {};
        }
        walked << escapeName(name);
        level = std::move(next);
    }
    return level;
}

int VaultTree::resolve(const QString& path, Wanted wanted) const {
    bool folderOnly = false;
    const QStringList names = splitPath(path, &folderOnly);
    if (names.isEmpty()) throw userError(QStringLiteral("Give the path of a %1.").arg(kindWord(wanted)));
    if (folderOnly) {
        if (wanted == Wanted::KeyFile)
            throw userError(QStringLiteral("'%1' names a folder (it ends in '/'); give the path of a key file.")
                                .arg(path));
        wanted = Wanted::Folder;
    }

    QString missing;
    std::vector<int> found = nodesAt(names, &missing);
    if (found.empty()) throw userError(QStringLiteral("'%1' is not in the tree: %2.").arg(path, missing));

    // The first match's kind is recorded before filtering, so the error below can say what the
    // path actually names.
    const bool foundKeyFile = isKeyFile(found.front());
    if (wanted != Wanted::Any)
        std::erase_if(found, [&](int index) { return isKeyFile(index) != (wanted == Wanted::KeyFile); });
    if (found.empty())
        throw userError(QStringLiteral("'%1' is a %2, not a %3.")
                            .arg(path, kindWord(foundKeyFile ? Wanted::KeyFile : Wanted::Folder), kindWord(wanted)));
    // Labels need not be unique among siblings, so a path can still name several nodes after
    // filtering.
    if (found.size() > 1)
        throw userError(QStringLiteral("'%1' is ambiguous: %2 entries of the tree have that path; rename one of "
                                       "them in Keyfold.")
                            .arg(path, QString::number(found.size())));
    return found.front();
}

}  // namespace cli
