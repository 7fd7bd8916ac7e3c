#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>

namespace zolvo {

class AppContext;

/// Base of every screen's view-model: holds the application context the screen was given
/// (`FooViewModel { context: App }` in QML, setContext in C++ tests), the three state flags every
/// screen shows (loading, an error panel's text, a flow running) and routes errors to the
/// message bar. Derive as `public zolvo::ViewModel`, spelled out: Qt 6.4's QML type registrar finds
/// a base class only by its full name, and QML tools would not see `context` otherwise.
class ViewModel : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(zolvo::AppContext* context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    /// A note in orange over the screen's figures when stored values could not be read and were
    /// left out of them; empty when every value was read.
    Q_PROPERTY(QString leftOutText READ leftOutText NOTIFY leftOutTextChanged)

public:
    explicit ViewModel(QObject* parent = nullptr);

    AppContext* context() const { return m_context; }
    /// Sets the context once; contextReady() runs then. Setting another one later is ignored.
    void setContext(AppContext* context);
    /// Set while the screen reads what it shows.
    bool loading() const { return m_loading; }
    /// The text of the screen's error panel; empty when there is none.
    QString errorText() const { return m_errorText; }
    /// Set while a flow that waits runs (one tap, one flow).
    bool busy() const { return m_busy; }
    QString leftOutText() const { return m_leftOutText; }
    /// The note for `count` rows left out of the screen's figures; empty for none.
    static QString leftOutNote(qsizetype count);

Q_SIGNALS:
    void contextChanged();
    void loadingChanged();
    void errorTextChanged();
    void busyChanged();
    void leftOutTextChanged();

protected:
    /// Runs once, right after the context is set: load what the screen shows here.
    virtual void contextReady() {}
    /// The screens' language changed. By default every text-carrying property signals its change
    /// (so QML reads it again, in the new language) and every list model the view-model shows
    /// redraws its rows; a view-model that keeps texts it built earlier rebuilds them here.
    virtual void retranslate();
    /// The context; only valid once contextReady() has run.
    AppContext& app() const;
    bool hasContext() const { return !m_context.isNull(); }
    /// Shows an error in red at the bottom of the window, "Exception: " removed.
    void showError(const QString& message) const;
    /// The same for whatever was caught (call inside a catch block), as a Lao sentence
    /// (ReadableErrors: technical texts are logged and replaced).
    void showCurrentError() const;
    /// The flags' setters signal only on a change.
    void setLoading(bool value);
    void setErrorText(const QString& text);
    void setBusy(bool value);
    void setLeftOutText(const QString& text);

private:
    QPointer<AppContext> m_context;
    bool m_loading = false;
    QString m_errorText;
    bool m_busy = false;
    QString m_leftOutText;
};

} // namespace zolvo
