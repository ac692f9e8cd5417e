#pragma once
// The bank reconciliation page of the financial desk: a statement file
// against the open cash entries of the bank account's chart account. The
// engine matches what it can; the user links the rest by hand (partial
// amounts, groups, new entries for lines without one) and saves all links at
// once. Three lists: CdsCaixa (open entries), CdsExtrato (open lines) and
// the links, which are the page's grid (nClientDataSet).
#include "KuxConciliacaoBancaria.h"

#include <platform/dataset.h>
#include <platform/process_tab.h>

#include <QDate>

class TnKuxDPConciliacaoBancaria : public platform::TnDMPowerParamTab {
  Q_OBJECT
 public:
  explicit TnKuxDPConciliacaoBancaria(QObject* parent = nullptr);

  QString PegarVerificaSelecao() const override { return QStringLiteral("CodigoEscrit"); }
  QString GetFormClass() const override { return QStringLiteral("TnKuxFrmConciliacaoBancaria"); }
  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void ValidarDado() override;
  void Executar() override;
  void actGravarExecute(QObject* sender = nullptr) override;
  void actCancelarExecute(QObject* sender = nullptr) override;
  void ConcluirSemTela() override;
  QString ImprimirResultado() override { return {}; }
  EstiloCelula PegarEstiloCelula(int linha, const QString& campo) const override;

  platform::Dataset CdsCaixa;
  platform::Dataset CdsExtrato;
  platform::Dataset& CdsCaixaExtrato() { return nClientDataSet; }

  // The engine used; the shared instance unless a test hands another.
  void SetMotor(kux::TnConciliacaoBancaria& motor) { FMotor = &motor; }
  kux::TnConciliacaoBancaria& Motor() const { return *FMotor; }
  int CodigoConta() const { return FCodigoConta; }

  // Enter on the current cash row / statement line: select or unselect it.
  // A refused selection raises with the rule's text and changes nothing.
  void SelecionarCaixa();
  void SelecionarExtrato();
  // The partial amount of the current cash row (the partial dialog's answer).
  void DefinirValorConciliar(const platform::Decimal& valor);
  // What the partial dialog proposes for the current cash row.
  platform::Decimal ValorConciliarProposto() const;
  platform::Decimal TotalCaixa() const;
  platform::Decimal TotalExtrato() const;
  // "Adicionar Caixa/Extrato" with rows selected on both sides: links them.
  // False, with the reason among the messages, when the values differ.
  bool Ligar();
  // One selected line and no cash row: a group with that line whose cash
  // entry the detail dialog describes; returns it, not yet handed over.
  kux::GrupoPtr PrepararLinhaSemCaixa();
  // Builds the link row of a group the detail dialog filled and hands it over.
  bool ConcluirLinhaSemCaixa(const kux::GrupoPtr& grupo);
  // The link row after the detail dialog edited its group's cash entry.
  void AtualizarLigacao(const kux::GrupoPtr& grupo);
  // The office of the entries several links create.
  void DefinirEscritorio(const QList<int>& hashLigacoes, int escritorio);
  // Delete on the link grid: unlinks the current link row.
  void RemoverLigacao();
  // The user may not delete rows of the two open lists.
  [[noreturn]] void ExcluirCaixa() const;
  [[noreturn]] void ExcluirExtrato() const;

  // Whether "Adicionar Caixa/Extrato" can link the rows selected now.
  bool PodeAdicionar() const;

  // The three tool buttons, through their dialogs (reached by name).
  // "Conciliação Parcial": the partial amount of the current cash row.
  void ConciliacaoParcial();
  // "Adicionar Caixa/Extrato": links the selection, or gives a selected line
  // without cash rows its new entry; on the link grid (`naLigacao`) edits
  // the current link, or gives an office to the links `selecionadas`.
  void AdicionarCaixaExtrato(bool naLigacao = false, const QList<int>& selecionadas = {});
  // "Agrupamento Caixa/Extrato": the current link row's group, read only.
  void AgrupamentoCaixaExtrato();

 private:
  // Headless, one line per link and per open entry and line.
  void ListarSemTela();
  void limpar();
  void adicionarExtrato(const kux::TnExtrato& e);
  void adicionarCaixa(const kux::TnCaixa& c, const platform::Decimal& conciliado);
  bool montarLigacao(const kux::GrupoPtr& grupo, bool entregar);
  // What the other live groups and earlier saves reconciled of an entry.
  platform::Decimal conciliadoFora(const kux::TnCaixa& c, const kux::TnCaixaExtrato* exceto) const;
  int tipoSelecionado(const platform::Dataset& ds, const char* marca, int excetoRecNo) const;
  QList<int> linhasMarcadas(const platform::Dataset& ds, bool caixa) const;

  kux::TnConciliacaoBancaria* FMotor;
  // Set while the page itself removes rows of the open lists.
  bool FRemocaoInterna = false;
  int FCodigoConta = 0;
  int FGrupoCaixa = 0, FGrupoExtrato = 0;
  QString FEscritorios;
  int FTipoArquivo = 1;
  QString FCaminho;
  QDate FDataInicial, FDataFinal;
};
