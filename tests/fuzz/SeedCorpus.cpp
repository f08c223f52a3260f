// Writes the seed corpus of every fuzz target into the folder given, one
// sub-folder per target: valid inputs made by the program's own writers, so
// that fuzzing starts from what real files look like.
#include "core/GuardSettings.h"
#include "core/WindowPlacement.h"
#include "store/Cipher.h"
#include "store/ExchangeFile.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <cstdio>

namespace {

const QString kKey = QStringLiteral("552898cf06c5d8f0291ee66339449770");

// Creates the folder as needed and succeeds only if the file opens and every byte is written; an
// existing file of that name is overwritten.
bool writeSeed(const QString& folder, const QString& name, const QByteArray& bytes) {
    QDir().mkpath(folder);
    QFile file(folder + u'/' + name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// One record has CRLF in its notes, one has non-ASCII text and an empty URL, and the third is all
// empty fields.
std::vector<store::ExchangeRecord> sampleRecords() {
    return {{QStringLiteral("alice"), QStringLiteral("s3cret|pw"), QStringLiteral("https://example.org"),
             QStringLiteral("line one\r\nline two")},
            {QStringLiteral("bj\u00f6rn"), QStringLiteral("\u043f\u0430\u0440\u043e\u043b\u044c"), QString(),
             QStringLiteral("[CRLF]")},
            {}};
}

// config.ini as the program writes it.
bool writeConfigSeed(const QString& folder) {
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/written");
    // Removed first so that QSettings starts empty and does not keep keys left by an earlier run.
    QFile::remove(path);
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(QStringLiteral("system/tray"), QStringLiteral("0"));
    core::GuardSettings{30, 15, 7}.writeTo(settings);
    core::WindowPlacement{{120, -40}, {900, 640}, {240, 652}, {150, 90, 220, 300}}.writeTo(settings);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const auto records = sampleRecords();
    const QString exchange = store::exchangeFileText(records);
    // Enciphered under kKey, the same literal the decrypt and tree targets open their session
    // with, so these seeds decipher there.
    const QString enciphered = store::encryptWithKey(QStringLiteral("Bank accounts"), kKey);
    bool ok = true;
    // The BOM is prepended as the exchange target does when it writes what it read back.
    ok &= writeSeed(root + "/exchange", "valid-utf8-bom", exchange.toUtf8().prepend("\xEF\xBB\xBF"));
    // Only the first record, which is ASCII, so Latin-1 loses nothing; this file has no BOM.
    ok &= writeSeed(root + "/exchange", "valid-plain", store::exchangeFileText({records[0]}).toLatin1());
    ok &= writeSeed(root + "/exchange", "empty-list", store::exchangeFileText({}).toLatin1());
    ok &= writeSeed(root + "/hex", "percent-hex", store::percentHexEncode("h\xC3\xA9llo|x").toLatin1());
    ok &= writeSeed(root + "/hex", "lower-case", QByteArray("%6a%6B%4c"));
    ok &= writeSeed(root + "/hex", "hex", enciphered.toLatin1());
    // No NUL here, so the decrypt target deciphers it with the session key; the next seed puts a
    // key before a NUL.
    ok &= writeSeed(root + "/decrypt", "session-key", enciphered.toLatin1());
    ok &= writeSeed(root + "/decrypt", "other-key",
                    QByteArray("another key") + '\0' + enciphered.toLatin1());
    // Rows in the tree target's F and K line format, with one folder nested under another.
    ok &= writeSeed(root + "/tree", "valid",
                    "F|0|-1|0|2|Bank\nF|1|0|1|4|Cards\nK|0|1|Visa\nK|1|-1|Mail\nF|2|1|2|0|Deep\n");
    // Holds a non-numeric id, a folder that is its own parent, a key whose parent does not exist,
    // and names stored as they stand: one not hex, one cut to five characters.
    ok &= writeSeed(root + "/tree", "damaged",
                    "F|x|-1|0|2|Bank\nF|1|1|1|4|~ABC\nK|0|7|~zz\nK|1|-1|~" + enciphered.toLatin1().left(5) + "\n");
    ok &= writeConfigSeed(root + "/config");
    // Values far outside the ranges the config target checks, so its clamping and defaults get
    // exercised.
    ok &= writeSeed(root + "/config", "absurd",
                    "[window]\nposition=2147483000 2147483000\nsize=40000 40000\npanes=0 -5\ncolumns=1 2 3\n"
                    "[guard]\nbackups_kept=-1\nclipboard_seconds=99999999999\n");
    ok &= writeSeed(root + "/csv", "browser",
                    "\xEF\xBB\xBFname,url,username,password,note\r\n\"Mail, personal\",https://m.example,al,\"p\"\"w\",\r\n"
                    "Bank,https://b.example,bo, sp ,\"two\r\nlines\"\r\n");
    ok &= writeSeed(root + "/csv", "groups",
                    "folder,favorite,type,name,notes,login_uri,login_username,login_password,login_totp\n"
                    "Social/Media,1,login,T,\"n\nn\",https://t.example,u,p,KEY\n,,note,Door,1234,,,,\n,,,,,,,,\n");
    // The quote never closes, which should make the reader refuse the file.
    ok &= writeSeed(root + "/csv", "unbalanced", "a,b\n\"open,x\n");
    // The &= chain writes every seed before reporting any failure.
    if (!ok) std::fprintf(stderr, "cannot write the seed corpus into %s\n", argv[1]);
    return ok ? 0 : 1;
}
