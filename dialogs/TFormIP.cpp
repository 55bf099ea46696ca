/*
 * Runs the wired-board dialog. Search broadcasts a discovery request for the checked family, adds
 * a grid row for each reply during the collection window, and loads the first row into the address
 * edits. Selecting a row loads its visible and hidden cells into the edits; a change in the edits
 * is written back to that row, which is marked edited with status 1. Update info checks every
 * edited row, builds one save request per row in the family that row was found with, broadcasts
 * the requests and collects the confirmations, which set the matching row's status back to 0. OK
 * hands the IP edit texts to the destination callback and closes the dialog.
 */
#include "dialogs/TFormIP.h"

#include "dialogs/BoardLink.h"
#include "dialogs/DialogLayout.h"

#include "core/Session.h"
#include "LanguageTable.h"

#include "BoardReports.h"
#include "BoardServer.h"
#include "BoardSettingsCheck.h"
#include "SaveRequest.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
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

    // There are eight columns, but only number, IP, port and MAC are visible: from ColStatus on,
    // every column is hidden, and the last two have no header text.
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
    // The first family is checked from the start, so a search asks for that family unless the
    // operator picks the other.
    rbBrisol->setChecked(true);
    rbKelvan = place<QRadioButton>(RadioGroup1, "rbKelvan", {180, 24, 150, 22},
                                   QStringLiteral("RX-7300 TH"));

    gbIps = place<QGroupBox>(this, "gbIps", {8, 212, 344, 140});
    Panel1 = netdialogs::titleStrip(gbIps, "Panel1", QStringLiteral("Printer info"),
                                    QColor(0x5B, 0x74, 0x96), Qt::white);
    // Every edit of the group starts at x = 92, so the three address rows, the port and, 100
    // pixels further, the DHCP box line up.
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
    // Five digits: a port such as 10001 is shown whole (its range is checked before a save).
    edPorta->setMaxLength(5);
    edPorta->setAlignment(Qt::AlignCenter);
    // The port edit and the octet edits start disabled, and setEditsEnabled turns them on for a
    // selected row; the DHCP box instead follows only the family buttons.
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
    // The link is a child QObject and is deleted with the dialog; its datagrams go to
    // UDPServerUDPRead.
    m_link = new BoardLink(this);
    connect(m_link, &BoardLink::datagramReceived, this, &TFormIP::UDPServerUDPRead);
    // The grid's key presses reach eventFilter, which passes them to gridIPsKeyDown without
    // consuming them.
    gridIPs->installEventFilter(this);
    connect(gridIPs, &QTableWidget::currentCellChanged, this,
            [this](int row) { gridIPsSelectCell(row); });
    // editingFinished on any address or port edit writes the edits back to the selected row.
    for (QLineEdit *edit : {edIp1, edIP2, edIP3, edIP4, edMask1, edMask2, edMask3, edMask4,
                            edGw1, EdGw2, edgw3, edgw4, edPorta})
        connect(edit, &QLineEdit::editingFinished, this, &TFormIP::IpChange);

    // FormCreate runs last, once the buttons exist, and replaces the family button texts.
    FormCreate();
}

void TFormIP::ligar(Session *session, ProgressWindow *progress)
{
    // Without a session, the link has no host and its boxes are not shown.
    m_link->setHost(session ? &session->host() : nullptr);
    m_link->setProgress(progress);
}

void TFormIP::definirDestinoEndereco(std::function<void(const QStringList &)> destino)
{
    m_destinoEndereco = std::move(destino);
}

void TFormIP::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

bool TFormIP::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == gridIPs && event->type() == QEvent::KeyPress)
        gridIPsKeyDown(static_cast<QKeyEvent *>(event)->key());
    return QDialog::eventFilter(watched, event);
}

void TFormIP::FormCreate()
{
    // The family buttons carry the model names of this branding.
    rbBrisol->setText(QStringLiteral("RX5500"));
    rbKelvan->setText(QStringLiteral("RX7300"));
}

void TFormIP::FormShow()
{
    // FormShow runs on every show, so the texts come from translate at that moment and replace the
    // constructor's design texts.
    setWindowTitle(translate(QStringLiteral("IP Address")));
    lbPorta->setText(translate(QStringLiteral("Port")));
    gridIPs->horizontalHeaderItem(ColPort)->setText(translate(QStringLiteral("Port")));
    btnProcurar->setText(translate(QStringLiteral("Search")));
    btnAtualizarRede->setText(translate(QStringLiteral("Update info")));
    btnOk->setText(translate(QStringLiteral("OK")));
    btnCancel->setText(translate(QStringLiteral("Cancel")));
    gridIPs->horizontalHeaderItem(ColNumber)->setText(translate(QStringLiteral("#")));
}

