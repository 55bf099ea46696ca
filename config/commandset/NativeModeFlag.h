#pragma once

// Whether the printer is taken to run its native command set ("ESC/Vexa") rather than
// ESC/POS. One flag for the whole run (instance()); false until a connection's
// command-set query says otherwise. Set after every connection, changed by the command-set
// Apply, read by the panel-keys command and by the drawer operation.
class NativeModeFlag
{
public:
    static NativeModeFlag &instance();

    bool isNative() const { return m_native; }
    void set(bool native) { m_native = native; }

private:
    bool m_native = false;
};
