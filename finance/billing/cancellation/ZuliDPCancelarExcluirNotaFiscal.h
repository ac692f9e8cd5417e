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

#include "ZuliNFSeFactory.h"

namespace zuli::cancelamento {

// One processed invoice, as the NFS-e phase needs it.
struct TnNFSe {
  int codigoEscrit = 0;
  QString serie;   // left-padded with blanks to five characters
  QString numero;  // "000000"
  int numeroLote = 0;
  QString protocolo, numeroNfse, codigoMunicipio, codigoVerificacao;
  QString codigoFederal, cnpjPrestador, inscricaoMunicipal;
};
using TnNFSeArray = QList<TnNFSe>;

// The invoice numbers of a selection text ("10;12-15"), for bound conditions.
// An empty text gives no range; anything else raises EnParam naming `alias`.
std::vector<std::pair<qint64, qint64>> LerNumeros(const QString& alias, const QString& texto);
// " and (COLUNA between ? and ? or COLUNA = ? ...)" with its values appended to `binds`.
QString CondicaoNumeros(const QString& coluna, const std::vector<std::pair<qint64, qint64>>& faixas,
                        QVariantList& binds);

}  // namespace zuli::cancelamento

class TZuliDPCancelarExcluirNotaFiscal : public platform::TnDMPowerParam {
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

  // NFS-e phase pieces (exposed so that a test reaches each one).
  bool EhSistemaNFSeHabilitadoParaCancelamento(platform::TnSistemaNFSe sistema);
  static bool EhSistemaProprio(platform::TnSistemaNFSe sistema);
  void WSCancelarNfseAbrasf(zuli::cancelamento::TnNFSeArray& notas);
  // One request per invoice through `enviar`, which may fill the record and
  // name the file of the exchange. A missing NFS-e number (ENumeroNFSe) or a
  // refusal (ECancelarNfse) is reported and the loop goes on; any other error
  // lists the invoices left and is raised again, after the ones already
  // cancelled were written back and reported, as they are at the end.
  using EnvioCancelamento = std::function<platform::TRetornoWS(const zuli::cancelamento::TnNFSe& nota,
                                                               platform::TNFSeGerada& registro, QString& arquivo)>;
  void CancelarNotasUmaAUma(zuli::cancelamento::TnNFSeArray& notas, const EnvioCancelamento& enviar);
  platform::TNFSeGerada GerarNFSeGerada(const zuli::cancelamento::TnNFSe& nota) const;
  static QString PegaDescNota(const zuli::cancelamento::TnNFSe& nota);
  QString ArrumarInscrMunicipal(const QString& inscricao, int codigoRais) const;
  void AtualizarComplementosRPSCancelados(const platform::TNFSeGeradaArray& nfses);
  // The request of a code with its own builder; empty for a code without one.
  QString MontarXMLCancelamento(platform::TnSistemaNFSe sistema, const platform::TNFSeGerada& nota,
                                const QString& certificado);
  // The answer readers of the codes with their own builders.
  platform::TRetornoWS MontarRetornoWSCancelarNFSeAbrasf(const QString& xml);
  platform::TRetornoWS MontarRetornoWSCancelarNFSeNatalRN(const QString& xml);
  platform::TRetornoWS MontarRetornoWSCancelarNFSeCaxiasSulRS(const QString& xml);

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
  zuli::nfse::TnCanceladorPtr FCancelador{nullptr, [](TZuliCancelarNfseAbrasfGenerico*) {}};
  QList<QString> FTabelasContabeis;
};
