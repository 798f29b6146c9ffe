#include "app/display_check.h"

#include "app/exit_status.h"
#include "app/program_language.h"
#include "app/standard_streams.h"

#include <QCoreApplication>

#include <cstdio>

namespace velmora {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::DisplayCheck)
};

} // namespace

bool windowHasNoDisplay(const QByteArrayList &qtArguments) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // A platform or a display named on the command line is Qt's to judge.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qtArguments.contains("-platform") ||
        qtArguments.contains("-display"))
        return false;
    return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    Q_UNUSED(qtArguments);
    return false;
#endif
}

int reportNoDisplay(int argc, char **argv) {
    // Only for the translation: the window's application cannot be made without a display.
    QCoreApplication app(argc, argv);
    installProgramLanguage(app);
    const QString message =
        Texts::tr("velmora: no display found (DISPLAY and WAYLAND_DISPLAY are not set), so the "
                  "window cannot open; the commands read, write and diff work without one "
                  "(velmora --help)\n");
    std::fputs(terminalBytes(message, stderr).constData(), stderr);
    return kExitUsage;
}

} // namespace velmora
