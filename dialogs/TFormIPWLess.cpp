#include "dialogs/TFormIPWLess.h"

#include "dialogs/DialogLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using netdialogs::place;

TFormIPWLess::TFormIPWLess(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormIPWLess"));
    setWindowTitle(QStringLiteral("Endereço IP"));
    setFixedSize(ClientWidth, ClientHeight);

    gridIPs = netdialogs::boardsGrid(
        this, {8, 8, 565, 160},
        {QStringLiteral("nº"), QStringLiteral("IP"), QStringLiteral("Porta"),
         QStringLiteral("MAC"), QStringLiteral("Status"), QStringLiteral("Netmask"), QString(),
         QString(), QString(), QString(), QString(), QString(), QString()},
        {25, 100, 55, 100, 50, 80, 80, 80, 60, 100, 60, 60, 100}, ColStatus);

    // Address settings of the selected board.
    gbIps = place<QGroupBox>(this, "gbIps", {8, 176, 280, 228});
    Panel1 = netdialogs::titleStrip(gbIps, "Panel1", QStringLiteral("Printer info"),
                                    QColor(0x5B, 0x74, 0x96), Qt::white);
    const int fieldLeft = 80;
    Label1 = place<QLabel>(gbIps, "Label1", {10, 38, 68, 24}, QStringLiteral("IP:"));
    QLineEdit *ip[4];
    netdialogs::octetRow(gbIps, fieldLeft, 38, ip, {"edIp1", "edIP2", "edIP3", "edIP4"});
    edIp1 = ip[0], edIP2 = ip[1], edIP3 = ip[2], edIP4 = ip[3];
    Label_MASK = place<QLabel>(gbIps, "Label_MASK", {10, 70, 68, 24}, QStringLiteral("MASK:"));
    QLineEdit *mask[4];
    netdialogs::octetRow(gbIps, fieldLeft, 70, mask,
                         {"edMask1", "edMask2", "edMask3", "edMask4"});
    edMask1 = mask[0], edMask2 = mask[1], edMask3 = mask[2], edMask4 = mask[3];
    LABEL_GW = place<QLabel>(gbIps, "LABEL_GW", {10, 102, 68, 24}, QStringLiteral("Gateway:"));
    QLineEdit *gw[4];
    netdialogs::octetRow(gbIps, fieldLeft, 102, gw, {"edGw1", "EdGw2", "edgw3", "edgw4"});
    edGw1 = gw[0], EdGw2 = gw[1], edgw3 = gw[2], edgw4 = gw[3];
    lbPorta = place<QLabel>(gbIps, "lbPorta", {10, 134, 68, 24}, QStringLiteral("Porta:"));
    edPorta = place<QLineEdit>(gbIps, "edPorta", {fieldLeft, 134, 90, 24},
                               QStringLiteral("9100"));
    edPorta->setMaxLength(4);
    edPorta->setAlignment(Qt::AlignCenter);
    edPorta->setEnabled(false);
    cbDhcp = place<QCheckBox>(gbIps, "cbDhcp", {fieldLeft, 168, 120, 24},
                              QStringLiteral("DHCP"));

    // Radio settings, written through the printer port.
    GroupBox1 = place<QGroupBox>(this, "GroupBox1", {296, 176, 277, 228});
    Panel2 = netdialogs::titleStrip(GroupBox1, "Panel2",
                                    QStringLiteral("WI-FI info - FIRST TIME SETUP"),
                                    QColor(0xFF, 0xE0, 0x5C), QColor(0x3A, 0x30, 0x00));
    const int valueLeft = 104;
    const int valueWidth = 163;
    lbAccessMode = place<QLabel>(GroupBox1, "lbAccessMode", {10, 36, 92, 24},
                                 QStringLiteral("Access Mode:"));
    cbAccessMode = place<QComboBox>(GroupBox1, "cbAccessMode", {valueLeft, 36, valueWidth, 26});
    cbAccessMode->addItems({QStringLiteral("Access Point"), QStringLiteral("Ad-hoc")});
    cbAccessMode->setCurrentIndex(0);
    lbSSID = place<QLabel>(GroupBox1, "lbSSID", {10, 68, 92, 24}, QStringLiteral("SSID:"));
    EditSSID = place<QLineEdit>(GroupBox1, "EditSSID", {valueLeft, 68, valueWidth, 24});
    EditSSID->setMaxLength(32);
    lbChannel = place<QLabel>(GroupBox1, "lbChannel", {10, 100, 92, 24},
                              QStringLiteral("Channel:"));
    cbChannel = place<QComboBox>(GroupBox1, "cbChannel", {valueLeft, 100, valueWidth, 26});
    for (int channel = 1; channel <= 11; ++channel)
        cbChannel->addItem(QStringLiteral("2.%1 GHz - CH %2")
                               .arg(407 + 5 * channel)
                               .arg(channel));
    cbChannel->setMaxVisibleItems(11);
    cbChannel->setCurrentIndex(0);
    lbSecurity = place<QLabel>(GroupBox1, "lbSecurity", {10, 132, 92, 24},
                               QStringLiteral("Security:"));
    cbSecurity = place<QComboBox>(GroupBox1, "cbSecurity", {valueLeft, 132, valueWidth, 26});
    cbSecurity->addItems({QStringLiteral("None"), QStringLiteral("WEP64"),
                          QStringLiteral("WEP128"), QStringLiteral("WPA"),
                          QStringLiteral("WPA2")});
    cbSecurity->setCurrentIndex(0);
    lbPass = place<QLabel>(GroupBox1, "lbPass", {10, 164, 92, 24},
                           QStringLiteral("Pass phrase:"));
    edPass = place<QLineEdit>(GroupBox1, "edPass", {valueLeft, 164, valueWidth, 24});
    edPass->setMaxLength(63);
    rbUpdateUsb = place<QPushButton>(GroupBox1, "rbUpdateUsb", {valueLeft, 194, valueWidth, 28},
                                     QStringLiteral("Atualizar pela USB"));

    btnProcurar = place<QPushButton>(this, "btnProcurar", {8, 414, 96, 28},
                                     QStringLiteral("Procurar"));
    btnAtualizarRede = place<QPushButton>(this, "btnAtualizarRede", {110, 414, 110, 28},
                                          QStringLiteral("Atualizar Info"));
    btnOk = place<QPushButton>(this, "btnOk", {417, 414, 75, 28}, QStringLiteral("OK"));
    btnCancel = place<QPushButton>(this, "btnCancel", {498, 414, 75, 28},
                                   QStringLiteral("Cancelar"));

    connect(btnProcurar, &QPushButton::clicked, this, &TFormIPWLess::btnProcurarClick);
    connect(btnAtualizarRede, &QPushButton::clicked, this,
            &TFormIPWLess::btnAtualizarRedeClick);
    connect(rbUpdateUsb, &QPushButton::clicked, this, &TFormIPWLess::rbUpdateUsbClick);
    connect(btnOk, &QPushButton::clicked, this, &TFormIPWLess::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFormIPWLess::btnCancelClick);
    connect(cbAccessMode, &QComboBox::activated, this, &TFormIPWLess::cbAccessModeChange);
    connect(gridIPs, &QTableWidget::currentCellChanged, this,
            [this](int row) { gridIPsSelectCell(row); });
    for (QLineEdit *edit : {edIp1, edIP2, edIP3, edIP4, edMask1, edMask2, edMask3, edMask4,
                            edGw1, EdGw2, edgw3, edgw4, edPorta, EditSSID, edPass})
        connect(edit, &QLineEdit::editingFinished, this, &TFormIPWLess::IpChange);
}

