#include "LibraryPrinter.h"
#include "QtHost.h"
#include "Session.h"
#include "TFormAnimacao.h"
#include "TformPrincipal.h"
#ifdef VARNHOLT_DIALOGOS_REDE
#include "TFormIP.h"
#include "TFormIPWLess.h"
#endif

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnholt Printers"));
    QApplication::setApplicationVersion(TformPrincipal::versaoPrograma());
    // One look on every desktop; the fixed layouts are measured with it.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    QtHost host;
    LibraryPrinter library;
    Session session(library, host);

    TformPrincipal formPrincipal(session);
    TFormAnimacao FormAnimacao(&formPrincipal);
#ifdef VARNHOLT_DIALOGOS_REDE
    TFormIP FormIP(&formPrincipal);
    TFormIPWLess FormIPWLess(&formPrincipal);
    formPrincipal.ligarDialogos(&FormIP, &FormIPWLess);
#endif

    formPrincipal.show();
    return app.exec();
}
