/*
 * Lets the user pick one kept backup and see what it would change, leaving the table alone. Rows
 * are added in the order of the offers and stay so, which makes a row number an index into
 * m_offers. A change of row leads to showChosen(), which fills the lower pane and enables or
 * disables the restore button. Accepting only closes the dialog; the caller then takes the offer
 * from chosen().
 */
#include "window/restore_dialog.h"

#include "app/planned_change_text.h"
#include "memfile/shown_text.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

QString shownBackupTime(const QDateTime &taken) {
    return taken.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

RestoreDialog::RestoreDialog(QList<BackupOffer> offers, QWidget *parent)
    : QDialog(parent), m_offers(std::move(offers)) {
    setObjectName(QStringLiteral("restoreBackup"));
    setWindowTitle(RestoreDialog::tr("Restore a backup"));

    auto *intro = new QLabel(
        RestoreDialog::tr("Each write keeps what the charger held before it. Choose the backup to "
                          "load into the table; what differs from the charger is then marked, and "
                          "Write ALL sends it."),
        this);
    intro->setWordWrap(true);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("backupList"));
    m_list->setAccessibleName(RestoreDialog::tr("Kept backups"));
    // A backup's summary can be longer than the list is wide: it wraps, never cut off.
    m_list->setWordWrap(true);
    // Rows are laid out again on a resize, so their wrapping follows the new width.
    m_list->setResizeMode(QListView::Adjust);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const BackupOffer &offer : m_offers) {
        // An unreadable backup keeps its row, with only the first line of its error; the full text
        // appears below once it is chosen.
        const QString what =
            offer.readable()
                ? plannedChangesSummary(offer.changes)
                : RestoreDialog::tr("Cannot be read: %1").arg(offer.error.section('\n', 0, 0));
        auto *item = new QListWidgetItem(
            QStringLiteral("%1  %2").arg(shownBackupTime(offer.taken), what), m_list);
        item->setToolTip(shownFileName(offer.path));
    }

    m_changes = new QPlainTextEdit(this);
    m_changes->setObjectName(QStringLiteral("backupChanges"));
    m_changes->setAccessibleName(RestoreDialog::tr("What the chosen backup changes"));
    m_changes->setReadOnly(true);
    m_changes->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_changes->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto *buttons = new QDialogButtonBox(this);
    m_restore = buttons->addButton(RestoreDialog::tr("&Restore into the table"),
                                   QDialogButtonBox::AcceptRole);
    m_restore->setObjectName(QStringLiteral("restoreButton"));
    // An auto-default button becomes the default when focused, and Enter would then restore
    // instead of cancel.
    m_restore->setAutoDefault(false);
    QPushButton *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("restoreCancel"));
    cancel->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::currentRowChanged, this, &RestoreDialog::showChosen);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_changes, 1);
    layout->addWidget(buttons);
    resize(460, 420);
    choose(m_offers.isEmpty() ? -1 : 0);
    // With no offers the row is already -1, so choose(-1) emits no change; this call is what
    // disables the button then.
    showChosen();
}

// The pointer leads into m_offers, so it must not outlive the dialog. Without a current row,
// currentRow() is -1 and the result is null.
const BackupOffer *RestoreDialog::chosen() const {
    const int row = m_list->currentRow();
    return row >= 0 && row < m_offers.size() ? &m_offers[row] : nullptr;
}

void RestoreDialog::choose(int index) {
    m_list->setCurrentRow(index);
}

QString RestoreDialog::changeList() const {
    return m_changes->toPlainText();
}

void RestoreDialog::showChosen() {
    const BackupOffer *offer = chosen();
    // An unreadable backup can be chosen to see its error but not accepted. Its error is also
    // tested before the empty change list, so it is not described as changing nothing.
    m_restore->setEnabled(offer && offer->readable());
    if (!offer)
        m_changes->clear();
    else if (!offer->readable())
        m_changes->setPlainText(offer->error);
    else if (offer->changes.isEmpty())
        m_changes->setPlainText(
            RestoreDialog::tr("Nothing differs from the values last read, loaded or written: "
                              "restoring changes nothing."));
    else
        m_changes->setPlainText(plannedChangeLines(offer->changes).join(QLatin1Char('\n')));
}

} // namespace velmora
