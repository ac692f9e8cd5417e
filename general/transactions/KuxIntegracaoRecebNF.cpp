// The object the billing run hands its invoices paid at sight to, by the
// name it looks up: each invoice becomes a receipt of kind 7 of the general
// financial model, written inside the run's own transaction.
#include <platform/datamodule.h>
#include <platform/finance_model.h>
#include <platform/registry.h>

#include <memory>

class TZuliIntegracaoKuxRecebNF : public platform::DataModule {
  Q_OBJECT
  Q_PROPERTY(int CodigoEscrit READ codigoEscrit WRITE setCodigoEscrit)
  Q_PROPERTY(bool Opcao MEMBER FOpcao)

 public:
  explicit TZuliIntegracaoKuxRecebNF(QObject* parent = nullptr) : platform::DataModule(parent) {}
  int codigoEscrit() const { return FIntegracao.CodigoEscrit; }
  void setCodigoEscrit(int v) { FIntegracao.CodigoEscrit = v; }

  Q_INVOKABLE void AddNF(const QString& serie, int numero, int plano, const QString& observacao) {
    FIntegracao.AddNF(serie, numero, plano, observacao);
  }
  Q_INVOKABLE void Importar() { FIntegracao.Importar(); }

 private:
  kux::TZuliIntegracaoKuxRecebNF FIntegracao;
  bool FOpcao = true;
};

static const platform::ClassRegistrar registro{{
    .name = "TZuliIntegracaoKuxRecebNF",
    .kind = "DM",
    .create = platform::fabrica<TZuliIntegracaoKuxRecebNF>,
    .dono = "TZuliDPGerarNotaFiscal",
}};

#include "KuxIntegracaoRecebNF.moc"
