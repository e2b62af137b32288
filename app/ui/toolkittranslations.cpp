#include "toolkittranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcToolkitTranslations, "rudozu.translations", QtInfoMsg)

// Texts of Qt Quick's file dialog (its QML's own context) that Qt's Japanese
// catalogue of this version does not have.
class ToolkitTranslations::Supplement final : public QTranslator
{
public:
    [[nodiscard]] bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *sourceText, const char * /*disambiguation*/,
        int /*n*/) const override
    {
        if (qstrcmp(context, "FileDialog") != 0)
            return {};
        if (qstrcmp(sourceText, "File name") == 0)
            return u"ファイル名"_s;
        if (qstrcmp(sourceText, "Filter") == 0)
            return u"フィルター"_s;
        return {};
    }
};

ToolkitTranslations::ToolkitTranslations() = default;

ToolkitTranslations::~ToolkitTranslations()
{
    removeAll();
}

void ToolkitTranslations::removeAll()
{
    // Once the application object has gone (the end of the program), there is
    // nothing to remove them from.
    if (QCoreApplication::instance()) {
        for (const auto &translator : m_installed)
            QCoreApplication::removeTranslator(translator.get());
    }
    m_installed.clear();
}

bool ToolkitTranslations::use(const QLocale &locale)
{
    removeAll();
    if (locale.language() == QLocale::English || locale.language() == QLocale::C)
        return true;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    bool found = false;
    for (const QString &catalogue : { u"qtbase"_s, u"qtdeclarative"_s }) {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(locale, catalogue, u"_"_s, folder)) {
            qCInfo(lcToolkitTranslations).noquote()
                << "no" << catalogue << "catalogue for" << locale.name() << "in" << folder;
            continue;
        }
        found = found || catalogue == "qtbase"_L1;
        QCoreApplication::installTranslator(translator.get());
        m_installed.push_back(std::move(translator));
    }
    if (locale.language() == QLocale::Japanese) {
        // Looked at first: installed last.
        auto supplement = std::make_unique<Supplement>();
        QCoreApplication::installTranslator(supplement.get());
        m_installed.push_back(std::move(supplement));
    }
    return found;
}
