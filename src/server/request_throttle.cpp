#include "request_throttle.h"

#include <algorithm>

namespace zolvo {

bool RequestThrottle::take(const QByteArray& key, qint64 nowMs)
{
    auto found = m_buckets.find(key);
    if (found == m_buckets.end()) {
        if (m_buckets.size() >= kMaxKeys)
            forgetFull(nowMs);
        found = m_buckets.insert(key, Bucket{m_burst, nowMs});
    }
    Bucket& bucket = *found;
    const double refill = double(std::max<qint64>(0, nowMs - bucket.lastMs)) * m_perSecond / 1000.0;
    bucket.tokens = std::min(m_burst, bucket.tokens + refill);
    bucket.lastMs = nowMs;
    if (bucket.tokens < 1)
        return false;
    bucket.tokens -= 1;
    return true;
}

void RequestThrottle::forgetFull(qint64 nowMs)
{
    const qint64 refillMs = m_perSecond > 0 ? qint64(m_burst * 1000.0 / m_perSecond) : 0;
    m_buckets.removeIf([&](const auto& it) { return nowMs - it.value().lastMs >= refillMs; });
    // Still full of busy keys: a client is inventing them. Starting over costs it nothing it could
    // not get from a new key anyway, and the address's own bucket still holds it back.
    if (m_buckets.size() >= kMaxKeys)
        m_buckets.clear();
}

} // namespace zolvo