void TFormIPWLess::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFormIPWLess::FormShow()
{
    // Translating the captions comes with the wireless dialog behaviour.
}

void TFormIPWLess::btnProcurarClick()
{
    // Searching the boards comes with the wireless dialog behaviour.
}

void TFormIPWLess::gridIPsSelectCell(int)
{
    // Loading the selected board comes with the wireless dialog behaviour.
}

void TFormIPWLess::IpChange()
{
    // Marking an edited board comes with the wireless dialog behaviour.
}

void TFormIPWLess::cbAccessModeChange()
{
    // Enabling the channel list comes with the wireless dialog behaviour.
}

void TFormIPWLess::btnAtualizarRedeClick()
{
    // Saving the boards' address settings comes with the wireless dialog behaviour.
}

void TFormIPWLess::rbUpdateUsbClick()
{
    // Writing the radio settings through the printer port comes with the wireless dialog
    // behaviour.
}

void TFormIPWLess::btnOkClick()
{
    // Handing the address back comes with the wireless dialog behaviour.
}

void TFormIPWLess::btnCancelClick()
{
    // Closing without changes comes with the wireless dialog behaviour.
}

void TFormIPWLess::gridIPsKeyDown(int)
{
    // Showing and hiding the netmask column comes with the wireless dialog behaviour.
}
