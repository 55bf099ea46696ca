/*
 * Wraps the board server, the adapter lister, the progress window and the host that the network
 * dialogs use for a search or a save. It also holds helpers that move a dotted address between
 * four edits and that keep hidden per-row values in the boards grid. A search runs startSearch,
 * then collect while the server's datagrams are forwarded as datagramReceived, then finish. A save
 * reuses the bindings left by the last startSearch through activateForSave, then runs collect and
 * finish. The grid helpers store the hidden values as item data on the column-0 cell, so each row
 * carries them along with its visible cells.
 */
#include "dialogs/BoardLink.h"

#include "core/Host.h"
#include "core/Mensagem.h"
#include "core/ProgressWindow.h"

#include "AdapterAddresses.h"
#include "BoardServer.h"
#include "IpText.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>

// The default lister reads the machine's adapter addresses; setAdapterLister can replace it.
BoardLink::BoardLink(QObject *parent)
    : QObject(parent)
    , m_listAdapters([](QStringList &list) { ListAdapterAddresses(list); })
    , m_localPort(BoardProtocol::LocalPort)
{
    // setServer(nullptr) creates the link's own server, so m_server is never null once
    // construction ends and server() can dereference it without a check.
    setServer(nullptr);
}

BoardLink::~BoardLink() = default;

void BoardLink::setServer(BoardServer *server)
{
    // The old server's signals to this link are cut first, so a replaced server can no longer feed
    // datagramReceived.
    if (m_server)
        disconnect(m_server, nullptr, this, nullptr);
    if (!server) {
        // The own server is created once and kept; going back to nullptr after an outside server
        // reuses that same object.
        if (!m_ownServer)
            m_ownServer = std::make_unique<BoardServer>();
        server = m_ownServer.get();
    }
    m_server = server;
    connect(m_server, &BoardServer::datagramReceived, this, &BoardLink::datagramReceived);
}

BoardServer &BoardLink::server()
{
    return *m_server;
}

void BoardLink::setAdapterLister(std::function<void(QStringList &)> lister)
{
    m_listAdapters = std::move(lister);
}

BoardLink::Start BoardLink::startSearch(const QByteArray &request)
{
    QStringList adapters;
    m_listAdapters(adapters);
    // An empty adapter list returns before the server is touched, so its earlier state stays as it
    // was.
    if (adapters.isEmpty())
        return Start::NoAdapter;
    // The server is deactivated before its port and bindings change, so each search starts from an
    // empty binding list built from the current adapters.
    m_server->deactivate();
    m_server->setDefaultPort(m_localPort);
    m_server->clearBindings();
    for (const QString &address : adapters) {
        // Addresses that fail IsValidIpText are skipped; if none passes, the search also ends as
        // NoAdapter.
        if (IsValidIpText(address))
            m_server->addBinding(address, m_localPort);
    }
    if (m_server->bindings().isEmpty())
        return Start::NoAdapter;
    QString error;
    // Only an activation failure shows a box; a failed broadcast returns Failed silently after
    // closing the sockets again.
    if (!m_server->activate(&error)) {
        showErrorBox(error);
        return Start::Failed;
    }
    if (!m_server->sendBroadcast(request)) {
        m_server->deactivate();
        return Start::Failed;
    }
    return Start::Sent;
}

bool BoardLink::activateForSave()
{
    // An empty binding list returns false without a box, unlike the activation failure below.
    if (m_server->bindings().isEmpty())
        return false;
    QString error;
    if (!m_server->activate(&error)) {
        showErrorBox(error);
        return false;
    }
    return true;
}

