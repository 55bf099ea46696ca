/*
 * Runs a dialog that lists wireless printer boards found by a broadcast search, lets the user edit
 * one board's address and radio settings, and sends them either over the network or through the
 * printer's USB port. Each reply datagram from BoardLink becomes a row of gridIPs, which holds
 * every board's values as cell texts. Selecting a row copies its cells into the edit fields, and
 * IpChange copies edits back and marks the row edited. Saving broadcasts one request per edited
 * row and then searches again, so the grid is rebuilt from fresh replies. ligar must be called
 * before the USB set-up can run, and OK passes the IP fields to the callback set with
 * definirDestinoEndereco.
 */
#include "dialogs/TFormIPWLess.h"

#include "dialogs/BoardLink.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/WirelessSetup.h"

#include "core/Mensagem.h"
#include "core/PrinterThread.h"
#include "core/Session.h"
#include "LanguageTable.h"

#include "BoardReports.h"
#include "BoardServer.h"
#include "BoardSettingsCheck.h"
#include "SaveRequest.h"

#include <QCheckBox>
#include <QKeyEvent>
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

    // Thirteen columns, indexed by the Column enum. Only the first six have header texts; the rest
    // hold per-row values (gateway, DHCP, radio settings) that loadRow reads back into the fields.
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
    // The array receives four edits placed at the given left edge and row. They are then copied
    // into the named members that the rest of the dialog uses.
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
    // Five digits: a port such as 10001 is shown whole (its range is checked before a save).
    edPorta->setMaxLength(5);
    edPorta->setAlignment(Qt::AlignCenter);
    // The port stays disabled until a grid row is selected; gridIPsSelectCell enables it together
    // with the address edits through setEditsEnabled(true).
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
    // Eleven channels are labelled with 407 + 5 × channel: channel 1 reads "2.412 GHz - CH 1" and
    // channel 11 reads "2.462 GHz - CH 11". The list index is always the channel minus 1.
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
    // 63 characters of pass phrase, or a WPA key as 64 hexadecimal digits.
    edPass->setMaxLength(64);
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
    // This is connected before the IpChange loop below. On the same activation the channel reset
    // for access-point mode therefore happens first, and IpChange records the reset channel.
    connect(cbAccessMode, &QComboBox::activated, this, &TFormIPWLess::cbAccessModeChange);
    // Access point is chosen at first: the channel is the access point's own.
    cbChannel->setEnabled(false);
    // Combo boxes report a choice on activated and edits report on editingFinished below. cbDhcp
    // is connected to neither, so its state reaches the grid only when IpChange next runs.
    for (QComboBox *list : {cbAccessMode, cbChannel, cbSecurity})
        connect(list, &QComboBox::activated, this, &TFormIPWLess::IpChange);
    // The link is a child of the dialog. Every datagram it reports goes through UDPServerUDPRead
    // to ReadKelvan.
    m_link = new BoardLink(this);
    connect(m_link, &BoardLink::datagramReceived, this, &TFormIPWLess::UDPServerUDPRead);
    // The filter sees key presses on the grid before the grid handles them; see eventFilter.
    gridIPs->installEventFilter(this);
    connect(gridIPs, &QTableWidget::currentCellChanged, this,
            [this](int row) { gridIPsSelectCell(row); });
    for (QLineEdit *edit : {edIp1, edIP2, edIP3, edIP4, edMask1, edMask2, edMask3, edMask4,
                            edGw1, EdGw2, edgw3, edgw4, edPorta, EditSSID, edPass})
        connect(edit, &QLineEdit::editingFinished, this, &TFormIPWLess::IpChange);
}

void TFormIPWLess::ligar(Session *session, ProgressWindow *progress)
{
    m_session = session;
    // A null session leaves the link without a host. m_session also stays null, which makes
    // rbUpdateUsbClick return without sending.
    m_link->setHost(session ? &session->host() : nullptr);
    m_link->setProgress(progress);
}

void TFormIPWLess::definirDestinoEndereco(std::function<void(const QStringList &)> destino)
{
    m_destinoEndereco = std::move(destino);
}

void TFormIPWLess::definirAoFecharPorta(std::function<void()> aoFechar)
{
    m_aoFecharPorta = std::move(aoFechar);
}

void TFormIPWLess::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

bool TFormIPWLess::eventFilter(QObject *watched, QEvent *event)
{
    // This is how F12 on the grid reaches gridIPsKeyDown.
    if (watched == gridIPs && event->type() == QEvent::KeyPress)
        gridIPsKeyDown(static_cast<QKeyEvent *>(event)->key());
    // The base result is still returned, so the grid goes on to handle the key as usual.
    return QDialog::eventFilter(watched, event);
}

