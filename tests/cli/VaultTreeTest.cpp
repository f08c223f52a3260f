/*
 * Tests VaultTree, which works on a flat list of planned nodes where each node names its parent by
 * index. splitPath and escapeName turn path text into names and back, with a backslash escaping
 * '/' and '\'. resolve walks those names down the tree and either returns a node's index or throws
 * a CliError with the user-error code. below, keyFiles and pathOf list and name nodes in
 * depth-first order. The fixture tree repeats names on purpose, and one test uses a 100000-deep
 * chain of folders.
 */
#include "cli/CliError.h"
#include "cli/VaultTree.h"
#include "support/core/TestRegistry.h"

#include <QtTest>

using cli::VaultTree;
using Wanted = VaultTree::Wanted;

namespace {

// A folder node: the first field false sets it apart from a key file, and the last field is its
// parent's index, with -1 for the top of the tree.
core::PlannedNode folder(const char* name, int parent) { return {false, QString(), QString::fromUtf8(name), 3, parent}; }
// A key file node, built like a folder but marked true and given core::keyImage.
core::PlannedNode keyFile(const char* name, int parent) {
    return {true, QString(), QString::fromUtf8(name), core::keyImage, parent};
}

// Names repeat where the window lets them: the same key-file name in two
// folders, two folders of one name under one parent (only one of them holds
// "Slack"), two key files of one name, a folder and a key file of one name.
VaultTree fixtureTree() {
    // The index in each comment is the node's position in this list, which is what resolve returns
    // and the tests compare against.
    return VaultTree({
        folder("Mail", -1),      // 0
        folder("Work", 0),       // 1
        folder("Home", 0),       // 2
        keyFile("Google", 1),    // 3
        keyFile("Google", 2),    // 4
        folder("Work", 0),       // 5
        keyFile("Slack", 5),     // 6
        keyFile("Bank", -1),     // 7
        folder("Mix", -1),       // 8
        folder("Both", 8),       // 9
        keyFile("Both", 8),      // 10
        keyFile("a/b\\c", -1),   // 11
        keyFile("Twin", 0),      // 12
        keyFile("Twin", 0),      // 13
    });
}

}  // namespace

