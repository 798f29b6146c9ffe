#include "window/setup_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>

namespace velmora {

namespace {
// The order is that of the header labels and of the texts refreshPorts() puts in a row, so all
// three change together. kPortColumns stays last because it is the count.
enum PortColumn { kPath, kDescription, kMaker, kSerialNumber, kPortColumns };
}

SetupDialog::SetupDialog(const PortSettings &current, PortDetector detect, QWidget *parent)
    : QDialog(parent), m_detect(std::move(detect)) {
    setObjectName(QStringLiteral("frmSetup"));
    setWindowTitle(SetupDialog::tr("Setup"));

    auto *portLabel = new QLabel(SetupDialog::tr("COM port"), this);
    m_ports = new QStandardItemModel(0, kPortColumns, this);
    m_ports->setHorizontalHeaderLabels({SetupDialog::tr("Port"), SetupDialog::tr("Description"),
                                        SetupDialog::tr("Maker"),
                                        SetupDialog::tr("Serial number")});
    m_port = new QComboBox(this);
    m_port->setObjectName(QStringLiteral("cmbComPort"));
    m_port->setEditable(true); // any device path may be typed
    // Without this, Enter in the field would add the typed path to the list as if it were a
    // detected port.
    m_port->setInsertPolicy(QComboBox::NoInsert);
    m_port->setMinimumContentsLength(16);
    // The list shows each port's description and maker beside it; the field takes the path.
    auto *list = new QTreeView(m_port);
    list->setRootIsDecorated(false);
    list->setAllColumnsShowFocus(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->header()->setStretchLastSection(false);
    m_port->setModel(m_ports);
    m_port->setView(list);
    // The field and findText() both go by this column, so choosing a row puts its path in the
    // field and refreshPorts() can find a row by path.
    m_port->setModelColumn(kPath);
    portLabel->setBuddy(m_port);

    auto *refresh = new QPushButton(SetupDialog::tr("&Refresh"), this);
    refresh->setObjectName(QStringLiteral("cmdRefresh"));
    // Buttons in a dialog are auto-default, so Enter with the focus here would press this one;
    // switched off, Enter stays with OK.
    refresh->setAutoDefault(false);
    connect(refresh, &QPushButton::clicked, this, &SetupDialog::refreshPorts);

    m_portInfo = new QLabel(this);
    m_portInfo->setObjectName(QStringLiteral("lblPortInfo"));
    // The text includes what the devices report about themselves, and a label left to guess the
    // format could take it for markup.
    m_portInfo->setTextFormat(Qt::PlainText);
    m_portInfo->setWordWrap(true);
    connect(m_port, &QComboBox::currentTextChanged, this, &SetupDialog::showPortInfo);

    m_find = new QPushButton(SetupDialog::tr("&Find the charger"), this);
    m_find->setObjectName(QStringLiteral("cmdFindCharger"));
    m_find->setAutoDefault(false);
    m_find->setToolTip(SetupDialog::tr("Sends one select to each port at each speed and "
                                       "chooses the port and speed that answer."));
    connect(m_find, &QPushButton::clicked, this, &SetupDialog::findCharger);
    m_findResult = new QLabel(this);
    m_findResult->setObjectName(QStringLiteral("lblFindResult"));
    m_findResult->setTextFormat(Qt::PlainText);
    m_findResult->setWordWrap(true);

    auto *speedLabel = new QLabel(SetupDialog::tr("Speed"), this);
    m_speed = new QComboBox(this);
    m_speed->setObjectName(QStringLiteral("Speed"));
    for (qint32 baud : kSupportedBaudRates)
        m_speed->addItem(QString::number(baud));
    // A list that cannot be edited ignores a text it does not hold, so a speed outside
    // kSupportedBaudRates leaves the first entry chosen.
    m_speed->setCurrentText(QString::number(current.baudRate));
    speedLabel->setBuddy(m_speed);

    // The guarantees of a write, for a charger whose firmware cannot answer after a write.
    m_verify = new QCheckBox(SetupDialog::tr("Read back and confirm every write"), this);
    m_verify->setObjectName(QStringLiteral("chkVerify"));
    m_backup = new QCheckBox(SetupDialog::tr("Keep a backup before writing"), this);
    m_backup->setObjectName(QStringLiteral("chkBackup"));
    // With the backup read first, a write sends only what differs unless this is ticked.
    m_sendAll =
        new QCheckBox(SetupDialog::tr("Send every memory, also those the charger holds"), this);
    m_sendAll->setObjectName(QStringLiteral("chkSendAll"));
    m_preview = new QCheckBox(SetupDialog::tr("Show what a write will change and ask first"), this);
    m_preview->setObjectName(QStringLiteral("chkPreview"));
    setWriteSettings(WriteSettings());

    auto *folderLabel = new QLabel(SetupDialog::tr("Backups"), this);
    m_backupFolder = new QLineEdit(this);
    m_backupFolder->setObjectName(QStringLiteral("txtBackupFolder"));
    m_backupFolder->setReadOnly(true);
    folderLabel->setBuddy(m_backupFolder);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(SetupDialog::tr("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setDefault(true);
    QPushButton *cancel =
        buttons->addButton(SetupDialog::tr("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *grid = new QGridLayout(this);
    grid->addWidget(portLabel, 0, 0);
    grid->addWidget(m_port, 0, 1);
    grid->addWidget(refresh, 0, 2);
    grid->addWidget(m_portInfo, 1, 1, 1, 2);
    grid->addWidget(speedLabel, 2, 0);
    grid->addWidget(m_speed, 2, 1);
    grid->addWidget(m_find, 2, 2);
    grid->addWidget(m_findResult, 3, 1, 1, 2);
    grid->addWidget(m_verify, 4, 0, 1, 3);
    grid->addWidget(m_backup, 5, 0, 1, 3);
    grid->addWidget(m_sendAll, 6, 0, 1, 3);
    grid->addWidget(m_preview, 7, 0, 1, 3);
    grid->addWidget(folderLabel, 8, 0);
    grid->addWidget(m_backupFolder, 8, 1, 1, 2);
    grid->addWidget(buttons, 9, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    // The field is filled before the refresh, which reads it, keeps it through the refill and
    // swaps a kernel name for the stable one.
    m_port->setEditText(current.portName);
    refreshPorts();
}

void SetupDialog::refreshPorts() {
    // Emptying and refilling the rows makes the combo box change its own current row and text, so
    // the field is copied first.
    const QString typed = m_port->currentText();
    // Calling an empty std::function throws, so without a detector the list is simply empty.
    m_detected = m_detect ? m_detect() : QList<DetectedPort>{};
    // Unlike clear(), removing the rows keeps the header labels set in the constructor.
    m_ports->removeRows(0, m_ports->rowCount());
    for (const DetectedPort &port : m_detected) {
        QList<QStandardItem *> row;
        for (const QString &text :
             {port.preferredName(), port.description, port.manufacturer, port.serialNumber}) {
            auto *item = new QStandardItem(text);
            item->setEditable(false);
            row << item;
        }
        m_ports->appendRow(row);
    }
    // The cast holds because the constructor gave the combo box a QTreeView.
    auto *list = static_cast<QTreeView *>(m_port->view());
    int width = 0;
    for (int c = 0; c < kPortColumns; ++c) {
        list->resizeColumnToContents(c);
        width += list->columnWidth(c);
    }
    // The columns plus the frame on both sides: widths of 120, 200, 90 and 80 with a frame of 1
    // give 490 + 2 = 492.
    list->setMinimumWidth(width + list->frameWidth() * 2);
    // Refilling the list must not replace what the field holds, except that a port known by
    // its kernel name is from now on held by its stable name.
    QString shown = typed;
    if (const DetectedPort *port = detectedPort(typed))
        shown = port->preferredName();
    // Choosing the row also rewrites the field, so the text goes in after it. A path that is not
    // listed keeps its text, whatever row the refill made current.
    const int listed = m_port->findText(shown.trimmed());
    if (listed >= 0)
        m_port->setCurrentIndex(listed);
    m_port->setEditText(shown);
    // Setting the same text again emits no signal, yet the detected ports may have changed, so the
    // description is brought up to date directly.
    showPortInfo(shown);
}

// Blanks around the path do not count. The result points into m_detected, so it is valid only
// until the next refreshPorts(); null means that no detected port has this name.
const DetectedPort *SetupDialog::detectedPort(const QString &path) const {
    for (const DetectedPort &port : m_detected) {
        if (port.isNamed(path.trimmed()))
            return &port;
    }
    return nullptr;
}

QString SetupDialog::standInCaption() const {
    return SetupDialog::tr("simulator");
}

// The constructor may already have put the raw name in the field, so it is replaced by the caption
// here. The description is renewed even if the text stays the same, because its meaning depends on
// m_standIn.
void SetupDialog::setStandInPort(const QString &name) {
    m_standIn = name;
    if (!name.isEmpty() && m_port->currentText().trimmed() == name)
        m_port->setEditText(standInCaption());
    showPortInfo(m_port->currentText());
}

void SetupDialog::showPortInfo(const QString &path) {
    if (!m_standIn.isEmpty() && path.trimmed() == standInCaption()) {
        m_portInfo->setText(SetupDialog::tr("The charger simulator built into the program"));
        return;
    }
    if (const DetectedPort *port = detectedPort(path)) {
        QString details = portDetails(*port);
        // Held by its stable name, the port's kernel name of the day is still worth seeing.
        if (port->systemLocation != path.trimmed())
            details += SetupDialog::tr("; now %1").arg(port->systemLocation);
        // Empty here means that portDetails() gave nothing and the field holds the kernel name
        // itself.
        m_portInfo->setText(details.isEmpty() ? SetupDialog::tr("Detected, without a description")
                                              : details);
        return;
    }
    m_portInfo->setText(path.trimmed().isEmpty() ? QString()
                                                 : SetupDialog::tr("Not among the detected ports"));
}

void SetupDialog::findCharger() {
    // m_probe is set from the start of a search until showSearchResult(), so a second call
    // meanwhile does nothing.
    if (m_probe)
        return;
    QStringList candidates;
    // Only the ports of the last refresh are tried, not a path that was merely typed.
    for (const DetectedPort &port : m_detected)
        candidates << port.preferredName();
    // Slots connected directly have finished when this returns, so ports they let go of are free
    // before start().
    emit searchStarting();
    m_probe = new PortProbe(candidates, this);
    connect(m_probe, &PortProbe::trying, this, [this](const QString &port, qint32 baud) {
        m_findResult->setText(SetupDialog::tr("Trying %1 at %2 baud...").arg(port).arg(baud));
    });
    connect(m_probe, &PortProbe::finished, this, &SetupDialog::showSearchResult);
    // The button and the text are set before start(), so that a report sent from inside start() is
    // not overwritten by them.
    m_find->setEnabled(false);
    m_findResult->setText(SetupDialog::tr("Looking for the charger..."));
    m_probe->start();
}

void SetupDialog::showSearchResult(const PortSearch &result) {
    // This runs inside the probe's own finished signal, so the probe may not be deleted on the
    // spot. Clearing m_probe now lets a slot of searchFinished() start another search.
    m_probe->deleteLater();
    m_probe = nullptr;
    m_find->setEnabled(true);
    QStringList lines;
    if (result.found) {
        m_port->setEditText(result.found->portName);
        m_speed->setCurrentText(QString::number(result.found->baudRate));
        lines << SetupDialog::tr("The charger answered on %1 at %2 baud.")
                     .arg(result.found->portName)
                     .arg(result.found->baudRate);
    } else if (m_detected.isEmpty()) {
        lines << SetupDialog::tr("No serial ports were found.");
    } else {
        lines << SetupDialog::tr("No port answered.");
    }
    // Skipped ports are listed whether or not the charger was found: an answer and one skipped
    // port make two lines.
    for (const PortSearch::Skipped &skipped : result.skipped)
        lines << SetupDialog::tr("Skipped: %1").arg(skipped.failure.detail);
    m_findResult->setText(lines.join(QLatin1Char('\n')));
    // Sent last, so a slot that calls settings() already reads the port and speed found.
    emit searchFinished(result);
}

PortSettings SetupDialog::settings() const {
    PortSettings settings;
    settings.portName = m_port->currentText().trimmed();
    if (!m_standIn.isEmpty() && settings.portName == standInCaption())
        settings.portName = m_standIn;
    settings.baudRate = m_speed->currentText().toInt();
    return settings;
}

void SetupDialog::setWriteSettings(const WriteSettings &settings) {
    m_verify->setChecked(settings.safety.verify);
    m_backup->setChecked(settings.safety.backup);
    m_sendAll->setChecked(settings.safety.sendAll);
    m_preview->setChecked(settings.askFirst);
}

WriteSettings SetupDialog::writeSettings() const {
    // The values are matched by position and all come from check boxes, so a swapped pair would
    // still compile; the inner three are verify, backup and sendAll, followed by askFirst.
    return {{m_verify->isChecked(), m_backup->isChecked(), m_sendAll->isChecked()},
            m_preview->isChecked()};
}

void SetupDialog::setBackupFolder(const QString &folder) {
    m_backupFolder->setText(QDir::toNativeSeparators(folder));
    m_backupFolder->setToolTip(m_backupFolder->text());
    // Setting the text leaves the cursor at its end, which would scroll a long path to its tail;
    // the field shows the beginning instead, and the tip has the whole path.
    m_backupFolder->setCursorPosition(0);
}

} // namespace velmora
