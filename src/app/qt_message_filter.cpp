#include "app/qt_message_filter.h"

#include "memfile/shown_text.h"

#include <QtGlobal>

#include <cstdio>

namespace velmora {

namespace {

void filterQtMessage(QtMsgType type, const QMessageLogContext &, const QString &text) {
    if (type != QtFatalMsg && !qEnvironmentVariableIsSet("VELMORA_DEBUG"))
        return;
    std::fputs(qPrintable(terminalMessage(QStringLiteral("velmora: Qt: "), text.trimmed())),
               stderr);
}

} // namespace

void keepQtMessagesOffTheTerminal() {
    qInstallMessageHandler(filterQtMessage);
}

} // namespace velmora