void TFormIP::setEditsEnabled(bool enabled)
{
    for (QLineEdit *edit : {edIp1, edIP2, edIP3, edIP4, edMask1, edMask2, edMask3, edMask4,
                            edGw1, EdGw2, edgw3, edgw4, edPorta})
        edit->setEnabled(enabled);
    btnAtualizarRede->setEnabled(enabled);
}

void TFormIP::btnProcurarClick()
{
    // Because the grid is cleared first, every row after the search comes from this search, and a
    // row count of 0 means no reply was read.
    gridIPs->setRowCount(0);
    setEditsEnabled(false);
    // The request names the family of the checked button, and UDPServerUDPRead parses replies by
    // the button checked at the time they arrive.
    const QByteArray request = BoardProtocol::DiscoveryRequest(
        rbBrisol->isChecked() ? BoardFamily::Brisol : BoardFamily::Kelvan);
    const BoardLink::Start start = m_link->startSearch(request);
    // Only a sent request waits for replies; NoAdapter skips the wait but still shows the
    // not-found box, and Failed shows neither (its own error box has already appeared).
    if (start == BoardLink::Start::Sent)
        m_link->collect(BoardLink::SearchTickMs);
    if (start != BoardLink::Start::Failed && gridIPs->rowCount() == 0)
        m_link->showPlainBox(translate(QStringLiteral("No printer was found!")));
    // finish runs on every path, NoAdapter and Failed included.
    m_link->finish();
}

void TFormIP::UDPServerUDPRead(const QByteArray &datagram, const QString &peerAddress, int binding)
{
    // Only while the socket it came in on is open: a datagram still queued after the
    // collection window has closed belongs to no search.
    if (!m_link->server().isBindingOpen(binding))
        return;
    if (rbBrisol->isChecked())
        ReadBrisol(datagram, peerAddress);
    else
        ReadKelvan(datagram, peerAddress);
}

void TFormIP::loadRow(int row)
{
    using boardgrid::text;
    QLineEdit *ip[4] = {edIp1, edIP2, edIP3, edIP4};
    QLineEdit *mask[4] = {edMask1, edMask2, edMask3, edMask4};
    QLineEdit *gw[4] = {edGw1, EdGw2, edgw3, edgw4};
    // Each dotted cell text is spread over its four edits; a missing cell clears them.
    SetOctetEdits(ip, text(gridIPs, row, ColIp));
    SetOctetEdits(mask, text(gridIPs, row, ColNetmask));
    SetOctetEdits(gw, text(gridIPs, row, ColGateway));
    edPorta->setText(text(gridIPs, row, ColPort));
    cbDHCP->setChecked(boardgrid::checked(gridIPs, row, ColDhcp));
}

void TFormIP::ReadBrisol(const QByteArray &datagram, const QString &peerAddress)
{
    // An unparsable datagram is ignored; a parsed one is either a report answering the search or a
    // save confirmation.
    const auto parsed = ParseBrisolDatagram(datagram);
    if (!parsed)
        return;
    if (parsed->kind == BrisolDatagram::Kind::Report) {
        const int r = boardgrid::appendRow(gridIPs);
        // Past MaxRows, the report is dropped.
        if (r < 0)
            return;
        boardgrid::setText(gridIPs, r, ColIp, peerAddress);
        boardgrid::setText(gridIPs, r, ColPort, QString::number(parsed->report.port));
        boardgrid::setText(gridIPs, r, ColMac, parsed->report.macText);
        // Status starts at 0 and becomes 1 below when the record differs from the standard
        // profile.
        boardgrid::setText(gridIPs, r, ColStatus, QStringLiteral("0"));
        boardgrid::setText(gridIPs, r, ColNetmask, parsed->report.netmaskText);
        boardgrid::setText(gridIPs, r, ColGateway, parsed->report.gatewayText);
        boardgrid::setChecked(gridIPs, r, ColDhcp, false);
        boardgrid::setFamily(gridIPs, r, int(BoardFamily::Brisol));
        // The first BrisolReadLimit bytes of the report are kept as the base that
        // BuildBrisolSaveFromReport uses at save time.
        boardgrid::setReport(gridIPs, r, datagram.left(BoardProtocol::BrisolReadLimit));
        // Only the first row fills the edits automatically, and they stay disabled until a row is
        // selected.
        if (r == 0)
            loadRow(r);
        if (!TBoardInfo::SameAsStandardProfile(parsed->record))
            boardgrid::setText(gridIPs, r, ColStatus, QStringLiteral("1"));
        return;
    }
    // A save confirmation: the next row (after the selected one, round to the top) whose MAC
    // begins with the confirmed one becomes the selected row, confirmed.
    const int rows = gridIPs->rowCount();
    // The search starts after the current row: with rows A, B and C and B selected, the order is
    // C, A, B. A current row of -1 starts at row 0, and with no rows the loop never runs, so %
    // never meets zero.
    const int from = gridIPs->currentRow() + 1;
    for (int k = 0; k < rows; ++k) {
        const int row = (from + k) % rows;
        // The match is a case-insensitive prefix: a shorter confirmed MAC text matches any row
        // whose MAC begins with it.
        if (boardgrid::text(gridIPs, row, ColMac).startsWith(parsed->report.macText, Qt::CaseInsensitive)) {
            gridIPs->setCurrentCell(row, ColIp);
            boardgrid::setText(gridIPs, row, ColStatus, QStringLiteral("0"));
            return;
        }
    }
}

