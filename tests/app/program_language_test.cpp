#include "app/program_language.h"
#include "table/memory_grid.h"
#include "window/main_window.h"
#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

QString exitCaption() {
    return QCoreApplication::translate("velmora::MainWindow", "&Exit");
}

// Qt's own text for a message box's Yes button.
QString yesButtonText() {
    QMessageBox box(QMessageBox::Question, QString(), QString(),
                    QMessageBox::Yes | QMessageBox::No);
    return box.button(QMessageBox::Yes)->text();
}

void removeTranslators() {
    for (QTranslator *translator : qApp->findChildren<QTranslator *>(Qt::FindDirectChildrenOnly))
        delete translator; // which also takes it out of the application
}

TEST(ProgramLanguage, TakesTheFirstPreferredLanguageItHasAndStopsAtEnglish) {
    const struct {
        QStringList languages;
        const char *installed; // "" for none
    } cases[] = {
        {{"de-DE"}, "de"},
        {{"de"}, "de"},
        {{"de-AT", "en-US"}, "de"},
        {{"fr-FR", "de-CH"}, "de"}, // no French: the next preference
        {{"en-US", "de-DE"}, ""},   // English first: the program's own texts
        {{"en-GB"}, ""},
        {{"C"}, ""},
        {{"fr-FR", "it-IT"}, ""},
        {{}, ""},
    };
    removeTranslators();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.languages.join(' ').toStdString());
        EXPECT_EQ(installProgramLanguage(*qApp, c.languages), QLatin1String(c.installed));
        const bool german = *c.installed != '\0';
        EXPECT_EQ(exitCaption(), german ? "&Beenden" : "&Exit");
        // Qt's own buttons follow the program's language.
        EXPECT_EQ(yesButtonText(), german ? "&Ja" : "&Yes");
        removeTranslators();
    }
}

// What one language shows in the window.
struct WindowTexts {
    const char *locale; // what the environment must make the system locale
    QStringList menuBar;
    const char *load;
    const char *exit;
    const char *heading;
    const char *titleEnd;
    const char *emptyTableStatus;
    const char *yes;
};

const WindowTexts kGerman{"de_DE",
                          {"&Funktionen", "&Einstellungen", "&Werkzeuge", "Ü&ber"},
                          "Aus &Datei laden ...",
                          "&Beenden",
                          "Strom (mA)",
                          " mit 19200 Baud",
                          "Die Tabelle ist leer",
                          "&Ja"};
const WindowTexts kEnglish{"C",
                           {"&Operations", "S&ettings", "&Tools", "&About"},
                           "&Load from file ...",
                           "&Exit",
                           "Current (mA)",
                           " at 19200 baud",
                           "The table is empty",
                           "&Yes"};

// The window as the program starts it in the user's language, which the test's environment
// sets (LANG, with LANGUAGE and LC_ALL unset).
class UserLanguage : public window_test::WindowFixture {
protected:
    UserLanguage() : WindowFixture({QStringLiteral("/nonexistent/velmora-test-port"), 19200}) {}
    void SetUp() override {
        removeTranslators();
        installProgramLanguage(*qApp);
        WindowFixture::SetUp();
    }
    void TearDown() override {
        WindowFixture::TearDown();
        removeTranslators();
    }

    // The key a menu entry's "&" makes, lower case; none for an entry without one.
    static QChar mnemonic(const QString &text) {
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != '&')
                continue;
            if (text[i + 1] != '&')
                return text[i + 1].toLower();
            ++i; // "&&" is a plain "&"
        }
        return {};
    }

    void expectTexts(const WindowTexts &want) {
        ASSERT_EQ(QLocale::system().name(), QLatin1String(want.locale))
            << "run this test with LANG set for its language";
        QStringList bar;
        for (const QAction *action : m_window->menuBar()->actions())
            bar << action->text();
        EXPECT_EQ(bar, want.menuBar);
        EXPECT_EQ(m_window->findChild<QAction *>("mnu_load")->text(), want.load);
        EXPECT_EQ(m_window->findChild<QAction *>("mnu_exit")->text(), want.exit);
        EXPECT_EQ(m_window->grid().cellText(0, 2), want.heading);
        EXPECT_TRUE(m_window->windowTitle().endsWith(QLatin1String(want.titleEnd)))
            << m_window->windowTitle().toStdString();
        // A status text the window sets: writing from an empty table is refused.
        m_window->findChild<QAction *>("mnu_write")->trigger();
        const auto *status = m_window->findChild<QLabel *>("lblStatus");
        EXPECT_TRUE(status->text().startsWith(QLatin1String(want.emptyTableStatus)))
            << status->text().toStdString();
        EXPECT_EQ(yesButtonText(), want.yes);
    }

    // Within each menu a key reaches one entry only.
    void expectUniqueMnemonics() {
        QList<QList<QAction *>> menus{m_window->menuBar()->actions()};
        for (const QMenu *menu : m_window->findChildren<QMenu *>())
            menus << menu->actions();
        for (const QList<QAction *> &actions : menus) {
            QStringList seen;
            for (const QAction *action : actions) {
                const QChar key = mnemonic(action->text());
                if (key.isNull())
                    continue;
                EXPECT_FALSE(seen.contains(key))
                    << "\"" << action->text().toStdString() << "\" shares its key";
                seen << key;
            }
        }
    }
};

TEST_F(UserLanguage, GermanDesktopShowsTheGermanWindow) {
    expectTexts(kGerman);
    expectUniqueMnemonics();
}

TEST_F(UserLanguage, CLocaleShowsTheEnglishWindow) {
    expectTexts(kEnglish);
    expectUniqueMnemonics();
}

} // namespace
