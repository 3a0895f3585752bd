#include "application.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

#include <exception>
#include <mutex>

#include "platform/seam.h"
#include "ui/form_main.h"

namespace vantelle::app {

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        ShowException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowException(QString());
    }
    return false;
}

namespace {

// Qt's texts, read at the first lookup: the window shows none of them when it opens, so
// start-up does not page the file in.
class QtTextsOnFirstUse final : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(
        const char *context, const char *source, const char *disambiguation, int n) const override
    {
        if (notInQtTexts(context, source))
            return QString();
        std::call_once(m_loadOnce, [this] {
            m_loaded
                = m_texts.load(QLocale(QLocale::Chinese, QLocale::Taiwan), QStringLiteral("qtbase"),
                    QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        });
        return m_loaded ? m_texts.translate(context, source, disambiguation, n) : QString();
    }
    // Not known before the first lookup; a translator without texts gives none.
    bool isEmpty() const override { return false; }

private:
    // What start-up asks for and the file cannot hold, answered without reading it: the
    // forms' own texts (uic asks in the form's name), and the layout direction, which
    // Qt asks for at the translator's installation; Chinese runs left to right, and
    // without a text Qt lays out left to right.
    static bool notInQtTexts(const char *context, const char *source)
    {
        const QLatin1StringView c(context);
        return c.startsWith(QLatin1StringView("Form_"))
            || (c == QLatin1StringView("QGuiApplication")
                && QLatin1StringView(source) == QLatin1StringView("QT_LAYOUT_DIRECTION"));
    }

    mutable std::once_flag m_loadOnce;
    mutable QTranslator m_texts;
    mutable bool m_loaded = false;
};

} // namespace

void Application::installTranslations()
{
    m_qtTexts = new QtTextsOnFirstUse(this);
    installTranslator(m_qtTexts);
}

void Application::ShowException(const QString &message)
{
    const QString caption = ui::programTitle();
    if (m_seam)
        m_seam->messageBox(
            activeWindow(), message, caption, platform::MbOk | platform::MbIconError);
    else
        QMessageBox::critical(activeWindow(), caption, message);
}

void substituteFonts()
{
    QFont::insertSubstitution(QStringLiteral("細明體"), QStringLiteral("AR PL UMing TW"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
    // The Ming face carries no hinting of its own, so FreeType would run its autohinter
    // on every glyph it measures or draws: that was a third of start-up. Fonts that do
    // not set a preference inherit this one; at 12 px the glyphs look the same.
    QFont font = QApplication::font();
    font.setHintingPreference(QFont::PreferNoHinting);
    QApplication::setFont(font);
}

} // namespace vantelle::app
