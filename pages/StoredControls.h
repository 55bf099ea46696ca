#pragma once

#include "SettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <initializer_list>
#include <optional>

// The small rules every page follows when it takes its controls from the settings store or
// puts them back. A value that is missing, or stored as another kind, leaves the control as
// it is (its design value on a first run); a value outside a control's range does the same.
namespace StoredControls {

// A text value into an edit.
inline void loadText(SettingsStore &store, const QString &name, QLineEdit *edit)
{
    if (const auto t = store.text(name))
        edit->setText(*t);
}

// A list position: -1 selects nothing, a position the list has selects it, others are ignored.
inline void loadIndex(SettingsStore &store, const QString &name, QComboBox *list)
{
    if (const auto i = store.integer(name); i && *i >= -1 && *i < list->count())
        list->setCurrentIndex(*i);
}

// A check: 1 ticks it, any other number clears it. True when a value was there.
inline bool loadCheck(SettingsStore &store, const QString &name, QCheckBox *box)
{
    const auto i = store.integer(name);
    if (i)
        box->setChecked(*i == 1);
    return i.has_value();
}

// A radio group stored as the position of its checked radio; other numbers leave the radios.
inline void loadChoice(SettingsStore &store, const QString &name, std::initializer_list<QRadioButton *> radios)
{
    const auto i = store.integer(name);
    if (!i || *i < 0 || *i >= static_cast<qint32>(radios.size()))
        return;
    radios.begin()[*i]->setChecked(true);
}

// A pair stored as 0 for the first radio and anything else for the second.
inline void loadPair(SettingsStore &store, const QString &name, QRadioButton *zero, QRadioButton *other)
{
    if (const auto i = store.integer(name))
        (*i == 0 ? zero : other)->setChecked(true);
}

inline void saveText(SettingsStore &store, const QString &name, const QString &text) { store.set(name, text); }
inline void saveInt(SettingsStore &store, const QString &name, qint32 value) { store.set(name, value); }
inline void saveCheck(SettingsStore &store, const QString &name, const QCheckBox *box)
{
    store.set(name, qint32(box->isChecked() ? 1 : 0));
}
// The position of the checked radio; the last position when none of the first ones is checked.
inline void saveChoice(SettingsStore &store, const QString &name, std::initializer_list<const QRadioButton *> radios)
{
    qint32 i = 0;
    for (const QRadioButton *r : radios) {
        if (r->isChecked())
            break;
        ++i;
    }
    if (i >= static_cast<qint32>(radios.size()))
        i = static_cast<qint32>(radios.size()) - 1;
    store.set(name, i);
}

} // namespace StoredControls
