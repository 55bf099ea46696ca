#include "LibraryPrinter.h"
#include "QtHost.h"
#include "Session.h"
#include "TFormAnimacao.h"
#include "TFormIP.h"
#include "TFormIPWLess.h"
#include "TformPrincipal.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnholt Printers"));
    QApplication::setApplicationVersion(TformPrincipal::versaoPrograma());

    QtHost host;
    LibraryPrinter library;
    Session session(library, host);

    TformPrincipal formPrincipal(session);
    TFormAnimacao FormAnimacao(&formPrincipal);
    TFormIP FormIP(&formPrincipal);
    TFormIPWLess FormIPWLess(&formPrincipal);
    formPrincipal.ligarDialogos(&FormIP, &FormIPWLess);

    formPrincipal.show();
    return app.exec();
}
