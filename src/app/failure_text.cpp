/*
 * Builds what the user reads after a failure: the failure's own detail, then advice worded for the
 * window or for the command line. advice picks the sentence by kind and brings its own separator,
 * so failureText merely joins the two. failureBoxText takes the same parts and divides them into a
 * short text and details that can be folded away. The backup sentence is shared with stoppedText,
 * so a stopped command and a failed one point to the kept settings in the same words.
 */
#include "app/failure_text.h"

#include <QCoreApplication>

namespace velmora {

namespace {

// The advice keeps the contexts of the messages it completes.
struct PortTexts {
    // The name is the context under which translations are looked up. With another name, tr()
    // would no longer find the existing translations and would show the English text.
    Q_DECLARE_TR_FUNCTIONS(velmora::PortError)
};
struct CommandTexts {
    Q_DECLARE_TR_FUNCTIONS(velmora::ChargerCommand)
};

// What to do about a port that cannot be used, where that is another port or speed.
QString portAdvice(Failure::Kind kind, Frontend frontend, const QString &port) {
    const bool window = frontend == Frontend::Window;
    switch (kind) {
    case Failure::Kind::PortNotChosen:
        return window ? PortTexts::tr("Choose the charger's port in Settings.")
                      : PortTexts::tr("Give the charger's port with --port.");
    case Failure::Kind::PortMissing:
        // Only this sentence uses the port's name; the command line's version speaks of the option
        // instead.
        return window ? PortTexts::tr("Check that the charger's cable is plugged in and that %1 "
                                      "is the port chosen in Settings.")
                            .arg(port)
                      : PortTexts::tr("Check that the charger's cable is plugged in and that "
                                      "--port names its port.");
    case Failure::Kind::PortInUse:
        return window ? PortTexts::tr("Close that program, or choose another port in Settings.")
                      : PortTexts::tr("Close that program, or give another port with --port.");
    case Failure::Kind::PortRefusesSettings:
        return window ? PortTexts::tr("Choose another speed or port in Settings.")
                      : PortTexts::tr("Give another speed with --baud or another port with "
                                      "--port.");
    // advice calls this for the four kinds above only; another kind would get an empty text.
    default:
        return {};
    }
}

// What follows a failed command's detail for this user; empty when nothing does.
QString advice(const Failure &failure, Frontend frontend, const FailureContext &context) {
    const bool window = frontend == Frontend::Window;
    // A text returned from here starts with exactly one separator: a space to go on in the same
    // line, or a line break. failureBoxText cuts off that one character, so a new sentence must
    // start with one too. Where the separator is part of the translated string, as for NoAnswer,
    // the translation must keep it.
    switch (failure.kind) {
    case Failure::Kind::PortNotChosen:
    case Failure::Kind::PortMissing:
    case Failure::Kind::PortInUse:
    case Failure::Kind::PortRefusesSettings:
        return QLatin1Char(' ') + portAdvice(failure.kind, frontend, context.portName);
    case Failure::Kind::NoAnswer:
        // Only the window has a table, fields and a log that could have changed.
        return window ? CommandTexts::tr(" The table, the calibration values and the serial "
                                         "log are as they were.")
                      : QString();
    case Failure::Kind::BadReply:
        return QLatin1Char('\n') +
               (window ? CommandTexts::tr("The table shows what came; those rows are marked. "
                                          "Read again, or check the cable and the speed.")
                       : CommandTexts::tr("Read again, or check the cable and the speed."));
    case Failure::Kind::NoCalibration:
        return QLatin1Char('\n') +
               (window ? CommandTexts::tr("The table holds the ten memories; the calibration "
                                          "fields are as they were, so a file saved now does "
                                          "not hold the charger's calibration.")
                       : CommandTexts::tr("Nothing was saved; give --no-calibration to save the "
                                          "memories with empty calibration values."));
    case Failure::Kind::BackupNotRead:
        return QLatin1Char(' ') +
               (window ? CommandTexts::tr("Check the charger and the cable, or turn the backup "
                                          "off in Settings.")
                       : CommandTexts::tr("Check the charger and the cable, or give "
                                          "--no-backup."));
    case Failure::Kind::BackupWithoutCalibration:
        return QLatin1Char('\n') +
               (window ? CommandTexts::tr("The memories can be written all the same, leaving the "
                                          "charger's calibration as it is.")
                       : CommandTexts::tr("Give --no-calibration to write the memories all the "
                                          "same and leave the charger's calibration as it is."));
    case Failure::Kind::LineLost: // in the middle of a write, once its backup is kept
    case Failure::Kind::StoppedAnswering:
        // Without a backup path there is nothing to put back, and the detail stands alone.
        return context.backupPath.isEmpty()
                   ? QString()
                   : QLatin1Char('\n') + backupSentence(context.backupPath, frontend);
    case Failure::Kind::NotConfirmed: {
        // Up to two lines: the window's remark about its table, then the backup. On the command
        // line without a backup the text stays empty, so no advice follows.
        QString text = window ? CommandTexts::tr("\nThe table is unchanged.") : QString();
        if (!context.backupPath.isEmpty())
            text += QLatin1Char('\n') + backupSentence(context.backupPath, frontend);
        return text;
    }
    default:
        return {};
    }
}

} // namespace

QString failureText(const Failure &failure, Frontend frontend, const FailureContext &context) {
    return failure.detail + advice(failure, frontend, context);
}

FoldedMessage failureBoxText(const Failure &failure, Frontend frontend,
                             const FailureContext &context) {
    const QStringList detail = failure.detail.split(QLatin1Char('\n'));
    // A confirmation's count stands on the line after what happened.
    const qsizetype headLines = failure.kind == Failure::Kind::NotConfirmed ? 2 : 1;
    const QString more = advice(failure, frontend, context);
    // The advice is passed apart from the detail's remaining lines. Its leading separator goes
    // first, as a line break there would otherwise split into an empty first line.
    const FoldedMessage folded =
        foldedMessage(detail.mid(0, headLines), detail.mid(headLines),
                      more.isEmpty() ? QStringList{} : more.mid(1).split(QLatin1Char('\n')));
    // Nothing was folded away, so the box shows the full text and gets no details.
    if (folded.details.isEmpty())
        return {failureText(failure, frontend, context), {}};
    // The details hold the complete message, head and advice included, and not just the lines left
    // out of the short text.
    return {folded.text, failureText(failure, frontend, context)};
}

QString backupSentence(const QString &backupPath, Frontend frontend) {
    // The path is filled in after the choice, so both sentences, and their translations, need the
    // %1.
    return (frontend == Frontend::Window
                ? CommandTexts::tr("The charger's settings from before the write are kept in "
                                   "%1: Load it, then Write ALL, to put them back.")
                : CommandTexts::tr("The charger's settings from before the write are kept in "
                                   "%1: velmora write with that file puts them back."))
        .arg(backupPath);
}

QString stoppedText(const QString &summary, const QString &backupPath, Frontend frontend) {
    // No path means no backup to point to; the summary is returned without a trailing line break.
    if (backupPath.isEmpty())
        return summary;
    return summary + QLatin1Char('\n') + backupSentence(backupPath, frontend);
}

} // namespace velmora
