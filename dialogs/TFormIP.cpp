#include "dialogs/TFormIP.h"

#include "dialogs/DialogLayout.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using netdialogs::place;

TFormIP::TFormIP(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormIP"));
    setWindowTitle(QStringLiteral("Endereço IP"));
    setFixedSize(ClientWidth, ClientHeight);

    gridIPs = netdialogs::boardsGrid(this, {8, 8, 344, 140},
                                     {QStringLiteral("nº"), QStringLiteral("IP"),
                                      QStringLiteral("Porta"), QStringLiteral("MAC"),
                                      QStringLiteral("Status"), QStringLiteral("Netmask"),
                                      QString(), QString()},
                                     {25, 100, 55, 100, 50, 80, 80, 80}, ColStatus);

    RadioGroup1 = place<QGroupBox>(this, "RadioGroup1", {8, 154, 344, 52},
                                   QStringLiteral("Printer Model"));
    rbBrisol = place<QRadioButton>(RadioGroup1, "rbBrisol", {14, 24, 150, 22},
                                   QStringLiteral("RX-7100 TH"));
    rbBrisol->setChecked(true);
    rbKelvan = place<QRadioButton>(RadioGroup1, "rbKelvan", {180, 24, 150, 22},
                                   QStringLiteral("RX-7300 TH"));

    gbIps = place<QGroupBox>(this, "gbIps", {8, 212, 344, 140});
    Panel1 = netdialogs::titleStrip(gbIps, "Panel1", QStringLiteral("Printer info"),
                                    QColor(0x5B, 0x74, 0x96), Qt::white);
    const int fieldLeft = 92;
    Label1 = place<QLabel>(gbIps, "Label1", {10, 32, 80, 24}, QStringLiteral("IP:"));
    QLineEdit *ip[4];
    netdialogs::octetRow(gbIps, fieldLeft, 32, ip, {"edIp1", "edIP2", "edIP3", "edIP4"});
    edIp1 = ip[0], edIP2 = ip[1], edIP3 = ip[2], edIP4 = ip[3];
    Label_MASK = place<QLabel>(gbIps, "Label_MASK", {10, 58, 80, 24}, QStringLiteral("MASK:"));
    QLineEdit *mask[4];
    netdialogs::octetRow(gbIps, fieldLeft, 58, mask,
                         {"edMask1", "edMask2", "edMask3", "edMask4"});
    edMask1 = mask[0], edMask2 = mask[1], edMask3 = mask[2], edMask4 = mask[3];
    LABEL_GW = place<QLabel>(gbIps, "LABEL_GW", {10, 84, 80, 24}, QStringLiteral("Gateway:"));
    QLineEdit *gw[4];
    netdialogs::octetRow(gbIps, fieldLeft, 84, gw, {"edGw1", "EdGw2", "edgw3", "edgw4"});
    edGw1 = gw[0], EdGw2 = gw[1], edgw3 = gw[2], edgw4 = gw[3];
    lbPorta = place<QLabel>(gbIps, "lbPorta", {10, 110, 80, 24}, QStringLiteral("Porta:"));
    edPorta = place<QLineEdit>(gbIps, "edPorta", {fieldLeft, 110, 90, 24},
                               QStringLiteral("9100"));
    edPorta->setMaxLength(4);
    edPorta->setAlignment(Qt::AlignCenter);
    edPorta->setEnabled(false);
    cbDHCP = place<QCheckBox>(gbIps, "cbDHCP", {fieldLeft + 100, 110, 90, 24},
                              QStringLiteral("DHCP"));
    cbDHCP->setEnabled(false);

    btnProcurar = place<QPushButton>(this, "btnProcurar", {8, 358, 86, 28},
                                     QStringLiteral("Procurar"));
    btnAtualizarRede = place<QPushButton>(this, "btnAtualizarRede", {100, 358, 96, 28},
                                          QStringLiteral("Atualizar IP"));
    btnOk = place<QPushButton>(this, "btnOk", {206, 358, 70, 28}, QStringLiteral("OK"));
    btnCancel = place<QPushButton>(this, "btnCancel", {282, 358, 70, 28},
                                   QStringLiteral("Cancelar"));

    connect(btnProcurar, &QPushButton::clicked, this, &TFormIP::btnProcurarClick);
    connect(btnAtualizarRede, &QPushButton::clicked, this, &TFormIP::btnAtualizarRedeClick);
    connect(btnOk, &QPushButton::clicked, this, &TFormIP::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFormIP::btnCancelClick);
    connect(cbDHCP, &QCheckBox::clicked, this, &TFormIP::cbDHCPClick);
    connect(rbBrisol, &QRadioButton::clicked, this, &TFormIP::rbBrisolClick);
    connect(rbKelvan, &QRadioButton::clicked, this, &TFormIP::rbKelvanClick);
    connect(gridIPs, &QTableWidget::currentCellChanged, this,
            [this](int row) { gridIPsSelectCell(row); });
    for (QLineEdit *edit : {edIp1, edIP2, edIP3, edIP4, edMask1, edMask2, edMask3, edMask4,
                            edGw1, EdGw2, edgw3, edgw4, edPorta})
        connect(edit, &QLineEdit::editingFinished, this, &TFormIP::IpChange);

    FormCreate();
}

void TFormIP::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFormIP::FormCreate()
{
    // Relabelling the family buttons comes with the wired dialog behaviour.
}

void TFormIP::FormShow()
{
    // Translating the captions comes with the wired dialog behaviour.
}

void TFormIP::btnProcurarClick()
{
    // Searching the boards comes with the wired dialog behaviour.
}

void TFormIP::gridIPsSelectCell(int)
{
    // Loading the selected board comes with the wired dialog behaviour.
}

void TFormIP::IpChange()
{
    // Marking an edited board comes with the wired dialog behaviour.
}

void TFormIP::cbDHCPClick()
{
    // Storing the DHCP choice comes with the wired dialog behaviour.
}

void TFormIP::rbBrisolClick()
{
    // The DHCP enabling per family comes with the wired dialog behaviour.
}

void TFormIP::rbKelvanClick()
{
    // The DHCP enabling per family comes with the wired dialog behaviour.
}

void TFormIP::btnAtualizarRedeClick()
{
    // Saving the boards' settings comes with the wired dialog behaviour.
}

void TFormIP::btnOkClick()
{
    // Handing the address back comes with the wired dialog behaviour.
}

void TFormIP::btnCancelClick()
{
    // Closing without changes comes with the wired dialog behaviour.
}

void TFormIP::gridIPsKeyDown(int)
{
    // Showing and hiding the netmask column comes with the wired dialog behaviour.
}
