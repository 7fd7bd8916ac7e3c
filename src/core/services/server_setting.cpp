/*
 * Keeps the choice between the local database file and a server in an INI file, checks a typed
 * server address and tries a connection. An empty address means the local file, and saving it
 * deletes the INI file. The password travels apart from the address: parse() takes it out of the
 * URL, save() seals it, load() opens it, and probe() hands both to DatabaseHelper separately.
 */
#include "services/server_setting.h"

#include "db/database_helper.h"
#include "db/pg_database.h"
#include "platform/secret_protection.h"
#include "utils/errors.h"
#include "utils/off_thread.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QUrl>

namespace zolvo {

ServerSetting ServerSetting::load(const QString& dataFolder)
{
    ServerSetting setting;
    const QString path = QDir(dataFolder).filePath(kFileName);
    if (!QFile::exists(path))
        return setting;
    const QSettings file(path, QSettings::IniFormat);
    setting.address = file.value(kAddressKey).toString().trimmed();
    const QString sealed = file.value(kPasswordKey).toString();
    if (!sealed.isEmpty()) {
        // A password that does not open is flagged, not thrown, and the address stays usable. The
        // flag tells this case from a setting kept without a password.
        if (const std::optional<QString> plain = platform::SecretProtection::openText(sealed))
            setting.password = *plain;
        else
            setting.passwordUnreadable = true;
    }
    return setting;
}

void ServerSetting::save(const QString& dataFolder, const ServerSetting& setting)
{
    // Sealed first: a password that cannot be protected is not written at all.
    const QString sealed =
        setting.password.isEmpty() ? QString() : platform::SecretProtection::sealText(setting.password);
    const QString path = QDir(dataFolder).filePath(kFileName);
    // Sealing has already succeeded here, so a failure there leaves the existing file as it was. A
    // file that is already absent counts as removed.
    if (!setting.onServer()) {
        if (QFile::exists(path) && !QFile::remove(path))
            throw StateError(QString::fromUtf8(QT_TRANSLATE_NOOP("zolvo::Core", "ລຶບ %1 ບໍ່ໄດ້")).arg(path));
        return;
    }
    QSettings file(path, QSettings::IniFormat);
    // Without clearing, saving a setting with an empty password would leave the earlier sealed one
    // in the file.
    file.clear();
    file.setValue(kAddressKey, setting.address);
    if (!sealed.isEmpty())
        file.setValue(kPasswordKey, sealed);
    // QSettings may delay its writing; sync() forces it now, so that status() can report a
    // failure.
    file.sync();
    if (file.status() != QSettings::NoError)
        throw StateError(
            QString::fromUtf8(QT_TRANSLATE_NOOP("zolvo::Core", "ບັນທຶກການຕັ້ງຄ່າເຊີບເວີບໍ່ໄດ້: %1")).arg(path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

QString ServerSetting::parse(const QString& typed, ServerSetting& out)
{
    const QString text = typed.trimmed();
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() ||
        (url.scheme() != QLatin1String("postgresql") && url.scheme() != QLatin1String("postgres")))
        return QString::fromUtf8(
            QT_TRANSLATE_NOOP("zolvo::Core", "ທີ່ຢູ່ເຊີບເວີຕ້ອງເປັນແບບ postgresql://ຜູ້ໃຊ້@ເຄື່ອງ:5432/ຊື່ຖານຂໍ້ມູນ"));
    if (url.host().isEmpty())
        return QString::fromUtf8(QT_TRANSLATE_NOOP("zolvo::Core", "ກະລຸນາໃສ່ຊື່ ຫຼື IP ຂອງເຄື່ອງທີ່ມີເຊີບເວີ"));
    // The path includes its leading slash, so "/" alone has size 1 and names no database.
    if (url.path().size() < 2)
        return QString::fromUtf8(QT_TRANSLATE_NOOP("zolvo::Core", "ກະລຸນາໃສ່ຊື່ຖານຂໍ້ມູນຫຼັງ / (ຕົວຢ່າງ /zolvo)"));
    if (url.userName().isEmpty())
        return QString::fromUtf8(QT_TRANSLATE_NOOP("zolvo::Core", "ກະລຸນາໃສ່ຊື່ຜູ້ໃຊ້ຂອງເຊີບເວີກ່ອນ @"));
    // `out` keeps the password it already had when the typed address contains none.
    if (!url.password().isEmpty()) {
        out.password = url.password();
        url.setPassword({});
    }
    // Each refusal returns before this point, so `out` changes only for a usable address.
    out.address = url.toString(QUrl::FullyEncoded);
    return {};
}

QFuture<ServerSetting::Probe> ServerSetting::probe(const ServerSetting& setting)
{
    // The setting is captured by value, so the worker does not depend on the caller's object
    // staying alive.
    return runOffThread([setting] {
        Probe probe;
        try {
            const auto db = DatabaseHelper::openServer(setting.address, setting.password);
            // The server's version text is a long line with build details after commas; only the
            // part before the first comma is kept.
            probe.text = db->scalar(QStringLiteral("SELECT version()")).toString().section(u',', 0, 0);
            probe.ok = true;
        } catch (const std::exception& e) {
            probe.text = exceptionMessage(e);
        }
        return probe;
    });
}

} // namespace zolvo
