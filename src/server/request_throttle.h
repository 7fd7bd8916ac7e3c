#pragma once

#include <QByteArray>
#include <QHash>

namespace zolvo {

/// Token buckets by key (a device's cookie, an address): each key may make `burst` requests at once
/// and `perSecond` more every second after that. Keys whose bucket is full again are forgotten when
/// the table grows, so a client inventing keys cannot make it grow without end.
class RequestThrottle
{
public:
    static constexpr qsizetype kMaxKeys = 4096;

    // NOLINTNEXTLINE(bugprone-easily-swappable-parameters): named as the limits name them
    RequestThrottle(double perSecond, double burst) : m_perSecond(perSecond), m_burst(burst) {}

    /// Takes one request from `key`'s bucket at `nowMs` (a steady clock); false when it is empty.
    bool take(const QByteArray& key, qint64 nowMs);
    qsizetype keys() const { return m_buckets.size(); }

private:
    struct Bucket
    {
        double tokens = 0;
        qint64 lastMs = 0;
    };

    void forgetFull(qint64 nowMs);

    double m_perSecond;
    double m_burst;
    QHash<QByteArray, Bucket> m_buckets;
};

} // namespace zolvo