void TFormIP::ReadKelvan(const QByteArray &datagram, const QString &peerAddress)
{
    // Every parsed Kelvan datagram appends a row with the report's DHCP state. No report bytes are
    // stored, so these rows are saved through BuildSaveRequest.
    const auto parsed = ParseKelvanReport(datagram);
    if (!parsed)
        return;
    const int r = boardgrid::appendRow(gridIPs);
    if (r < 0)
        return;
    boardgrid::setText(gridIPs, r, ColIp, peerAddress);
    boardgrid::setText(gridIPs, r, ColPort, QString::number(parsed->port));
    boardgrid::setText(gridIPs, r, ColMac, parsed->macText);
    boardgrid::setText(gridIPs, r, ColStatus, QStringLiteral("0"));
    boardgrid::setText(gridIPs, r, ColNetmask, parsed->netmaskText);
    boardgrid::setText(gridIPs, r, ColGateway, parsed->gatewayText);
    boardgrid::setChecked(gridIPs, r, ColDhcp, parsed->dhcp);
    boardgrid::setFamily(gridIPs, r, int(BoardFamily::Kelvan));
    if (r == 0)
        loadRow(r);
}

void TFormIP::gridIPsSelectCell(int row)
{
    // Clearing the grid moves the selection to no row: there is nothing to load.
    if (row < 0 || row >= gridIPs->rowCount())
        return;
    loadRow(row);
    setEditsEnabled(true);
}

void TFormIP::IpChange()
{
    // Only the current row receives the edits, and only when a text differs, so leaving an edit
    // unchanged does not mark the row edited.
    const int s = gridIPs->currentRow();
    if (s < 0 || s >= gridIPs->rowCount())
        return;
    QLineEdit *ip[4] = {edIp1, edIP2, edIP3, edIP4};
    QLineEdit *mask[4] = {edMask1, edMask2, edMask3, edMask4};
    QLineEdit *gw[4] = {edGw1, EdGw2, edgw3, edgw4};
    const QString ipText = JoinOctetEdits(ip);
    const QString maskText = JoinOctetEdits(mask);
    const QString gwText = JoinOctetEdits(gw);
    using boardgrid::text;
    if (text(gridIPs, s, ColIp) == ipText && text(gridIPs, s, ColPort) == edPorta->text()
        && text(gridIPs, s, ColNetmask) == maskText && text(gridIPs, s, ColGateway) == gwText)
        return;
    boardgrid::setText(gridIPs, s, ColIp, ipText);
    boardgrid::setText(gridIPs, s, ColPort, edPorta->text());
    boardgrid::setText(gridIPs, s, ColNetmask, maskText);
    boardgrid::setText(gridIPs, s, ColGateway, gwText);
    // Status 1 shows unsaved changes; a matching save confirmation sets it back to 0.
    boardgrid::setText(gridIPs, s, ColStatus, QStringLiteral("1"));
    boardgrid::setEdited(gridIPs, s, true);
}

