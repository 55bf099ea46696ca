#pragma once

#include "BoardProtocol.h"
#include "TBoardInfo.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>

// One network board as the simulator plays it: it answers its family's discovery request with
// its report, takes the save requests that carry its MAC, confirms Brisol saves with "SETC" and
// reports the new settings on the next search. Misbehaviour switches make it send reports
// that the utility has to cope with.
class SimulatedBoard
{
public:
    enum class Kind { Brisol, Kelvan, Wireless };

    struct Settings
    {
        MacAddress mac{};
        std::array<quint8, 4> ip{};
        std::array<quint8, 4> netmask{255, 255, 255, 0};
        std::array<quint8, 4> gateway{};
        quint16 port = 9100;
        bool dhcp = false;       // Kelvan and wireless
        quint8 channel = 1;      // wireless radio settings
        quint8 accessMode = 0;
        quint8 security = 0;
        QByteArray ssid;         // at most 33 bytes are reported
        QByteArray passPhrase;   // at most 65 bytes are reported
    };

    struct Misbehaviour
    {
        int truncateTo = -1;     // cut each report to this many bytes (-1: no cut)
        int padTo = 0;           // extend each report with 0xA5 bytes to this length
        int repeat = 1;          // how many times each report is sent
        quint8 version = 0x01;   // version byte of the wireless report
        bool ignoreSaves = false;
    };

    SimulatedBoard(Kind kind, const Settings &settings);
    SimulatedBoard(Kind kind, const Settings &settings, const Misbehaviour &misbehaviour);

    Kind kind() const { return m_kind; }
    const Settings &settings() const { return m_settings; }
    const Misbehaviour &misbehaviour() const { return m_misbehaviour; }
    // The Brisol board's whole record, option bytes included.
    const TBoardInfo &brisolRecord() const { return m_brisol; }

    // The address the board's replies come from; empty lets the system choose.
    QString sourceAddress;
    // Replies go to 255.255.255.255 (at the asker's port) instead of to the asker's address,
    // as a board configured outside the asker's subnet answers.
    bool answerByBroadcast = false;

    // The replies to one datagram, in sending order (none for a datagram not meant for it).
    QList<QByteArray> answer(QByteArrayView request);
    // How many save requests the board took.
    int savesTaken() const { return m_savesTaken; }

    // The report the board sends for a discovery request, before any misbehaviour.
    QByteArray report() const;

private:
    QList<QByteArray> misbehave(const QByteArray &report) const;
    bool takeBrisolSave(QByteArrayView request);
    bool takeKelvanSave(QByteArrayView request);

    Kind m_kind;
    Settings m_settings;
    Misbehaviour m_misbehaviour;
    TBoardInfo m_brisol;
    int m_savesTaken = 0;
};