void TFormIPWLess::FormShow()
{
    // The texts are set again on every show, replacing the constructor's texts, so a language
    // change applies at the next opening.
    setWindowTitle(translate(QStringLiteral("IP Address")));
    lbPorta->setText(translate(QStringLiteral("Port")));
    gridIPs->horizontalHeaderItem(ColPort)->setText(translate(QStringLiteral("Port")));
    btnProcurar->setText(translate(QStringLiteral("Search")));
    btnAtualizarRede->setText(translate(QStringLiteral("Update info")));
    btnOk->setText(translate(QStringLiteral("OK")));
    btnCancel->setText(translate(QStringLiteral("Cancel")));
    gridIPs->horizontalHeaderItem(ColNumber)->setText(translate(QStringLiteral("#")));
    rbUpdateUsb->setText(translate(QStringLiteral("Update through USB")));
}

void TFormIPWLess::setEditsEnabled(bool enabled)
{
    for (QLineEdit *edit : {edIp1, edIP2, edIP3, edIP4, edMask1, edMask2, edMask3, edMask4,
                            edGw1, EdGw2, edgw3, edgw4, edPorta})
        edit->setEnabled(enabled);
    btnAtualizarRede->setEnabled(enabled);
}

// Rebuilds the grid from scratch. Rows are dropped first and edits stay disabled until a row is
// picked. Replies are collected only when the request was sent. The empty-result box appears for
// any start outcome except Failed, and finish runs on every path.
void TFormIPWLess::btnProcurarClick()
{
    gridIPs->setRowCount(0);
    setEditsEnabled(false);
    const BoardLink::Start start = m_link->startSearch(BoardProtocol::WirelessDiscoveryRequest());
    if (start == BoardLink::Start::Sent)
        m_link->collect(BoardLink::SearchTickMs);
    if (start != BoardLink::Start::Failed && gridIPs->rowCount() == 0)
        m_link->showPlainBox(translate(QStringLiteral("No printer was found!")));
    m_link->finish();
}

void TFormIPWLess::UDPServerUDPRead(const QByteArray &datagram, const QString &peerAddress, int)
{
    // The binding argument is not used; every datagram goes to the wireless parser.
    ReadKelvan(datagram, peerAddress);
}

// Copies one grid row into the edit fields. The grid stores list indices for access mode and
// security, but stores the channel as its number: 6 in ColChannel selects index 5.
void TFormIPWLess::loadRow(int row)
{
    using boardgrid::text;
    QLineEdit *ip[4] = {edIp1, edIP2, edIP3, edIP4};
    QLineEdit *mask[4] = {edMask1, edMask2, edMask3, edMask4};
    QLineEdit *gw[4] = {edGw1, EdGw2, edgw3, edgw4};
    SetOctetEdits(ip, text(gridIPs, row, ColIp));
    SetOctetEdits(mask, text(gridIPs, row, ColNetmask));
    SetOctetEdits(gw, text(gridIPs, row, ColGateway));
    edPorta->setText(text(gridIPs, row, ColPort));
    cbDhcp->setChecked(boardgrid::checked(gridIPs, row, ColDhcp));
    // A value outside a list leaves that list without a selected item.
    const auto index = [](QComboBox *list, int i) { return i >= 0 && i < list->count() ? i : -1; };
    // Example: a stored access mode of 2 gives index -1, so neither Access Point nor Ad-hoc shows
    // as selected.
    cbAccessMode->setCurrentIndex(index(cbAccessMode, text(gridIPs, row, ColAccessMode).toInt()));
    EditSSID->setText(text(gridIPs, row, ColSsid));
    // A stored channel of 0 becomes -1 after the subtraction, which leaves the channel list with
    // no selection.
    cbChannel->setCurrentIndex(index(cbChannel, text(gridIPs, row, ColChannel).toInt() - 1));
    cbSecurity->setCurrentIndex(index(cbSecurity, text(gridIPs, row, ColSecurity).toInt()));
    edPass->setText(text(gridIPs, row, ColPass));
}

