#include "charger/charger_protocol.h"

namespace velmora::protocol {

QByteArray selectCommand(int memoryIndex) {
    return QByteArrayLiteral("S") + QByteArray::number(memoryIndex) + kCommandEnd;
}

QByteArray valueCommand(char letter, const QString &text) {
    QByteArray command(1, letter);
    command += text.toLatin1();
    command += kCommandEnd;
    return command;
}

QString typeCode(const QString &typeCell) {
    const QString upper = typeCell.toUpper();
    if (upper == QLatin1String("NIMH"))
        return QStringLiteral("1");
    if (upper == QLatin1String("LIION"))
        return QStringLiteral("2");
    // "NICD" and every unknown or empty cell: the charger's default type.
    return QStringLiteral("0");
}

QByteArray typeCommand(const QString &typeCell) {
    return valueCommand('Y', typeCode(typeCell));
}

QString typeName(const QString &code) {
    if (code == QLatin1String("0"))
        return QStringLiteral("NiCd");
    if (code == QLatin1String("1"))
        return QStringLiteral("NiMh");
    if (code == QLatin1String("2"))
        return QStringLiteral("LiIon");
    return code;
}

} // namespace velmora::protocol
