#include "app/setup_dialog.h"

#include "app/twips.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velmora {

SetupDialog::SetupDialog(const PortSettings &current, const QList<DetectedPort> &detected,
                         QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmSetup"));
    setWindowTitle(QStringLiteral("Setup"));
    setFixedSize(twips(2730), twips(1695));

    auto *portLabel = new QLabel(QStringLiteral("COM port"), this);
    portLabel->setGeometry(twips(120), twips(180), twips(900), twips(285));
    m_port = new QComboBox(this);
    m_port->setObjectName(QStringLiteral("cmbComPort"));
    m_port->setEditable(true); // any device path may be typed
    m_port->setInsertPolicy(QComboBox::NoInsert);
    m_port->setGeometry(twips(1020), twips(150), twips(1590), twips(330));
    for (const DetectedPort &port : detected) {
        m_port->addItem(port.systemLocation);
        m_port->setItemData(m_port->count() - 1, port.description, Qt::ToolTipRole);
    }
    m_port->setCurrentText(current.portName);
    portLabel->setBuddy(m_port);

    auto *speedLabel = new QLabel(QStringLiteral("Speed"), this);
    speedLabel->setGeometry(twips(120), twips(660), twips(900), twips(285));
    m_speed = new QComboBox(this);
    m_speed->setObjectName(QStringLiteral("Speed"));
    m_speed->setGeometry(twips(1020), twips(630), twips(1590), twips(330));
    for (qint32 baud : kSupportedBaudRates)
        m_speed->addItem(QString::number(baud));
    m_speed->setCurrentText(QString::number(current.baudRate));
    speedLabel->setBuddy(m_speed);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setDefault(true);
    ok->setGeometry(twips(1620), twips(1170), twips(990), twips(390));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

PortSettings SetupDialog::settings() const {
    PortSettings settings;
    settings.portName = m_port->currentText().trimmed();
    settings.baudRate = m_speed->currentText().toInt();
    return settings;
}

} // namespace velmora
