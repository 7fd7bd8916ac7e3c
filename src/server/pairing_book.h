#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace zolvo {

/// A pairing the owner started: who the new device will be and how it proves it was there.
struct PairingOffer
{
    QByteArray secret; // single-use, in the QR code's link (base64url, 256 bits)
    QString code;      // six digits to type instead
    QString name;
    QString role;
    qint64 expiresAtMs = 0;
};

/// The pairings waiting for their device, kept in memory only: each is valid for five minutes
/// and taken once. Six digits are guessable given enough tries, so a run of wrong codes ends every
/// waiting pairing and the owner shows a fresh one.
class PairingBook
{
public:
    static constexpr qint64 kValidMs = qint64{5} * 60 * 1000;
    static constexpr int kWrongTriesBeforeReset = 10;

    /// `nowMs` gives the time in milliseconds since the epoch (tests move it).
    explicit PairingBook(std::function<qint64()> nowMs = {});

    /// A new pairing for a device called `name` with `role`.
    PairingOffer open(const QString& name, const QString& role);
    /// Takes the pairing whose secret or code matches; empty (and counted as a wrong try) when
    /// none does or it expired.
    std::optional<PairingOffer> redeem(const QByteArray& secretOrCode);
    /// Ends every waiting pairing.
    void clear();
    qsizetype waiting() const { return m_offers.size(); }

private:
    void dropExpired();

    std::function<qint64()> m_now;
    QList<PairingOffer> m_offers;
    int m_wrongTries = 0;
};

} // namespace zolvo
