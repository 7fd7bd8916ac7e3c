/*
 * Reads the accounts into a row model for display, and passes account changes to StaffService.
 * Each row carries texts built while reading, the badge and the subtitle, next to the stored
 * values. Switching an account reads the list again afterwards, while a password change does not,
 * as no row holds anything of it. Errors are caught in each action and go to the message center.
 */
#include "viewmodels/staff_view_model.h"

#include "app_context.h"
#include "models/codes.h"
#include "services/readable_errors.h"
#include "services/remembered_sign_in.h"
#include "services/staff_service.h"
#include "utils/errors.h"
#include "viewmodels/screen_text.h"

#include <QTextBoundaryFinder>

namespace zolvo {

StaffViewModel::StaffViewModel(QObject* parent)
    : ViewModel(parent), m_users({QStringLiteral("id"), QStringLiteral("username"), QStringLiteral("name"),
                                  QStringLiteral("role"), QStringLiteral("isActive"), QStringLiteral("badge"),
                                  QStringLiteral("subtitle")})
{
    // Loading shows from construction on, because the first read waits for contextReady().
    setLoading(true);
}

void StaffViewModel::contextReady()
{
    load();
}

void StaffViewModel::retranslate()
{
    // The base class goes first, then the rows are rebuilt with tr() in the language now in force.
    ViewModel::retranslate();
    load();
}

QString StaffViewModel::badgeOf(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("?");
    // A whole grapheme, so a Lao consonant keeps its marks and a surrogate pair stays whole.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    // The finder answers -1 when it has no further boundary; one code unit is taken then. For
    // example, "noy" gives "N".
    const qsizetype end = finder.toNextBoundary();
    return name.left(end > 0 ? end : 1).toUpper();
}

void StaffViewModel::load()
{
    setLoading(true);
    try {
        // Rows gather in a local list and replace the shown ones only after the whole read
        // succeeded, so a failed read leaves the earlier list in place.
        QList<QVariantMap> rows;
        for (const User& user : StaffService(app().database()).fetchAll()) {
            const bool owner = user.role == role::kOwner;
            // The keys match the column names given to m_users in the constructor. Both subtitle
            // parts go into one arg() call, so a "%2" inside a username is not taken for a
            // placeholder.
            rows << QVariantMap{
                {QStringLiteral("id"), int(user.id)},
                {QStringLiteral("username"), user.username},
                {QStringLiteral("name"), user.name},
                {QStringLiteral("role"), user.role},
                {QStringLiteral("isActive"), user.isActive},
                {QStringLiteral("badge"), badgeOf(user.name)},
                {QStringLiteral("subtitle"),
                 QStringLiteral("@%1  ·  %2").arg(user.username, owner ? tr("ເຈົ້າຂອງ") : tr("ພະນັກງານຮັບເງິນ"))}};
        }
        m_users.setRows(std::move(rows));
    } catch (const Error& e) {
        app().messages().showError(ReadableErrors::forScreen(e));
    }
    setLoading(false);
}

// The new state is the opposite of the one in the listed row, not of a fresh read, and an id
// without a row does nothing. Name and role are passed unset.
void StaffViewModel::toggleActive(int id)
{
    const QVariantMap row = m_users.byId(id);
    if (row.isEmpty())
        return;
    try {
        StaffService(app().database())
            .update(id, StaffChanges{std::nullopt, std::nullopt,
                                     !row.value(QStringLiteral("isActive")).toBool()});
    } catch (const Error& e) {
        app().messages().showError(ReadableErrors::forScreen(e));
    }
    // Read again after a refusal too, so the list shows what is stored.
    load();
}

bool StaffViewModel::changePassword(int id, const QString& newPassword)
{
    // Length is checked after trimming: " 123 " leaves three characters and is refused.
    const QString password = newPassword.trimmed();
    if (password.size() < 4) {
        app().messages().showError(translated<StaffViewModel>(kPasswordTooShort));
        return false;
    }
    const QVariantMap row = m_users.byId(id);
    try {
        // The stored password changes first; if that throws, the remembered sign-in is not
        // touched.
        StaffService(app().database()).changePassword(id, password);
        RememberedSignIn::syncRememberedPassword(row.value(QStringLiteral("username")).toString(), password);
    } catch (const Error& e) {
        app().messages().showError(ReadableErrors::forScreen(e));
        return false;
    }
    app().messages().showSuccess(translated<StaffViewModel>(kPasswordChanged));
    return true;
}

} // namespace zolvo
