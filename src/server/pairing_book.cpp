/*
 * Keeps the waiting pairings in one list: open() adds an offer with a fresh token and code, and
 * redeem() takes it out on a match. Both drop expired offers first, so the code after that need
 * not look at the time.
 */
#include "pairing_book.h"

#include "device_store.h"

#include <QDateTime>
#include <openssl/crypto.h>
#include <openssl/rand.h>

namespace zolvo {

namespace {

// CRYPTO_memcmp takes equally long wherever the bytes differ, but needs equal lengths, so the
// sizes are compared first.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    return a.size() == b.size() &&
           CRYPTO_memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size())) == 0;
}

QString sixDigits()
{
    quint32 value = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1)
        value = 0;
    // Zeros on the left keep six digits: 4000042 leaves 42, shown as "000042".
    return QStringLiteral("%1").arg(value % 1'000'000u, 6, 10, QLatin1Char('0'));
}

} // namespace

PairingBook::PairingBook(std::function<qint64()> nowMs)
    : m_now(nowMs ? std::move(nowMs) : [] { return QDateTime::currentMSecsSinceEpoch(); })
{
}

PairingOffer PairingBook::open(const QString& name, const QString& role)
{
    dropExpired();
    PairingOffer offer;
    offer.secret = DeviceStore::randomToken();
    // Draws again while a waiting offer has the same code, so a code fits one offer at most.
    do {
        offer.code = sixDigits();
    } while (std::any_of(m_offers.cbegin(), m_offers.cend(),
                         [&offer](const PairingOffer& other) { return other.code == offer.code; }));
    offer.name = name;
    offer.role = role;
    offer.expiresAtMs = m_now() + kValidMs;
    m_offers << offer;
    return offer;
}

std::optional<PairingOffer> PairingBook::redeem(const QByteArray& secretOrCode)
{
    dropExpired();
    for (qsizetype i = 0; i < m_offers.size(); ++i) {
        const PairingOffer& offer = m_offers.at(i);
        if (!secretOrCode.isEmpty() &&
            (sameBytes(offer.secret, secretOrCode) || sameBytes(offer.code.toLatin1(), secretOrCode))) {
            m_wrongTries = 0;
            return m_offers.takeAt(i);
        }
    }
    // Empty input and expired codes count too. The tenth miss without a match in between clears
    // the list.
    if (++m_wrongTries >= kWrongTriesBeforeReset) {
        m_wrongTries = 0;
        m_offers.clear();
    }
    return std::nullopt;
}

void PairingBook::clear()
{
    m_offers.clear();
}

void PairingBook::dropExpired()
{
    const qint64 now = m_now();
    m_offers.removeIf([now](const PairingOffer& offer) { return offer.expiresAtMs <= now; });
}

} // namespace zolvo