// Datagrams that do not parse as a wireless report are dropped. A MAC already in the grid keeps
// its first row, so repeated replies during one search leave the grid unchanged.
void TFormIPWLess::ReadKelvan(const QByteArray &datagram, const QString &peerAddress)
{
    const auto parsed = ParseWirelessReport(datagram);
    if (!parsed)
        return;
    for (int r = 0; r < gridIPs->rowCount(); ++r) {
        if (boardgrid::text(gridIPs, r, ColMac) == parsed->macText)
            return; // listed already
    }
    const int r = boardgrid::appendRow(gridIPs);
    if (r < 0)
        return;
    boardgrid::setText(gridIPs, r, ColIp, peerAddress);
    boardgrid::setText(gridIPs, r, ColPort, QString::number(parsed->port));
    boardgrid::setText(gridIPs, r, ColMac, parsed->macText);
    // Status 0 marks a row as reported by the board; IpChange writes 1 once the user has changed
    // it.
    boardgrid::setText(gridIPs, r, ColStatus, QStringLiteral("0"));
    boardgrid::setText(gridIPs, r, ColNetmask, parsed->netmaskText);
    boardgrid::setText(gridIPs, r, ColGateway, parsed->gatewayText);
    boardgrid::setChecked(gridIPs, r, ColDhcp, parsed->dhcp);
    boardgrid::setText(gridIPs, r, ColChannel, QString::number(parsed->channel));
    boardgrid::setText(gridIPs, r, ColAccessMode, QString::number(parsed->accessMode));
    boardgrid::setText(gridIPs, r, ColSecurity, QString::number(parsed->security));
    boardgrid::setText(gridIPs, r, ColSsid, parsed->ssid);
    boardgrid::setText(gridIPs, r, ColPass, parsed->passPhrase);
    boardgrid::setFamily(gridIPs, r, int(BoardFamily::Kelvan));
    // Only the first row found fills the edit fields, and later rows wait for a selection. The
    // fields stay disabled until gridIPsSelectCell runs.
    if (r == 0)
        loadRow(r);
}

void TFormIPWLess::gridIPsSelectCell(int row)
{
    // currentCellChanged can pass -1 when no cell is current, for example after the grid is
    // emptied.
    if (row < 0 || row >= gridIPs->rowCount())
        return;
    loadRow(row);
    setEditsEnabled(true);
}

// Writes the edit fields back into the current row, in the same encodings loadRow reads (the
// channel as index + 1). Nothing is written when every value already matches. Only a real change
// therefore sets Status to 1 and sets the edited flag that btnAtualizarRedeClick looks for.
// Example: retyping the same IP leaves the row untouched.
void TFormIPWLess::IpChange()
{
    const int s = gridIPs->currentRow();
    if (s < 0 || s >= gridIPs->rowCount())
        return;
    QLineEdit *ip[4] = {edIp1, edIP2, edIP3, edIP4};
    QLineEdit *mask[4] = {edMask1, edMask2, edMask3, edMask4};
    QLineEdit *gw[4] = {edGw1, EdGw2, edgw3, edgw4};
    const QStringList now = {
        JoinOctetEdits(ip), edPorta->text(), JoinOctetEdits(mask), JoinOctetEdits(gw),
        QString::number(cbAccessMode->currentIndex()), EditSSID->text(),
        QString::number(cbChannel->currentIndex() + 1), QString::number(cbSecurity->currentIndex()),
        edPass->text()};
    // columns[i] pairs with now[i], so both lists must keep the same order and length.
    const int columns[] = {ColIp, ColPort, ColNetmask, ColGateway, ColAccessMode,
                           ColSsid, ColChannel, ColSecurity, ColPass};
    bool same = boardgrid::checked(gridIPs, s, ColDhcp) == cbDhcp->isChecked();
    for (int i = 0; i < now.size(); ++i)
        same = same && boardgrid::text(gridIPs, s, columns[i]) == now[i];
    if (same)
        return;
    for (int i = 0; i < now.size(); ++i)
        boardgrid::setText(gridIPs, s, columns[i], now[i]);
    boardgrid::setChecked(gridIPs, s, ColDhcp, cbDhcp->isChecked());
    boardgrid::setText(gridIPs, s, ColStatus, QStringLiteral("1"));
    boardgrid::setEdited(gridIPs, s, true);
}

void TFormIPWLess::cbAccessModeChange()
{
    // Ad-hoc (index 1) lets the user pick a channel. Access point (index 0) forces the first entry
    // and locks the list. An index of -1, as loadRow can leave, changes neither.
    if (cbAccessMode->currentIndex() == 1) {
        cbChannel->setEnabled(true);
    } else if (cbAccessMode->currentIndex() == 0) {
        cbChannel->setCurrentIndex(0);
        cbChannel->setEnabled(false);
    }
}

