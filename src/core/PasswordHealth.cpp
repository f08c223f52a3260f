/*
 * Keeps an account's credentials beside a table of distinct judged passwords, each with one
 * verdict (zxcvbn strength, and whether its digest equals the account's), found by hash value and
 * then by exact text. load judges every new distinct password and reports progress, update judges
 * at most one, and removeKeyFiles drops credentials but keeps their verdicts. report() counts how
 * many credentials share each verdict and each user name and address pair, flags each credential's
 * problems, weights them into a severity, keeps only flagged rows and sorts them. wipe, also run
 * by the destructor, clears the passwords held in both tables.
 */
#include "core/PasswordHealth.h"

#include "store/Digest.h"
#include "store/Text.h"

#include <QHash>
#include <algorithm>

namespace core {

namespace {

const QString separator = QStringLiteral(" \u00B7 ");

// What sorts a row up: sharing the vault's own password first, then no
// password at all, a weak one, one used elsewhere; the address and a twin
// entry matter least.
constexpr int sameAsAccountWeight = 50;
constexpr int emptyWeight = 40;
constexpr int weakWeight = 30;
constexpr int reusedWeight = 20;
// Reuse adds reusedWeight plus its count capped here, so it always stays below a weak password:
// reused 3× weighs 23, reused 50× weighs 29.
constexpr int reusedCountCap = 9;
constexpr int notHttpsWeight = 10;
constexpr int duplicateWeight = 5;

bool isPlainHttp(const QString& url) {
    return store::trimmed(url).startsWith(QLatin1String("http://"), Qt::CaseInsensitive);
}

// Two entries for the same site and user name, however they were typed.
QString entryKey(const HealthInput& c) {
    // Trimmed and case-folded so " Bob " and "bob" meet; the unit separator keeps "ab"+"c" apart
    // from "a"+"bc".
    return store::trimmed(c.user).toCaseFolded() + QChar(u'\u001F') + store::trimmed(c.url).toCaseFolded();
}

// A credential with neither user name nor address is never counted as a duplicate.
bool hasNameOrAddress(const HealthInput& c) { return !store::isBlank(c.user) || !store::isBlank(c.url); }

// Example: a weak password reused 3× on a plain http address weighs 30 + 20 + 3 + 10 = 63.
int severityOf(const HealthRow& row) {
    int severity = 0;
    if (row.sameAsAccount) severity += sameAsAccountWeight;
    if (row.empty) severity += emptyWeight;
    if (row.weak) severity += weakWeight;
    if (row.reusedCount > 0) severity += reusedWeight + std::min(row.reusedCount, reusedCountCap);
    if (row.notHttps) severity += notHttpsWeight;
    if (row.duplicate) severity += duplicateWeight;
    return severity;
}

// The same flags severityOf weighs; report() leaves out a row with none of them.
bool hasProblem(const HealthRow& row) {
    return row.empty || row.weak || row.reusedCount > 0 || row.sameAsAccount || row.duplicate || row.notHttps;
}

QString counted(int count, const QString& what) { return QString::number(count) + QLatin1Char(' ') + what; }

}  // namespace

// ---- rows and summary --------------------------------------------------------

QStringList HealthRow::reasons() const {
    QStringList list;
    if (empty) list << QStringLiteral("empty");
    // The bits are rounded for display, so 17.6 bits shows as "weak (18 bits)".
    if (weak) list << QStringLiteral("weak (%1 bits)").arg(qRound(bits));
    if (reusedCount > 0) list << QStringLiteral("reused %1\u00D7").arg(reusedCount);
    if (sameAsAccount) list << QStringLiteral("same as the account password");
    if (duplicate) list << QStringLiteral("duplicate");
    if (notHttps) list << QStringLiteral("not https");
    return list;
}

QString HealthRow::reasonsText() const { return reasons().join(separator); }

QString HealthSummary::text() const {
    const QString credentials = checked == 1 ? QStringLiteral("1 credential checked")
                                             : counted(checked, QStringLiteral("credentials checked"));
    if (withProblems == 0) return credentials + QStringLiteral(": no problems found.");
    QStringList parts;
    const std::pair<int, QString> counts[] = {
        {empty, QStringLiteral("empty")},
        {weak, QStringLiteral("weak")},
        {reused, QStringLiteral("reused")},
        {sameAsAccount, QStringLiteral("same as the account password")},
        {duplicate, QStringLiteral("duplicate")},
        {notHttps, QStringLiteral("not https")},
    };
    // Only the non-zero counts are named, always in this order.
    for (const auto& [count, what] : counts)
        if (count > 0) parts << counted(count, what);
    return credentials + QStringLiteral(", ") + counted(withProblems, QStringLiteral("with problems: ")) +
           parts.join(QStringLiteral(", ")) + QLatin1Char('.');
}

// ---- the judged passwords ------------------------------------------------------

PasswordHealth::PasswordHealth(QString accountPasswordHash) : accountPasswordHash_(std::move(accountPasswordHash)) {}

// The destructor wipes, so passwords are cleared even when wipe() is never called.
PasswordHealth::~PasswordHealth() { wipe(); }

int PasswordHealth::verdictIndex(const QString& password) const {
    // The hash value only narrows the search; two passwords with equal hashes are told apart by
    // comparing their text.
    const auto [first, last] = byHash_.equal_range(qHash(password));
    for (auto it = first; it != last; ++it)
        if (passwords_[std::size_t(it->second)] == password) return it->second;
    return -1;
}

void PasswordHealth::judge(const QString& password) {
    Verdict verdict{estimatedStrength(password), store::passwordHash(password) == accountPasswordHash_};
    // The new index is the size before the push, keeping byHash_, passwords_ and verdicts_ in step
    // at one index.
    byHash_.emplace(qHash(password), int(passwords_.size()));
    passwords_.push_back(password);
    verdicts_.push_back(verdict);
}

void PasswordHealth::judgeAll(const Progress& progress) {
    // The distinct passwords not judged yet, gathered first so that the
    // progress knows its total.
    std::vector<const QString*> queued;
    // Pointers into credentials_ stay valid because judging only grows passwords_ and verdicts_.
    std::unordered_multimap<size_t, const QString*> queuedByHash;
    for (const HealthInput& c : credentials_) {
        if (verdictIndex(c.password) >= 0) continue;
        const size_t hash = qHash(c.password);
        const auto [first, last] = queuedByHash.equal_range(hash);
        // A password held by several credentials is queued once.
        if (std::any_of(first, last, [&c](const auto& entry) { return *entry.second == c.password; })) continue;
        queuedByHash.emplace(hash, &c.password);
        queued.push_back(&c.password);
    }
    const int total = int(queued.size());
    int done = 0;
    for (const QString* password : queued) {
        // A HealthCancelled thrown by progress leaves the passwords judged so far in the table;
        // the rest are judged on a later load.
        judge(*password);
        if (progress) progress(++done, total);
    }
}

void PasswordHealth::load(std::vector<HealthInput> credentials, const Progress& progress) {
    // The old passwords are wiped but their verdicts kept, so reloading the same passwords costs
    // no new estimate.
    for (HealthInput& c : credentials_) store::wipeText(c.password);
    credentials_ = std::move(credentials);
    judgeAll(progress);
}

void PasswordHealth::update(const QString& id, std::optional<HealthInput> credential) {
    const auto held = std::find_if(credentials_.begin(), credentials_.end(),
                                   [&id](const HealthInput& c) { return c.id == id; });
    // A changed credential is erased and appended again, so its place in credentials_ moves to the
    // end.
    if (held != credentials_.end()) {
        store::wipeText(held->password);
        credentials_.erase(held);
    }
    if (!credential) return;
    // The old password's verdict stays even when no credential uses it anymore.
    if (verdictIndex(credential->password) < 0) judge(credential->password);
    credentials_.push_back(std::move(*credential));
}

void PasswordHealth::removeKeyFiles(const QStringList& keyIds) {
    // The predicate wipes each removed password before erase drops it.
    const auto gone = std::remove_if(credentials_.begin(), credentials_.end(), [&keyIds](HealthInput& c) {
        if (!keyIds.contains(c.keyId)) return false;
        store::wipeText(c.password);
        return true;
    });
    credentials_.erase(gone, credentials_.end());
}

void PasswordHealth::wipe() {
    for (HealthInput& c : credentials_) store::wipeText(c.password);
    for (QString& password : passwords_) store::wipeText(password);
    credentials_.clear();
    passwords_.clear();
    verdicts_.clear();
    byHash_.clear();
}

// ---- the report ------------------------------------------------------------------

HealthReport PasswordHealth::report() const {
    std::vector<int> verdictOf(credentials_.size());
    std::vector<int> sharing(passwords_.size(), 0);
    QHash<QString, int> entries;
    for (std::size_t i = 0; i < credentials_.size(); ++i) {
        verdictOf[i] = verdictIndex(credentials_[i].password);
        // Credentials per verdict: three credentials with one password put 3 at that index.
        ++sharing[std::size_t(verdictOf[i])];
        // Credentials per user name and address pair, read back to flag duplicates.
        if (hasNameOrAddress(credentials_[i])) ++entries[entryKey(credentials_[i])];
    }

    HealthReport result;
    HealthSummary& summary = result.summary;
    summary.checked = int(credentials_.size());
    for (std::size_t i = 0; i < credentials_.size(); ++i) {
        const HealthInput& c = credentials_[i];
        const Verdict& verdict = verdicts_[std::size_t(verdictOf[i])];
        HealthRow row{c.id, c.keyId, c.keyFilePath, c.user, c.url};
        row.empty = verdict.strength.isEmpty();
        row.weak = verdict.strength.isWeak();
        row.bits = verdict.strength.bits;
        // Credentials without a password share nothing worth a reason of its own.
        const int users = row.empty ? 0 : sharing[std::size_t(verdictOf[i])];
        // A count of 1 means the password is unique, stored as 0.
        row.reusedCount = users > 1 ? users : 0;
        row.sameAsAccount = verdict.sameAsAccount;
        row.duplicate = hasNameOrAddress(c) && entries.value(entryKey(c)) > 1;
        row.notHttps = isPlainHttp(c.url);
        // A row without problems adds nothing to the summary and gets no severity.
        if (!hasProblem(row)) continue;
        row.severity = severityOf(row);
        summary.empty += row.empty;
        summary.weak += row.weak;
        // Counts credentials, not passwords: three credentials sharing one password add 3.
        summary.reused += row.reusedCount > 0;
        summary.sameAsAccount += row.sameAsAccount;
        summary.duplicate += row.duplicate;
        summary.notHttps += row.notHttps;
        result.rows.push_back(std::move(row));
    }
    summary.withProblems = int(result.rows.size());
    // Stable, so rows equal in severity, path and user keep the order of credentials_.
    std::stable_sort(result.rows.begin(), result.rows.end(), [](const HealthRow& a, const HealthRow& b) {
        if (a.severity != b.severity) return a.severity > b.severity;
        if (a.keyFilePath != b.keyFilePath) return a.keyFilePath < b.keyFilePath;
        return a.user < b.user;
    });
    return result;
}

}  // namespace core
