#include "app/qt_message_filter.h"

#include "memfile/shown_text.h"

#include <QtGlobal>

#include <cstdio>

namespace velmora {

namespace {

void filterQtMessage(QtMsgType type, const QMessageLogContext &, const QString &text) {
    if (type != QtFatalMsg && !qEnvironmentVariableIsSet("VELMORA_DEBUG"))
        return;
    std::fprintf(stderr, "velmora: Qt: %s\n", qPrintable(escapeControlCharacters(text)));
}

} // namespace

void keepQtMessagesOffTheTerminal() {
    qInstallMessageHandler(filterQtMessage);
}

} // namespace velmora
