#pragma once

#include <QTranslator>

#include <memory>
#include <vector>

class QLocale;

// The toolkit's own texts (the file dialog's buttons and labels, the text
// fields' menus) in the language of the user interface: Qt's catalogues
// (qtbase, qtdeclarative from qt6-translations-l10n), with the few texts of
// Qt Quick's file dialog that they lack in this Qt version.
class ToolkitTranslations
{
public:
    ToolkitTranslations();
    ~ToolkitTranslations();
    Q_DISABLE_COPY_MOVE(ToolkitTranslations)

    // Installs the catalogues of `locale`'s language in the application,
    // removing those of the previous language; English needs none. Returns
    // whether Qt's own catalogue of the language was found.
    bool use(const QLocale &locale);

private:
    class Supplement;

    void removeAll();

    std::vector<std::unique_ptr<QTranslator>> m_installed;
};
