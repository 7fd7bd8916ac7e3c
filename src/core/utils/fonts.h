#pragma once

#include <QFont>
#include <QString>

namespace zolvo {

/// Registers the embedded NotoSansLao faces once (needs a QGuiApplication) and makes the family
/// name "NotoSansLao" resolve to them, with system fonts as fallback for Latin, digits and CJK.
/// Returns false when the faces could not be loaded.
bool registerEmbeddedFonts();

/// The family name screens and printouts ask for.
inline const QString kUiFontFamily = QStringLiteral("NotoSansLao");

} // namespace zolvo
