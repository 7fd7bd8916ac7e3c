/*
 * Holds the fields of one staff account while a dialog edits them, and writes them to the database
 * through StaffService. Either start method loads the fields and sets m_userId, whose sign later
 * decides whether save() creates or updates. A refusal is kept as a text plus the name of the
 * field it concerns, and changing that field withdraws it.
 */
#include "viewmodels/staff_user_form_view_model.h"

#include "app_context.h"
#include "models/codes.h"
#include "services/readable_errors.h"
#include "services/screen_texts.h"
#include "services/staff_service.h"
#include "utils/errors.h"
#include "viewmodels/busy_scope.h"
#include "viewmodels/screen_text.h"

namespace zolvo {

StaffUserFormViewModel::StaffUserFormViewModel(QObject* parent) : ViewModel(parent) {}

void StaffUserFormViewModel::setName(const QString& value)
{
    if (m_name == value)
        return;
    // Only a refusal about this field is dropped; one about another field stays until that field
    // changes or the next save replaces it.
    if (m_errorField == QStringLiteral("name"))
        setFormError({}, {});
    m_name = value;
    Q_EMIT nameChanged();
}

void StaffUserFormViewModel::setUsername(const QString& value)
{
    if (m_username == value)
        return;
    if (m_errorField == QStringLiteral("username"))
        setFormError({}, {});
    m_username = value;
    Q_EMIT usernameChanged();
}

void StaffUserFormViewModel::setPassword(const QString& value)
{
    if (m_password == value)
        return;
    if (m_errorField == QStringLiteral("password"))
        setFormError({}, {});
    m_password = value;
    Q_EMIT passwordChanged();
}

void StaffUserFormViewModel::setRole(const QString& value)
{
    const QString chosen = value.isEmpty() ? role::kCashier : value;
    if (m_role == chosen)
        return;
    m_role = chosen;
    Q_EMIT roleChanged();
}

void StaffUserFormViewModel::setFormError(const QString& field, const QString& text)
{
    if (m_formError == text && m_errorField == field)
        return;
    m_formError = text;
    // A field name never outlives its text, so clearing the text also empties errorField.
    m_errorField = text.isEmpty() ? QString() : field;
    Q_EMIT formErrorChanged();
}

void StaffUserFormViewModel::setSaving(bool value)
{
    if (m_saving == value)
        return;
    m_saving = value;
    Q_EMIT savingChanged();
}

// A negative id is what isNew() tests. Since formReset is the only notification isNew has, it goes
// out last, when id, fields and error all belong to the new form.
void StaffUserFormViewModel::startNew()
{
    m_userId = -1;
    setName({});
    setUsername({});
    setPassword({});
    setRole(role::kCashier);
    setSaving(false);
    setFormError({}, {});
    Q_EMIT formReset();
}

void StaffUserFormViewModel::startEdit(const QVariantMap& user)
{
    m_userId = user.value(QStringLiteral("id")).toInt();
    setName(user.value(QStringLiteral("name")).toString());
    setUsername(user.value(QStringLiteral("username")).toString());
    // The password starts blank because an edit neither checks nor stores one.
    setPassword({});
    setRole(user.value(QStringLiteral("role")).toString());
    setSaving(false);
    setFormError({}, {});
    Q_EMIT formReset();
}

// Checks run in order, name first, so one refusal shows at a time. Name and username are stored
// trimmed: " Noy " becomes "Noy", and blanks alone count as empty. An edit skips the username and
// password checks, since it sends neither.
void StaffUserFormViewModel::save()
{
    if (m_saving)
        return;
    const QString name = m_name.trimmed();
    const QString username = m_username.trimmed();
    if (name.isEmpty()) {
        setFormError(QStringLiteral("name"), translated<StaffUserFormViewModel>(kNameNeeded));
        return;
    }
    // The first password is taken exactly as typed, blanks included.
    if (isNew() && (username.isEmpty() || m_password.size() < 4)) {
        setFormError(username.isEmpty() ? QStringLiteral("username") : QStringLiteral("password"),
                     translated<StaffUserFormViewModel>(kUsernameAndPasswordNeeded));
        return;
    }
    // Saving is raised only after the checks, so a refused input never turns it on.
    BusyScope busy(this, [this](bool on) { setSaving(on); });
    try {
        StaffService staff(app().database());
        if (isNew())
            staff.create(name, m_password, m_role, username);
        else
            staff.update(m_userId, StaffChanges{name, m_role, std::nullopt});
    } catch (const Error& e) {
        const QString text = ScreenTexts::translated(ReadableErrors::forScreen(e));
        setFormError(text == ReadableErrors::kDuplicateUsername ? QStringLiteral("username") : QString(),
                     text);
        return;
    }
    // The old refusal is cleared before saved() goes out, so its listeners find a form without an
    // error.
    setFormError({}, {});
    Q_EMIT saved();
}

} // namespace zolvo
