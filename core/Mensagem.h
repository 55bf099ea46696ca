#pragma once

#include "core/Host.h"

#include <QMessageBox>
#include <QString>

// The translated message box of every page: caption by type (translated "Warning", "Error",
// "Information", "Confirmation"), translated button captions, the box font. Returns the
// QMessageBox::StandardButton pressed.
int mensagem(Host &host, const QString &texto, Host::BoxType tipo,
             int botoes = QMessageBox::Ok, int contextoAjuda = 0);

// The plain error box: error icon, one OK button; the text is already translated, the
// caption and the button keep the platform's own texts.
void caixaErro(Host &host, const QString &texto);

// The plain message box: no icon, one OK button, the application's title as caption.
void caixaMensagem(Host &host, const QString &texto);

// The box the application shows for an error it did not handle itself (a file that could
// not be read, for instance): error icon, OK, the application's title as caption.
void caixaErroAplicacao(Host &host, const QString &texto);
