/*
 * Builds a dialog of fixed size with every widget placed by hand, in twips. The constructor and
 * the setters fill the widgets, and the getters read them at the moment of the call, so the
 * widgets are the only state. OK merely accepts the dialog: nothing is stored or applied until the
 * caller asks for the values.
 */
#include "app/setup_dialog.h"

#include "app/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velmora {

SetupDialog::SetupDialog(const PortSettings &current, const QList<DetectedPort> &detected,
                         QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmSetup"));
    setWindowTitle(QStringLiteral("Setup"));
    // No layout manager moves the children, so a dialog that could be resized would leave them
    // where they are.
    setFixedSize(twips(5400), twips(3015));

    auto *portLabel = new QLabel(QStringLiteral("COM port"), this);
    portLabel->setGeometry(twips(120), twips(180), twips(900), twips(285));
    m_port = new QComboBox(this);
    m_port->setObjectName(QStringLiteral("cmbComPort"));
    m_port->setEditable(true); // any device path may be typed
    // Pressing Enter on a typed path must not add it to the list of detected ports.
    m_port->setInsertPolicy(QComboBox::NoInsert);
    m_port->setGeometry(twips(1020), twips(150), twips(1590), twips(330));
    for (const DetectedPort &port : detected) {
        m_port->addItem(port.systemLocation);
        // The description goes into the tooltip of the row just added, so that the row's text
        // stays a bare device path, which settings() can return as it is.
        m_port->setItemData(m_port->count() - 1, port.description, Qt::ToolTipRole);
    }
    // In an editable box this sets the text even when no row matches, so a configured port that is
    // unplugged now is still shown and kept.
    m_port->setCurrentText(current.portName);
    portLabel->setBuddy(m_port);

    auto *speedLabel = new QLabel(QStringLiteral("Speed"), this);
    speedLabel->setGeometry(twips(120), twips(660), twips(900), twips(285));
    m_speed = new QComboBox(this);
    m_speed->setObjectName(QStringLiteral("Speed"));
    m_speed->setGeometry(twips(1020), twips(630), twips(1590), twips(330));
    for (qint32 baud : kSupportedBaudRates)
        m_speed->addItem(QString::number(baud));
    // This box is not editable: a rate missing from the list is ignored and the first row stays
    // selected, which settings() then returns.
    m_speed->setCurrentText(QString::number(current.baudRate));
    speedLabel->setBuddy(m_speed);

    // The guarantees of a write, for a charger whose firmware cannot answer after a write.
    m_verify = new QCheckBox(QStringLiteral("Read back and confirm every write"), this);
    m_verify->setObjectName(QStringLiteral("chkVerify"));
    m_verify->setGeometry(twips(120), twips(1110), twips(5160), twips(300));
    m_backup = new QCheckBox(QStringLiteral("Keep a backup before writing"), this);
    m_backup->setObjectName(QStringLiteral("chkBackup"));
    m_backup->setGeometry(twips(120), twips(1470), twips(5160), twips(300));
    setWriteSafety(WriteSafety());

    auto *folderLabel = new QLabel(QStringLiteral("Backups"), this);
    folderLabel->setGeometry(twips(120), twips(1890), twips(900), twips(285));
    m_backupFolder = new QLineEdit(this);
    m_backupFolder->setObjectName(QStringLiteral("txtBackupFolder"));
    m_backupFolder->setReadOnly(true);
    m_backupFolder->setGeometry(twips(1020), twips(1860), twips(4260), twips(330));
    folderLabel->setBuddy(m_backupFolder);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setDefault(true);
    ok->setGeometry(twips(4290), twips(2490), twips(990), twips(390));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

PortSettings SetupDialog::settings() const {
    PortSettings settings;
    // A typed or pasted path may carry blanks around it. Nothing else is checked here, so the name
    // may be empty or name no port.
    settings.portName = m_port->currentText().trimmed();
    // The rows were made from numbers, so the text converts back exactly.
    settings.baudRate = m_speed->currentText().toInt();
    return settings;
}

void SetupDialog::setWriteSafety(const WriteSafety &safety) {
    m_verify->setChecked(safety.verify);
    m_backup->setChecked(safety.backup);
}

WriteSafety SetupDialog::writeSafety() const {
    // Filled by position: the order must match the fields of WriteSafety, and two swapped booleans
    // would still compile.
    return {m_verify->isChecked(), m_backup->isChecked()};
}

void SetupDialog::setBackupFolder(const QString &folder) {
    m_backupFolder->setText(QDir::toNativeSeparators(folder));
    // The field can be too narrow for a long path; the tooltip has all of it.
    m_backupFolder->setToolTip(m_backupFolder->text());
    // setText() leaves the cursor at the end, which would scroll the start of a long path out of
    // view.
    m_backupFolder->setCursorPosition(0);
}

} // namespace velmora
