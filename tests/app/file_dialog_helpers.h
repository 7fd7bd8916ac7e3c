#pragma once

// The program's file dialogs used as a person uses them: a home folder of the test's own (with a
// documents folder, where the dialogs open), and a choice made by typing into the dialog's name
// field and pressing its own accept button.

#include "app_harness.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace zolvo::testing {

/// HOME points into a temporary folder with a "Documents" folder until destroyed.
class TempHome
{
public:
    TempHome() : m_previous(qgetenv("HOME")), m_had(qEnvironmentVariableIsSet("HOME"))
    {
        qputenv("HOME", QFile::encodeName(m_dir.path()));
        QDir(m_dir.path()).mkpath(QStringLiteral("Documents"));
    }
    ~TempHome()
    {
        if (m_had)
            qputenv("HOME", m_previous);
        else
            qunsetenv("HOME");
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    QString path() const { return m_dir.path(); }
    QString documents() const { return m_dir.filePath(QStringLiteral("Documents")); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_had;
};

/// Types ASCII text key by key into whatever has the window's keyboard focus.
inline void typeKeys(QWindow* window, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

/// The open file dialog's name field once the dialog has the keyboard, or null when none opened.
inline QQuickItem* fileDialogField(const RunningApp& app)
{
    QQuickItem* field = nullptr;
    const bool focused = QTest::qWaitFor([&] {
        field = app.find(QStringLiteral("fileChooserNameField"));
        return field && field->hasActiveFocus();
    });
    return focused ? field : nullptr;
}

/// Types `typed` over whatever the open file dialog's name field holds, with the keyboard, and
/// presses the dialog's accept button. True once the dialog has closed.
inline bool chooseInFileDialog(const RunningApp& app, const QString& typed)
{
    QQuickItem* field = nullptr;
    if (!QTest::qWaitFor(
            [&] { return (field = app.find(QStringLiteral("fileChooserNameField"))) != nullptr; }))
        return false;
    QTest::qWait(300); // the dialog fades in; a click during the fade lands behind it
    app.click(field);
    QTest::keyClick(app.window(), Qt::Key_A, Qt::ControlModifier);
    typeKeys(app.window(), typed);
    app.click(app.find(QStringLiteral("fileChooserAcceptButton")));
    if (!QTest::qWaitFor([&] { return app.find(QStringLiteral("fileChooserNameField")) == nullptr; }))
        return false;
    QTest::qWait(300); // the dialog below takes the keyboard and clicks back once the fade has ended
    return true;
}

} // namespace zolvo::testing
