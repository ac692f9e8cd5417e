// The fiscal module's CST chooser, as this module asks for it by name: the
// tax situation codes of a tax kind (2: ISS), chosen from a list.
#include <platform/datamodule.h>
#include <platform/dialogs.h>
#include <platform/modules.h>
#include <platform/registry.h>

#include <QDate>

using namespace platform;

class TJureSelecionarCstImposto : public DataModule {
  Q_OBJECT
 public:
  // The chosen code ("01"), empty when cancelled or for a kind without codes.
  Q_INVOKABLE QString SelecionarCstImposto(int tipo, const QString& atual, const QDate&) {
    if (tipo != 2) return {};
    const QStringList codigos{QStringLiteral("00 - Tributado integralmente"),
                              QStringLiteral("01 - Tributado com retenção"),
                              QStringLiteral("02 - Isento"),
                              QStringLiteral("03 - Imune"),
                              QStringLiteral("04 - Não tributado"),
                              QStringLiteral("05 - Exigibilidade suspensa")};
    QString escolha = atual;
    if (!Ndialogs::nInputQueryListBox(QStringLiteral("Selecione o CST do ISS"), codigos, escolha)) return {};
    return escolha.left(2);
  }
};

static const ClassRegistrar registro(ClasseOculta("TJureSelecionarCstImposto", "DM", fabrica<TJureSelecionarCstImposto>,
                                                  {.caption = "CST do Imposto", .modules = {Modulo::Zuli}},
                                                  // The finance-to-fiscal export asks for it.
                                                  "TZuliDPExportFinFiscal"));

#include "JureSelecionarCstImposto.moc"
