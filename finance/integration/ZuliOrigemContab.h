#pragma once
// The accounting origin of the finance documents: for one office and period
// it walks the chosen kinds (invoices, receivables not born of an invoice,
// receipts) and adds one single-sided posting per amount to the engine's
// group, then pairs them. It writes nothing itself.
#include <platform/finance/contabil.h>
#include <platform/params.h>

#include <QDate>
#include <QHash>
#include <QMap>
#include <QSet>
#include <vector>

namespace platform {
class Dataset;
}

class TZuliOrigemContab : public kux::TnOrigemContab {
 public:
  // Parameters by alias from the process; messages and apportionment errors
  // go to what the process hands over (either may be null).
  TZuliOrigemContab(platform::TnpqPowerParam& params, platform::MessageList* mensagens, platform::Dataset* errosRateio);

  void SetGerarFaturamento(bool v) { FFaturamento = v; }
  void SetGerarContasReceber(bool v) { FReceber = v; }
  void SetGerarRecebimentos(bool v) { FRecebimentos = v; }
  void SetGerarInscFederal(bool v) { FInscFederal = v; }

  // Raises on a configuration error or when problems were counted; then nothing is paired.
  void Gerar() override;

  int Empresa() const { return FEmpresa; }
  int Estab() const { return FEstab; }

  // The history text of a posting, its tokens replaced from the document.
  struct DadosHistorico {
    int codigoHist = 0;
    int servico = 0;
    qint64 cliente = 0;
    qint64 pessoa = 0;
    QString complemento;
    QString documento;
    QString observacao;
    QDate geracao;
    QString serie;
    QDate emissao;
  };
  QString MontarHistorico(const DadosHistorico& d);

  // Shares of an invoice service for one client: error row 0 when none, 1
  // when they do not add up to exactly 100.
  std::vector<kux::TRateioLancamento> CarregarRateioServico(qint64 cliente, int servico, const QString& nomeCliente,
                                                            const QString& nomeServico);

  void SetDestino(int destino) { FDestino = destino; }
  // For a caller that reads only the paired documents: the postings go
  // straight into them, a large run holding them once (Grupo().Lancamentos() stays empty).
  void SetSoDocumentos(bool v) { FSoDocumentos = v; }
  // Each `lote` paired invoices handed to `escoar` as the walk goes, instead
  // of all held until its end (for a walk of invoices alone).
  void SetEscoar(kux::TGrupoLancamento::Escoadouro escoar, int lote) {
    FEscoar = std::move(escoar);
    FLoteEscoar = lote;
  }

 private:
  struct TabelaCtb {
    qint64 conta = 0;
    int hist = 0;
    QString compl_;
  };
  struct Rateio {
    qint64 centro = 0;
    platform::Decimal pct;
  };

  // The invoices of "pNotasNS" ("series|number;..."), when a run names its own.
  void LerNotas();
  // " and (...)": each series' range of those invoices on SN, its values added to `binds`.
  QString FaixasDaLista(QVariantList& binds) const;
  void CarregarConfiguracao();
  void CarregarTabelas();
  void GerarFaturamento(int forma);
  struct ItemNota {
    int tipo = 0;
    int servico = 0;
    QString descr;
    platform::Decimal valor;
  };
  // What the postings of the current invoice take from it.
  struct NotaAtual {
    QDate emissao, hoje;
    QString numero, observacao, documento, nomeCliente;
  };
  // The period's invoices on SN of the form (0 both) not posted yet, its values added to `binds`.
  QString FiltroFaturamento(int forma, QVariantList& binds) const;
  // The invoice at the view's current row: its services, taxes and receivable.
  void ContabilizarNota(const platform::Dataset& notas, int forma, const std::vector<ItemNota>& itens,
                        const QDate& hoje);
  // False, with a warning for each, when a service has no accounting table.
  bool ServicosVinculados(const std::vector<ItemNota>& itens);
  // The services' postings; the change credit they hold, which the receivable takes.
  platform::Decimal LancarServicos(const NotaAtual& n, const std::vector<ItemNota>& itens, int forma, bool rateia);
  void LancarImpostos(const NotaAtual& n, const platform::Dataset& notas);
  void LancarReceber(const NotaAtual& n, const platform::Dataset& notas, int forma, const platform::Decimal& receber);
  void GerarContasReceber();
  void GerarRecebimentos();

  const TabelaCtb* Tabela(int codigo) const;
  const TabelaCtb* TabelaDoPlano(const QVariant& plano) const;
  // The client's own account in the company's chart, 0 when it has none
  // (a warning names the document; a person code 0 is a counted problem).
  qint64 ContaDoCliente(qint64 cliente, const QString& documento);
  std::vector<kux::TRateioLancamento> RateioConta(qint64 conta) const;

  void AdicionarLancamento(const platform::Decimal& valor, const QDate& data, const QString& historico, int codigoHist,
                           qint64 debito, qint64 credito, std::vector<kux::TRateioLancamento> rateios = {});
  void AdicionarErroPessoa(qint64 cliente, const QString& documento);
  void Aviso(const QString& texto);

  QString Descricao(const QString& tabela, const QString& coluna, const QString& chave, const QVariant& valor);

  platform::TnpqPowerParam& FParams;
  platform::MessageList* FMensagens;
  platform::Dataset* FErrosRateio;

  bool FFaturamento = false, FReceber = false, FRecebimentos = false, FInscFederal = false;
  int FEscritorio = -1;
  QDate FInicio, FFim;
  int FDestino = 0;
  kux::TGrupoLancamento::Escoadouro FEscoar;
  int FLoteEscoar = 0;
  bool FSoDocumentos = false;
  QString FNumeroDcto;
  qint64 FCodigoCabecalho = 0;
  int FProblemas = 0;

  // Office configuration.
  int FEmpresa = 0, FEstab = 0;
  QString FContabiliza;
  int FHistCliente = 0, FHistClienteReceb = 0;
  QString FComplCliente, FComplClienteReceb;
  int FTabImposto[6] = {};

  QHash<int, TabelaCtb> FTabelas;
  QHash<qint64, int> FPlanos;                 // cash plan -> table
  QHash<int, std::pair<int, int>> FCaixas;    // cash account -> (debit, credit table)
  QHash<int, std::pair<int, int>> FServicos;  // service -> (cash, term table)
  QHash<qint64, qint64> FPessoas;             // finance client -> person
  QSet<int> FEmpresasPlanoEspec;
  QHash<qint64, std::vector<Rateio>> FContaCusto;
  QHash<QString, std::vector<Rateio>> FRateioServico;  // "client|service" of the current form
  QHash<QString, QString> FDescricoes;
  QHash<qint64, qint64> FContasPessoa;  // person -> own account, once per run
  kux::TnContasPessoa FContasNovas;
  QSet<QString> FNotas;                             // "series|number" of a run's invoices
  QMap<QString, std::pair<int, int>> FSeriesNotas;  // series -> lowest and highest number

  QDate FDataChave;
  kux::TnGerarContabilizacao FTipoChave = kux::TnGerarContabilizacao::gcFaturamento;
  QString FChave;

  // The current document.
  kux::TnGerarContabilizacao FTipo = kux::TnGerarContabilizacao::gcFaturamento;
  QString FInscAtual;
  int FPessoaConta = 0;
  QString FDocumento;
  qint64 FAcerto = 0;
  QString FSerie;
  int FNumero = 0;
  qint64 FCliente = 0;
};
