/*
 * Keeps one English translator in step with the stored language code. Construction reads the
 * preference and applies it without a signal. choose() stores a new code, swaps the translator,
 * then retranslates the engine and emits changed(), in that order, so that texts read afresh come
 * from the new state.
 */
#include "viewmodels/screen_language.h"

#include "services/screen_texts.h"

#include <QCoreApplication>
#include <QSettings>

namespace zolvo {

ScreenLanguage::ScreenLanguage(QObject* parent)
    : QObject(parent), m_code(stored()), m_translator(std::make_unique<QTranslator>())
{
    apply();
}

ScreenLanguage::~ScreenLanguage()
{
    if (m_installed)
        QCoreApplication::removeTranslator(m_translator.get());
}

QString ScreenLanguage::stored()
{
    const QString code = QSettings().value(kPreferenceKey).toString();
    return code == kEnglish ? kEnglish : kLao;
}

void ScreenLanguage::choose(const QString& code)
{
    if ((code != kLao && code != kEnglish) || code == m_code)
        return;
    m_code = code;
    QSettings store;
    store.setValue(kPreferenceKey, code);
    store.sync();
    apply();
    // Null until attach() is called and again once the engine is destroyed; the choice is stored
    // and applied either way.
    if (m_engine)
        m_engine->retranslate();
    Q_EMIT changed();
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): `code` only makes QML's binding read afresh
QString ScreenLanguage::core(const QString& laoText, const QString& code) const
{
    Q_UNUSED(code)
    return ScreenTexts::translated(laoText);
}

void ScreenLanguage::attach(QQmlEngine* engine)
{
    m_engine = engine;
}

void ScreenLanguage::apply()
{
    // Going back to Lao needs only this removal: neither branch below installs anything for it, so
    // m_installed stays false.
    if (m_installed) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_installed = false;
    }
    // Lao is the source language: no catalogue, the texts as written.
    if (m_code == kEnglish && m_translator->load(QStringLiteral(":/i18n/zolvo_en.qm")))
        m_installed = QCoreApplication::installTranslator(m_translator.get());
    else if (m_code == kEnglish)
        qWarning().noquote() << "[Language] the English catalogue is missing; the screens stay in Lao";
}

} // namespace zolvo
