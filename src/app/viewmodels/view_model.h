#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>

namespace zolvo {

class AppContext;

/// Base of every screen's view-model: holds the application context the screen was given
/// (`FooViewModel { context: App }` in QML, setContext in C++ tests) and routes errors to the
/// message bar.
class ViewModel : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(zolvo::AppContext* context READ context WRITE setContext NOTIFY contextChanged)

public:
    explicit ViewModel(QObject* parent = nullptr);

    AppContext* context() const { return m_context; }
    /// Sets the context once; contextReady() runs then. Setting another one later is ignored.
    void setContext(AppContext* context);

Q_SIGNALS:
    void contextChanged();

protected:
    /// Runs once, right after the context is set: load what the screen shows here.
    virtual void contextReady() {}
    /// The context; only valid once contextReady() has run.
    AppContext& app() const;
    bool hasContext() const { return !m_context.isNull(); }
    /// Shows an error in red at the bottom of the window, "Exception: " removed.
    void showError(const QString& message) const;
    /// The same for whatever was caught (call inside a catch block).
    void showCurrentError() const;

private:
    QPointer<AppContext> m_context;
};

} // namespace zolvo
