/*
 * Loads the embedded faces and maps the interface's family name to the family they report,
 * followed by system fallbacks.
 */
#include "utils/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace zolvo {

bool registerEmbeddedFonts()
{
    // The static initialiser runs once, and its result is kept, so a failure is not retried
    // either.
    static const bool registered = [] {
        bool ok = true;
        QString family;
        for (const char* file : {":/fonts/NotoSansLao-Regular.ttf", ":/fonts/NotoSansLao-Bold.ttf"}) {
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
            // One failed face does not stop the other: with only the regular one loaded, the
            // substitution is still set but the result is false.
            if (id < 0) {
                ok = false;
                continue;
            }
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty())
                family = families.first();
        }
        if (family.isEmpty())
            return false;
        // Lao first, then whatever the system has for Latin, digits and Chinese item names.
        QFont::insertSubstitutions(
            kUiFontFamily, {family, QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans"),
                            QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
        return ok;
    }();
    return registered;
}

} // namespace zolvo
