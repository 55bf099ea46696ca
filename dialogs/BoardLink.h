#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class BoardServer;
class Host;
class ProgressWindow;
class QLineEdit;
class QTableWidget;

// What a network dialog needs of the outside world for a search or a save: the board server
// (its UDP sockets), the adapter list, the progress window that times the collection, and the
// host for boxes. Each can be replaced, so the dialogs run over doubles in tests.
class BoardLink : public QObject
{
    Q_OBJECT
public:
    // A search listens at least 1.5 s whatever the timer's resolution: 50 ticks of 32 ms
    // (a coarse timer only makes the ticks longer).
    static constexpr int SearchTickMs = 32;
    // A save listens 50 ticks of 340 ms (17 s) for the boards' confirmations.
    static constexpr int SaveTickMs = 340;

    explicit BoardLink(QObject *parent = nullptr);
    ~BoardLink() override;

    // Not owned; without one the link uses a server of its own.
    void setServer(BoardServer *server);
    BoardServer &server();
    void setAdapterLister(std::function<void(QStringList &)> lister);
    // Not owned; without one the collection runs a plain timed event loop.
    void setProgress(ProgressWindow *progress) { m_progress = progress; }
    void setHost(Host *host) { m_host = host; }
    Host *host() const { return m_host; }
    // The local port of every binding (5001; tests may use 0 for any free port).
    void setLocalPort(quint16 port) { m_localPort = port; }

    enum class Start { Sent, NoAdapter, Failed };
    // Rebuilds the bindings from the adapters that pass IsValidIpText, activates the server
    // and sends the request. Failed: the server could not be activated (its message is shown
    // in an error box) or the request could not be sent.
    Start startSearch(const QByteArray &request);
    // Activates the server with the bindings of the last search; false (with a box) when it
    // cannot be activated.
    bool activateForSave();
    // Runs the collection window: 50 ticks of tickMs, the previous interval put back.
    void collect(int tickMs);
    void finish();

    void showPlainBox(const QString &text);
    void showErrorBox(const QString &text);

signals:
    void datagramReceived(const QByteArray &datagram, const QString &peerAddress, int binding);

private:
    std::unique_ptr<BoardServer> m_ownServer;
    BoardServer *m_server = nullptr;
    std::function<void(QStringList &)> m_listAdapters;
    ProgressWindow *m_progress = nullptr;
    Host *m_host = nullptr;
    quint16 m_localPort;
};

// The four octet edits of a dotted text (split at its dots; missing parts empty), and back.
void SetOctetEdits(QLineEdit *const (&edits)[4], const QString &dotted);
QString JoinOctetEdits(QLineEdit *const (&edits)[4]);

// Cells of the boards grid: each row keeps, besides its visible texts, whether the operator
// changed it since it was reported, the family it was found with, and its report.
namespace boardgrid {

// At most this many rows per search: a flood of datagrams cannot grow the grid without end.
constexpr int MaxRows = 1000;

QString text(const QTableWidget *grid, int row, int column);
void setText(QTableWidget *grid, int row, int column, const QString &text);
bool checked(const QTableWidget *grid, int row, int column);
void setChecked(QTableWidget *grid, int row, int column, bool on);
// Appends a row with every cell present and the running number in column 0; -1 when full.
int appendRow(QTableWidget *grid);

bool edited(const QTableWidget *grid, int row);
void setEdited(QTableWidget *grid, int row, bool on);
int family(const QTableWidget *grid, int row);
void setFamily(QTableWidget *grid, int row, int family);
QByteArray report(const QTableWidget *grid, int row);
void setReport(QTableWidget *grid, int row, const QByteArray &report);

} // namespace boardgrid