void TFormIP::cbDHCPClick()
{
    const int s = gridIPs->currentRow();
    if (s < 0 || s >= gridIPs->rowCount())
        return;
    // When the state is unchanged, the row is left alone, as in IpChange.
    if (boardgrid::checked(gridIPs, s, ColDhcp) == cbDHCP->isChecked())
        return;
    boardgrid::setChecked(gridIPs, s, ColDhcp, cbDHCP->isChecked());
    boardgrid::setText(gridIPs, s, ColStatus, QStringLiteral("1"));
    boardgrid::setEdited(gridIPs, s, true);
}

void TFormIP::rbBrisolClick()
{
    // DHCP can be changed only while the Kelvan family is checked; Brisol rows are added with DHCP
    // off.
    cbDHCP->setEnabled(rbKelvan->isChecked());
}

void TFormIP::rbKelvanClick()
{
    cbDHCP->setEnabled(rbKelvan->isChecked());
}

void TFormIP::btnAtualizarRedeClick()
{
    // A selected row is needed; IpChange below also relies on it.
    if (gridIPs->rowCount() == 0 || gridIPs->currentRow() < 0)
        return;
    // The edits of the selected row count even when the focus has not left them yet.
    IpChange();

    // Only the boards the operator changed are sent, each checked first: nothing is sent
    // while any of them holds a value the board would take wrongly.
    QList<QByteArray> requests;
    QList<int> rows;
    for (int r = 0; r < gridIPs->rowCount(); ++r) {
        if (!boardgrid::edited(gridIPs, r))
            continue;
        using boardgrid::text;
        const QString mac = text(gridIPs, r, ColMac);
        const QString ip = text(gridIPs, r, ColIp), mask = text(gridIPs, r, ColNetmask),
                      gw = text(gridIPs, r, ColGateway), port = text(gridIPs, r, ColPort);
        if (const auto bad = FirstInvalidField(ip, mask, gw, port)) {
            // The first invalid edited row is selected and reported with the field name and its
            // MAC, and nothing is sent, not even for rows checked before it.
            gridIPs->setCurrentCell(r, ColIp);
            m_link->showErrorBox(translate(QStringLiteral("Invalid value")) + QStringLiteral(": ")
                                 + translate(BoardFieldName(*bad)) + QStringLiteral(" (") + mac
                                 + QStringLiteral(")"));
            return;
        }
        // A row is saved in the family it was found with, whatever button is checked now.
        const auto family = BoardFamily(boardgrid::family(gridIPs, r));
        std::optional<QByteArray> request;
        if (family == BoardFamily::Brisol)
            request = BuildBrisolSaveFromReport(boardgrid::report(gridIPs, r), port.toInt(), mac,
                                                ip, mask, gw);
        if (!request)
            request = BuildSaveRequest(family, port, mac, ip, mask, gw,
                                       boardgrid::checked(gridIPs, r, ColDhcp));
        // A row whose request cannot be built is skipped without a message and stays edited.
        if (request) {
            requests.append(*request);
            rows.append(r);
        }
    }
    if (requests.isEmpty()) {
        m_link->showPlainBox(translate(QStringLiteral("No board was changed.")));
        return;
    }
    // A save uses the bindings of the last search; when activation fails, it stops here and every
    // row stays edited.
    if (!m_link->activateForSave())
        return;
    for (int i = 0; i < requests.size(); ++i) {
        // A row stays edited unless its broadcast was sent, so an unsent row is tried again at the
        // next Update info.
        if (m_link->server().sendBroadcast(requests[i]))
            boardgrid::setEdited(gridIPs, rows[i], false);
    }
    // Confirmations that arrive in this window go through UDPServerUDPRead.
    m_link->collect(BoardLink::SaveTickMs);
    m_link->finish();
}

void TFormIP::btnOkClick()
{
    QStringList octets;
    // Empty texts are handed over only when the grid has no row and none is current; otherwise the
    // IP edits go as they stand.
    if (gridIPs->rowCount() > 0 || gridIPs->currentRow() >= 0)
        octets = {edIp1->text(), edIP2->text(), edIP3->text(), edIP4->text()};
    else
        octets = {QString(), QString(), QString(), QString()};
    // Without a destination, OK just accepts the dialog.
    if (m_destinoEndereco)
        m_destinoEndereco(octets);
    accept();
}

void TFormIP::btnCancelClick()
{
    reject();
}

void TFormIP::gridIPsKeyDown(int key)
{
    // F12 shows or hides the netmask column, one of the columns hidden from ColStatus on.
    if (key == Qt::Key_F12)
        gridIPs->setColumnHidden(ColNetmask, !gridIPs->isColumnHidden(ColNetmask));
}
