#pragma once

// The back-office pages' tests: a seeded screen fixture with an application context over it, and
// the message the last action left at the bottom of the window.

#include "app_context.h"
#include "app_fixture.h"
#include "db/database_helper.h"
#include "viewmodels/message_center.h"

#include <memory>

namespace zolvo::testing {

struct BackOfficeFixture : ScreenFixture
{
    std::unique_ptr<AppContext> context =
        std::make_unique<AppContext>(AppContext::Options(DatabaseHelper::defaultDbPath()));

    BackOfficeFixture() { context->messages().dismiss(); }

    /// The kind ("success", "info", "warning", "error") and text of the message shown, or "" when none.
    QString message() const
    {
        MessageCenter& messages = context->messages();
        return messages.shown() ? messages.kind() + u':' + messages.text() : QString();
    }
    void clearMessage() const { context->messages().dismiss(); }
};

} // namespace zolvo::testing
