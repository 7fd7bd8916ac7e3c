/*
 * Reads and writes the page's two preferences through QSettings, with defaults for values not
 * stored yet.
 */
#include "lan_settings.h"

#include <QSettings>
#include <QString>

namespace zolvo {

namespace {
const QString kEnabledKey = QStringLiteral("lan_page_enabled");
const QString kPortKey = QStringLiteral("lan_page_port");
} // namespace

LanSettings LanSettings::load()
{
    const QSettings store;
    LanSettings settings;
    settings.enabled = store.value(kEnabledKey, false).toBool();
    const int port = store.value(kPortKey, kDefaultPort).toInt();
    // A stored 80 or 70000, or text that toInt() turns into 0, falls back to 8080.
    settings.port = port >= kMinPort && port <= kMaxPort ? port : kDefaultPort;
    return settings;
}

void LanSettings::save() const
{
    QSettings store;
    store.setValue(kEnabledKey, enabled);
    store.setValue(kPortKey, port);
}

} // namespace zolvo