// Saves the address settings of every edited row, not just the selected one. IpChange runs first
// so that edits still sitting in the fields of the current row are counted. A row with an invalid
// IP, mask, gateway or port stops the whole save before anything is sent and selects that row.
// Rows whose request cannot be built are skipped.
void TFormIPWLess::btnAtualizarRedeClick()
{
    if (gridIPs->rowCount() == 0 || gridIPs->currentRow() < 0)
        return;
    IpChange();

    QList<QByteArray> requests;
    for (int r = 0; r < gridIPs->rowCount(); ++r) {
        if (!boardgrid::edited(gridIPs, r))
            continue;
        using boardgrid::text;
        const QString mac = text(gridIPs, r, ColMac);
        const QString ip = text(gridIPs, r, ColIp), mask = text(gridIPs, r, ColNetmask),
                      gw = text(gridIPs, r, ColGateway), port = text(gridIPs, r, ColPort);
        if (const auto bad = FirstInvalidField(ip, mask, gw, port)) {
            gridIPs->setCurrentCell(r, ColIp);
            m_link->showErrorBox(translate(QStringLiteral("Invalid value")) + QStringLiteral(": ")
                                 + translate(BoardFieldName(*bad)) + QStringLiteral(" (") + mac
                                 + QStringLiteral(")"));
            return;
        }
        if (const auto request = BuildSaveRequest(BoardFamily::Kelvan, port, mac, ip, mask, gw,
                                                  boardgrid::checked(gridIPs, r, ColDhcp)))
            requests.append(*request);
    }
    if (requests.isEmpty()) {
        m_link->showPlainBox(translate(QStringLiteral("No board was changed.")));
        return;
    }
    // When the link cannot be readied for saving, nothing is sent and the edited flags stay set
    // for a later try.
    if (!m_link->activateForSave())
        return;
    for (const QByteArray &request : requests)
        m_link->server().sendBroadcast(request);
    // Replies that arrive in this window reach ReadKelvan, which skips MACs already listed. The
    // search that follows then rebuilds the grid.
    m_link->collect(BoardLink::SaveTickMs);
    m_link->finish();
    // The grid shows what the boards report now.
    btnProcurarClick();
}

// Sends the radio settings shown in the fields, not the grid row's, to the printer over USB. The
// settings are checked here first, and any problem is shown translated through the session's host.
// The command is built on this side, and the job captures copies of it and of the session pointer.
// The completion callback calls m_aoFecharPorta for every outcome.
void TFormIPWLess::rbUpdateUsbClick()
{
    WirelessSetup setup;
    setup.accessMode = cbAccessMode->currentIndex();
    setup.security = cbSecurity->currentIndex();
    // The channel is sent as the list index; WirelessSetupCommand adds 1 to make the channel
    // number.
    setup.channelIndex = cbChannel->currentIndex();
    setup.ssid = EditSSID->text();
    setup.passPhrase = edPass->text();
    if (!m_session)
        return;
    const QString problem = WirelessSetupProblem(setup);
    if (!problem.isEmpty()) {
        mensagem(m_session->host(), translate(problem), Host::Error);
        return;
    }
    const QByteArray command = WirelessSetupCommand(setup);
    Session *session = m_session;
    m_session->printer().run(
        this,
        [command, session](PrinterLibrary &library, Host &host) {
            return RunUsbSetup(library, host, *session, command);
        },
        [this](const UsbSetupOutcome &) {
            // The port the printer was reached through is closed now, whatever happened.
            if (m_aoFecharPorta)
                m_aoFecharPorta();
        });
}

// Hands the four IP texts to the callback, if one was set, before closing with accept.
void TFormIPWLess::btnOkClick()
{
    QStringList octets;
    if (gridIPs->rowCount() > 0 || gridIPs->currentRow() >= 0)
        octets = {edIp1->text(), edIP2->text(), edIP3->text(), edIP4->text()};
    else
        octets = {QString(), QString(), QString(), QString()};
    if (m_destinoEndereco)
        m_destinoEndereco(octets);
    accept();
}

void TFormIPWLess::btnCancelClick()
{
    reject();
}

void TFormIPWLess::gridIPsKeyDown(int key)
{
    // F12 shows or hides the Netmask column; the grid keeps its values either way.
    if (key == Qt::Key_F12)
        gridIPs->setColumnHidden(ColNetmask, !gridIPs->isColumnHidden(ColNetmask));
}
