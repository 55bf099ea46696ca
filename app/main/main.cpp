#include "app/LibraryPrinter.h"
#include "app/QtHost.h"
#include "core/DataFiles.h"
#include "LanguageTable.h"
#include "core/Session.h"
#include "app/TFormAnimacao.h"
#include "app/TformPrincipal.h"
#include "pages/TfrmBitmapLogo.h"
#ifdef VARNHOLT_DIALOGOS_REDE
#include "dialogs/TFormIP.h"
#include "dialogs/TFormIPWLess.h"
#include "pages/TfrmConfiguracao.h"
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
    // Language files are read from the working directory, else where the program is installed.
    LanguageTable::instance().setLocator(&DataFiles::languageFile);

    QtHost host;
    LibraryPrinter library;
    Session session(library, host);

    TformPrincipal formPrincipal(session);
    TFormAnimacao FormAnimacao(&formPrincipal);
    formPrincipal.frmBitmap1->definirProgresso(&FormAnimacao);
    formPrincipal.connectProgressWindow(&FormAnimacao);
#ifdef VARNHOLT_DIALOGOS_REDE
    TFormIP FormIP(&formPrincipal);
    TFormIPWLess FormIPWLess(&formPrincipal);
    formPrincipal.ligarDialogos(&FormIP, &FormIPWLess);
    FormIP.ligar(&session, &FormAnimacao);
    FormIPWLess.ligar(&session, &FormAnimacao);
    const auto entregarEndereco = [&formPrincipal](const QStringList &octetos) {
        formPrincipal.frmConfiguracao1->definirEnderecoEthernet(octetos);
    };
    FormIP.definirDestinoEndereco(entregarEndereco);
    FormIPWLess.definirDestinoEndereco(entregarEndereco);
    // The wireless set-up closes the printer port: the window shows it disconnected.
    FormIPWLess.definirAoFecharPorta([&formPrincipal] { formPrincipal.estadoDesconectado(); });
#endif

    formPrincipal.show();
    return app.exec();
}
