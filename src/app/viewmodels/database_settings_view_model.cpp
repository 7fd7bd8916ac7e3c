/*
 * Shows which database the program runs on now, what is stored for the next start, and lets the
 * user probe and store another choice. Saving only writes the setting in the data folder; the open
 * database is never switched here. test() and useServer() share one coroutine that parses, probes
 * and, if asked, saves. After a choice has been saved or has failed to save, readKept() loads the
 * stored setting again and compares it with the running database.
 */
#include "viewmodels/database_settings_view_model.h"

#include "app_context.h"
#include "db/database.h"
#include "services/readable_errors.h"
#include "services/screen_texts.h"
#include "services/server_setting.h"
#include "utils/app_paths.h"
#include "utils/errors.h"
#include "viewmodels/busy_scope.h"
#include "viewmodels/message_center.h"

#include <QCoroFuture>
#include <QDebug>

namespace zolvo {

namespace {
const char* const kKept =
    QT_TRANSLATE_NOOP("zolvo::DatabaseSettingsViewModel", "✓ ບັນທຶກແລ້ວ: ປິດ ແລະ ເປີດໂປຣແກຣມໃໝ່ ເພື່ອໃຊ້ຖານຂໍ້ມູນນີ້");
}

DatabaseSettingsViewModel::DatabaseSettingsViewModel(QObject* parent) : ViewModel(parent) {}

void DatabaseSettingsViewModel::contextReady()
{
    readKept();
}

bool DatabaseSettingsViewModel::onServer() const
{
    return hasContext() && app().database().engine() == Database::Engine::Postgres;
}

QString DatabaseSettingsViewModel::location() const
{
    return hasContext() ? app().database().location() : QString();
}

// A file choice matches a running file whatever its path, while a server choice must also have the
// same address. Running on a file with a server stored gives a notice naming that server; storing
// the file again empties it. If loading throws, the address and notice keep their earlier values.
void DatabaseSettingsViewModel::readKept()
{
    try {
        const ServerSetting kept = ServerSetting::load(AppPaths::computeDataFolder());
        m_address = kept.address;
        const bool same = kept.onServer() == onServer() && (!kept.onServer() || kept.address == location());
        m_nextStart = same              ? QString()
                      : kept.onServer() ? tr("ເປີດໂປຣແກຣມຄັ້ງໜ້າຈະໃຊ້ເຊີບເວີ %1").arg(kept.address)
                                        : tr("ເປີດໂປຣແກຣມຄັ້ງໜ້າຈະໃຊ້ໄຟລ໌ໃນເຄື່ອງນີ້");
    } catch (const std::exception& e) {
        qWarning().noquote() << "[Settings] database:" << exceptionMessage(e);
    }
    Q_EMIT changed();
}

void DatabaseSettingsViewModel::setResult(bool ok, const QString& text)
{
    m_resultOk = ok;
    m_resultText = ScreenTexts::translated(text);
    Q_EMIT changed();
}

void DatabaseSettingsViewModel::test(const QString& address, const QString& password)
{
    tryServer(address, password, false);
}

void DatabaseSettingsViewModel::useServer(const QString& address, const QString& password)
{
    tryServer(address, password, true);
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the typed address and password, named at both calls
QCoro::Task<> DatabaseSettingsViewModel::tryServer(QString address, QString password, bool keep)
{
    if (!hasContext() || busy())
        co_return;
    ServerSetting setting;
    if (const QString error = ServerSetting::parse(address, setting); !error.isEmpty()) {
        setResult(false, error);
        co_return;
    }
    // A password written inside the address wins; the separate field only fills a gap.
    if (setting.password.isEmpty())
        setting.password = password;
    BusyScope busyFlag(this, [this](bool on) { setBusy(on); });
    setResult(false, tr("ກຳລັງລອງເຊື່ອມຕໍ່…"));
    const ServerSetting::Probe probe = co_await ServerSetting::probe(setting);
    // The view model may have been destroyed during the wait, so no member may be touched before
    // this check.
    if (!busyFlag.alive())
        co_return;
    if (!probe.ok) {
        setResult(false, probe.text);
        co_return;
    }
    setResult(true, tr("✓ ເຊື່ອມຕໍ່ໄດ້: %1").arg(probe.text));
    if (!keep)
        co_return;
    try {
        ServerSetting::save(AppPaths::computeDataFolder(), setting);
        app().messages().showSuccess(tr(kKept));
    } catch (const std::exception& e) {
        qWarning().noquote() << "[Settings] database:" << exceptionMessage(e);
        app().messages().showError(ReadableErrors::forScreen(e));
    }
    // Loading from disk instead of copying the typed values means a failed save still shows what
    // is really stored.
    readKept();
}

void DatabaseSettingsViewModel::useFile()
{
    if (!hasContext())
        return;
    try {
        ServerSetting::save(AppPaths::computeDataFolder(), ServerSetting{});
        app().messages().showSuccess(tr(kKept));
    } catch (const std::exception& e) {
        qWarning().noquote() << "[Settings] database:" << exceptionMessage(e);
        app().messages().showError(ReadableErrors::forScreen(e));
    }
    // Clears the text of an earlier probe, which would otherwise stand beside a choice it has
    // nothing to do with.
    setResult(false, {});
    readKept();
}

} // namespace zolvo
