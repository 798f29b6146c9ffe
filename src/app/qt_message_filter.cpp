#include "app/qt_message_filter.h"

#include "memfile/shown_text.h"

#include <QLoggingCategory>
#include <QtGlobal>

#include <cstdio>
#include <cstring>

namespace velmora {

namespace {

// Qt's plain qWarning() and qDebug() lines come in the category "default"; the rest of Qt's
// categories and those of plugins have names of their own. Rules set here rank below
// QT_LOGGING_RULES and the logging configuration files, which therefore still decide.
constexpr char kQuietRules[] = "default.debug=false\n"
                               "*.info=false\n"
                               "*.warning=false\n"
                               "*.critical=false";

void printMessage(QtMsgType, const QMessageLogContext &context, const QString &text) {
    const char *category = context.category;
    const QString prefix = !category || std::strcmp(category, "default") == 0
                               ? QStringLiteral("velmora: Qt: ")
                               : QStringLiteral("velmora: %1: ").arg(QLatin1String(category));
    std::fputs(qPrintable(terminalMessage(prefix, text.trimmed())), stderr);
}

} // namespace

void keepQtMessagesOffTheTerminal() {
    QLoggingCategory::setFilterRules(
        qEnvironmentVariableIsSet("VELMORA_DEBUG") ? QString() : QString::fromLatin1(kQuietRules));
    qInstallMessageHandler(printMessage);
}

} // namespace velmora
