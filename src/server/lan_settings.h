#pragma once

namespace zolvo {

/// Whether the counter serves the waiter and kitchen page, and on which port; per-user
/// preferences like the printers'. Off until the owner switches it on.
struct LanSettings
{
    static constexpr int kDefaultPort = 8080;
    static constexpr int kMinPort = 1024;
    static constexpr int kMaxPort = 65535;

    bool enabled = false;
    int port = kDefaultPort;

    static LanSettings load();
    void save() const;
    bool operator==(const LanSettings&) const = default;
};

} // namespace zolvo