void BoardLink::collect(int tickMs)
{
    // With a progress window, the timing is left to MostrarProgressoTemporizado; otherwise a local
    // event loop runs for 50 × tickMs, e.g. 1600 ms for SearchTickMs or 17000 ms for SaveTickMs,
    // and datagrams arriving meanwhile are delivered through that loop.
    if (m_progress) {
        MostrarProgressoTemporizado(*m_progress, tickMs);
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(50 * tickMs, &loop, &QEventLoop::quit);
    loop.exec();
}

void BoardLink::finish()
{
    // Closing the sockets after each collection lets the dialog recognise a late datagram through
    // isBindingOpen.
    m_server->deactivate();
}

void BoardLink::showPlainBox(const QString &text)
{
    // Without a host, the message is dropped: boxes stay silent until setHost is called.
    if (m_host)
        caixaMensagem(*m_host, text);
}

void BoardLink::showErrorBox(const QString &text)
{
    if (m_host)
        caixaErro(*m_host, text);
}

void SetOctetEdits(QLineEdit *const (&edits)[4], const QString &dotted)
{
    const QStringList parts = dotted.split(u'.');
    for (int i = 0; i < 4; ++i) {
        // The fourth edit takes everything after the third dot.
        QString part = i < parts.size() ? parts[i] : QString();
        if (i == 3 && parts.size() > 4)
            part = parts.mid(3).join(u'.');
        edits[i]->setText(part);
    }
}

QString JoinOctetEdits(QLineEdit *const (&edits)[4])
{
    // The texts are joined without any check, so four empty edits give "...".
    return edits[0]->text() + u'.' + edits[1]->text() + u'.' + edits[2]->text() + u'.'
        + edits[3]->text();
}

namespace boardgrid {

namespace {

// These roles lie above Qt::UserRole, which keeps the hidden row values apart from the display
// text and check state; all three live on the column-0 item.
enum Role { EditedRole = Qt::UserRole + 1, FamilyRole, ReportRole };

// The cell is created when it is absent, so the setters work on cells that were never filled; the
// grid takes ownership of the new item.
QTableWidgetItem *item(QTableWidget *grid, int row, int column)
{
    QTableWidgetItem *cell = grid->item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        grid->setItem(row, column, cell);
    }
    return cell;
}

QVariant data(const QTableWidget *grid, int row, int role)
{
    // Only column 0 is read; a missing cell gives an empty QVariant, which converts to false, 0 or
    // an empty array.
    const QTableWidgetItem *cell = grid->item(row, 0);
    return cell ? cell->data(role) : QVariant();
}

} // namespace

QString text(const QTableWidget *grid, int row, int column)
{
    // A missing cell reads as empty text.
    const QTableWidgetItem *cell = grid->item(row, column);
    return cell ? cell->text() : QString();
}

void setText(QTableWidget *grid, int row, int column, const QString &value)
{
    item(grid, row, column)->setText(value);
}

bool checked(const QTableWidget *grid, int row, int column)
{
    // A missing cell counts as unchecked.
    const QTableWidgetItem *cell = grid->item(row, column);
    return cell && cell->checkState() == Qt::Checked;
}

void setChecked(QTableWidget *grid, int row, int column, bool on)
{
    item(grid, row, column)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

int appendRow(QTableWidget *grid)
{
    const int row = grid->rowCount();
    // Once MaxRows rows exist, nothing is inserted and -1 is returned, so the 1001st report is
    // ignored.
    if (row >= MaxRows)
        return -1;
    grid->insertRow(row);
    for (int c = 0; c < grid->columnCount(); ++c) {
        auto *cell = new QTableWidgetItem;
        // Columns 1 and 2 are centred and the others are left-aligned; column 0 then shows row +
        // 1, e.g. 1 for the first row.
        cell->setTextAlignment(c == 1 || c == 2 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        grid->setItem(row, c, cell);
    }
    grid->item(row, 0)->setText(QString::number(row + 1));
    return row;
}

bool edited(const QTableWidget *grid, int row)
{
    return data(grid, row, EditedRole).toBool();
}

void setEdited(QTableWidget *grid, int row, bool on)
{
    item(grid, row, 0)->setData(EditedRole, on);
}

int family(const QTableWidget *grid, int row)
{
    return data(grid, row, FamilyRole).toInt();
}

void setFamily(QTableWidget *grid, int row, int value)
{
    item(grid, row, 0)->setData(FamilyRole, value);
}

QByteArray report(const QTableWidget *grid, int row)
{
    return data(grid, row, ReportRole).toByteArray();
}

void setReport(QTableWidget *grid, int row, const QByteArray &value)
{
    item(grid, row, 0)->setData(ReportRole, value);
}

} // namespace boardgrid
