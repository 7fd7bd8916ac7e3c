#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QTranslator>
#include <memory>

namespace zolvo {

/// The language the screens speak: Lao (the texts the program is written in) or English, chosen
/// per counter in the settings and kept in the user's preference store. Choosing one applies at
/// once: the English catalogue is installed or removed, QML's bindings re-read their qsTr texts and
/// `changed()` tells the view-models to hand out their texts afresh. Printouts never follow it:
/// they keep the shop's Lao whatever the screen reads.
class ScreenLanguage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application context owns the screens' language: App.language")
    Q_PROPERTY(QString code READ code WRITE choose NOTIFY changed)

public:
    /// The preference key; the value is a language code.
    static inline const QString kPreferenceKey = QStringLiteral("screen_language");
    static inline const QString kLao = QStringLiteral("lo");
    static inline const QString kEnglish = QStringLiteral("en");

    /// Reads the preference and applies it (Lao when unset or unknown).
    explicit ScreenLanguage(QObject* parent = nullptr);
    ~ScreenLanguage() override;

    /// "lo" or "en".
    QString code() const { return m_code; }
    /// Stores the choice and applies it now; an unknown code is ignored.
    Q_INVOKABLE void choose(const QString& code);
    /// A text of the core (Lao, marked for translation) in this language; QML passes `code` too,
    /// so that its binding reads the text afresh when the language changes.
    // NOLINTNEXTLINE(bugprone-easily-swappable-parameters): `code` only makes the binding read afresh
    Q_INVOKABLE QString core(const QString& laoText, const QString& code) const;
    /// The engine whose bindings re-read their texts on a change.
    void attach(QQmlEngine* engine);

    /// The stored choice, Lao when none.
    static QString stored();

Q_SIGNALS:
    void changed();

private:
    void apply();

    QString m_code;
    std::unique_ptr<QTranslator> m_translator;
    bool m_installed = false;
    QPointer<QQmlEngine> m_engine;
};

} // namespace zolvo
