/*
 * Builds the dialog that asks before a write: a question, the list of planned changes, a hint and
 * two buttons. The constructor does all the work from one `PlannedChanges`, and whether that is
 * empty decides both the wording and whether the list shows. The buttons end the dialog through
 * QDialog's own accept and reject, so the caller learns the answer from its result. The accessors
 * hand back the texts as built.
 */
#include "window/write_preview_dialog.h"

#include "app/planned_change_text.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace velmora {

WritePreviewDialog::WritePreviewDialog(const PlannedChanges &changes, QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("writePreview"));
    setWindowTitle(WritePreviewDialog::tr("Write to the charger?"));

    // Nothing to change still gets a question, because a write of the same values can be wanted.
    // Otherwise the summary of the changes comes first and the question follows it.
    m_question = changes.isEmpty() ? WritePreviewDialog::tr(
                                         "The charger holds these values already, so nothing will "
                                         "change. Write them again anyway?")
                                   : WritePreviewDialog::tr("%1 Write to the charger now?")
                                         .arg(plannedChangesSummary(changes));
    auto *question = new QLabel(m_question, this);
    question->setObjectName(QStringLiteral("previewQuestion"));
    question->setWordWrap(true);
    question->setTextFormat(Qt::PlainText);

    // One change a line, unwrapped and in a fixed-width font; the height worked out below counts
    // on a line of text being one line on screen.
    m_list = new QPlainTextEdit(plannedChangeLines(changes).join(QLatin1Char('\n')), this);
    m_list->setObjectName(QStringLiteral("previewChanges"));
    m_list->setAccessibleName(WritePreviewDialog::tr("Planned changes"));
    m_list->setReadOnly(true);
    m_list->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_list->setVisible(!changes.isEmpty());

    auto *hint =
        new QLabel(WritePreviewDialog::tr(
                       "Each line gives what the charger holds now and what it will hold. Setup "
                       "turns this question off."),
                   this);
    hint->setWordWrap(true);

    auto *buttons = new QDialogButtonBox(this);
    m_write = buttons->addButton(WritePreviewDialog::tr("&Write"), QDialogButtonBox::AcceptRole);
    m_write->setObjectName(QStringLiteral("previewWrite"));
    m_cancel = buttons->addButton(QDialogButtonBox::Cancel);
    m_cancel->setObjectName(QStringLiteral("previewCancel"));
    // Enter and Escape both send nothing: writing takes a deliberate choice.
    m_write->setAutoDefault(false);
    // With auto-default off, Write doesn't become the Enter button merely by taking the focus;
    // Cancel holds that role.
    m_cancel->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(question);
    layout->addWidget(m_list, 1);
    layout->addWidget(hint);
    layout->addWidget(buttons);
    m_cancel->setFocus(Qt::OtherFocusReason);
    // As tall as the list, up to a screenful of lines; a longer one scrolls.
    constexpr int kMostLinesShown = 20;
    // Three changes give room for four lines, fifty give room for twenty-one: the count stops at
    // twenty and one spare line is added, with the frame on both sides.
    const int lines = qMin(int(m_list->document()->blockCount()), kMostLinesShown);
    m_list->setMinimumHeight(m_list->fontMetrics().lineSpacing() * (lines + 1) +
                             2 * m_list->frameWidth() + 8);
    // Comes after the minimum height is set, so that the size hint already counts the list.
    resize(440, sizeHint().height());
}

QString WritePreviewDialog::question() const {
    return m_question;
}

QString WritePreviewDialog::changeList() const {
    return m_list->toPlainText();
}

} // namespace velmora
