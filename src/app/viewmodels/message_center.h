#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QTimer>

namespace zolvo {

/// The short result messages at the bottom of the window: green for success (3 s), orange
/// when something was stored but printing failed (5 s), red for errors and refusals (4 s), and
/// neutral dark grey for a hint about the input (4 s).
class MessageCenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application context owns the one message centre: App.messages")
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(zolvo::MessageCenter::Kind messageKind READ messageKind NOTIFY changed)
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)

public:
    /// What a message says about the outcome, and so its colour.
    enum class Kind
    {
        Success,
        Info,
        Warning,
        Error,
    };
    Q_ENUM(Kind)

    static constexpr int kSuccessMs = 3000;
    static constexpr int kWarningMs = 5000;
    static constexpr int kErrorMs = 4000;

    explicit MessageCenter(QObject* parent = nullptr);

    QString text() const { return m_text; }
    Kind messageKind() const { return m_kind; }
    /// The kind's code: "success", "warning", "error" or "info".
    QString kind() const { return codeOf(m_kind); }
    static QString codeOf(Kind kind);
    bool shown() const { return m_shown; }
    /// How long the message on screen stays there in all, in milliseconds; 0 when none is shown.
    int durationMs() const { return m_timer.isActive() ? m_timer.interval() : 0; }

    Q_INVOKABLE void showSuccess(const QString& text);
    Q_INVOKABLE void showWarning(const QString& text);
    /// Shows an error's text with every "Exception: " removed.
    Q_INVOKABLE void showError(const QString& text);
    /// A neutral hint, such as a form field to fill in first.
    Q_INVOKABLE void showInfo(const QString& text);
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void changed();

private:
    void show(const QString& text, Kind kind, int ms);

    QString m_text;
    Kind m_kind = Kind::Info;
    bool m_shown = false;
    QTimer m_timer;
};

} // namespace zolvo
