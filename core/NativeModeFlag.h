#pragma once

// Whether the printer is taken to run its native command set ("ESC/Vexa") rather than
// ESC/POS. The run has exactly one: the Session's (`Session::modoNativo`), which the
// command-set functions receive by reference. False until a connection's command-set query
// says otherwise; set after every connection, changed by the command-set Apply, read by
// the panel-keys command and by the drawer operation.
class NativeModeFlag
{
public:
    bool isNative() const { return m_native; }
    void set(bool native) { m_native = native; }

private:
    bool m_native = false;
};
