#pragma once
// "Exportação/Integração Financeiro para Fiscal": one office's invoices of a
// period handed to the fiscal module, as the four text files its importer
// reads or (integration) as entries written into its books.
#include <platform/decimal.h>
#include <platform/process.h>

#include "ZuliIntegracaoFiscal.h"

#include <QDate>
#include <QHash>
#include <QSqlRecord>
#include <QStringList>
#include <QSqlQuery>
#include <functional>
#include <map>
#include <tuple>
#include <memory>
#include <optional>
#include <vector>

class TZuliDPExportFinFiscal : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  TZuliDPExportFinFiscal();
  ~TZuliDPExportFinFiscal() override;

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void DataModuleCreate() override;
  void npqPowerParamParamChange(platform::TnpqParamItem& item) override;
  void ValidarDado() override;
  void Executar() override;
  std::pair<int, int> PegarTamanhoForm() const override { return {640, 620}; }
  QString PegarTituloForm() const override { return QStringLiteral("Exportação/Integração Financeiro para Fiscal"); }

  // The preparation both modes share.
  bool GerarEscritorio();
  void GerarNotasFiscais();
  void GerarValoresRessarcDescNotas();
  void ValidarNaturezasEscrit();
  // The two modes.
  void ExportarArquivo();
  void IntegracaoFiscal();

  void DoCstIssButtonClick();
  void RegistrarErro(const QString& texto);

  int CodigoEscrit() const { return FCodigoEscrit; }
  const QStringList& ListaErro() const { return FListaErro; }

  // The series an invoice row is exported with.
  QString PegarSerieNota(const QSqlRecord& linha) const;
  bool NotaNaoCancelada(const QSqlRecord& linha) const;
  // "(a,b)" of the natures an office's entries of `movimento` may take.
  QString MontarListaNaturezas(int movimento);

  // The invoice rows of the last preparation (one per item, cancelled
  // included); in the integration, those of the slice the builder is on.
  const std::vector<QSqlRecord>& Notas() const { return FNotas; }
  // The integration reads its invoices a slice at a time (whole invoices, in
  // the order of the run) and writes the rows built for each slice as it
  // closes, in the run's one transaction, so that a year of an office's
  // invoices is never held in memory at once. AbrirNotas starts over the
  // run's invoices; ProximoLote puts the next slice in Notas() (false when
  // none is left); FecharLote writes the working set's rows and empties it.
  void SetNotasPorLote(int notas) { FNotasPorLote = notas; }
  int LinhasNotas() const { return FLinhasIntegracao; }
  void AbrirNotas();
  bool ProximoLote();
  void FecharLote();
  // The office's natures and their fiscal accounting tables.
  const zuli::fiscal::NaturezasEscritorio& Naturezas() const { return FNaturezas; }
  // The working set of the integration; the entry builders fill it.
  zuli::fiscal::ConjuntoFiscal& Conjunto() { return FConjunto; }
  // The entry builders of a run (inbound, outbound); until they are loaded a
  // run writes what the working set already holds.
  std::function<void(TZuliDPExportFinFiscal&, int movimento)> Construtor;

  // Shared routines of the builders.
  // The fiscal person of a finance record (client or person), created when it
  // has none; a record without default address stops the run.
  int InserirPessoa(int codigoPessoaFin, bool cliente);
  // Links a finance record to its fiscal person.
  void LigarPessoa(int pessoa, int pessoaFin);

  // The ISS answers of a run without a screen (pArquivoISS): field code and value.
  const std::vector<std::pair<int, QString>>& RespostasISS() const { return FRespostasISS; }
  // A municipality's additional ISS fields as the user answers them through
  // the fiscal module (kind 1 outbound, 0 inbound), for a company's
  // establishment: field code and answer, blank answers left out. None
  // without a screen (a headless run takes pArquivoISS), without the fiscal
  // module, for a municipality without fields, or when the user cancels.
  std::vector<std::pair<int, QString>> PedirValoresISS(int tipoCadastro, int empresa, int estab, const QString& titulo);

  // The folder's paths of the files the last file run wrote.
  const QStringList& ArquivosGerados() const { return FArquivos; }

  // What the entry builders read of the preparation.
  const std::optional<QSqlRecord>& EstabEscrit() const { return FEstabEscrit; }
  bool GerarItensNota() const { return FGerarItensNota; }
  std::optional<platform::Decimal> Total(const QString& serie, int numero, int tipo) const;
  QString Texto(const char* alias) const;

 private:
  void Ajustar(const char* origem);
  void RemoverClientesSemEndereco();

  bool FPossuiErro = false;
  bool FAjustando = false;
  bool FGerarItensNota = false;
  bool FTrocarSerie = false;
  QString FNovaSerie;
  int FCodigoEscrit = 0;
  QDate FDataInicial, FDataFinal;
  QString FSerieNS;
  QStringList FListaErro;
  std::optional<QSqlRecord> FEstabEscrit;
  std::vector<QSqlRecord> FNotas;
  std::map<std::tuple<QString, int, int>, platform::Decimal> FTotais;
  // The integration's reading of the invoices, a slice at a time.
  QString SqlNotas(QVariantList& binds, const QString& condicao, bool ordenar, bool integracao = false) const;
  void PrepararNotasIntegracao();
  void ListarClientesSemEndereco(const std::vector<QSqlRecord>& linhas);
  int FNotasPorLote = 250;
  int FLinhasIntegracao = 0;
  std::optional<QSqlQuery> FCursor;
  std::optional<QSqlRecord> FModelo, FPendente;
  // The run's writing of the entries, while the integration runs.
  std::unique_ptr<zuli::fiscal::GravacaoFiscal> FGravacao;
  zuli::fiscal::NaturezasEscritorio FNaturezas;
  QStringList FArquivos;
  zuli::fiscal::ConjuntoFiscal FConjunto;
  std::vector<std::pair<int, QString>> FRespostasISS;
  void LerRespostasISS();
  void GravarConjunto();
  void MostrarErros();
};

namespace zuli::fiscal {
// The run's entry builder (ZuliLancamentosFiscais.cpp): movement 1 inbound, 2 outbound.
void GerarLancamentos(TZuliDPExportFinFiscal& processo, int movimento);
}  // namespace zuli::fiscal