class VaultTreeTest : public QObject {
    Q_OBJECT

private slots:
    // folderOnly is what splitPath reports through its second argument: whether the path ended in
    // an unescaped '/'.
    void splitPath_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("folderOnly");
        QTest::newRow("three names") << "Mail/Work/Google" << QStringList{"Mail", "Work", "Google"} << false;
        QTest::newRow("trailing slash") << "Mail/Work/" << QStringList{"Mail", "Work"} << true;
        QTest::newRow("leading slash") << "/Mail" << QStringList{"Mail"} << false;
        QTest::newRow("escaped slash") << "a\\/b/c" << QStringList{"a/b", "c"} << false;
        // Two backslashes make one literal backslash, so the slash after them still splits the
        // path.
        QTest::newRow("escaped backslash before slash") << "a\\\\/b" << QStringList{"a\\", "b"} << false;
        // A backslash with nothing after it stays in the name unchanged.
        QTest::newRow("lone backslash at the end") << "a\\" << QStringList{"a\\"} << false;
        QTest::newRow("empty inner name") << "a//b" << QStringList{"a", "", "b"} << false;
        QTest::newRow("nothing") << "" << QStringList{} << false;
        // A lone '/' gives no names and does not count as a trailing slash.
        QTest::newRow("top only") << "/" << QStringList{} << false;
    }
    void splitPath() {
        QFETCH(QString, path);
        QFETCH(QStringList, names);
        QFETCH(bool, folderOnly);
        // The flag starts at the opposite of the expected value, so the check only passes if
        // splitPath actually writes it.
        bool endsInSlash = !folderOnly;
        QCOMPARE(VaultTree::splitPath(path, &endsInSlash), names);
        QCOMPARE(endsInSlash, folderOnly);
    }

    // Whatever a name holds, its escaped form reads back as that one name.
    void escapedNamesReadBack() {
        // Slashes, backslashes, a trailing backslash and a trailing space each escape to a form
        // that splits back into that one name, both alone and joined to itself by '/'.
        for (const QString name : {"plain", "a/b", "back\\slash", "ends in \\", "/", "\\/", "with space "}) {
            const QString escaped = VaultTree::escapeName(name);
            QCOMPARE(VaultTree::splitPath(escaped), QStringList{name});
            QCOMPARE(VaultTree::splitPath(escaped + u'/' + escaped), (QStringList{name, name}));
        }
    }

    void resolve_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("wanted");
        QTest::addColumn<int>("expected");  // -1: refused
        QTest::addColumn<QString>("message");
        // Any accepts either a folder or a key file; KeyFile refuses folders.
        const int any = int(Wanted::Any), key = int(Wanted::KeyFile);
        QTest::newRow("key file") << "Mail/Work/Google" << key << 3 << "";
        QTest::newRow("same name, other folder") << "Mail/Home/Google" << key << 4 << "";
        // Mail holds two folders named Work (1 and 5), but only 5 holds Slack, so this path still
        // has a single match.
        QTest::newRow("through the one twin folder that holds it") << "Mail/Work/Slack" << key << 6 << "";
        QTest::newRow("escaped name") << "a\\/b\\\\c" << key << 11 << "";
        QTest::newRow("leading slash") << "/Bank" << key << 7 << "";
        // With KeyFile wanted, folder Both (9) is set aside and key file 10 is the only match;
        // with Any, both match and the path is ambiguous.
        QTest::newRow("key file beside a folder of its name") << "Mix/Both" << key << 10 << "";
        QTest::newRow("trailing slash picks the folder") << "Mix/Both/" << any << 9 << "";
        QTest::newRow("folder and key file of one name")
            << "Mix/Both" << any << -1 << "'Mix/Both' is ambiguous: 2 entries of the tree have that path";
        QTest::newRow("two folders of one name")
            << "Mail/Work/" << any << -1 << "'Mail/Work/' is ambiguous: 2 entries";
        QTest::newRow("two key files of one name")
            << "Mail/Twin" << key << -1 << "'Mail/Twin' is ambiguous: 2 entries";
        QTest::newRow("folder where a key file is wanted")
            << "Mail/Work/" << key << -1 << "'Mail/Work/' names a folder (it ends in '/')";
        QTest::newRow("folder path without slash")
            << "Mail" << key << -1 << "'Mail' is a folder, not a key file.";
        // The refusal names the deepest part of the path that was found and the name missing under
        // it.
        QTest::newRow("missing inner name")
            << "Mail/Wrk/Google" << key << -1 << "'Mail/Wrk/Google' is not in the tree: 'Mail/' holds no 'Wrk'.";
        QTest::newRow("missing at the top")
            << "Nope" << any << -1 << "'Nope' is not in the tree: the top of the tree holds no 'Nope'.";
        QTest::newRow("names are case-sensitive") << "mail/Work/Google" << key << -1 << "holds no 'mail'";
        QTest::newRow("no names") << "/" << key << -1 << "Give the path of a key file.";
    }
    void resolve() {
        QFETCH(QString, path);
        QFETCH(int, wanted);
        QFETCH(int, expected);
        QFETCH(QString, message);
        const VaultTree tree = fixtureTree();
        // Each row expects an index or a refusal. A CliError passes only when the row expected -1,
        // and it must carry the user-error code and contain the row's text.
        try {
            const int found = tree.resolve(path, Wanted(wanted));
            QCOMPARE(found, expected);
        } catch (const cli::CliError& e) {
            QVERIFY2(expected < 0, e.what());
            QCOMPARE(e.code(), cli::ExitCode::UserError);
            QVERIFY2(QString::fromStdString(e.what()).contains(message), e.what());
        }
    }

    // The listing follows the window's tree: depth first, children in the
    // order they were added; folders end in '/', names are escaped.
    void listsInTreeOrder() {
        const VaultTree tree = fixtureTree();
        QStringList paths;
        // below() with no argument lists the whole tree. pathOf escapes node 11's name back into
        // the form that resolve accepts.
        for (int index : tree.below()) paths << tree.pathOf(index);
        QCOMPARE(paths, (QStringList{"Mail/", "Mail/Work/", "Mail/Work/Google", "Mail/Home/", "Mail/Home/Google",
                                     "Mail/Work/", "Mail/Work/Slack", "Mail/Twin", "Mail/Twin", "Bank", "Mix/",
                                     "Mix/Both/", "Mix/Both", "a\\/b\\\\c"}));
        // Under Mix come folder Both and then key file Both, in the order they were added.
        QCOMPARE(tree.below(8), (std::vector<int>{9, 10}));
        // keyFiles keeps tree order. That puts 12 and 13, which come after the contents of Mail's
        // folders, before Bank (7), even though Bank was added earlier.
        QCOMPARE(tree.keyFiles(), (std::vector<int>{3, 4, 6, 12, 13, 7, 10, 11}));
    }

    // A chain of folders as deep as a hostile store may hold, with the key
    // file at its bottom: listed, found by its path and named back.
    void walksAChainAHundredThousandDeep() {
        // Folder i has parent i - 1, so the key file at index 100000 sits under the last folder
        // and its path has 100001 names.
        const int depth = 100000;
        std::vector<core::PlannedNode> nodes;
        QStringList names;
        for (int i = 0; i < depth; ++i) {
            nodes.push_back(folder("f", i - 1));
            names << QStringLiteral("f");
        }
        nodes.push_back(keyFile("k", depth - 1));
        names << QStringLiteral("k");
        const VaultTree tree(std::move(nodes));

        const std::vector<int> all = tree.below();
        QCOMPARE(all.size(), std::size_t(depth) + 1);
        QCOMPARE(all.back(), depth);
        QCOMPARE(tree.keyFiles(), std::vector<int>{depth});
        // below returns every node deeper than the one given, not only its children: here the last
        // folder and the key file.
        QCOMPARE(tree.below(depth - 2), (std::vector<int>{depth - 1, depth}));
        const QString path = names.join(u'/');
        QCOMPARE(tree.pathOf(depth), path);
        QCOMPARE(tree.resolve(path, Wanted::KeyFile), depth);
    }
};

KEYFOLD_TEST_GUILESS_MAIN(VaultTreeTest)
#include "VaultTreeTest.moc"
