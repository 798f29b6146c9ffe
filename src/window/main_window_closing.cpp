#include "window/main_window.h"
#include "window/main_window_running.h"

#include "charger/charger_commands.h"
#include "charger/serial_link.h"
#include "table/cell_editor.h"
#include "window/edit_reference.h"
#include "window/status_line.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>

// The window's questions before something would be lost: a write cut off by closing, edits that
// reached neither the charger nor a file.
namespace velmora {

void MainWindow::askBeforeClosingDuringWrite() {
    if (m_question)
        return; // one question at a time; the open one decides
    auto *box = new QMessageBox(QMessageBox::Warning, MainWindow::tr("PIC Velmora Controller"),
                                MainWindow::tr("A write to the charger is running."),
                                QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("closeDuringWriteQuestion"));
    box->setInformativeText(
        MainWindow::tr("Closing now would leave the charger half-written. Let the write finish "
                       "and the window closes when it is done; stopping it ends the write after "
                       "the value on its way and says what the charger then holds."));
    QPushButton *wait =
        box->addButton(MainWindow::tr("&Close when it is done"), QMessageBox::AcceptRole);
    wait->setObjectName(QStringLiteral("closeWhenDoneButton"));
    QPushButton *stop =
        box->addButton(MainWindow::tr("&Stop the write and close"), QMessageBox::DestructiveRole);
    stop->setObjectName(QStringLiteral("stopWriteButton"));
    QPushButton *keep = box->addButton(MainWindow::tr("&Keep working"), QMessageBox::RejectRole);
    keep->setObjectName(QStringLiteral("keepWorkingButton"));
    // Enter and Escape both let the write go on: stopping it takes a deliberate choice.
    box->setDefaultButton(wait);
    box->setEscapeButton(keep);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QDialog::finished, this, [this, box, wait, stop] {
        m_closeQuestion.clear(); // answered
        if (box->clickedButton() == wait) {
            m_closeAfterWrite = true;
            lblStatus->setStatus(
                MainWindow::tr("The window closes when the write to the charger is done."));
            closeIfAsked(); // it may have ended while the question was open
        } else if (box->clickedButton() == stop) {
            m_closeAfterWrite = true;
            if (m_running)
                m_running->command->stop();
            else
                closeIfAsked();
        }
    });
    m_question = box;
    m_closeQuestion = box;
    box->open();
}

bool MainWindow::sessionEnding(bool mayAsk) {
    if (!m_running || m_running->work != ChargerWork::Write)
        return false;
    if (!mayAsk) {
        m_running->command->stop();
        return false;
    }
    askBeforeClosingDuringWrite();
    return true;
}

void MainWindow::closeIfAsked() {
    if (m_closeAfterWrite && !m_running)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void MainWindow::askBeforeLosingEdits(EditLosingCommand command, std::function<void()> goOn) {
    // A read or a load leaves the open editor as it is; only leaving the window loses its text.
    const bool editorLoses = command == EditLosingCommand::Exit && txtVal->holdsUnenteredText();
    if (!m_reference->hasChanges() && !editorLoses)
        return goOn();
    if (m_question)
        return; // one question at a time; the open one decides

    QString consequence;
    QString goOnCaption;
    switch (command) {
    case EditLosingCommand::Read:
        consequence = MainWindow::tr("Reading from the charger replaces them.");
        goOnCaption = MainWindow::tr("&Discard and read");
        break;
    case EditLosingCommand::Load:
        consequence = MainWindow::tr("Loading a file replaces them.");
        goOnCaption = MainWindow::tr("&Discard and load");
        break;
    case EditLosingCommand::Restore:
        consequence = MainWindow::tr("Restoring a backup replaces them.");
        goOnCaption = MainWindow::tr("&Discard and restore");
        break;
    case EditLosingCommand::Exit:
        consequence = m_reference->hasChanges() ? MainWindow::tr("Exiting loses them.")
                                                : MainWindow::tr("Exiting loses it.");
        goOnCaption = MainWindow::tr("&Discard and exit");
        break;
    }
    QString question = MainWindow::tr("The table or the calibration fields hold changes that "
                                      "were neither written to the charger nor saved to a file.");
    if (editorLoses) {
        const QString unentered =
            MainWindow::tr("The cell editor holds \"%1\", which was not entered into the table.")
                .arg(txtVal->text());
        question = m_reference->hasChanges() ? question + QLatin1Char('\n') + unentered : unentered;
    }
    auto *box = new QMessageBox(QMessageBox::Warning, MainWindow::tr("PIC Velmora Controller"),
                                question, QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("discardQuestion"));
    box->setInformativeText(consequence);
    QPushButton *discard = box->addButton(goOnCaption, QMessageBox::DestructiveRole);
    discard->setObjectName(QStringLiteral("discardButton"));
    QPushButton *keep = box->addButton(MainWindow::tr("&Keep changes"), QMessageBox::RejectRole);
    keep->setObjectName(QStringLiteral("keepButton"));
    // Enter and Escape both keep the edits: losing them takes a deliberate choice.
    box->setDefaultButton(keep);
    box->setEscapeButton(keep);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QDialog::finished, this, [this, box, discard, goOn = std::move(goOn)] {
        if (box->clickedButton() == discard)
            QMetaObject::invokeMethod(this, goOn, Qt::QueuedConnection);
    });
    m_question = box;
    // open(), not exec(): the question runs no nested event loop.
    box->open();
}

void MainWindow::closeEvent(QCloseEvent *event) {
    // Closing under a write would leave the charger half-written: ask, and let it finish unless
    // the user insists; the question's answer closes the window once the write has ended.
    if (m_running && m_running->work == ChargerWork::Write) {
        event->ignore();
        askBeforeClosingDuringWrite();
        return;
    }
    if (!m_leaveConfirmed && (m_reference->hasChanges() || txtVal->holdsUnenteredText())) {
        event->ignore();
        askBeforeLosingEdits(EditLosingCommand::Exit, [this] {
            m_leaveConfirmed = true;
            close();
        });
        return;
    }
    // Any other command (a read) is stopped rather than cut off: the text on its way goes out
    // to its CR, so the charger is never left holding half a command; then the window closes.
    if (m_running) {
        event->ignore();
        m_closeWhenStopped = true;
        m_running->command->stop();
        return;
    }
    m_link->close();
    event->accept();
    QApplication::quit();
}

} // namespace velmora
