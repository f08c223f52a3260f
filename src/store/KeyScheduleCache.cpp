#include "KeyScheduleCache.h"

#include "AnsiCodePage.h"

#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <vector>

namespace store::detail {

namespace {

// The session key, the new key of a password change and a key or two under
// test: a handful is plenty, and a short list is searched faster than hashed.
constexpr size_t kKeptSchedules = 4;

// Holds a copy of the key text of its own (never shared with the caller's),
// so that zeroing it reaches the only copy the cache made.
struct KeptSchedule {
    KeptSchedule(const QString& keyText, std::shared_ptr<const Rc4Schedule> s)
        : key(keyText.constData(), keyText.size()), schedule(std::move(s)) {}
    KeptSchedule(KeptSchedule&&) = default;
    KeptSchedule& operator=(KeptSchedule&&) = default;
    ~KeptSchedule() {
        if (!key.isNull()) key.fill(QChar(u'\0'));
    }
    QString key;
    std::shared_ptr<const Rc4Schedule> schedule;
};

class ScheduleCache {
public:
    std::shared_ptr<const Rc4Schedule> find(const QString& key) {
        QMutexLocker lock(&mutex_);
        const auto found = std::find_if(kept_.begin(), kept_.end(), [&](const KeptSchedule& k) { return k.key == key; });
        if (found == kept_.end()) return nullptr;
        std::rotate(kept_.begin(), found, found + 1);  // most recent first
        return kept_.front().schedule;
    }

    void keep(const QString& key, std::shared_ptr<const Rc4Schedule> schedule) {
        QMutexLocker lock(&mutex_);
        if (kept_.size() == kKeptSchedules) kept_.pop_back();
        kept_.emplace(kept_.begin(), key, std::move(schedule));
    }

    void clear() {
        QMutexLocker lock(&mutex_);
        kept_.clear();
    }

private:
    QMutex mutex_;
    std::vector<KeptSchedule> kept_;
};

ScheduleCache& scheduleCache() {
    static ScheduleCache instance;
    return instance;
}

std::shared_ptr<const Rc4Schedule> makeSchedule(const QByteArray& keyBytes) {
    return std::shared_ptr<const Rc4Schedule>(new Rc4Schedule(scheduleRc4Key(keyBytes)), [](const Rc4Schedule* s) {
        // volatile, so that the zeroing of memory about to be freed stays.
        volatile std::uint8_t* bytes = const_cast<std::uint8_t*>(s->data());
        for (size_t i = 0; i < s->size(); ++i) bytes[i] = 0;
        delete s;
    });
}

}  // namespace

std::shared_ptr<const Rc4Schedule> keySchedule(const QString& key) {
    if (key.isEmpty()) return nullptr;
    if (auto kept = scheduleCache().find(key)) return kept;
    auto schedule = makeSchedule(narrow(key));
    scheduleCache().keep(key, schedule);
    return schedule;
}

void forgetKeySchedules() { scheduleCache().clear(); }

}  // namespace store::detail
