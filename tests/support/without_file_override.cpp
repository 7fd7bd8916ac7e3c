/*
 * Takes three capabilities from the calling thread's effective set until destruction; for an
 * account other than root there is nothing to take.
 */
#include "without_file_override.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace zolvo::testing {

WithoutFileOverride::WithoutFileOverride()
{
    if (geteuid() != 0) {
        m_active = true;
        return;
    }
    if (syscall(SYS_capget, &m_header, m_saved) != 0)
        return;
    __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
    // The permitted set stays whole, which lets the destructor raise them again.
    reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
    m_active = m_dropped = syscall(SYS_capset, &m_header, reduced) == 0;
}

WithoutFileOverride::~WithoutFileOverride()
{
    if (m_dropped)
        syscall(SYS_capset, &m_header, m_saved);
}

} // namespace zolvo::testing
