// Root writes into read-only files and folders. A test that wants to see what a cashier's account
// sees takes that override away from its own thread for a while.
#pragma once

#include <linux/capability.h>

namespace zolvo::testing {

class WithoutFileOverride
{
public:
    WithoutFileOverride();
    ~WithoutFileOverride();
    WithoutFileOverride(const WithoutFileOverride&) = delete;
    WithoutFileOverride& operator=(const WithoutFileOverride&) = delete;

    /// False when the override could not be dropped: the test cannot see a refusal then.
    bool active() const { return m_active; }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_active = false;
    bool m_dropped = false;
};

} // namespace zolvo::testing
