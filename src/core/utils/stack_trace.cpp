/*
 * Turns return addresses and mangled names into readable text. With glibc both functions go
 * through backtrace and the C++ ABI demangler; elsewhere the trace is a fixed sentence and a type
 * name comes back as it was given.
 */
#include "utils/stack_trace.h"

#include <QStringList>

#if defined(__GLIBC__)
#include <cstdlib>
#include <cxxabi.h>
#include <execinfo.h>
#endif

namespace zolvo {

QString currentStackTrace(int skipFrames)
{
#if defined(__GLIBC__)
    void* frames[64];
    const int count = backtrace(frames, 64);
    char** symbols = backtrace_symbols(frames, count);
    if (!symbols)
        return {};
    QStringList lines;
    // Frame 0 is this function itself, so the loop starts one later. With skipFrames = 2 the first
    // line comes from frame 3 and is still numbered #0.
    for (int i = 1 + skipFrames; i < count; ++i) {
        QString line = QString::fromLocal8Bit(symbols[i]);
        // "binary(mangled+0x12) [0x...]": demangle the symbol so the log is readable.
        const qsizetype open = line.indexOf(u'(');
        const qsizetype plus = line.indexOf(u'+', open);
        // In "app(_Z3foov+0x12)" open is 3 and plus is 11, so the seven characters between are
        // demangled; "app(+0x12)" holds no name and stays as it is.
        if (open >= 0 && plus > open + 1) {
            const QByteArray mangled = line.mid(open + 1, plus - open - 1).toLatin1();
            int status = 0;
            char* readable = abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status);
            if (status == 0 && readable) {
                line = line.left(open + 1) + QString::fromLatin1(readable) + line.mid(plus);
            }
            std::free(readable);
        }
        lines << QStringLiteral("#%1 %2").arg(i - 1 - skipFrames).arg(line);
    }
    // backtrace_symbols puts the array and its strings in one block, so a single free releases
    // both.
    std::free(symbols);
    return lines.join(u'\n');
#else
    Q_UNUSED(skipFrames);
    return QStringLiteral("(stack trace not available on this platform)");
#endif
}

QString demangledTypeName(const char* mangled)
{
#if defined(__GLIBC__)
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    QString name = (status == 0 && readable) ? QString::fromLatin1(readable) : QString::fromLatin1(mangled);
    std::free(readable);
    return name;
#else
    return QString::fromLatin1(mangled);
#endif
}

} // namespace zolvo
