#pragma once
// Cancels (1), deletes (2) or cancels and asks the municipality to cancel the
// NFS-e (3) of one office's invoices of a series and period. Every database
// change of the invoices is made in one transaction; the municipality is
// asked only after it was committed, and the NFS-e it cancelled are written
// back in transactions of their own.
#include <platform/db.h>
#include <platform/nfse.h>
#include <platform/process.h>
#include <platform/xml.h>

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "ZuliFaseCancelamentoNfse.h"

namespace zuli::cancelamento {

// The invoice numbers of a selection text ("10;12-15"), for bound conditions.
// An empty text gives no range; anything else raises EnParam naming `alias`.
std::vector<std::pair<qint64, qint64>> LerNumeros(const QString& alias, const QString& texto);
// " and (COLUNA between ? and ? or COLUNA = ? ...)" with its values appended to `binds`.
QString CondicaoNumeros(const QString& coluna, const std::vector<std::pair<qint64, qint64>>& faixas,
                        QVariantList& binds);

}  // namespace zuli::cancelamento

class TZuliDPCancelarExcluirNotaFiscal : public platform::TnDMPowerParam,
                                         public zuli::cancelamento::ContextoCancelamentoNfse {
  Q_OBJECT
 public:
  enum Operacao { Cancelar = 1, Excluir = 2, CancelarNfse = 3 };

  TZuliDPCancelarExcluirNotaFiscal();
  ~TZuliDPCancelarExcluirNotaFiscal() override;

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void npqPowerParamParamChange(platform::TnpqParamItem& item) override;
  void Executar() override;

  // For tests: called before each appended command runs; a throw there is a
  // database failure at that command.
  std::function<void(int indice, const QString& sql)> AntesDeComando;

  // The run as the NFS-e phase sees it.
  platform::MessageNode* MsgTree(int kind, const QString& text, platform::MessageNode* parent = nullptr) override {
    return TnDMPowerParam::MsgTree(kind, text, parent);
  }
  platform::MessageNode* MsgTree(platform::TnTipoMensagem kind, const QString& text,
                                 platform::MessageNode* parent = nullptr) {
    return TnDMPowerParam::MsgTree(kind, text, parent);
  }
  int CodigoEscrit() const override { return FCodigoEscrit; }
  platform::TnSistemaNFSe SistemaNFSe() const override { return FSistemaNFSe; }
  const std::optional<platform::TCfgNfse>& CfgNfse() const override { return FCfgNfse; }
  const QString& PastaNfse() const override { return FPastaNfse; }
  platform::TnXMLDocument& XmlAux() override { return nXMLDocAux; }
  void CancelarNotasUmaAUma(zuli::cancelamento::TnNFSeArray& notas, const EnvioCancelamento& enviar) override;
  void AtualizarComplementosRPSCancelados(const platform::TNFSeGeradaArray& nfses) override;
  platform::TNFSeGerada GerarNFSeGerada(const zuli::cancelamento::TnNFSe& nota) const;

  // Run state, read at the start of Executar.
  int FCodigoEscrit = 0;
  QString FSerie;
  QString FNumeros, FClientes;
  QDate FDataInicial, FDataFinal;
  QString FPastaNfse;
  int FOperacao = Cancelar;
  platform::TnSistemaNFSe FSistemaNFSe = 0;
  std::optional<platform::TCfgNfse> FCfgNfse;
  platform::TnXMLDocument nXMLDocAux;

 private:
  struct Selecionada {
    int numero = 0;
    qint64 protocolo = 0;
    int itemProtocolo = 0;
    int numeroLote = 0;
    QString protocoloLote, numeroNfse, codigoRais, codigoVerificacao;
  };

  void LerParametros();
  void VerificarNfse();
  void PerguntarProtocolo();
  // The office, series, dates, numbers and clients as a condition on "sn".
  QString CondicaoSelecao(QVariantList& binds) const;
  QList<Selecionada> Selecionar() const;
  void RemoverNota(const Selecionada& nota, const QList<qint64>& chavesContabeis);
  void RemoverTransacao(int numero);
  void LiberarProtocolo(const Selecionada& nota);
  void DesfazerServicosFixos(const QList<int>& numeros);
  void ExecutarComandos();
  void Resumir(const QList<int>& processadas, const QList<int>& comRecebimento, const QList<int>& anteriores,
               const QList<int>& posteriores);
  void FaseNfse(zuli::cancelamento::TnNFSeArray& notas);
  QString SerieTexto(int numero) const;

  platform::TBlockCommand FComandos;
  // The NFS-e phase, found by name for a run that asks the municipality.
  std::unique_ptr<zuli::cancelamento::FaseCancelamentoNfse> FFase;
  QList<QString> FTabelasContabeis;
};
