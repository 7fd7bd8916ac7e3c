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
    Q_PROPERTY(QString action READ action NOTIFY changed)
    Q_PROPERTY(QString ownerActionText READ ownerActionText NOTIFY languageChanged)
    Q_PROPERTY(QString cashierActionHint READ cashierActionHint NOTIFY languageChanged)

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
    /// The no-printer notice is said once, so it stays long enough to be read.
    static constexpr int kNoticeMs = 15000;

    /// The one notice that no receipt printer is chosen yet.
    static inline const QString kNoPrinterNotice =
        QStringLiteral(QT_TR_NOOP("ຍັງບໍ່ໄດ້ເລືອກເຄື່ອງພິມໃບບິນ: ບັນທຶກແລ້ວ ແຕ່ບໍ່ໄດ້ພິມ"));
    /// What later sales say instead while there is still no printer: they were stored.
    static inline const QString kStoredWithoutPrinter = QStringLiteral(QT_TR_NOOP("✓ ບັນທຶກແລ້ວ"));
    static inline const QString kPrinterSettingsAction = QStringLiteral("printerSettings");

    explicit MessageCenter(QObject* parent = nullptr);

    QString text() const { return m_text; }
    Kind messageKind() const { return m_kind; }
    /// The kind's code: "success", "warning", "error" or "info".
    QString kind() const { return codeOf(m_kind); }
    static QString codeOf(Kind kind);
    bool shown() const { return m_shown; }
    /// What the message offers to do next: "printerSettings" with the no-printer notice, else "".
    QString action() const { return m_action; }
    QString ownerActionText() const { return tr("ເລືອກເຄື່ອງພິມ"); }
    QString cashierActionHint() const { return tr("ກະລຸນາບອກເຈົ້າຂອງຮ້ານໃຫ້ເລືອກເຄື່ອງພິມ"); }
    /// How long the message on screen stays there in all, in milliseconds; 0 when none is shown.
    int durationMs() const { return m_timer.isActive() ? m_timer.interval() : 0; }

    Q_INVOKABLE void showSuccess(const QString& text);
    /// A print failure that only says no printer is chosen yet is told once (the first time, as
    /// the no-printer notice with its way to the settings) until printerChosen(); afterwards the
    /// sale is only confirmed, and any other failure in the same text is still shown.
    Q_INVOKABLE void showWarning(const QString& text);
    /// Shows an error's text with every "Exception: " removed (screens turn technical texts into
    /// Lao sentences first, with ReadableErrors).
    Q_INVOKABLE void showError(const QString& text);
    /// A neutral hint, such as a form field to fill in first.
    Q_INVOKABLE void showInfo(const QString& text);
    Q_INVOKABLE void dismiss();
    /// A receipt printer has been chosen: a later no-printer failure is told again.
    Q_INVOKABLE void printerChosen() { m_noPrinterTold = false; }
    /// Someone else signed in: their first sale without a printer tells them too.
    void sessionChanged() { m_noPrinterTold = false; }

Q_SIGNALS:
    void changed();
    /// The screens' language changed: the action texts read afresh.
    void languageChanged();

private:
    void show(const QString& text, Kind kind, int ms, const QString& action = {});

    QString m_text;
    Kind m_kind = Kind::Info;
    bool m_shown = false;
    QString m_action;
    bool m_noPrinterTold = false;
    QTimer m_timer;
};

} // namespace zolvo
