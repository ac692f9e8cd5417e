#pragma once
// The billing run: one office, one emission date and one series; the period's
// fixed services, the balance-sheet fee and the unbilled variable services
// become invoices in memory, written in one transaction by an interactive run.
#include <platform/dataset.h>
#include <platform/decimal.h>
#include <platform/msgtree.h>
#include <platform/process.h>
#include <platform/reports.h>

#include <QDate>
#include <QString>
#include <memory>

namespace platform {
class TnComponenteDataset;
}

class TZuliDPGerarNotaFiscal : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  TZuliDPGerarNotaFiscal();
  ~TZuliDPGerarNotaFiscal() override;

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void Executar() override;
  void Refresh() override;

  // The parameter form's events.
  void npqPowerParamParamChange(platform::TnpqParamItem& item) override;
  void npqPowerParamParamExit(platform::TnpqParamItem& item) override;
  void npqPowerParamParamEnter(platform::TnpqParamItem& item) override;
  void ClicarObserv(platform::TnpqParamItem& item);
  void SugerirNumeroInicial();
  static QString PegarNomeMes(int mes);

  // Approximate-tax texts of the transparency law.
  static QString MontarTextoTributos(const platform::Decimal& valor, const platform::Decimal& aliquota,
                                     const QString& fonte);
  static QString MontarMensagemSemAliquota(int codigoIbpt, const QString& descricao);

  // In-memory datasets: built by the run, read by a calling report.
  platform::Dataset cdsServicoNota;
  platform::Dataset cdsServicoNotaItem;
  platform::Dataset cdsServicoVariavel;
  platform::Dataset cdsTmpExcecaoIRRF;
  platform::Dataset cdsTmpExcecaoINSS;
  platform::Dataset cdsTmpExcecaoISS;
  platform::Dataset cdsMatrizFilial;
  platform::Dataset cdsBasePCC;
  platform::Dataset cdsBaseIRRF;
  platform::Dataset cdsBasePCCInf;
  platform::Dataset cdsBaseIRRFInf;
  platform::Dataset cdsServicoNotaComplem;
  platform::Dataset cdsServicoFixoFaturado;

  // Invoices written by the last interactive run.
  int QuantidadeNotasGravadas() const { return FQtdadeNotasGravadas; }

 protected:
  // Steps of Executar, in their order.
  void MontarFiltros();
  void ValidarPeriodoFaturamento();
  void CarregarClientes();
  bool CarregarConfiguracao();
  std::unique_ptr<platform::Dataset> CarregarAliquotasIbpt();
  void CriarDataSetsTemporarios();
  void GerarItensServicoFixo();
  void GerarItensServicoVariavel();
  void GerarItensFatPresumido();
  void CalcularBasesImpostos();
  void CalcularValoresImpostos();
  void GerarTextoLeiTransparencia();
  void GerarTextoTabelaUsuario();
  void GerarTextoIbpt();
  void AtualizarItensServicoVariavel();
  void GravarNotasFiscais();
  void GerarIntegracaoContabil();

  // The run's one way of reporting: its own tree, or the calling report's list.
  void AdicionarMensagem(platform::TnTipoMensagem tipo, const QString& texto, bool abortar = false);

  // Sources of the run (query datasets), alive from their step to the clean-up.
  struct Fontes {
    std::unique_ptr<platform::Dataset> clientes;
    std::unique_ptr<platform::Dataset> mesmaEmpresa;
    std::unique_ptr<platform::Dataset> configuracao;
    std::unique_ptr<platform::Dataset> minimoIssRetido;
    std::unique_ptr<platform::Dataset> servicosFixos;
    std::unique_ptr<platform::Dataset> servicosFixosFaturados;
    std::unique_ptr<platform::Dataset> servicosVariaveis;
    std::unique_ptr<platform::Dataset> contratos;
    std::unique_ptr<platform::Dataset> servicosEscrit;
    std::unique_ptr<platform::Dataset> excecoesIss;
    std::unique_ptr<platform::Dataset> excecoesIrrf;
    std::unique_ptr<platform::Dataset> excecoesInss;
    std::unique_ptr<platform::Dataset> listaServicos;
    std::unique_ptr<platform::Dataset> aliquotasIbpt;
  };
  void DestruirFontes();
  QString MontarSQLServicosFixosFaturados() const;

  // Run state.
  int FCodigoEscrit = 0;
  QDate FDataEmissao, FDataBase, FDataInicial, FDataFinal, FDataVcto;
  QDate FPeriodoFatInicial, FPeriodoFatFinal;
  bool FDataVctoInformada = false;  // pDataVcto was given
  bool FInterativo = true;
  platform::TnrwReport* FRelatorio = nullptr;
  platform::Dataset* FFatPresumido = nullptr;
  bool FGerarFixo = false, FGerarVariavel = false, FGerarHonorarioBalanco = false;
  QString FFiltroCliente, FFiltroClienteSF, FFiltroServico, FFiltroServicoSF;
  QString FPeriodoBase, FObservacao, FSerie, FObservacaoCaixa;
  int FFormaPgto = 1, FDesconsidDataVcto = 1, FCodigoCaixaConta = 0, FOrdenacao = 1, FOrdenaServicoEscrit = 1,
      FCodigoCaixaPlano = 0;
  // Numbers and sequences in 64 bits: each is checked against its column before it is used.
  qint64 FProximoNumero = 0, FPrimeiroNumero = 0, FSeqItem = 1;
  int FQtdadeNotasGravadas = 0;
  int FSistemaNFSe = 0, FDetalhaServicos = 0;
  qint64 FContadorDetalhe = 0;  // next SNBASEIMPDET.ID of the run's detail rows
  bool FRetencoesFin = false;
  Fontes FFontes;
  platform::DataModule* FDMContabil = nullptr;
  platform::MessageNode* FNoInconsistenciaContabil = nullptr;

  // Items (built before the invoices are cut).
  void AdicionarItemServicoFixo(int servico, int cliente, platform::Decimal valor, const QString& nome, bool converter,
                                const QString& complemento);
  void InserirItemNota(int centralizado, int servicoItem, int servicoOriginal, int cliente, int sitAntecipacao,
                       const platform::Decimal& qtdade, const platform::Decimal& unitario,
                       const platform::Decimal& total, const QString& nome, const QString& tipo,
                       const QString& observacao, int seqServVar, const QDate& dataServVar);
  void SomarItemNota(const platform::Decimal& incremento, const platform::Decimal& valor);
  void RegistrarServicoVariavelItem(int servicoItem, int servicoOriginal, int cliente, int seqServVar,
                                    const QDate& dataServVar, const platform::Decimal& unitario);
  platform::Decimal ConverterMoedaServicoFixo(int moeda, const platform::Decimal& valor);
  QString PegarDescricaoServico(int servico) const;
  QString PegarCodigoMunicipalServico(int servico) const;
  QString PegarCodigoAtivFederalServico(int servico) const;
  bool CortarCodigoMunicipal() const;
  QString NomeCliente(int cliente) const;
  // Lookup rules of the tax steps.
  bool ProximaLinhaMesmoClienteServico(platform::Dataset& dataset, const QString& campo);
  bool ItemTemCodigoAtividade() const;
  QString PegarCodigoTribMunicServico() const;
  QString CodigoTribMunicServico(int servico) const;
  // The NFS-e complement of the invoice just accepted; a refusal aborts the run.
  void GerarComplemento(int cliente, int servicoUltimoItem);
  bool UsaCodigoAtivFederalEstab() const;
  bool ClienteEEscritorioEmSC137() const;
  bool ChamadoPelaConferenciaMovimento() const;
  void RemoverItensValorZero();
  QStringList FListaProximaLinha;
  // Duplicate fixed-service check.
  bool ServicoFixoJaFaturado(int cliente, int servico) const;
  QString VerificarServicoFixoDuplicado(int cliente, int servico, const QString& nome) const;
  void RegistrarServicoFixoFaturado(int cliente, int servico);
  // Once the invoices are cut: a fixed service that no invoice took (its client
  // refused, its item of value zero) is not recorded as billed for the month.
  void DescartarServicosFixosSemNota();

  // Proposal of the first invoice number.
  QString FSeriePropostaNumero;
  int FNumeroProposto = 1;

 private:
  void DepoisConfigurar();
  void GerarItensVariaveisDe(platform::Dataset& linhas, bool presumido);
  void EscolherRelatorio();
  void DefinirParametroRelatorio(platform::TnDMPowerParam& relatorio);
  void OrdenarDataSetsTemporarios();
};
